// A text console kept in memory: the page of the closing box as the tests
// and the in-process machine see it.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/machine.h"

namespace km {

class MemoryConsole final : public TextConsole {
 public:
  void clear() override {
    rows_.clear();
    ++clears_;
  }
  void write_at(int column, int row, std::string_view cp866_text) override;

  // Row `row` (from 1) as CP866, blanks where nothing was written; empty
  // when the row holds no text.
  std::string row_text(int row) const;
  // The same as UTF-8.
  std::string row_utf8(int row) const;
  // Rows that hold text, in order.
  const std::map<int, std::string>& rows() const { return rows_; }
  int clear_count() const { return clears_; }

 private:
  std::map<int, std::string> rows_;
  int clears_ = 0;
};

}  // namespace km
