// Zandrel Tessaly - GPL-3.0-or-later
#include "app/prediction/legacydatabase.h"

#include <gtest/gtest.h>

namespace WPModule {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// Feeds exported tab-separated text to ParseExportedTable and checks that the header line decides
// which field goes to which requested column. Rows come back in the order asked for.
TEST(LegacyDatabase, ExportedTablesAreReadByColumnName) {
  struct Case {
    const char* output;
    std::vector<std::string> columns;
    bool ok;
    Rows rows;
  } cases[] = {
      {"word\tprobability\nthe\t12\r\ncat\t3\n",
       {"word", "probability"},
       true,
       {{"the", "12"}, {"cat", "3"}}},
      {"ID\tProbability\tWord\n1\t5\tdog\n",
       {"word", "probability"},
       true,
       {{"dog", "5"}}},  // any order, any case
      {"word1\tword2\tprobability\nlonely\t\t3\nold\tdays\n",
       {"word1", "word2", "probability"},
       true,
       {{"lonely", "", "3"}, {"old", "days", ""}}},
      {"name\tcount\nx\t1\n", {"word", "probability"}, false, {}},
      {"", {"word"}, false, {}},
  };
  // A short row is filled up with empty fields, so "old, days" gets an empty probability. Without
  // the requested columns, or without any text, the parse fails and rows stays empty.
  for (const auto& c : cases) {
    Rows rows;
    EXPECT_EQ(ParseExportedTable(c.output, c.columns, rows), c.ok) << c.output;
    EXPECT_EQ(rows, c.rows) << c.output;
  }
}

}  // namespace
}  // namespace WPModule
