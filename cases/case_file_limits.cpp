/*
 * Refuses a case file that is too large or nested too deep. read_case_bytes opens the file and has
 * read_all collect its bytes under the size limit, and turns a lack of memory into a failure
 * message like the others. nesting_fault works on text already in memory: one pass without
 * recursion that steps over strings and comments, keeps a stack of open brackets and counts the
 * parts of the current key.
 */
#include "cases/case_file_limits.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <new>
#include <stdexcept>

namespace km {
namespace {

// Owns the descriptor, so that it is closed on each return and exception of the reading. Copies
// are barred because two owners would close it twice.
class ReadFile {
 public:
  explicit ReadFile(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
  ~ReadFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  ReadFile(const ReadFile&) = delete;
  ReadFile& operator=(const ReadFile&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

Result<std::string> read_all(int fd, const std::string& path) {
  const auto failed = [&](int error) { return Failure{path + ": cannot read: " + std::strerror(error)}; };
  struct stat st {};
  if (::fstat(fd, &st) != 0) return failed(errno);
  if (S_ISDIR(st.st_mode)) return Failure{path + ": cannot read: it is a directory"};
  if (S_ISREG(st.st_mode) && static_cast<std::size_t>(st.st_size) > kMaxCaseFileBytes)
    return Failure{case_file_too_large(path)};
  std::string text;
  // A plain file is read into a buffer of its size at once; a pipe or a
  // device grows the buffer as it comes.
  if (S_ISREG(st.st_mode)) text.reserve(static_cast<std::size_t>(st.st_size));
  constexpr std::size_t kChunk = std::size_t{1} << 16;
  for (;;) {
    // Keeps room for a read even when the buffer is exactly full: a read of zero bytes returns 0
    // and would pass for the end of the file. A full buffer of 65536 bytes grows to 131072, one of
    // 1 MiB to 2 MiB.
    if (text.capacity() - text.size() < kChunk) text.reserve(std::max(text.size() * 2, text.size() + kChunk));
    const std::size_t have = text.size();
    text.resize(text.capacity());
    const ssize_t n = ::read(fd, text.data() + have, text.size() - have);
    const int error = errno;
    // Cuts the buffer back to the bytes that arrived; after an error n is -1 and the earlier bytes
    // stay as they were for the retry.
    text.resize(have + static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
    if (n == 0) break;
    if (n < 0) {
      if (error == EINTR) continue;
      return failed(error);
    }
    // Tested after each read, so a device without an end is given up soon after the limit.
    if (text.size() > kMaxCaseFileBytes) return Failure{case_file_too_large(path)};
  }
  return text;
}

}  // namespace

std::string case_file_too_large(const std::string& path) {
  return path + ": cannot read: the file is larger than " + std::to_string(kMaxCaseFileBytes >> 20) + " MiB";
}

Result<std::string> read_case_bytes(const std::string& path) {
  try {
    const ReadFile file(path);
    if (file.get() < 0) return Failure{path + ": cannot read: " + std::strerror(errno)};
    return read_all(file.get(), path);
  } catch (const std::bad_alloc&) {
    return Failure{path + ": cannot read: " + std::strerror(ENOMEM)};
  } catch (const std::length_error&) {
    return Failure{path + ": cannot read: " + std::strerror(ENOMEM)};
  }
}

// In "a.b.c = [[1.5]]" the two dots raise parts to 3, "=" ends the key so that the dot in 1.5 does
// not count, and the brackets take the stack to 2 and back to 0. Whether the text is valid TOML is
// left to the parser.
std::optional<FileFault> nesting_fault(std::string_view text) {
  long line = 1;
  std::string open;  // the brackets of values open at this point, innermost last
  bool key = true;   // in a key or a table header, where dots part the key
  bool line_start = true;
  int parts = 1;
  // The characters the loop acts on; between a line's start and the next of
  // these, nothing changes.
  static constexpr auto kActive = [] {
    std::array<bool, 256> active{};
    for (const char c : std::string_view("\n#\"'.=[{,]}")) active[static_cast<unsigned char>(c)] = true;
    return active;
  }();
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The skip is held back at a line's start outside brackets, where the first character that is
    // not a blank decides whether the line is a header.
    if (!line_start || !open.empty()) {
      while (i < text.size() && !kActive[static_cast<unsigned char>(text[i])]) ++i;
      if (i == text.size()) break;
    }
    const char c = text[i];
    if (line_start && open.empty()) {
      if (c == ' ' || c == '\t') continue;
      line_start = false;
      key = true;
      parts = 1;
      // The header's dots count as key parts, while its closing brackets find the stack empty and
      // pop nothing.
      if (c == '[') {  // a header: its brackets are not values
        while (i + 1 < text.size() && text[i + 1] == '[') ++i;
        continue;
      }
    }
    switch (c) {
      case '\n':
        ++line;
        // Inside an open bracket a new line does not start a statement, so a "[" there counts as a
        // nested array and not as a header.
        if (open.empty()) line_start = true;
        break;
      case '#':
        while (i + 1 < text.size() && text[i + 1] != '\n') ++i;
        break;
      case '"':
      case '\'': {
        const bool triple = text.substr(i, 3) == std::string_view(c == '"' ? "\"\"\"" : "'''");
        const std::size_t from = i + (triple ? 3 : 1);
        std::size_t k = from;
        for (; k < text.size(); ++k) {
          // Only double-quoted strings have escapes. The escaped character is stepped over, so \"
          // does not end the string, and an escaped line end is still counted.
          if (c == '"' && text[k] == '\\') {
            if (k + 1 < text.size() && text[k + 1] == '\n') ++line;
            ++k;
          } else if (text[k] == '\n') {
            if (!triple) break;
            ++line;
          } else if (text[k] == c && (!triple || text.substr(k, 3) == text.substr(i, 3))) {
            break;
          }
        }
        // A one-line string cut off by a line end steps back so that the main loop meets that line
        // end and counts it. A closed triple string moves on to the last of its three quotes.
        if (k < text.size() && text[k] == '\n')
          --k;  // the line end is counted above
        else if (triple && k < text.size())
          k += 2;
        // A backslash as the very last character carries k past the end.
        i = std::min(k, text.size());
        break;
      }
      case '.':
        // parts starts at 1, so a key with 127 dots has 128 parts and passes; the next dot is the
        // fault.
        if (key && ++parts > kMaxCaseNesting)
          return FileFault{
              line, std::nullopt,
              "a key or table name of more than " + std::to_string(kMaxCaseNesting) + " parts is not read"};
        break;
      case '=': key = false; break;
      case '[':
      case '{':
        open += c;
        if (open.size() > static_cast<std::size_t>(kMaxCaseNesting))
          return FileFault{
              line, std::nullopt,
              "arrays or inline tables nested deeper than " + std::to_string(kMaxCaseNesting) + " levels are not read"};
        key = c == '{';
        parts = 1;
        break;
      case ',':
        // After a comma an inline table goes on with a key, an array with a value.
        key = !open.empty() && open.back() == '{';
        parts = 1;
        break;
      case ']':
      case '}':
        if (!open.empty()) open.pop_back();
        key = false;
        break;
      default: break;
    }
  }
  return std::nullopt;
}

}  // namespace km
