#include "app/batch_run.h"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "app/batch_documents.h"
#include "app/batch_files.h"
#include "app/batch_pictures.h"
#include "app/batch_workbook.h"
#include "cases/case_csv.h"
#include "cases/case_json.h"
#include "cases/case_reader.h"
#include "cases/case_run.h"
#include "core/dispersion/dispersion_report.h"
#include "core/emission/emission_report.h"
#include "core/text/cp866.h"
#include "platform/picture_library.h"
#include "platform/program_exit.h"
#include "platform/report_file.h"

namespace km {
namespace {

namespace fs = std::filesystem;

// Whether each case writes files of its own, and whether the run puts any
// file into the output directory.
bool writes_case_files(const BatchOptions& o) { return o.reports || o.csv || o.png || o.documents; }
bool writes_files(const BatchOptions& o) { return writes_case_files(o) || o.xlsx; }

// What one case leaves for the ordered output: its JSON line and its
// messages for standard error.
struct CaseOutput {
  std::string json;
  WorkbookRows workbook;  // --xlsx: the case's rows, taken in case order
  std::vector<std::string> messages;
  bool refused = false;
  bool failed = false;
};

// A line on standard error that is rewritten while the cases run, when
// standard error is a terminal and there are many cases.
class Progress {
 public:
  Progress(std::size_t total) : total_(total), shown_(total > 1 && ::isatty(STDERR_FILENO)) {}

  void update(std::size_t done) {
    if (!shown_) return;
    const auto now = std::chrono::steady_clock::now();
    if (done < total_ && now - last_ < std::chrono::milliseconds(100)) return;
    last_ = now;
    std::fprintf(stderr, "\rkarmitas: case %zu of %zu", done, total_);
    std::fflush(stderr);
    visible_ = true;
  }
  // Takes the line off before other text goes to standard error.
  void clear() {
    if (!visible_) return;
    std::fputs("\r\033[K", stderr);
    visible_ = false;
  }

 private:
  std::size_t total_;
  bool shown_;
  bool visible_ = false;
  std::chrono::steady_clock::time_point last_{};
};

// Memory a worker thread takes for its heap at once: a thread heap grows
// by exactly what each allocation lacks, and every growth takes the
// process-wide memory-map lock.
constexpr std::size_t kWorkerHeap = 24 << 20;

class BatchRun {
 public:
  BatchRun(const BatchOptions& options, const CaseSet& set, std::string picture_library)
      : options_(options), set_(set), picture_library_(std::move(picture_library)), outputs_(set.cases.size()),
        ready_(set.cases.size()) {}

  int run() {
    const std::size_t n = set_.cases.size();
    const unsigned workers =
        static_cast<unsigned>(std::min<std::size_t>(n, std::max(1u, std::thread::hardware_concurrency())));
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < workers; ++t) threads.emplace_back([this] { work(); });

    Progress progress(n);
    bool refused = false, failed = false;
    for (std::size_t k = 0; k < n; ++k) {
      {
        std::unique_lock lock(mutex_);
        done_.wait(lock, [&] { return ready_[k] != 0; });
      }
      CaseOutput& out = outputs_[k];
      if (!out.messages.empty()) progress.clear();
      for (const std::string& m : out.messages) std::fprintf(stderr, "karmitas: %s\n", m.c_str());
      if (options_.json) {
        out.json += '\n';
        std::fwrite(out.json.data(), 1, out.json.size(), stdout);
      }
      if (workbook_) workbook_->add(out.workbook);  // hook: whole-run workbook, rows in case order
      refused |= out.refused;
      failed |= out.failed;
      out = CaseOutput{};
      progress.update(k + 1);
    }
    for (std::thread& t : threads) t.join();
    progress.clear();

    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
      std::fputs("karmitas: standard output: cannot write the JSON lines\n", stderr);
      failed = true;
    }
    if (workbook_) {  // hook: the workbook written once every case is in
      if (const Result<void> written = workbook_->finish(); !written) {
        std::fprintf(stderr, "karmitas: %s\n", written.error().c_str());
        failed = true;
      }
    }
    const bool files = writes_files(options_);
    if (const Result<void> synced = files ? sync_output(options_.out_dir) : Result<void>{}; !synced) {
      std::fprintf(stderr, "karmitas: %s\n", synced.error().c_str());
      failed = true;
    }
    if (failed) return kExitOutputFailed;
    return refused ? kExitCaseRefused : kExitNormal;
  }

 private:
  void work() {
    // This thread's heap grows once to what its cases use (see run_batch).
    void* volatile heap = std::malloc(kWorkerHeap);  // volatile: kept although unused
    std::free(heap);
    std::unique_ptr<ResultPictures> pictures;
    for (std::size_t k; (k = next_.fetch_add(1)) < set_.cases.size();) {
      if (options_.png && !pictures) pictures = std::make_unique<ResultPictures>(picture_library_, options_.clock);
      outputs_[k] = run_one(set_.cases[k], static_cast<int>(k + 1), pictures.get());
      {
        std::lock_guard lock(mutex_);
        ready_[k] = 1;
      }
      done_.notify_one();
    }
  }

  std::string report_bytes(std::string text) const {
    return options_.encoding == ReportEncoding::Utf8 ? cp866_to_utf8(text) : text;
  }

  CaseOutput run_one(const Case& c, int number, ResultPictures* pictures) const {
    CaseOutput out;
    const CaseRun run = run_case(c);
    const std::string which = options_.cases_file + ": " + (set_.listed ? "case " + c.name + ": " : std::string());
    for (const Refusal& r : run.refusals) {
      out.messages.push_back(which + r.calculation + ": " + r.key + ": " + r.reason);
      out.refused = true;
    }

    const fs::path dir = set_.listed ? fs::path(options_.out_dir) / c.name : fs::path(options_.out_dir);
    const auto place = [&](const char* name, std::string_view bytes) {
      const Result<void> written = replace_report_file(dir / name, bytes, ReportSync::kLater);
      if (written) return;
      out.messages.push_back(written.error());
      out.failed = true;
    };
    const auto picture = [](const std::vector<std::uint8_t>& png) {
      return std::string_view(reinterpret_cast<const char*>(png.data()), png.size());
    };
    const bool files = writes_case_files(options_);
    if (set_.listed && files) {
      if (const Result<void> made = make_case_directory(dir); !made) {
        out.messages.push_back(made.error());
        out.failed = true;
        return out;
      }
    }
    if (run.emission) {
      if (options_.reports)
        place(kEmissionReportName, report_bytes(emission_report(*run.emission_inputs, *run.emission)));
      if (pictures) place("vybros.png", picture(pictures->emission(*run.emission)));
    }
    if (run.dispersion) {
      if (options_.reports)
        place(kDispersionReportName, report_bytes(dispersion_report(*run.dispersion_inputs, *run.dispersion)));
      if (options_.csv) place("profiles.csv", profiles_csv(*run.dispersion));
      if (pictures) place("rasseiv.png", picture(pictures->dispersion(*run.dispersion)));
    }
    if (options_.documents) {  // hook: the case's documents beside its reports
      const std::string name = set_.listed ? c.name : fs::path(options_.cases_file).stem().string();
      const Result<std::vector<DocumentFile>> documents = case_documents(c, run, document_info(name, options_.clock));
      if (!documents) {
        out.messages.push_back(which + documents.error());
        out.failed = true;
      } else {
        for (const DocumentFile& f : *documents) place(f.name.c_str(), f.bytes);
      }
    }
    if (options_.xlsx) out.workbook = workbook_rows(c, number, run);  // hook: the case's workbook rows
    if (options_.json) out.json = case_json_line(c, number, run);
    return out;
  }

  const BatchOptions& options_;
  const CaseSet& set_;
  std::string picture_library_;
  std::vector<CaseOutput> outputs_;
  std::unique_ptr<BatchWorkbook> workbook_ =
      options_.xlsx ? std::make_unique<BatchWorkbook>(fs::path(options_.out_dir) / "results.xlsx") : nullptr;
  std::vector<char> ready_;
  std::atomic<std::size_t> next_{0};
  std::mutex mutex_;
  std::condition_variable done_;
};

}  // namespace

int run_batch(const BatchOptions& options, std::string_view program_path) {
  // The cases allocate and free alike, on many threads: freed memory stays
  // for the next case instead of going back to the system each time (each
  // return and regrowth takes the process-wide memory-map lock).
  ::mallopt(M_TRIM_THRESHOLD, 256 << 20);
  ::mallopt(M_TOP_PAD, 16 << 20);
  ::mallopt(M_MMAP_THRESHOLD, 32 << 20);
  const Result<CaseSet> set = read_case_file(options.cases_file, KeysNeeded::Every);
  if (!set) {
    std::fprintf(stderr, "karmitas: %s\n", set.error().c_str());
    return kExitUsage;
  }
  std::error_code ec;
  const bool files = writes_files(options);
  if (files) fs::create_directories(options.out_dir, ec);
  if (files && !fs::is_directory(options.out_dir)) {
    std::fprintf(stderr, "karmitas: %s: cannot make the directory: %s\n", options.out_dir.c_str(),
                 (ec ? ec : std::make_error_code(std::errc::not_a_directory)).message().c_str());
    return kExitUsage;
  }
  const std::string library = options.png ? locate_picture_library(program_path) : std::string();
  return BatchRun(options, *set, library).run();
}

}  // namespace km
