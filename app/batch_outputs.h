// The outputs of a batch run, as pieces the run calls for every case. Two
// kinds plug in:
//  - CaseFiles: files of each case's own (reports, profiles.csv, pictures,
//    documents). write() runs on the worker threads, many cases at a time,
//    right after the case is computed.
//  - RunOutput: one output of the whole run filled in the cases' order (the
//    JSON Lines on standard output, a workbook filled row by row). prepare()
//    runs on the worker thread beside the computation; add() is called in
//    the file's order, one case at a time, on one thread; flush() after each
//    piece of cases, finish() once at the end (also after a stop).
#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/batch_options.h"
#include "cases/case_run.h"
#include "cases/case_set.h"
#include "core/output_file.h"
#include "core/result.h"

namespace km {

// Whether the run is to stop: a signal, a closed standard output, a failed
// whole-run output. Files are never cut: a writer looks before each file.
struct BatchHalt {
  const std::atomic<bool>& halted;
  bool operator()() const { return halted.load(std::memory_order_relaxed); }
};

// One case as its outputs see it.
struct BatchCase {
  const Case& c;
  const std::string& file;    // the case file's name, as given
  int number;                 // in its file, from 1
  std::filesystem::path dir;  // where its own files go: DIR, or DIR/NAME for [[case]] entries (empty: none are)
  const CaseRun& run;
  bool listed;  // an entry of [[case]] entries, named by its `name`
};

// What a case leaves for standard error and the exit status.
struct CaseLog {
  std::vector<std::string> messages;  // each one line, without "karmitas: "
  bool refused = false;
  bool failed = false;
  bool unfinished = false;  // stopped before all its outputs were written

  void failure(std::string message) {
    messages.push_back(std::move(message));
    failed = true;
  }
};

class CaseFiles {
 public:
  virtual ~CaseFiles() = default;
  virtual void write(const BatchCase& c, CaseLog& log) = 0;
};

// An output of the whole run: each case's bytes prepared on any thread, then
// added in the cases' order; the bytes added stay alive until the next flush.
class RunOutput {
 public:
  virtual ~RunOutput() = default;
  virtual void prepare(const BatchCase& c, std::string& bytes) = 0;
  virtual void add(const BatchCase& c, std::string_view prepared) = 0;
  virtual Result<void> flush() = 0;
  virtual Result<void> finish() = 0;
};

// Writes `file` into the case's directory unless the run is halting (then
// the case is unfinished); a failure goes to the log.
void place_case_file(const BatchCase& c, const BatchHalt& halt, const OutputFile& file, CaseLog& log);

// The outputs the options ask for (picture_library: for --png).
std::vector<std::unique_ptr<CaseFiles>> case_files_asked(const BatchOptions& options, const BatchHalt& halt,
                                                         const std::string& picture_library);
std::vector<std::unique_ptr<RunOutput>> run_outputs_asked(const BatchOptions& options);

}  // namespace km
