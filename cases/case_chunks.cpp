/*
 * Cuts a case file into pieces that each begin at a "[[case]]" line, apart from the first, holding
 * one buffer of text at a time. next() walks the buffer line by line, calls fill() when no line
 * end is left in it and take() when a piece is complete. Text before start_ has been handed out,
 * text from start_ to scan_ has been looked at, and the offset and line counters move along with
 * these two. read_file_piece stands apart: it opens the file anew and fetches a piece by its
 * offset and length.
 */
#include "cases/case_chunks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "cases/case_file_limits.h"

namespace km {
namespace {

constexpr std::size_t kReadBlock = 1 << 18;

Failure read_failure(const std::string& name, int error) {
  return Failure{name + ": cannot read: " + std::strerror(error)};
}

// A "[[case]]" header line as the whole-file reader splits at it: nothing
// after it but blanks and the line end.
bool case_header(std::string_view row) {
  while (!row.empty() && (row.back() == '\r' || row.back() == ' ' || row.back() == '\t')) row.remove_suffix(1);
  return row == "[[case]]";
}

}  // namespace

CaseChunkReader::CaseChunkReader(int fd, std::string name, std::uint64_t size, std::size_t entries_per_chunk)
    : fd_(fd), name_(std::move(name)), size_(size), per_chunk_(entries_per_chunk) {}

// The source's descriptor becomes -1, so that its destructor does not close the one this reader
// now owns.
CaseChunkReader::CaseChunkReader(CaseChunkReader&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      name_(std::move(other.name_)),
      size_(other.size_),
      per_chunk_(other.per_chunk_),
      pending_(std::move(other.pending_)),
      start_(other.start_),
      pending_offset_(other.pending_offset_),
      pending_line_(other.pending_line_),
      scan_(other.scan_),
      scan_line_(other.scan_line_),
      chunk_entries_(other.chunk_entries_),
      entries_before_(other.entries_before_),
      head_given_(other.head_given_),
      at_end_(other.at_end_),
      finished_(other.finished_),
      multi_line_strings_(other.multi_line_strings_) {}

CaseChunkReader::~CaseChunkReader() {
  if (fd_ >= 0) ::close(fd_);
}

Result<CaseChunkReader> CaseChunkReader::open(const std::filesystem::path& path, std::size_t entries_per_chunk) {
  const std::string name = path.string();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return read_failure(name, errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    // Saved before close(), which may overwrite errno.
    const int error = errno;
    ::close(fd);
    return read_failure(name, error);
  }
  if (S_ISDIR(st.st_mode)) {
    ::close(fd);
    return Failure{name + ": cannot read: it is a directory"};
  }
  // The size means something for a regular file only; a pipe passes here and is counted in fill()
  // as it comes.
  if (S_ISREG(st.st_mode) && static_cast<std::uint64_t>(st.st_size) > kMaxCaseFileBytes) {
    ::close(fd);
    return Failure{case_file_too_large(name)};
  }
  return CaseChunkReader(fd, name, static_cast<std::uint64_t>(st.st_size), entries_per_chunk);
}

Result<bool> CaseChunkReader::fill() {
  // What was handed out goes, once a block rather than once a piece.
  pending_.erase(0, start_);
  // scan_ is an index into pending_ and shifts with the erased front. It is never below start_, so
  // the subtraction cannot wrap.
  scan_ -= start_;
  start_ = 0;
  // With the front erased, pending_offset_ + had is the number of bytes read so far. A file of
  // exactly the limit still passes and meets its end at the next read.
  const std::size_t had = pending_.size();
  // A pipe or device is stopped at the size a file may have.
  if (pending_offset_ + had > kMaxCaseFileBytes) return Failure{case_file_too_large(name_)};
  pending_.resize(had + kReadBlock);
  ssize_t got;
  do got = ::read(fd_, pending_.data() + had, kReadBlock);
  while (got < 0 && errno == EINTR);
  if (got < 0) {
    const int error = errno;
    pending_.resize(had);
    return read_failure(name_, error);
  }
  pending_.resize(had + static_cast<std::size_t>(got));
  return got > 0;
}

// Hands out the text from start_ to scan_; next() calls it only with that length, which is why the
// next piece begins at scan_line_. With two entries per chunk and five in the file, the head comes
// first with 0 entries, then pieces of 2, 2 and 1 whose first_number is 1, 3 and 5.
CaseChunk CaseChunkReader::take(std::size_t length) {
  CaseChunk chunk;
  chunk.offset = pending_offset_;
  chunk.text = pending_.substr(start_, length);
  chunk.first_line = pending_line_;
  chunk.first_number = entries_before_ + 1;
  chunk.entries = head_given_ ? chunk_entries_ : 0;
  start_ += length;
  pending_offset_ += length;
  pending_line_ = scan_line_;
  entries_before_ += chunk.entries;
  chunk_entries_ = 0;
  head_given_ = true;
  return chunk;
}

Result<std::optional<CaseChunk>> CaseChunkReader::next() {
  if (finished_) return std::optional<CaseChunk>{};
  for (;;) {
    std::size_t end = pending_.find('\n', scan_);
    if (end == std::string::npos) {
      if (!at_end_) {
        KM_TRY_ASSIGN(more, fill());
        at_end_ = !more;
        continue;
      }
      if (scan_ == pending_.size()) {
        // Set before the last piece is returned, so finished() is already true when the caller
        // holds it. An empty file still gives one empty head.
        finished_ = true;
        if (start_ == pending_.size() && head_given_) return std::optional<CaseChunk>{};
        return std::optional<CaseChunk>{take(pending_.size() - start_)};
      }
      end = pending_.size();  // the last line, without a line end
    }
    const std::string_view row(pending_.data() + scan_, end - scan_);
    if (case_header(row)) {
      // The header stays unread: scan_ does not move, and the following call meets the same line
      // with chunk_entries_ at 0 and counts it as the first of its piece. This needs a per_chunk_
      // of at least 1.
      if (!head_given_ || chunk_entries_ == per_chunk_) return std::optional<CaseChunk>{take(scan_ - start_)};
      ++chunk_entries_;
    } else if (row.find("\"\"\"") != std::string_view::npos || row.find("'''") != std::string_view::npos) {
      multi_line_strings_ = true;
    }
    // The last line may lack a line end; the minimum then keeps scan_ at the buffer's end, which
    // the test above recognises.
    scan_ = std::min(end + 1, pending_.size());
    ++scan_line_;
  }
}

Result<std::string> read_file_piece(const std::filesystem::path& path, std::uint64_t offset, std::size_t length) {
  const std::string name = path.string();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return read_failure(name, errno);
  std::string text(length, '\0');
  std::size_t done = 0;
  while (done < length) {
    // A read may return fewer bytes than asked for, so the loop goes on from `done`. pread needs a
    // file with positions; on a pipe it fails.
    const ssize_t got = ::pread(fd, text.data() + done, length - done, static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      const int error = got < 0 ? errno : EIO;
      ::close(fd);
      return Failure{name + ": cannot read: " + (got < 0 ? std::strerror(error) : "it changed while the run read it")};
    }
    done += static_cast<std::size_t>(got);
  }
  ::close(fd);
  return text;
}

}  // namespace km
