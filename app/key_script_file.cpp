#include "app/key_script_file.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "platform/key_script.h"

namespace km {

LoadedKeys load_key_script(const std::string& path) {
  LoadedKeys loaded;
  std::string text;
  const std::string shown = path == "-" ? std::string("<stdin>") : path;
  if (path == "-") {
    text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  } else {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      loaded.error = "cannot read key script " + path;
      return loaded;
    }
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
      loaded.error = "cannot read key script " + path;
      return loaded;
    }
  }
  KeyScript script = parse_key_script(text);
  if (!script.ok()) {
    loaded.error = shown + ":" + std::to_string(script.error_line) + ": " + script.error;
    return loaded;
  }
  loaded.codes = std::move(script.codes);
  return loaded;
}

}  // namespace km
