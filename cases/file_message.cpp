/*
 * Joins the parts of a message onto a copy of the file name; a fault without a column goes through
 * the three-argument form, so that shape is built in one place.
 */
#include "cases/file_message.h"

namespace km {

std::string file_message(std::string_view file, long line, std::string_view text) {
  std::string out(file);
  out += ':';
  out += std::to_string(line);
  out += ": ";
  out += text;
  return out;
}

std::string file_message(std::string_view file, const FileFault& fault) {
  if (!fault.column) return file_message(file, fault.line, fault.text);
  std::string out(file);
  out += ':';
  out += std::to_string(fault.line);
  out += ':';
  out += std::to_string(*fault.column);
  out += ": ";
  out += fault.text;
  return out;
}

}  // namespace km
