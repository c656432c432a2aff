// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/speech/lettertable.h"

#include <gtest/gtest.h>

#include "platform/testing/testroots.h"

namespace {

using namespace vocalon;

// Checks loading letter tables from files whose lines give a character, a colon and its spoken
// text, and building spelled-out text from them. Loaded tables are cached by path and shared
// between tests, so the fixture clears the cache after each one.
class LetterTableTest : public ::testing::Test {
 protected:
  void TearDown() override { ClearLetterTableCache(); }
  std::string WriteTable(const std::string& bytes) {
    const std::string path = zt::testing::MakeTempDir("letters") + "/table.txt";
    zt::testing::WriteFile(path, bytes);
    return path;
  }
};

TEST_F(LetterTableTest, LinesOfTheFile) {
  const std::string path =
      WriteTable("a:ay\r\nb:bee\n:\nc:\nx\n\xe9:e acute\nd:dee: with colon\n\u00F1:enye\n");
  const auto table = LoadLetterTable(path);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(*table->Find('a'), "ay");
  EXPECT_EQ(*table->Find('d'), "dee: with colon");
  EXPECT_EQ(table->Find('c'), nullptr);  // exactly two characters
  EXPECT_EQ(table->Find(':'), nullptr);
  // A line that is not UTF-8 is read as Windows-1252.
  EXPECT_EQ(*table->Find(U'\u00E9'), "e acute");
  EXPECT_EQ(*table->Find(U'\u00F1'), "enye");
}

TEST_F(LetterTableTest, CacheAndMissingFiles) {
  EXPECT_EQ(LoadLetterTable(""), nullptr);
  // A missing file gives an empty table, whereas an empty path gives a null pointer.
  const auto missing = LoadLetterTable(zt::testing::MakeTempDir("none") + "/absent.txt");
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ(missing->Size(), 0u);
  const std::string path = WriteTable("a:ay\n");
  const auto first = LoadLetterTable(path);
  zt::testing::WriteFile(path, "a:changed\n");
  // Comparing pointers shows that the same table object came back, not an equal copy.
  EXPECT_EQ(LoadLetterTable(path), first);  // served from the cache
  ClearLetterTableCache();
  EXPECT_EQ(*LoadLetterTable(path)->Find('a'), "changed");
}

// Upper-case A finds the entry for a, while a character without an entry is used as it stands.
// Spelling puts a comma after each character; proofreading puts one only after a replaced
// character, so "x.y" gives "xdot, y". A null table is allowed: spelling still separates the
// characters and proofreading returns the text unchanged.
TEST_F(LetterTableTest, LetterTexts) {
  LetterTable t;
  t.AddLine("a:ay");
  t.AddLine("b:bee");
  t.AddLine(".:dot");
  struct Case {
    const char* text;
    const LetterTable* table;
    LetterTextKind kind;
    const char* result;
  };
  const Case cases[] = {
      {"Ab", &t, LetterTextKind::Spelling, "ay, bee, "},
      {"Ab", nullptr, LetterTextKind::Spelling, "A, b, "},
      {"a.c", &t, LetterTextKind::PhoneticSpelling, "ay, dot, c, "},
      {"x.y", &t, LetterTextKind::Proofread, "xdot, y"},
      {"text", nullptr, LetterTextKind::Proofread, "text"},
      {"日本", nullptr, LetterTextKind::Spelling, "日, 本, "},
  };
  for (const Case& c : cases) EXPECT_EQ(BuildLetterText(c.text, c.table, c.kind), c.result) << c.text;
}

}  // namespace
