// Fuzz harness of the key-script parser: any bytes parse to codes 0-255 or
// to an error with its line, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/key_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const km::KeyScript script = km::parse_key_script(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!script.ok() && (script.error_line < 1 || !script.codes.empty())) __builtin_trap();
  for (int code : script.codes)
    if (code < 0 || code > 255) __builtin_trap();
  return 0;
}
