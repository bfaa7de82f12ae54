#pragma once
// Small data tables for the game-data tests: a content root in a temporary folder holding the
// seven CSV tables (two or three rows each), which a test may replace one by one before Init.
// Owns the tables' static state for its lifetime: it clears them on both ends.

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

namespace game_data_testing {

// Joins lines with "\r\n", the tables' line break: Table({"note", "A,B", "note", "1,2"}).
std::string Table(std::initializer_list<std::string_view> lines);

class TableFixture : public ::testing::Test {
 protected:
  TableFixture();
  ~TableFixture() override;

  // Writes content/CSV/<name>.csv, replacing the default table of that name.
  void WriteTable(std::string_view name, const std::string& text);
  void RemoveTable(std::string_view name);
  const std::filesystem::path& Root() const { return _root; }

 private:
  testing_support::TempDir _folder;
  std::filesystem::path _root;
};

}  // namespace game_data_testing
