// Fuzz harness of the key-script parser: any bytes parse to codes 0-255 or
// to an error with its line, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/key_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const km::Result<std::vector<int>> script =
      km::parse_key_script(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!script) {
    // "LINE: what", the line from 1.
    const std::string& error = script.error();
    if (error.empty() || error[0] < '1' || error[0] > '9' || error.find(": ") == std::string::npos) __builtin_trap();
    return 0;
  }
  for (int code : *script)
    if (code < 0 || code > 255) __builtin_trap();
  return 0;
}
