// Zandrel Tessaly - GPL-3.0-or-later
// The thumbnail procedures over a real thumbnail view (offscreen) and a
// document model with headless windows: thumbnails made for the pages
// that lack one and kept through a save, the colour and black-and-white
// paths, and the marks of low-confidence pages.

#include "app/thumbnails/thumbnailmodule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/common/tagproplist.h"
#include "app/core/usersettings.h"
#include "app/documents/model/tests/docfixture.h"
#include "app/thumbnails/tests/nullthumbnailsite.h"
#include "app/thumbnails/thumbnailsite.h"
#include "controls/pageimage/docuvantctrl.h"
#include "controls/pageimage/picture.h"
#include "outside/thumbnails/miniara.h"
#include "platform/core/errors.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"

namespace ThumbnailModule {
namespace {

// The window as the procedures see it: a thumbnail view on a form, the
// shown picture of a colour page, and the print control's loads.
struct FakeSite : testing::NullThumbnailSite {
  app::Documents* docs = nullptr;  // the test's table
  zt::thumbnails::Miniara* view = nullptr;
  // Everything goes into one list in the order it happened, so a test can check what came last
  // with back() as well as what came at all.
  std::vector<std::string> log;
  int failLoadOfPage = 0;  // the print control's load of that page fails
  int loads = 0;

  zt::thumbnails::Miniara* Control(int16_t) override { return view; }
  // It logs the number of the document's current page, not of the page being made, so the entry
  // shows that the window had gone to that page before its picture was taken.
  zt::gdi::Bitmap ShownPicture(int16_t doc) override {
    log.push_back("shown " + std::to_string(docs->Doc(doc)->CurrentPage()->PageNumber()));
    zt::gdi::Bitmap b(120, 160, 24);
    b.Fill(zt::gdi::Rgb(200, 30, 30));
    return b;
  }
  zt::gdi::Bitmap LoadPrintControl(int16_t, const std::string& path) override {
    // The count goes up on every call, so failLoadOfPage names the nth load since loads was last
    // zeroed. That is the page number only while each page before it loads too, as in a new
    // black-and-white document. 0 never matches, because the first call already compares 1.
    if (++loads == failLoadOfPage) return {};
    Docuvant::CDocuvantCtrl print(nullptr);
    print.SetUserMode(true);
    if (print.SetPictureFromFile(path) != Docuvant::S_OK) return {};
    Docuvant::PicturePtr picture;
    print.get_Picture(picture);
    return picture ? picture->Bitmap() : zt::gdi::Bitmap();
  }
  // The colour and size answers come from the page, the model and the
  // settings, as the program's own site gives them.
  bool PageContainsColorInfo(int16_t, zt::docstore::Page& page) override { return page.ContainsColorInfo(); }
  // False also when the document has no model. CreateForPage turns true into a lowResColour of 0
  // and false into 1.
  bool UseHighResColor(int16_t doc, zt::docstore::Page&) override {
    const app::DocModel* model = docs->Doc(doc);
    return model && model->bDisplayingColor && !model->bDisplaying150DPIColor;
  }
  int16_t ThumbnailPercent(int16_t) override { return ThumbnailPercentOfCode(app::Settings.ThumbnailSize); }
  // Reaches the real model, so IsDirty and DirtyCount in the tests tell what the procedures did.
  void MarkDirty(int16_t doc) override {
    if (app::DocModel* model = docs->Doc(doc)) model->MarkDirty();
  }
  void SetStatusText(const std::string& text) override { log.push_back("status " + text); }
  void SizeDocControls(int16_t) override { log.push_back("layout"); }
  void HideMagnifier(int16_t) override { log.push_back("hide magnifier"); }
  void FocusWindow(int16_t) override { log.push_back("focus"); }
  // Matches a whole entry, so "status " finds only the emptied status text, not any status.
  bool Saw(const std::string& entry) const {
    return std::find(log.begin(), log.end(), entry) != log.end();
  }
};

class ThumbnailModuleTest : public doctest::DocTest {
 protected:
  ThumbnailModuleTest() {
    site.docs = &Docs();
    zt::forms::Runtime::Start();
    form = std::make_unique<zt::forms::Form>("frmChildDoc");
    site.view = &form->Add<zt::thumbnails::Miniara>("Miniara");
    site.view->SetCaption("Page");
    // app::Settings is shared by the whole process and tests change it, so the destructor puts
    // this copy back.
    saved = app::Settings;
    zt::SetReporter([this](bool, std::string_view text) { reports.emplace_back(text); });
  }
  ~ThumbnailModuleTest() override {
    // The reporter holds this fixture's address and must go before the fixture does.
    zt::SetReporter(nullptr);
    app::Settings = saved;
  }
  // Returns a value, so it can only use EXPECT: a failed opening is recorded and the test goes on
  // with whatever document is active.
  int16_t Open(const std::string& path) {
    EXPECT_GT(fileModule::OpenFile(Docs(), path), 0) << path;
    return Docs().ActiveDocTag();
  }
  // n counts from 1 within the current section. The page is looked up on each call, so it is right
  // after a reopening too.
  zt::docstore::Page& Page(int16_t tag, int n) { return *Doc(tag).CurrentSection->Pages()->Item(n); }
  const zt::thumbnails::ThumbnailList& List() { return site.view->List(); }
  // Create shows this message once a call, so the number is that of the rounds so far in the test.
  // Nothing here clears the earlier ones.
  int CreatingNotices() const {
    return static_cast<int>(std::count(notices.texts.begin(), notices.texts.end(), kCreatingMessage));
  }

  FakeSite site;  // handed to every procedure
  std::unique_ptr<zt::forms::Form> form;
  app::UserSettings saved;
  std::vector<std::string> reports;
};

TEST_F(ThumbnailModuleTest, MadeForThePagesThatLackOneAndKeptThroughASave) {
  const std::string path = MakeZnd("book.znd", 3);
  int16_t tag = Open(path);
  Page(tag, 2).SetContainsThumbnail(true);  // claims one it does not hold
  // With the file's own flag off, ShowThumbnails must start with a round of Create; page 2's claim
  // makes that round pass it over.
  ASSERT_FALSE(Doc(tag).ZNDLFile()->HasThumbnails());

  ShowThumbnails(Docs(), tag, &site);
  // The page that only claimed a thumbnail is found out by the fill and
  // made in a second round, which tells the user again.
  EXPECT_EQ(CreatingNotices(), 2);
  EXPECT_TRUE(reports.empty()) << reports.front();
  ASSERT_EQ(List().Count(), 3);
  for (int p = 1; p <= 3; ++p) {
    EXPECT_TRUE(Page(tag, p).ContainsThumbnail()) << p;
    EXPECT_FALSE(List().Entry(p).png.empty()) << "page " << p << " is shown";
  }
  EXPECT_TRUE(site.Saw("status Creating thumbnail for page 1..."));
  EXPECT_TRUE(site.Saw("status Creating thumbnail for page 2..."));
  // Giving the window the focus is the last step of ShowThumbnails, after the layout and the
  // magnifier.
  EXPECT_EQ(site.log.back(), "focus");
  EXPECT_TRUE(site.Saw("hide magnifier") && site.Saw("layout"));
  EXPECT_TRUE(Doc(tag).ZNDLFile()->HasThumbnails());
  EXPECT_TRUE(Doc(tag).IsDirty()) << "the thumbnails are a change to save";
  EXPECT_EQ(Doc(tag).CurrentPage()->PageNumber(), 1);

  ASSERT_EQ(fileModule::SaveFile(Docs(), tag), fileModule::kSaved);
  // Unloading drops the model, so the thumbnails seen below can only come from the saved file.
  Docs().Unload(tag);
  site.log.clear();
  tag = Open(path);
  ShowThumbnails(Docs(), tag, &site);
  // The notices were not cleared, so 2 still means the two rounds of the first showing.
  EXPECT_EQ(CreatingNotices(), 2) << "not made again";
  EXPECT_FALSE(site.Saw("status Creating thumbnail for page 1..."));
  ASSERT_EQ(List().Count(), 3);
  for (int p = 1; p <= 3; ++p) EXPECT_FALSE(List().Entry(p).png.empty()) << p;
  EXPECT_FALSE(Doc(tag).IsDirty());
}

TEST_F(ThumbnailModuleTest, ColourPagesAreShownWhileTheirThumbnailIsTaken) {
  struct Case {
    bool loadColourAsBlackAndWhite;
    std::vector<std::string> shown;
  };
  // Pages 2 and 3 are made colour below. With the setting off they are taken from the shown
  // picture and only page 1 is loaded; with it on all three are loaded and none is shown.
  for (const Case& c : {Case{false, {"shown 2", "shown 3"}}, Case{true, {}}}) {
    SCOPED_TRACE(c.loadColourAsBlackAndWhite);
    app::Settings.LoadColorAsBlackAndWhite = c.loadColourAsBlackAndWhite;
    site.log.clear();
    // The number of expected entries makes the name, colour2.znd and then colour0.znd, so each
    // case works on a file of its own.
    const int16_t tag = Open(MakeZnd("colour" + std::to_string(c.shown.size()) + ".znd", 3));
    Page(tag, 2).SetContainsColorInfo(true);
    Page(tag, 3).SetContainsColorInfo(true);
    EXPECT_EQ(CreateThumbnails(Docs(), tag, &site), 3);
    std::vector<std::string> shown;
    for (const std::string& e : site.log)
      if (e.rfind("shown ", 0) == 0) shown.push_back(e);
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(site.loads, c.loadColourAsBlackAndWhite ? 3 : 1) << "black-and-white pages load";
    EXPECT_EQ(Doc(tag).CurrentPage()->PageNumber(), 1) << "the current page comes back";
    // Create empties the status text as its last step, after going back to the first page.
    EXPECT_EQ(site.log.back(), "status ");
    for (int p = 1; p <= 3; ++p) EXPECT_TRUE(Page(tag, p).ContainsThumbnail()) << p;
    Docs().Unload(tag);
    site.loads = 0;
  }
}

TEST_F(ThumbnailModuleTest, APageWhosePictureDoesNotLoadGetsNoThumbnail) {
  const int16_t tag = Open(MakeZnd("book.znd", 3));
  site.failLoadOfPage = 2;
  // Page 2 is tried but not counted, and page 3 is still made after it.
  EXPECT_EQ(CreateThumbnails(Docs(), tag, &site), 2);
  EXPECT_TRUE(Page(tag, 1).ContainsThumbnail());
  EXPECT_FALSE(Page(tag, 2).ContainsThumbnail());
  EXPECT_TRUE(Page(tag, 2).ThumbnailStream()->Read().empty());
  EXPECT_TRUE(Page(tag, 3).ContainsThumbnail());
  EXPECT_TRUE(reports.empty());
}

TEST_F(ThumbnailModuleTest, LowConfidencePagesAreMarked) {
  struct Case {
    std::string tag;
    bool marked;
    int32_t confidence;   // handed to the view; -1 none
    std::string ztConf;   // the page's "ZTConf" afterwards
  };
  // The threshold below is 95. 87.5 and 92.5 are handed on as 88 and 92, since halves go to the
  // even number, and 95 itself is not below the threshold. The row without OCRSuspect has no
  // figure: it counts as 100 and stores no ZTConf. -3 counts as 100 too, but the stored text
  // stays.
  const std::vector<Case> cases = {
      {"ZTConf=87.5", true, 88, "87.5"},
      {"ZTConf=92.5", true, 92, "92.5"},
      {"ZTConf=95", false, 95, "95"},
      {"OCRChars=1000;OCRIllegible=10;OCRSuspect=30", false, 95, "95"},
      {"OCRChars=1000;OCRIllegible=10", false, 100, ""},
      {"OCRChars=0;OCRIllegible=0;OCRSuspect=0", false, 100, "100"},
      {"OCRChars=100;OCRIllegible=40;OCRSuspect=30", true, 0, "0"},
      {"OCRChars=900;OCRIllegible=0;OCRSuspect=9", false, 99, "99"},
      {"ZTConf=-3", false, 100, "-3"},
      {"ZTConf=many", false, -1, "many"},  // reported; the next pages go on
      {"", false, 100, ""},
  };
  app::Settings.MyConfidenceValue = 95;
  const int16_t tag = Open(MakeZnd("book.znd", static_cast<int>(cases.size())));
  for (std::size_t i = 0; i < cases.size(); ++i) Page(tag, int(i) + 1).SetTag(cases[i].tag);
  // The view needs its entries before they can be marked; what ShowPages answers does not matter
  // here.
  ASSERT_TRUE(site.view->ShowPages(*Doc(tag).CurrentSection->Pages(), 1) || true);
  // Taken after the tags are set and the view is filled, so the comparison at the end covers the
  // marking alone.
  const int32_t dirty = Doc(tag).DirtyCount();
  MarkLowConfidencePages(Docs(), tag, &site);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.tag);
    const int p = int(i) + 1;
    EXPECT_EQ(List().Entry(p).lowConfidence, c.marked);
    EXPECT_EQ(List().Entry(p).confidence, c.confidence);
    EXPECT_EQ(fileModule::GetPropValueFromObjTag(Page(tag, p), "ZTConf"), c.ztConf);
  }
  EXPECT_EQ(reports.size(), 1u) << "the page whose figure is not a number";
  EXPECT_EQ(Doc(tag).DirtyCount(), dirty) << "kept figures are no change";
}


TEST_F(ThumbnailModuleTest, ThePageViewsFaceReachesTheProcedures) {
  const int16_t tag = Open(MakeZnd("book.znd", 3));
  ProgramThumbnails face{Docs(), &site};
  // 0: the active document.
  face.ShowThumbnails(0);
  EXPECT_EQ(List().Count(), 3);
  for (int p = 1; p <= 3; ++p) EXPECT_TRUE(Page(tag, p).ContainsThumbnail());
  // ProgramThumbnails brings 5000 down to 1000 before the view sees it.
  face.ApplyThumbnailSize(tag, 5000);  // held to the control's range
  EXPECT_TRUE(reports.empty());
}

}  // namespace
}  // namespace ThumbnailModule
