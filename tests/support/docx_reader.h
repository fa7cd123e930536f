// A Word file read back by Debian's python3 with python3-docx
// (tests/support/docx_contents.py): its tables, paragraphs, pictures,
// sections and properties as JSON.
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>

namespace km::test {

// Fails the test (and gives null) when the file cannot be read.
nlohmann::json docx_contents(const std::filesystem::path& docx);

}  // namespace km::test
