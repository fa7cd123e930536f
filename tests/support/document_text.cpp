#include "document_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <regex>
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
  text = std::regex_replace(text, std::regex("<[^>]*>"), tag);
  for (const auto& [entity, c] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}})
    for (std::size_t at; (at = text.find(entity)) != std::string::npos;) text.replace(at, std::strlen(entity), c);
  return text;
}

std::vector<HtmlTable> html_tables(const std::string& html) {
  std::vector<HtmlTable> tables;
  const std::regex table("<table[^>]*>([\\s\\S]*?)</table>"), row("<tr([^>]*)>([\\s\\S]*?)</tr>"),
      cell("<t[hd]([^>]*)>([\\s\\S]*?)</t[hd]>");
  for (std::sregex_iterator t(html.begin(), html.end(), table), end; t != end; ++t) {
    HtmlTable rows;
    const std::string body = (*t)[1];
    for (std::sregex_iterator r(body.begin(), body.end(), row); r != end; ++r) {
      HtmlRow out;
      out.marked = (*r)[1].str().find("over") != std::string::npos;
      const std::string cells = (*r)[2];
      for (std::sregex_iterator c(cells.begin(), cells.end(), cell); c != end; ++c) {
        out.over.push_back((*c)[1].str().find("over") != std::string::npos);
        out.marked = out.marked || out.over.back();
        out.cells.push_back(markup_undone((*c)[2], ""));
      }
      rows.push_back(std::move(out));
    }
    tables.push_back(std::move(rows));
  }
  return tables;
}

}  // namespace km::test
