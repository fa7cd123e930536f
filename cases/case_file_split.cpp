/*
 * Cuts a TOML text before chosen "[[case]]" lines, parses the parts on several threads and reports
 * the fault of the earliest faulty part. refused_before_parsing is the check to run on a text
 * first; it parses a probe copy itself, through the same first_syntax_error that fills root and
 * syntax of each part. The parts are views, so the text must outlive them, and each carries its
 * first line so that faults are numbered by the file.
 */
#include "cases/case_file_split.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <system_error>
#include <thread>
#include <tuple>

#include "cases/case_file_limits.h"
#include "cases/toml_text.h"
#include "cases/toml_workarounds.h"

namespace km {
namespace {

// Start offsets and line numbers of the lines that are exactly "[[case]]".
std::vector<std::pair<std::size_t, long>> case_header_lines(std::string_view text) {
  std::vector<std::pair<std::size_t, long>> heads;
  long line = 1;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view row = text.substr(start, end - start);
    while (!row.empty() && (row.back() == '\r' || row.back() == ' ' || row.back() == '\t')) row.remove_suffix(1);
    if (row == "[[case]]") heads.emplace_back(start, line);
    start = end + 1;
    ++line;
  }
  return heads;
}

// Characters the reader cannot test: the text's syntax is judged on a copy
// without them first; the fault, if any.
std::optional<FileFault> untestable_fault(std::string_view text, std::string_view file_name, unsigned workers,
                                          long first_line) {
  // No probe copy means nothing to judge here.
  const std::optional<std::string> probe = probe_copy(text);
  if (!probe) return std::nullopt;
  std::vector<TextPart> probe_parts;
  if (first_line == 1)
    probe_parts = split_at_case_lines(*probe, workers);
  else
    probe_parts.emplace_back(*probe, first_line);
  // The fault's line is already counted in the file, since parse_part adds first_line; the two
  // calls below get first_line to find the place in `text` again. The check after them counts from
  // the start of `text` and is shifted by hand.
  if (std::optional<FileFault> bad = first_syntax_error(probe_parts, file_name, workers)) {
    restore_stand_ins(text, *bad, first_line);
    mend_decimal_comma(text, *bad, first_line);
    return bad;
  }
  if (std::optional<FileFault> bad = untestable_after_backslash(text)) {
    bad->line += first_line - 1;
    return bad;
  }
  return std::nullopt;
}

}  // namespace

toml::table parse_part(TextPart& part, std::string_view) {
  try {
    // No source path: the messages name the file themselves, and a path
    // would be one more shared reference held by every parsed value.
    return toml::parse(part.text);
  } catch (const toml::parse_error& e) {
    long line = static_cast<long>(e.source().begin.line);
    long column = static_cast<long>(e.source().begin.column);
    // The position is looked up anew for this error. It must happen before the shift below,
    // because invalid_utf8_at takes a line within the part.
    if (e.description().find("invalid utf-8") != std::string_view::npos)
      if (const auto at = invalid_utf8_at(part.text, line)) std::tie(line, column) = *at;
    part.syntax = FileFault{line + part.first_line - 1, column, printable_text(e.description(), 200)};
    mend_redefined_key(part.text, *part.syntax, part.first_line);
    return {};
  }
}

std::vector<TextPart> split_at_case_lines(std::string_view text, unsigned workers) {
  std::vector<TextPart> parts;
  const auto heads = case_header_lines(text);
  constexpr std::size_t kEntriesPerPart = 256;
  // Fewer than 512 entries stay in one part. Past this test heads is not empty, so heads[0]
  // exists.
  if (workers < 2 || heads.size() < 2 * kEntriesPerPart || text.find("\"\"\"") != std::string_view::npos ||
      text.find("'''") != std::string_view::npos) {
    parts.emplace_back(text, 1);
    return parts;
  }
  parts.emplace_back(text.substr(0, heads[0].first), 1);
  // Aims at about four parts per worker, so that a slow part does not leave the other threads
  // idle, but at no fewer than 256 entries each. With 8 workers, 10000 entries give 32 parts of up
  // to 313, and 1000 entries give three of 256 and one of 232.
  const std::size_t per_part = std::max(kEntriesPerPart, (heads.size() + workers * 4 - 1) / (workers * 4));
  for (std::size_t k = 0; k < heads.size(); k += per_part) {
    const std::size_t begin = heads[k].first;
    const std::size_t end = k + per_part < heads.size() ? heads[k + per_part].first : text.size();
    parts.emplace_back(text.substr(begin, end - begin), heads[k].second);
  }
  return parts;
}

void run_parallel(std::size_t count, unsigned workers, const std::function<void(std::size_t)>& job) {
  if (workers < 2 || count < 2) {
    for (std::size_t i = 0; i < count; ++i) job(i);
    return;
  }
  // Each fetch_add gives out an index once, so no two threads run the same job.
  std::atomic<std::size_t> next{0};
  // A job's exception (a lack of memory) goes to the caller, as without
  // threads; when no thread can be started the calling thread does the jobs.
  std::vector<std::exception_ptr> thrown(std::min<std::size_t>(workers, count));
  const auto work = [&](std::size_t t) {
    try {
      for (std::size_t i; (i = next.fetch_add(1)) < count;) job(i);
    } catch (...) {
      thrown[t] = std::current_exception();
      // Makes the other threads stop after the job they are in, as no index below count is left.
      next = count;
    }
  };
  std::vector<std::thread> threads;
  try {
    for (std::size_t t = 0; t < thrown.size(); ++t) threads.emplace_back(work, t);
  } catch (const std::system_error&) {
    // Fewer threads: the ones started do the work.
  }
  if (threads.empty()) work(0);
  // The exceptions are read after the joins, when no thread writes to them any more. If several
  // threads threw, the one with the lowest thread index is passed on.
  for (std::thread& t : threads) t.join();
  for (const std::exception_ptr& e : thrown)
    if (e) std::rethrow_exception(e);
}

std::optional<FileFault> first_syntax_error(std::vector<TextPart>& parts, std::string_view file_name,
                                            unsigned workers) {
  // Each job writes to its own part alone, so no lock is needed. The parts are in file order,
  // which makes the fault found below the earliest part's, whichever thread finished first.
  run_parallel(parts.size(), workers, [&](std::size_t i) { parts[i].root = parse_part(parts[i], file_name); });
  for (const TextPart& p : parts)
    if (p.syntax) return p.syntax;
  return std::nullopt;
}

std::optional<FileFault> refused_before_parsing(std::string_view text, std::string_view file_name, unsigned workers,
                                                long first_line) {
  // Must come first: untestable_fault runs the recursive parser on its copy of the text.
  if (std::optional<FileFault> deep = nesting_fault(text)) {
    deep->line += first_line - 1;
    return deep;
  }
  return untestable_fault(text, file_name, workers, first_line);
}

}  // namespace km
