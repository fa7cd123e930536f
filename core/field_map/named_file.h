// A file an output makes: its name in the output directory and its bytes,
// for the caller to write.
#pragma once

#include <string>

namespace km {

struct NamedFile {
  std::string name;
  std::string bytes;
};

}  // namespace km
