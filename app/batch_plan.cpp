/*
 * Reads and checks the case files ahead of the run and cuts their cases into chunks. A large file
 * is tried in pieces first: one stage cuts the text, parallel workers parse it, and an ordered
 * stage records names and chunks. When the cutting proves unsuitable, the attempt is undone and
 * the file is read whole, as small files are from the start. The names of all files gather in one
 * register, searched for repeats after the last file. A stop request ends the reading early, and
 * the partial plan then comes back as a success, not as a failure.
 */
#include "app/batch_plan.h"

#include <oneapi/tbb/parallel_pipeline.h>
#include <oneapi/tbb/task_arena.h>

#include <algorithm>
#include <atomic>
#include <numeric>
#include <optional>
#include <variant>

#include "cases/case_chunks.h"
#include "cases/case_reader.h"
#include "cases/file_message.h"

namespace km {
namespace {

// Files up to this size are read whole, as the forms read a case file.
constexpr std::uint64_t kWholeFileBytes = 4 << 20;
// Parsed cases kept from the first pass, over all files: about 6 MB.
constexpr std::size_t kKeptCases = 25000;

// Every case's name, to find names used twice, within a file or across files.
class NameRegister {
 public:
  // Names are joined into one string and an entry keeps the offset and length, so a name needs no
  // string object of its own.
  void add(std::size_t file, const Case& c, std::size_t number) {
    entries_.push_back({text_.size(), static_cast<std::uint32_t>(c.name.size()), static_cast<std::uint32_t>(file),
                        static_cast<std::uint32_t>(number), c.line});
    text_ += c.name;
  }

  std::size_t size() const { return entries_.size(); }
  // Forgets the names from position `size` on, text included. Without this a file given up in
  // pieces and then read whole would find its own names already taken.
  void truncate(std::size_t size) {
    if (size < entries_.size()) text_.resize(entries_[size].at);
    entries_.resize(size);
  }

  // The first case (in the run's order) whose name an earlier case has.
  // Cases of files of one case (named "") count only when `single_files` is set.
  std::optional<Failure> first_repeat(const BatchPlan& plan, bool single_files) const {
    std::vector<std::uint32_t> order(entries_.size());
    std::iota(order.begin(), order.end(), 0u);
    // The sort is stable over run positions, so cases of one name stand together in run order. For
    // the names a, b, a, b, a the order is 0, 2, 4, 1, 3; the repeats are 2, 4 and 3, and position
    // 2 is reported against position 0.
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return name(a) < name(b); });
    std::optional<std::pair<std::uint32_t, std::uint32_t>> first;  // (repeat, earlier)
    for (std::size_t k = 1; k < order.size(); ++k)
      if (name(order[k]) == name(order[k - 1]) && (single_files || plan.files[entries_[order[k]].file].listed)) {
        // Walks back to the start of the group, so the message names the first owner of the name,
        // not the nearest one.
        std::size_t earliest = k - 1;
        while (earliest > 0 && name(order[earliest - 1]) == name(order[k])) --earliest;
        // Groups come in the order of names, not of the run, so the earliest repeat has to be
        // found by comparing positions.
        if (!first || order[k] < first->first) first = {order[k], order[earliest]};
      }
    if (!first) return std::nullopt;
    const Entry& repeat = entries_[first->first];
    const Entry& earlier = entries_[first->second];
    const std::string& file = plan.files[repeat.file].name;
    const std::string& earlier_file = plan.files[earlier.file].name;
    if (!plan.files[repeat.file].listed)
      return Failure{file + ": a file of one case, like " + earlier_file +
                     ": both would write their reports into the same directory"};
    std::string text =
        file_message(file, repeat.line,
                     "case " + std::to_string(repeat.number) + ": the name '" + std::string(name(first->first)) +
                         "' is already that of case " + std::to_string(earlier.number));
    if (earlier.file != repeat.file) text += " in " + earlier_file;
    return Failure{text};
  }

 private:
  // 24 bytes a case, beside its name's text.
  struct Entry {
    std::uint64_t at;
    std::uint32_t length;
    std::uint32_t file;
    std::uint32_t number;
    std::int32_t line;
  };
  // The view points into text_, so it holds only while no name is added or dropped.
  std::string_view name(std::uint32_t k) const {
    return std::string_view(text_).substr(entries_[k].at, entries_[k].length);
  }

  std::string text_;
  std::vector<Entry> entries_;
};

// One Planner makes one plan: the files, the names and the count of kept cases add up from file to
// file, and nothing resets them.
class Planner {
 public:
  Planner(bool files_written, const std::function<bool()>& stopping)
      : files_written_(files_written), stopping_(stopping) {}

  Result<BatchPlan> plan(const std::vector<std::string>& files) {
    for (std::size_t f = 0; f < files.size(); ++f) {
      plan_.files.push_back(PlannedFile{files[f], false, {}});
      KM_TRY(read_streamed(f));
      // Asked before streamed_ is looked at, since an interrupted attempt may have recorded just
      // some of the file's chunks. The caller has to check for the stop itself.
      if (stopping_()) return plan_;
      if (!streamed_) {
        // Chunks recorded before the attempt was given up would otherwise stand beside those of
        // the whole read, and their cases would run twice.
        plan_.files[f].chunks.clear();
        KM_TRY(read_whole(f));
      }
      for (const PlannedChunk& chunk : plan_.files[f].chunks) plan_.cases += chunk.count;
    }
    if (std::optional<Failure> repeat = names_.first_repeat(plan_, files_written_)) return *repeat;
    return plan_;
  }

 private:
  // The file through the first pass in pieces; streamed_ false when it is
  // to be read whole instead.
  Result<void> read_streamed(std::size_t f) {
    streamed_ = false;
    PlannedFile& file = plan_.files[f];
    KM_TRY_ASSIGN(reader, CaseChunkReader::open(file.name, kCasesPerChunk));
    // A small file returns with streamed_ still false, which sends it to read_whole.
    if (reader.file_size() <= kWholeFileBytes) return {};
    streamed_ = true;
    file.listed = true;

    using Parsed = std::variant<Failure, bool, std::vector<Case>>;  // a fault, the head's answer, the entries
    struct Piece {
      CaseChunk chunk;
      Parsed parsed{false};
    };
    std::optional<Failure> read_fault, fault;
    std::atomic<bool> done{false};
    // The two marks to go back to if this attempt is given up.
    const std::size_t names_before = names_.size();
    const std::size_t kept_before = kept_;
    // Bounds the pieces alive at once, and with them the memory: 8 threads give 16 pieces.
    const std::size_t tokens = 2 * static_cast<std::size_t>(oneapi::tbb::this_task_arena::max_concurrency());
    oneapi::tbb::parallel_pipeline(
        tokens,
        oneapi::tbb::make_filter<
            void, Piece*>(oneapi::tbb::filter_mode::serial_in_order, [&](oneapi::tbb::flow_control& fc) -> Piece* {
          // The last stage sets `done`. Pieces already under way still pass through all the
          // stages, because the last one is where they are deleted.
          if (done || stopping_()) {
            fc.stop();
            return nullptr;
          }
          Result<std::optional<CaseChunk>> next = reader.next();
          if (!next) {
            read_fault = Failure{next.error()};
            fc.stop();
            return nullptr;
          }
          // A multi-line string, or no "[[case]]" line at all (one case): read whole.
          const bool whole = *next && (reader.multi_line_strings() || ((*next)->entries == 0 && reader.finished()));
          if (whole) streamed_ = false;
          if (!*next || whole) {
            fc.stop();
            return nullptr;
          }
          return new Piece{std::move(**next)};
        }) & oneapi::tbb::make_filter<Piece*, Piece*>(oneapi::tbb::filter_mode::parallel, [&](Piece* piece) {
          const CaseChunk& c = piece->chunk;
          // A piece without entries is the text before the first case; it yields no cases, just
          // the answer whether it names "case" itself.
          if (c.entries == 0) {
            Result<bool> head = check_case_head(c.text, file.name);
            piece->parsed = head ? Parsed{*head} : Parsed{Failure{head.error()}};
          } else {
            Result<std::vector<Case>> cases =
                parse_case_entries(c.text, file.name, c.first_line, c.first_number, KeysNeeded::Every);
            if (cases)
              piece->parsed = std::move(*cases);
            else
              piece->parsed = Failure{cases.error()};
          }
          return piece;
        }) & oneapi::tbb::make_filter<Piece*, void>(oneapi::tbb::filter_mode::serial_in_order, [&](Piece* piece) {
          take(f, *piece, fault, done);
          delete piece;
        }));
    // A parsing fault goes before a read fault: the pieces cut before the read failed come earlier
    // in the file.
    if (fault) return *fault;
    if (read_fault) return *read_fault;
    if (!streamed_) {
      file.listed = false;
      names_.truncate(names_before);
      kept_ = kept_before;
    }
    return {};
  }

  template <class Piece>
  void take(std::size_t f, Piece& piece, std::optional<Failure>& fault, std::atomic<bool>& done) {
    // Pieces arrive in file order, so the first fault kept is the earliest one, and nothing after
    // it is recorded.
    if (done) return;
    PlannedFile& file = plan_.files[f];
    if (const auto* failure = std::get_if<Failure>(&piece.parsed)) {
      fault = *failure;
      done = true;
      return;
    }
    if (const bool* names_case = std::get_if<bool>(&piece.parsed)) {
      // A head that names "case" itself: only the whole text tells.
      if (*names_case) {
        streamed_ = false;
        done = true;
      }
      return;
    }
    std::vector<Case>& cases = std::get<std::vector<Case>>(piece.parsed);
    // A "[[case]]" header written otherwise (indented, with a comment) is
    // no place to cut: the numbers would shift.
    if (cases.size() != piece.chunk.entries) {
      streamed_ = false;
      done = true;
      return;
    }
    PlannedChunk chunk;
    chunk.offset = piece.chunk.offset;
    chunk.length = piece.chunk.text.size();
    chunk.first_line = piece.chunk.first_line;
    chunk.first_number = piece.chunk.first_number;
    chunk.count = cases.size();
    for (std::size_t k = 0; k < cases.size(); ++k) names_.add(f, cases[k], chunk.first_number + k);
    // A piece over the budget leaves chunk.cases empty, which is the sign to read it again by
    // offset and length. With 24990 cases kept, a piece of 32 is not kept, yet a later one of 10
    // still fits.
    if (kept_ + cases.size() <= kKeptCases) {
      kept_ += cases.size();
      chunk.cases = std::move(cases);
    }
    file.chunks.push_back(std::move(chunk));
  }

  Result<void> read_whole(std::size_t f) {
    PlannedFile& file = plan_.files[f];
    KM_TRY_ASSIGN(set, read_case_file(file.name, KeysNeeded::Every,
                                      static_cast<unsigned>(oneapi::tbb::this_task_arena::max_concurrency())));
    file.listed = set.listed;
    std::vector<Case>& cases = set.cases;
    for (std::size_t k = 0; k < cases.size(); ++k) names_.add(f, cases[k], k + 1);
    // Cases read whole are kept whatever the budget, as their chunks carry no offset to read again
    // from, but they leave less of it for later files.
    kept_ += cases.size();
    // 70 cases give chunks of 32, 32 and 6, with first numbers 1, 33 and 65.
    for (std::size_t k = 0; k < cases.size(); k += kCasesPerChunk) {
      PlannedChunk chunk;
      chunk.first_number = k + 1;
      chunk.count = std::min(kCasesPerChunk, cases.size() - k);
      chunk.cases.assign(std::make_move_iterator(cases.begin() + static_cast<long>(k)),
                         std::make_move_iterator(cases.begin() + static_cast<long>(k + chunk.count)));
      file.chunks.push_back(std::move(chunk));
    }
    return {};
  }

  bool files_written_;
  const std::function<bool()>& stopping_;
  BatchPlan plan_;
  NameRegister names_;
  std::size_t kept_ = 0;
  // Atomic because both the cutting stage and the ordered stage write it, and the two may run at
  // the same time on different threads.
  std::atomic<bool> streamed_{false};
};

}  // namespace

Result<BatchPlan> plan_batch(const std::vector<std::string>& files, bool files_written,
                             const std::function<bool()>& stopping) {
  return Planner(files_written, stopping).plan(files);
}

}  // namespace km
