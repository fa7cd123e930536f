// JSON text written straight into a string: objects, arrays, keys and values
// with the commas between them, strings escaped as RapidJSON's writer escapes
// them (", \ and the control characters; other bytes as they are), floats by
// json_float. No tree and no checks of the nesting: the caller writes a
// well-formed sequence.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "cases/json_float.h"

namespace km {

class JsonText {
 public:
  // Appends to `out`; the text is whole once finish() is called.
  explicit JsonText(std::string& out) : out_(out), at_(out.size()) {}
  JsonText(const JsonText&) = delete;
  JsonText& operator=(const JsonText&) = delete;

  // A key of the program's own tables (plain ASCII letters, digits and
  // underscores, which need no escaping): written as it is.
  void key(std::string_view plain) {
    char* at = room(plain.size() + 5);
    if (comma_) *at++ = ',';
    *at++ = '"';
    at = copy(at, plain);
    *at++ = '"';
    *at++ = ':';
    advance(at);
    comma_ = false;
  }
  void text(std::string_view s);
  void boolean(bool b) {
    char* at = value(5);
    advance(b ? copy(at, "true") : copy(at, "false"));
  }
  void whole(std::int64_t v);
  void number(float v) { advance(json_float(value(kJsonFloatChars), v)); }
  void begin() { open('{'); }
  void end() { close('}'); }
  void begin_array() { open('['); }
  void end_array() { close(']'); }

  // An array of numbers, each float(values[k]) as number() writes it.
  // The floats go to json_float_list a block at a time.
  template <class Values, class ToFloat>
  void numbers(const Values& values, ToFloat to_float) {
    char* at = value(values.size() * (kJsonFloatChars + 1) + 2);
    *at++ = '[';
    constexpr std::size_t kBlock = 128;
    float block[kBlock];
    for (std::size_t first = 0; first < values.size(); first += kBlock) {
      const std::size_t count = std::min(kBlock, values.size() - first);
      for (std::size_t k = 0; k < count; ++k) block[k] = to_float(values[first + k]);
      if (first > 0) *at++ = ',';
      at = json_float_list(at, block, count);
    }
    *at++ = ']';
    advance(at);
  }

  // Trims the string to the text written.
  void finish() { out_.resize(at_); }

 private:
  // Room for `n` more bytes at the end of the text.
  char* room(std::size_t n) {
    if (out_.size() - at_ < n) grow(n);
    return out_.data() + at_;
  }
  void grow(std::size_t n);
  // Room for a value of at most `n` bytes, after its comma if one is due (in
  // an array).
  char* value(std::size_t n) {
    char* at = room(n + 1);
    if (comma_) *at++ = ',';
    comma_ = true;
    return at;
  }
  void open(char bracket) {
    char* at = value(1);
    *at++ = bracket;
    advance(at);
    comma_ = false;
  }
  void close(char bracket) {
    *room(1) = bracket;
    ++at_;
    comma_ = true;
  }
  void advance(char* at) { at_ = static_cast<std::size_t>(at - out_.data()); }
  static char* copy(char* at, std::string_view s) {
    std::memcpy(at, s.data(), s.size());
    return at + s.size();
  }

  std::string& out_;
  std::size_t at_;  // the end of the text; out_ beyond it is room
  bool comma_ = false;
};

}  // namespace km
