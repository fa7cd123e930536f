// A case file read in bounded pieces split at its "[[case]]" lines: first the
// head (the text before the first such line), then runs of entries. Each piece
// parses on its own (parse_case_entries); memory stays that of one piece
// whatever the file's size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "core/result.h"

namespace km {

struct CaseChunk {
  std::uint64_t offset = 0;  // of its first byte in the file
  std::string text;
  long first_line = 1;
  std::size_t first_number = 1;  // of its first entry in the file
  std::size_t entries = 0;       // "[[case]]" lines it starts; 0: the head
};

class CaseChunkReader {
 public:
  CaseChunkReader(const CaseChunkReader&) = delete;
  CaseChunkReader& operator=(const CaseChunkReader&) = delete;
  CaseChunkReader(CaseChunkReader&& other) noexcept;
  ~CaseChunkReader();

  static Result<CaseChunkReader> open(const std::filesystem::path& path, std::size_t entries_per_chunk);

  // The next piece: the head (always, possibly empty), then runs of up to
  // entries_per_chunk entries; nothing after the last.
  Result<std::optional<CaseChunk>> next();

  std::uint64_t file_size() const { return size_; }
  // Whether the last piece has been handed out.
  bool finished() const { return finished_; }
  // Whether the text so far holds a multi-line string ("""/'''), inside which
  // a "[[case]]" line would be no header: such a file is read whole.
  bool multi_line_strings() const { return multi_line_strings_; }

 private:
  CaseChunkReader(int fd, std::string name, std::uint64_t size, std::size_t entries_per_chunk);
  Result<bool> fill();  // false at the end of the file
  CaseChunk take(std::size_t length);

  int fd_ = -1;
  std::string name_;
  std::uint64_t size_ = 0;
  std::size_t per_chunk_;
  std::string pending_;  // read; from start_ on not yet handed out
  std::size_t start_ = 0;
  std::uint64_t pending_offset_ = 0;  // in the file, of pending_[start_]
  long pending_line_ = 1;
  std::size_t scan_ = 0;  // start of the next line to look at, in pending_
  long scan_line_ = 1;
  std::size_t chunk_entries_ = 0;
  std::size_t entries_before_ = 0;
  bool head_given_ = false;
  bool at_end_ = false;
  bool finished_ = false;
  bool multi_line_strings_ = false;
};

// `length` bytes of the file at `offset` (a piece read again).
Result<std::string> read_file_piece(const std::filesystem::path& path, std::uint64_t offset, std::size_t length);

}  // namespace km
