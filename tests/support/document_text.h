// Reading back what the program writes for people: a command's output, a
// PDF's words, markup's text. Shared by the documents', maps' and Word files'
// tests.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace km::test {

// Standard output of a shell command; fails the test when it cannot run or
// does not end with status 0.
std::string command_output(const std::string& command);

// Every run of white space as one space.
std::string single_spaced(const std::string& text);

// A PDF's text in drawing order (pdftotext -raw), single spaced, so a name
// wrapped in its table cell still stands before its row's numbers.
std::string pdf_words(const std::filesystem::path& pdf);

// Markup's text: tags as `tag` (a space, or nothing inside a cell), the
// entities the writers make put back.
std::string markup_undone(std::string text, const char* tag = " ");

// One row of an HTML table as the documents write it: its <th>/<td> cells'
// text, which cells are of class "over" (an exceedance), and whether the row
// or one of its cells is.
struct HtmlRow {
  std::vector<std::string> cells;
  std::vector<bool> over;
  bool marked = false;
};
using HtmlTable = std::vector<HtmlRow>;

// Every table of a document's HTML, in order (the title block's facts first).
std::vector<HtmlTable> html_tables(const std::string& html);

}  // namespace km::test
