// A temporary folder for the spreadsheet tests, and helpers that turn
// field lists and tables into something a test compares at a glance.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "reports/spreadsheet.h"

namespace spreadsheettest {

using Row = std::vector<std::string>;
using Table = std::vector<Row>;

// A field list written in place: Fields({"a", "b"}).
class Fields : public CStringArray {
 public:
  Fields(std::initializer_list<const char*> texts) {
    for (const char* t : texts) Add(t);
  }
};

inline Row ToRow(const CStringArray& a) {
  Row r;
  for (INT_PTR i = 0; i < a.GetSize(); ++i) r.emplace_back(a[i].GetString());
  return r;
}

// Every row of the table, read from row 1.
inline Table AllRows(CSpreadSheet& sheet) {
  Table t;
  CStringArray fields;
  for (int row = 1; row <= sheet.RowCount(); ++row) {
    EXPECT_TRUE(sheet.ReadRow(fields, row)) << row;
    t.push_back(ToRow(fields));
  }
  return t;
}

class ScratchFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/tams-sheet-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root_ = tmpl;
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  // A file in the folder (the names used here are ASCII, so the name is
  // the same in GBK and on the disk).
  std::string Path(const std::string& name) const { return root_ + "/" + name; }

  static std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static bool Exists(const std::string& path) { return std::filesystem::exists(path); }

  std::string root_;
};

}  // namespace spreadsheettest
