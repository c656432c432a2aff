// Zandrel Tessaly - GPL-3.0-or-later
#include "app/ocrglue/correctionlist.h"

#include <gtest/gtest.h>

#include <string>

#include "app/core/apppaths.h"
#include "app/core/startup.h"
#include "platform/core/errors.h"
#include "outside/ocr/glyphor.h"
#include "outside/ocr/ocrpage.h"
#include "outside/ocr/tests/scriptedbackend.h"
#include "platform/core/files.h"
#include "platform/testing/testroots.h"
#include "platform/testing/treepaths.h"

namespace ocrglue {
namespace {

class CorrectionListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app::InitDefaultPaths();
    app::Paths.CommonFilesFolder = zt::testing::MakeTempDir("common") + "/";
    app::Paths.UserDataFolder = zt::testing::MakeTempDir("user");
    app::ScanLanguageName = "English";
    zt::SetReporter([this](bool, std::string_view text) { reports.emplace_back(text); });
  }
  void TearDown() override {
    zt::SetReporter(nullptr);
    app::ScanLanguageName = "English";
  }
  // A list file with one entry, written by a list control.
  static void WriteList(const std::string& path, const char* word, const char* replacement) {
    swaplex::CSwaplexCtrl list;
    int32_t n = 0;
    ASSERT_EQ(list.CreateReplList(path, true, n), 0);
    ASSERT_EQ(list.Add(word, replacement, false, n), 0);
    ASSERT_EQ(list.Save(n), 0);
  }
  static int32_t Entries(const std::string& path) {
    swaplex::CSwaplexCtrl list;
    int32_t n = 0;
    return list.OpenReplList(path, n) == 0 ? n : -1;
  }
  std::vector<std::string> reports;
};

// The correction editor names the scanning language as the user reads
// it, whatever its case in the settings.
TEST_F(CorrectionListTest, TheScanningLanguageIsNamedForTheEditor) {
  const struct {
    const char* setting;
    const char* shown;
  } cases[] = {{"english", "English"}, {"GERMAN", "German"}, {"French", "French"}};
  CorrectionList list;
  for (const auto& c : cases) {
    app::ScanLanguageName = c.setting;
    EXPECT_EQ(list.ScanLanguageDisplayName(), c.shown) << c.setting;
  }
}

// The user's list starts as the factory's copy; the factory list is never
// written.  A change is saved by Exit, thrown away by Close.
TEST_F(CorrectionListTest, TheUsersCopyIsEditedAndSaved) {
  WriteList(CorrectionList::GetCorrectionFileName("English"), "rn", "m");
  const std::string user = app::Paths.UserDataFolder + "/English Corrections.srp";
  CorrectionList list;
  list.InitSrCorrect();
  ASSERT_TRUE(list.IsOpen());
  EXPECT_EQ(list.srCorrect().Count(), 1);
  int32_t n = 0;
  ASSERT_EQ(list.srCorrect().Add("cl", "d", false, n), 0);
  list.CloseSrCorrect();
  list.InitSrCorrect();
  EXPECT_EQ(list.srCorrect().Count(), 1);  // thrown away
  ASSERT_EQ(list.srCorrect().Add("cl", "d", false, n), 0);
  list.ExitSrCorrect();
  EXPECT_FALSE(list.IsOpen());
  EXPECT_EQ(Entries(user), 2);
  EXPECT_EQ(Entries(CorrectionList::GetCorrectionFileName("English")), 1);
  EXPECT_TRUE(reports.empty());
}

// Another scanning language saves the open list and opens its own; a
// language without any list starts empty.
TEST_F(CorrectionListTest, TheScanningLanguageChoosesTheList) {
  CorrectionList list;
  list.InitSrCorrect();
  int32_t n = 0;
  ASSERT_EQ(list.srCorrect().Add("vv", "w", false, n), 0);
  app::ScanLanguageName = "German";
  list.InitSrCorrect();
  EXPECT_EQ(list.Language(), "German");
  EXPECT_EQ(list.srCorrect().Count(), 0);
  EXPECT_EQ(Entries(app::Paths.UserDataFolder + "/English Corrections.srp"), 1);
}

// The language's name in other letter case names the same list: it stays
// open with its unsaved change.
TEST_F(CorrectionListTest, TheLanguagesNameInOtherCaseKeepsItsListOpen) {
  CorrectionList list;
  list.InitSrCorrect();
  int32_t n = 0;
  ASSERT_EQ(list.srCorrect().Add("vv", "w", false, n), 0);
  app::ScanLanguageName = "ENGLISH";
  list.InitSrCorrect();
  EXPECT_TRUE(list.IsOpen());
  EXPECT_EQ(list.Language(), "English");
  EXPECT_EQ(list.srCorrect().Count(), 1);
}

// A list that cannot be saved is reported and stays open with its change.
TEST_F(CorrectionListTest, AFailedSaveKeepsTheChanges) {
  CorrectionList list;
  list.InitSrCorrect();
  int32_t n = 0;
  ASSERT_EQ(list.srCorrect().Add("vv", "w", false, n), 0);
  zt::testing::WithoutWriteAccess(app::Paths.UserDataFolder, [&] {
    list.ExitSrCorrect();
    EXPECT_TRUE(list.IsOpen());
    EXPECT_EQ(list.srCorrect().Count(), 1);
    EXPECT_FALSE(reports.empty());
  });
}

}  // namespace
}  // namespace ocrglue

namespace ocrglue {
namespace {

// A recognised page of the given words.
zt::ocr::Glyphor& Control() {
  static zt::ocr::Glyphor control(std::vector<std::shared_ptr<zt::ocr::RecognitionBackend>>{
      std::make_shared<zt::ocr::testing::ScriptedBackend>()});
  return control;
}

std::shared_ptr<zt::ocr::OcrPage> PageOf(const std::vector<std::string>& words) {
  zt::ocr::PageContent c;
  const zt::ocr::OcrRect r{10, 10, 100, 40};
  zt::ocr::LineData line{r, {}};
  for (const std::string& w : words) line.words.push_back(zt::ocr::WordData{w, r});
  zt::ocr::RegionData region{r, 0, {}};
  region.lines.push_back(line);
  c.regions.push_back(region);
  auto page = Control().Pages().Add(Control().Pages().Count() + 1);
  page->SetContent(c);
  return page;
}

std::vector<std::string> WordsOf(const zt::ocr::OcrPage& page) {
  std::vector<std::string> out;
  for (int32_t i = 1; i <= page.WordCount(); ++i) out.push_back(page.GetWordN(i)->Text());
  return out;
}

// The shipped English list mends the misreadings it names, each word once,
// with the punctuation around it kept; other words stay.
TEST_F(CorrectionListTest, TheShippedListMendsATableOfMisreadings) {
  const std::string shipped = zt::testing::SourcePath("data") + "/Common Files/English Corrections.srp";
  ASSERT_TRUE(zt::files::IsRegularFile(shipped)) << shipped;
  ASSERT_TRUE(zt::files::CloneFile(shipped, CorrectionList::GetCorrectionFileName("English"), false));
  const std::pair<const char*, const char*> table[] = {
      {"tbe", "the"},   {"Tlie", "The"},  {"witli", "with"}, {"wliich,", "which,"},
      {"(aud", "(and"}, {"0f", "of"},     {"liave.", "have."}, {"modern", "modern"},
      {"the", "the"},   {"tbeory", "tbeory"}};
  std::vector<std::string> in, expected;
  for (const auto& [misread, mended] : table) {
    in.emplace_back(misread);
    expected.emplace_back(mended);
  }
  auto page = PageOf(in);
  CorrectionList list;
  EXPECT_EQ(list.AutoCorrect(*page), 7);
  EXPECT_EQ(WordsOf(*page), expected);
  EXPECT_TRUE(reports.empty());
}

TEST_F(CorrectionListTest, WithoutAnyListNothingChanges) {
  app::ScanLanguageName = "Welsh";
  auto page = PageOf({"tbe"});
  CorrectionList list;
  EXPECT_EQ(list.AutoCorrect(*page), 0);
  EXPECT_EQ(WordsOf(*page), std::vector<std::string>{"tbe"});
}

}  // namespace
}  // namespace ocrglue
