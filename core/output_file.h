// A file an output makes: its name in the output directory and its bytes, or
// for a file too large to hold whole a writer that hands its bytes over in
// pieces as it makes them. platform/output_file.h writes either kind.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/result.h"

namespace km {

// Takes the next piece of a file's bytes; a failure ends the writing.
using ByteSink = std::function<Result<void>(std::string_view)>;
// Makes a file's bytes, handing each piece to the sink.
using ByteWriter = std::function<Result<void>(const ByteSink&)>;

struct OutputFile {
  std::string name;
  std::string bytes;
  ByteWriter writer{};  // when set, the file's bytes come from it and `bytes` is unused
};

}  // namespace km
