/*
 * Runs a Python script on the Word file through a pipe and parses what it prints as JSON.
 */
#include "docx_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace km::test {

nlohmann::json docx_contents(const std::filesystem::path& docx) {
  const std::string command =
      "/usr/bin/python3 '" KARMITAS_SOURCE_DIR "/tests/support/docx_contents.py' '" + docx.string() + "' 2>&1";
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) {
    ADD_FAILURE() << "cannot run " << command;
    return nullptr;
  }
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  // The script's error output is merged into the pipe, so this message shows why it failed;
  // parsing is tried only after status 0.
  if (::pclose(pipe) != 0) {
    ADD_FAILURE() << docx << " not read: " << out;
    return nullptr;
  }
  return nlohmann::json::parse(out);
}

}  // namespace km::test
