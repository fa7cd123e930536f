/*
 * Supplies the writers that a batch run plugs in, picked from its options by the two functions at
 * the end. The per-case writers run on worker threads, turn a calculation's result into bytes and
 * pass them to place_case_file, which looks at the halt flag before each file. The whole-run
 * writers split their work: prepare fills a string of its own on a worker, while add, flush and
 * finish change shared state and so need one thread at a time.
 */
#include "app/batch_outputs.h"

#include <limits.h>
#include <sys/uio.h>
#include <unistd.h>

#include <oneapi/tbb/enumerable_thread_specific.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "app/batch_documents.h"
#include "app/batch_pictures.h"
#include "app/batch_workbook.h"
#include "cases/case_csv.h"
#include "cases/case_json.h"
#include "core/dispersion/dispersion_report.h"
#include "core/emission/emission_report.h"
#include "core/text/cp866.h"
#include "platform/output_file.h"

namespace km {
namespace {

class ReportFiles final : public CaseFiles {
 public:
  // The halt is copied, but the copy still refers to the run's own flag, so a later stop is seen
  // here; that flag must outlive this object.
  ReportFiles(ReportEncoding encoding, const BatchHalt& halt) : encoding_(encoding), halt_(halt) {}

  void write(const BatchCase& c, CaseLog& log) override {
    if (c.run.emission)
      place_case_file(c, halt_, {kEmissionReportName, bytes(emission_report(*c.run.emission_inputs, *c.run.emission))},
                      log);
    if (c.run.dispersion)
      place_case_file(c, halt_,
                      {kDispersionReportName, bytes(dispersion_report(*c.run.dispersion_inputs, *c.run.dispersion))},
                      log);
  }

 private:
  // The report arrives as CP866 text; it is converted for Utf8 and otherwise goes out byte for
  // byte.
  std::string bytes(std::string text) const { return encoding_ == ReportEncoding::Utf8 ? cp866_to_utf8(text) : text; }
  ReportEncoding encoding_;
  BatchHalt halt_;
};

class ProfilesCsv final : public CaseFiles {
 public:
  explicit ProfilesCsv(const BatchHalt& halt) : halt_(halt) {}
  void write(const BatchCase& c, CaseLog& log) override {
    if (c.run.dispersion) place_case_file(c, halt_, {"profiles.csv", profiles_csv(*c.run.dispersion)}, log);
  }

 private:
  BatchHalt halt_;
};

// The results screens; one painter per thread.
class ResultPngs final : public CaseFiles {
 public:
  ResultPngs(std::string library, std::optional<TimeOfDay> clock, const BatchHalt& halt)
      : library_(std::move(library)), clock_(clock), halt_(halt) {}

  void write(const BatchCase& c, CaseLog& log) override {
    // A case without results leaves before the thread's slot is touched, or a painter would be
    // built with nothing to draw.
    if (!c.run.emission && !c.run.dispersion) return;
    // A thread's slot starts as null and is filled at its first picture, so painters are reused
    // from case to case without a lock.
    std::unique_ptr<ResultPictures>& pictures = pictures_.local();
    if (!pictures) pictures = std::make_unique<ResultPictures>(library_, clock_);
    if (c.run.emission) place_case_file(c, halt_, {"vybros.png", bytes(pictures->emission(*c.run.emission))}, log);
    if (c.run.dispersion)
      place_case_file(c, halt_, {"rasseiv.png", bytes(pictures->dispersion(*c.run.dispersion))}, log);
  }

 private:
  static std::string bytes(const std::vector<std::uint8_t>& png) { return std::string(png.begin(), png.end()); }
  std::string library_;
  std::optional<TimeOfDay> clock_;
  BatchHalt halt_;
  oneapi::tbb::enumerable_thread_specific<std::unique_ptr<ResultPictures>> pictures_;
};

// The HTML and PDF documents of each calculation with a result, named after
// the entry, or after the case file for a file of one case.
class CaseDocuments final : public CaseFiles {
 public:
  CaseDocuments(std::optional<TimeOfDay> clock, const BatchHalt& halt) : clock_(clock), halt_(halt) {}

  void write(const BatchCase& c, CaseLog& log) override {
    // A file of one case has no entry name to use, so dir/north.txt gives the name north.
    const std::string name = c.listed ? c.c.name : std::filesystem::path(c.file).stem().string();
    const Result<std::vector<OutputFile>> documents = case_documents(c.c, c.run, document_info(name, clock_));
    // The documents are all made before the first is written: a failure here puts none of them on
    // disk.
    if (!documents) {
      log.failure(c.file + ": " + (c.listed ? "case " + c.c.name + ": " : std::string()) + documents.error());
      return;
    }
    for (const OutputFile& f : *documents) place_case_file(c, halt_, f, log);
  }

 private:
  std::optional<TimeOfDay> clock_;
  BatchHalt halt_;
};

// DIR/results.xlsx, its rows added in the cases' order.
class CasesWorkbook final : public RunOutput {
 public:
  explicit CasesWorkbook(const std::filesystem::path& path) : workbook_(path) {}
  void prepare(const BatchCase&, std::string&) override {}
  // The rows are made in the ordered step, so the workbook needs no lock and the prepared string
  // stays unused.
  void add(const BatchCase& c, std::string_view) override { workbook_.add(workbook_rows(c.c, c.number, c.run)); }
  Result<void> flush() override { return {}; }
  Result<void> finish() override { return workbook_.finish(); }

 private:
  BatchWorkbook workbook_;
};

// JSON Lines on standard output, written with writev(2) a piece at a time
// (the prepared lines as they are, not copied together) so that the output
// always ends on a whole line.
class JsonLines final : public RunOutput {
 public:
  // Touches nothing but the caller's string, so many threads may prepare lines at once.
  void prepare(const BatchCase& c, std::string& bytes) override {
    append_case_json_line(bytes, c.c, c.number, c.run);
    bytes += '\n';
  }
  void add(const BatchCase&, std::string_view prepared) override {
    // Just the address is kept: the string must stay unchanged and alive until flush. The const
    // can be cast away because writev only reads through the pointer.
    lines_.push_back(iovec{const_cast<char*>(prepared.data()), prepared.size()});
  }

  Result<void> flush() override {
    std::size_t first = 0;  // the first line not written whole
    while (first < lines_.size()) {
      // writev takes at most IOV_MAX buffers in one call, so a longer list goes out in several
      // rounds.
      const int count = static_cast<int>(std::min<std::size_t>(lines_.size() - first, IOV_MAX));
      const ssize_t wrote = ::writev(STDOUT_FILENO, lines_.data() + first, count);
      if (wrote < 0 && errno == EINTR) continue;
      if (wrote <= 0) {
        // A write of nothing sets no errno and counts as EIO, since trying again could loop
        // forever.
        const int error = wrote < 0 ? errno : EIO;
        // Emptied on failure too, so that finish, which flushes again, neither repeats the error
        // nor uses pointers to strings freed since.
        lines_.clear();
        if (error == EPIPE) return Failure{"standard output: closed by its reader; the run stops"};
        return Failure{std::string("standard output: cannot write the JSON lines: ") + std::strerror(error)};
      }
      // Past the lines written whole; a line written in part goes on from where it stopped.
      for (auto done = static_cast<std::size_t>(wrote); done > 0;) {
        iovec& line = lines_[first];
        // With lines of 100, 50 and 80 bytes and 120 written, the first is used up and the second
        // moves on by 20, leaving 30 of it for the next call.
        const std::size_t part = std::min(done, line.iov_len);
        line.iov_base = static_cast<char*>(line.iov_base) + part;
        line.iov_len -= part;
        done -= part;
        if (line.iov_len == 0) ++first;
      }
      while (first < lines_.size() && lines_[first].iov_len == 0) ++first;
    }
    lines_.clear();
    return {};
  }
  Result<void> finish() override { return flush(); }

 private:
  std::vector<iovec> lines_;
};

}  // namespace

// An unfinished case makes the ordered step of the run stop there, while a failure is just logged
// and the case's other files are still tried. The sync is left to the one at the end of the run.
void place_case_file(const BatchCase& c, const BatchHalt& halt, const OutputFile& file, CaseLog& log) {
  if (halt()) {
    log.unfinished = true;
    return;
  }
  const Result<void> written = write_output_file(c.dir, file, ReportSync::kLater);
  if (!written) log.failure(written.error());
}

// The order here is the order in which a case's files are written. An empty list also tells the
// run to make no case directories.
std::vector<std::unique_ptr<CaseFiles>> case_files_asked(const BatchOptions& options, const BatchHalt& halt,
                                                         const std::string& picture_library) {
  std::vector<std::unique_ptr<CaseFiles>> outputs;
  if (options.reports) outputs.push_back(std::make_unique<ReportFiles>(options.encoding, halt));
  if (options.csv) outputs.push_back(std::make_unique<ProfilesCsv>(halt));
  if (options.png) outputs.push_back(std::make_unique<ResultPngs>(picture_library, options.clock, halt));
  if (options.documents) outputs.push_back(std::make_unique<CaseDocuments>(options.clock, halt));
  return outputs;
}

// The run stores prepared bytes by position in this list, so the list must not change once cases
// are being computed.
std::vector<std::unique_ptr<RunOutput>> run_outputs_asked(const BatchOptions& options) {
  std::vector<std::unique_ptr<RunOutput>> outputs;
  if (options.json) outputs.push_back(std::make_unique<JsonLines>());
  if (options.xlsx)
    outputs.push_back(std::make_unique<CasesWorkbook>(std::filesystem::path(options.out_dir) / "results.xlsx"));
  return outputs;
}

}  // namespace km
