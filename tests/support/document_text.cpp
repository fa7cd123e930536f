/*
 * Runs shell commands for their output and reduces markup to plain text that tests can compare. A
 * PDF's text comes from a command and has its white space folded. HTML goes through a small
 * scanner that cuts out tables, then their rows, then the cells, whose inner tags are dropped and
 * entities decoded. A failing command is recorded as a test failure, and the caller still gets a
 * string.
 */
#include "document_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <sstream>
#include <utility>

namespace km::test {

std::string command_output(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) {
    ADD_FAILURE() << "cannot run " << command;
    return out;
  }
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  // The pipe is drained before pclose waits for the command. A non-zero status does not stop the
  // test, so the output read so far is still returned.
  EXPECT_EQ(::pclose(pipe), 0) << command;
  return out;
}

std::string single_spaced(const std::string& text) {
  std::string out;
  std::istringstream words(text);
  for (std::string w; words >> w;) out += (out.empty() ? "" : " ") + w;
  return out;
}

std::string pdf_words(const std::filesystem::path& pdf) {
  return single_spaced(command_output("pdftotext -raw '" + pdf.string() + "' -"));
}

std::string markup_undone(std::string text, const char* tag) {
  // Scanned, not matched by std::regex, whose recursion a long tag (a
  // picture's data URI) would take past the stack.
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t open = text.find('<', at);
    out.append(text, at, open == std::string::npos ? std::string::npos : open - at);
    // Without another '<' the rest has just been copied; a '<' that never closes drops everything
    // from it on.
    if (open == std::string::npos) break;
    const std::size_t close = text.find('>', open);
    if (close == std::string::npos) break;
    out += tag;
    at = close + 1;
  }
  // The ampersand goes last: "&amp;lt;" must become the text "&lt;", not "<".
  for (const auto& [entity, c] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}})
    for (std::size_t at; (at = out.find(entity)) != std::string::npos;) out.replace(at, std::strlen(entity), c);
  return out;
}

namespace {

// An element's pieces: the text of its opening tag after the name, and its content.
struct Element {
  std::string attributes, content;
};

// Every `name` element of `text` (<name ...>...</name>, not nested), in order.
std::vector<Element> elements(const std::string& text, const std::vector<std::string>& names) {
  std::vector<Element> out;
  for (std::size_t at = 0;;) {
    std::size_t open = std::string::npos;
    std::string name;
    // The earliest opening tag of any of the names wins, which keeps mixed th and td cells in
    // document order.
    for (const std::string& n : names)
      for (std::size_t from = at; (from = text.find("<" + n, from)) != std::string::npos; ++from) {
        const char next = from + 1 + n.size() < text.size() ? text[from + 1 + n.size()] : '>';
        // A longer tag name is skipped: "<thead>" has 'e' after "<th", so it is no th cell.
        if (next != '>' && next != ' ') continue;
        if (from < open) open = from, name = n;
        break;
      }
    if (open == std::string::npos) return out;
    const std::size_t tag_end = text.find('>', open);
    if (tag_end == std::string::npos) return out;
    std::size_t close = std::string::npos, close_length = 0;
    // The nearest closing tag of any name ends the element, hence no nesting. The length adds 3
    // for "</" and ">": 5 for "</td>".
    for (const std::string& n : names)
      if (const std::size_t c = text.find("</" + n + ">", tag_end); c < close) close = c, close_length = n.size() + 3;
    if (close == std::string::npos) return out;
    out.push_back({text.substr(open + 1 + name.size(), tag_end - open - 1 - name.size()),
                   text.substr(tag_end + 1, close - tag_end - 1)});
    at = close + close_length;
  }
}

}  // namespace

std::vector<HtmlTable> html_tables(const std::string& html) {
  std::vector<HtmlTable> tables;
  for (const Element& table : elements(html, {"table"})) {
    HtmlTable rows;
    for (const Element& row : elements(table.content, {"tr"})) {
      HtmlRow out;
      out.marked = row.attributes.find("over") != std::string::npos;
      for (const Element& cell : elements(row.content, {"th", "td"})) {
        out.over.push_back(cell.attributes.find("over") != std::string::npos);
        // One marked cell marks its whole row, even when the row's own tag has no "over".
        out.marked = out.marked || out.over.back();
        out.cells.push_back(markup_undone(cell.content, ""));
      }
      rows.push_back(std::move(out));
    }
    tables.push_back(std::move(rows));
  }
  return tables;
}

}  // namespace km::test
