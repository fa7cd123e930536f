/*
 * Runs the planned cases and turns the outcome into the exit status. run_batch hands site files to
 * run_site; for case files it makes the plan, then the output directory, and starts BatchRun
 * inside a thread arena. There an input stage takes the plan's chunks in order, workers compute
 * the cases and write their files, and an ordered stage passes on messages and whole-run outputs.
 * A signal or a fatal failure sets one shared flag that stops the input, the workers and the file
 * writers. Workers leave their errors in the case's log for the ordered stage to print, so
 * messages follow the cases' order.
 */
#include "app/batch_run.h"

#include <malloc.h>

#include <oneapi/tbb/parallel_for.h>
#include <oneapi/tbb/parallel_pipeline.h>
#include <oneapi/tbb/task_arena.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/batch_files.h"
#include "app/batch_outputs.h"
#include "app/batch_plan.h"
#include "app/batch_progress.h"
#include "app/batch_stop.h"
#include "app/site_run.h"
#include "app/site_run_options.h"
#include "cases/case_chunks.h"
#include "cases/case_reader.h"
#include "cases/site_file_kind.h"
#include "platform/picture_library.h"
#include "platform/program_exit.h"

namespace km {
namespace {

namespace fs = std::filesystem;

// Pieces of cases in flight per thread: the work in flight, and so the
// memory, is bounded by this, not by the number of cases.
constexpr std::size_t kPiecesPerThread = 2;

// One piece of cases through the run: read (again, unless kept), computed,
// its own files written, its stream bytes prepared, then handed on in order.
struct Piece {
  // Both point into the plan, which must outlive the pipeline.
  const PlannedFile* file = nullptr;
  const PlannedChunk* chunk = nullptr;
  // Both count from the chunk's first case. Item i of runs and logs belongs to case begin + i of
  // the chunk.
  std::size_t begin = 0, end = 0;  // the cases of the chunk this run takes
  std::vector<Case> read;          // the chunk's cases read again
  std::vector<CaseRun> runs;
  std::vector<CaseLog> logs;
  std::vector<std::vector<std::string>> prepared;  // by run output, by case
  std::optional<Failure> fault;                    // reading it again failed

  // For a chunk whose cases were not kept, this is of use only after compute has filled `read`.
  const std::vector<Case>& cases() const { return chunk->cases.empty() ? read : chunk->cases; }
};

class BatchRun {
 public:
  BatchRun(const BatchOptions& options, const BatchPlan& plan, const std::string& picture_library,
           const StopSignals& signals)
      : options_(options),
        plan_(plan),
        signals_(signals),
        halt_{halted_},
        case_files_(case_files_asked(options, halt_, picture_library)),
        run_outputs_(run_outputs_asked(options)) {
    // Slices meet without gap or overlap, since the end of one is computed like the start of the
    // next: 10 cases in 3 parts give 0 to 3, 3 to 6 and 6 to 10, the end not included.
    first_ = (options.part.k - 1) * plan.cases / options.part.n;
    last_ = options.part.k * plan.cases / options.part.n;
  }

  int run() {
    BatchProgress progress(last_ - first_);
    // 8 threads give 16 pieces, so with chunks of up to 32 cases no more than 512 are in flight.
    const std::size_t tokens =
        kPiecesPerThread * static_cast<std::size_t>(oneapi::tbb::this_task_arena::max_concurrency());
    oneapi::tbb::parallel_pipeline(
        tokens,
        oneapi::tbb::make_filter<void, Piece*>(oneapi::tbb::filter_mode::serial_in_order,
                                               [&](oneapi::tbb::flow_control& fc) { return next_piece(fc); }) &
            oneapi::tbb::make_filter<Piece*, Piece*>(oneapi::tbb::filter_mode::parallel,
                                                     [&](Piece* piece) {
                                                       compute(*piece);
                                                       return piece;
                                                     }) &
            oneapi::tbb::make_filter<Piece*, void>(oneapi::tbb::filter_mode::serial_in_order, [&](Piece* piece) {
              hand_on(*piece, progress);
              delete piece;
            }));
    progress.clear();
    for (const auto& out : run_outputs_)
      if (const Result<void> done = out->finish(); !done) fail(done.error());
    // The case files were written without a sync of their own, and this one covers them all.
    if (!case_files_.empty())
      if (const Result<void> synced = sync_output(options_.out_dir); !synced) fail(synced.error());
    // A signal outranks the other outcomes: SIGINT (2) gives 130 and SIGTERM (15) gives 143. After
    // it, a failed output outranks a refused case.
    if (const int signal = signals_.signal()) {
      std::fprintf(stderr, "karmitas: stopped by %s after %zu of %zu cases\n", signal == SIGINT ? "SIGINT" : "SIGTERM",
                   done_, last_ - first_);
      return 128 + signal;
    }
    if (failed_) return kExitOutputFailed;
    return refused_ ? kExitCaseRefused : kExitNormal;
  }

 private:
  // Copies a signal into halted_, the flag that the file writers see through halt_. Several
  // threads may do so at once, which does no harm because the flag only ever goes from false to
  // true.
  bool halting() {
    if (signals_.signal() != 0) halted_ = true;
    return halted_;
  }

  // Called from the ordered stage and after the pipeline, not from workers, so failed_ needs no
  // lock.
  void fail(const std::string& message) {
    std::fprintf(stderr, "karmitas: %s\n", message.c_str());
    failed_ = true;
  }

  // Runs one call at a time, so the place in the plan needs no lock.
  Piece* next_piece(oneapi::tbb::flow_control& fc) {
    while (!halting() && file_ < plan_.files.size()) {
      const PlannedFile& file = plan_.files[file_];
      // Also steps over a file without chunks.
      if (chunk_ == file.chunks.size()) {
        ++file_;
        chunk_ = 0;
        continue;
      }
      const PlannedChunk& chunk = file.chunks[chunk_++];
      const std::size_t at = position_;
      position_ += chunk.count;
      // Chunks outside the slice are passed over without being read, but position_ has advanced
      // past them, as the slice is counted over all files.
      if (position_ <= first_ || at >= last_) continue;
      auto piece = std::make_unique<Piece>();
      piece->file = &file;
      piece->chunk = &chunk;
      piece->begin = std::max(at, first_) - at;
      // For a slice from 40 to 70, the chunk at 32 with 32 cases gives begin 8 and end 32; the
      // next, at 64, gives begin 0 and end 6.
      piece->end = std::min(position_, last_) - at;
      return piece.release();
    }
    fc.stop();
    return nullptr;
  }

  void compute(Piece& piece) {
    const PlannedFile& file = *piece.file;
    const PlannedChunk& chunk = *piece.chunk;
    if (chunk.cases.empty()) {
      const Result<std::string> text = read_file_piece(file.name, chunk.offset, chunk.length);
      // The whole chunk is parsed even when the slice takes part of it, so that lines and numbers
      // agree with the first pass.
      Result<std::vector<Case>> cases =
          text ? parse_case_entries(*text, file.name, chunk.first_line, chunk.first_number, KeysNeeded::Every)
               : Result<std::vector<Case>>(Failure{text.error()});
      // begin and end were worked out from the planned count, so another number of cases would
      // make them point at the wrong ones or past the end.
      if (cases && cases->size() != chunk.count)
        cases = Failure{file.name + ": cannot read: it changed while the run read it"};
      if (!cases) {
        // The runs and logs stay empty here; hand_on must look at the fault before anything else.
        piece.fault = Failure{cases.error()};
        return;
      }
      piece.read = std::move(*cases);
    }
    // All slots are made before any case starts, so threads sharing this piece each write slot i
    // alone and no vector grows under them.
    const std::size_t n = piece.end - piece.begin;
    piece.runs.resize(n);
    piece.logs.resize(n);
    piece.prepared.assign(run_outputs_.size(), std::vector<std::string>(n));
    // Documents and pictures take far longer than the calculation: the cases
    // of a piece go to the free threads one by one, not all to this one.
    if (options_.documents || options_.png)
      oneapi::tbb::parallel_for(std::size_t{0}, n, [&](std::size_t i) { compute_case(piece, i); });
    else
      for (std::size_t i = 0; i < n; ++i) compute_case(piece, i);
  }

  void compute_case(Piece& piece, std::size_t i) {
    const PlannedFile& file = *piece.file;
    CaseLog& log = piece.logs[i];
    // An unfinished log marks the point where the ordered stage has to stop.
    if (halting()) {
      log.unfinished = true;
      return;
    }
    const Case& c = piece.cases()[piece.begin + i];
    piece.runs[i] = run_case(c);
    const BatchCase one = batch_case(piece, i);
    // A refusal does not end the case: another calculation may still have a result, and the
    // whole-run outputs get the case either way.
    for (const Refusal& r : one.run.refusals) {
      log.messages.push_back(file.name + ": " + (file.listed ? "case " + c.name + ": " : std::string()) +
                             r.calculation + ": " + r.key + ": " + r.reason);
      log.refused = true;
    }
    if (!case_files_.empty() && file.listed) {
      if (const Result<void> made = make_case_directory(one.dir); !made) {
        log.failure(made.error());
      }
    }
    // Without its directory the case's files are skipped, but its bytes for the whole-run outputs
    // are still prepared.
    if (!log.failed)
      for (const auto& out : case_files_) out->write(one, log);
    for (std::size_t k = 0; k < run_outputs_.size(); ++k) run_outputs_[k]->prepare(one, piece.prepared[k][i]);
  }

  // The case's directory only when files of its own are written: a path made
  // for every case of a run to standard output would be all the time.
  BatchCase batch_case(const Piece& piece, std::size_t i) const {
    // The number given to outputs is first_number + begin + i: in a chunk starting at case 33 with
    // begin 8, slot 0 is case 41.
    const Case& c = piece.cases()[piece.begin + i];
    const PlannedFile& file = *piece.file;
    fs::path dir;
    if (!case_files_.empty()) dir = file.listed ? fs::path(options_.out_dir) / c.name : fs::path(options_.out_dir);
    return BatchCase{c,
                     file.name,
                     static_cast<int>(piece.chunk->first_number + piece.begin + i),
                     std::move(dir),
                     piece.runs[i],
                     file.listed};
  }

  // In the file's order: messages, the run's outputs, the progress line.
  void hand_on(Piece& piece, BatchProgress& progress) {
    // Once stopped, later pieces are dropped whole, so the whole-run outputs hold an unbroken run
    // of cases from the start of the slice.
    if (stopped_ || halting()) {
      stopped_ = true;
      return;
    }
    if (piece.fault) {
      progress.clear();
      fail(piece.fault->reason);
      // halted_ stops the input stage and the workers, stopped_ the pieces already under way.
      stopped_ = halted_ = true;
      return;
    }
    for (std::size_t i = 0; i < piece.logs.size(); ++i) {
      CaseLog& log = piece.logs[i];
      if (!log.messages.empty()) progress.clear();
      for (const std::string& m : log.messages) std::fprintf(stderr, "karmitas: %s\n", m.c_str());
      refused_ |= log.refused;
      failed_ |= log.failed;
      // The cases before this one in the piece were added already and are still flushed below.
      if (log.unfinished) {
        stopped_ = true;
        break;
      }
      const BatchCase one = batch_case(piece, i);
      for (std::size_t k = 0; k < run_outputs_.size(); ++k) run_outputs_[k]->add(one, piece.prepared[k][i]);
      ++done_;
    }
    // The flush must come before the piece is deleted, since outputs may hold views of its
    // prepared strings.
    for (const auto& out : run_outputs_)
      if (const Result<void> flushed = out->flush(); !flushed) {
        progress.clear();
        fail(flushed.error());
        // A whole-run output that fails ends the run, unlike a failed case file, which just sets
        // failed_.
        stopped_ = halted_ = true;
      }
    progress.update(done_);
  }

  const BatchOptions& options_;
  const BatchPlan& plan_;
  const StopSignals& signals_;
  // Must be declared before halt_, which refers to it, and before case_files_, whose writers are
  // built with halt_.
  std::atomic<bool> halted_{false};
  BatchHalt halt_;
  std::vector<std::unique_ptr<CaseFiles>> case_files_;
  std::vector<std::unique_ptr<RunOutput>> run_outputs_;
  std::size_t first_ = 0, last_ = 0;  // the slice of the run's cases (--part)
  // The input stage's place.
  std::size_t file_ = 0, chunk_ = 0, position_ = 0;
  // The ordered stage's.
  std::size_t done_ = 0;
  // Plain, unlike halted_, because the ordered stage alone uses it.
  bool stopped_ = false;
  bool refused_ = false, failed_ = false;
};

}  // namespace

int run_batch(const BatchOptions& options, std::string_view program_path) {
  std::vector<std::string> site_files, case_files;
  for (const std::string& file : options.cases_files) (is_site_file(file) ? site_files : case_files).push_back(file);
  if (!site_files.empty()) {
    // Site files and case files in one call are refused before either kind is run.
    if (!case_files.empty()) {
      std::fprintf(stderr, "karmitas: %s\n", mixed_files_refusal(site_files, case_files).c_str());
      return kExitUsage;
    }
    return run_site(options);
  }
  // The cases allocate and free alike, on many threads: freed memory stays
  // for the next case instead of going back to the system each time (each
  // return and regrowth takes the process-wide memory-map lock).
  ::mallopt(M_TRIM_THRESHOLD, 16 << 20);
  ::mallopt(M_TOP_PAD, 1 << 20);
  ::mallopt(M_MMAP_THRESHOLD, 32 << 20);
  const StopSignals signals;
  const int threads = options.jobs > 0 ? static_cast<int>(options.jobs) : oneapi::tbb::task_arena::automatic;
  // Work inside execute sees this arena's thread count as its max_concurrency, so the number of
  // jobs also sets how many pieces are in flight in both passes.
  oneapi::tbb::task_arena arena(threads);
  return arena.execute([&]() -> int {
    const bool files = options.writes_files();
    const Result<BatchPlan> plan = plan_batch(options.cases_files, files, [&] { return signals.signal() != 0; });
    // Must come before the plan is used: after a stop the plan may be partial yet count as a
    // success, and running it would leave cases out.
    if (const int signal = signals.signal()) {
      std::fprintf(stderr, "karmitas: stopped by %s while reading the case files; nothing was written\n",
                   signal == SIGINT ? "SIGINT" : "SIGTERM");
      return 128 + signal;
    }
    if (!plan) {
      std::fprintf(stderr, "karmitas: %s\n", plan.error().c_str());
      return kExitUsage;
    }
    // Made only after the plan has passed, so a fault in the case files leaves no new directory
    // behind.
    if (files) {
      if (const Result<void> made = make_output_directory(options.out_dir); !made) {
        std::fprintf(stderr, "karmitas: %s\n", made.error().c_str());
        return kExitUsage;
      }
    }
    const std::string library = options.png ? locate_picture_library(program_path) : std::string();
    return BatchRun(options, *plan, library, signals).run();
  });
}

}  // namespace km
