// Zandrel Tessaly - GPL-3.0-or-later
// The scan thread base as the control sees it: pages built from strips,
// filtered, turned and saved, and the front that joins interface threads.
#include "controls/scanner/scanthread.h"

#include <gtest/gtest.h>

#include "controls/scanner/capturonctrl.h"
#include "controls/scanner/imagefilter.h"
#include "controls/scanner/overrides.h"
#include "controls/scanner/scanlog.h"
#include "controls/scanner/tests/controlfixture.h"
#include "controls/scanner/tests/tiffcheck.h"
#include "platform/testing/testroots.h"

namespace capturon {
namespace {

using testing::ErrorOf;
using testing::EventSink;
using testing::ScriptedInterfaces;
using testing::ScriptPage;

// Each call of ScanInto makes its own interfaces, control and sink, so a rotation or filter given
// to one scan cannot carry over to the next. Tests that need several steps on one control call
// Start themselves.
class FrontTest : public testing::ScannerTest {
 protected:
  // A fatal failure in here leaves only this helper, and the calling test runs on. Waiting for the
  // first event matters because the tests read the source list right after it.
  void Start(CCapturonCtrl& ctrl, EventSink& sink) {
    ctrl.SetEventSink(&sink);
    ctrl.UseAsObject();
    ctrl.SetPixelType(kGray256);
    ASSERT_TRUE(RunUntil([&] { return !sink.events.empty(); }));
  }
  // One scan of source 1 into name; the sink's summary.
  std::string ScanInto(const std::string& name, ScriptPage page, int16_t rotation = 0,
                       std::shared_ptr<CImageFilter> filter = nullptr) {
    // Declared before the control, so it is destroyed after it: the control runs on the options
    // and threads that come from here.
    ScriptedInterfaces scripted({{"TWAIN", {"Page Maker"}}}, page);
    CCapturonCtrl ctrl(scripted.Options());
    EventSink sink;
    Start(ctrl, sink);
    ctrl.SetSelectedSource(1);
    ctrl.SetRotation(rotation);
    if (filter) ctrl.SetImageFilter(filter);
    ctrl.SetFileName(name);
    ctrl.Acquire();
    EXPECT_TRUE(RunUntilEnded(sink));
    // The sink ends with this call, so the size of the picture it was given is copied out for the
    // caller to compare.
    lastPicture_ = {sink.pictureWidth, sink.pictureLines};
    return sink.Summary();
  }
  std::pair<int, int> lastPicture_;
};

TEST_F(FrontTest, JoinsTheInterfacesIntoOneList) {
  // The joined list numbers the sources straight through: 1 is the TWAIN one, 2 and 3 are the WIA
  // ones.
  ScriptedInterfaces scripted({{"TWAIN", {"Scanjet TWAIN"}}, {"WIA", {"Scanjet", "Office"}}});
  CCapturonCtrl ctrl(scripted.Options());
  EventSink sink;
  Start(ctrl, sink);
  EXPECT_EQ(sink.events, (std::vector<std::string>{"init"}));  // once, after both
  EXPECT_EQ(ctrl.SourceCount(), 3);
  EXPECT_EQ(ctrl.Sources(1), "Scanjet TWAIN");
  // The name already tells its interface, so no suffix is added; "Office" below gets one.
  EXPECT_EQ(ctrl.Sources2(1), "Scanjet TWAIN");
  EXPECT_EQ(ctrl.Sources2(3), "Office (WIA)");
  // The argument counts interfaces, not sources: source 3 exists and is a WIA one, yet 3 gives
  // "Unknown" because there are only two interfaces.
  EXPECT_EQ(ctrl.ScanThread()->GetInterfaceName(2), "WIA");
  EXPECT_EQ(ctrl.ScanThread()->GetInterfaceName(3), "Unknown");
  EXPECT_EQ(ctrl.SelectedSource(), 0);

  // The duplex setting follows the selection from one interface to the other.
  ctrl.SetEnableDuplex(true);
  // Source 2 is the first of the WIA interface, the second thread made, so the setting must show
  // on made[1]; going back to source 1 must bring it to made[0].
  ctrl.SetSelectedSource(2);
  const auto made = scripted.Made();
  ASSERT_EQ(made.size(), 2u);
  EXPECT_TRUE(made[1]->GetEnableDuplex());
  ctrl.SetSelectedSource(1);
  EXPECT_TRUE(made[0]->GetEnableDuplex());
  EXPECT_EQ(ctrl.CurrentScannerName(), "Scanjet TWAIN");
  // Each interface thread looks up the overrides of the scanner selected
  // in the control that started the front.
  for (const auto* t : made) {
    EXPECT_EQ(t->Scanner()->Name(), "Scanjet TWAIN");
  }
  EXPECT_EQ(ErrorOf([&] { ctrl.SetSelectedSource(9); }), 1000);
}

TEST_F(FrontTest, IgnoredSourcesAreLeftOutOfTheList) {
  ScriptedInterfaces scripted({{"TWAIN", {"A TWAIN", "B TWAIN"}}, {"WIA", {"C"}}});
  capturon::SetOverrideValue("A TWAIN", "IgnoreScanner", 1);
  // The override goes by the name with its interface, as Sources2 gives it; the bare "C" is not
  // the key used here.
  capturon::SetOverrideValue("C (WIA)", "IgnoreScanner", 1);
  CCapturonCtrl ctrl(scripted.Options());
  EventSink sink;
  Start(ctrl, sink);
  EXPECT_EQ(ctrl.SourceCount(), 1);
  EXPECT_EQ(ctrl.Sources(1), "B TWAIN");
  ctrl.SetSelectedSource(1);
  // With A and C left out, B is number 1 for the front as well as for the control.
  EXPECT_EQ(ctrl.ScanThread()->GetSelectedSource(), 1);
  EXPECT_EQ(ctrl.SelectedSource(), 1);
  // The selection stays with the scanner, not with its number: B, 1 in the filtered list, becomes
  // 2 in the full list A, B, C. Number 1 is then A, which has no place once the filter is on
  // again.
  ctrl.SetFilterIgnoredScanners(false);
  EXPECT_EQ(ctrl.SourceCount(), 3);
  EXPECT_EQ(ctrl.SelectedSource(), 2);
  ctrl.SetSelectedSource(1);
  ctrl.SetFilterIgnoredScanners(true);
  EXPECT_EQ(ctrl.SelectedSource(), 0);  // the selection is ignored
}

TEST_F(FrontTest, AScanWithoutASourceFailsAndTheControlCanScanAgain) {
  ScriptedInterfaces scripted({{"TWAIN", std::vector<std::string>{"A"}}});
  CCapturonCtrl ctrl(scripted.Options());
  EventSink sink;
  Start(ctrl, sink);
  ctrl.SetFileName(dir_ + "/none.tif");
  ctrl.Acquire();
  ASSERT_TRUE(RunUntilEnded(sink));
  // Without a source no page is begun, so there is no "started" before the failure.
  EXPECT_EQ(sink.Summary(), "failed");
  EXPECT_FALSE(ctrl.Scanning());
  ctrl.SetSelectedSource(1);
  // The summary is made from the recorded events, and the failure of the first scan would still be
  // among them.
  sink.events.clear();
  ctrl.Acquire();
  ASSERT_TRUE(RunUntilEnded(sink));
  EXPECT_EQ(sink.Summary(), "started picture done");
}

TEST_F(FrontTest, PagesAreBuiltFromStripsAndSaved) {
  struct Case {
    const char* name;
    // In order: bytes per line, pixels per line, bits per pixel, lines announced (-1 for unknown),
    // lines each strip claims, and lines a strip's buffer holds. "Bad geometry" has 2 bytes for 16
    // pixels of 8 bits, which need 16.
    ScriptPage page;
    const char* file;
    // A quarter turn swaps the sides: 10 pixels by 6 lines are saved as 6 by 10, while 180 degrees
    // leaves 30 by 8 as it is.
    int16_t rotation;
    std::string summary;
    // The size after turning, counted from the lines that came and not from those announced:
    // strips of 5, 5 and 1 give 11. Zero means that no readable file may be left.
    uint32_t width, length;
  } cases[] = {
      {"grey", ScriptPage{}, "g.tif", 0, "started picture done", 16, 10},
      // 10 % more lines than announced: the buffer grows, nothing is cut.
      {"more lines", ScriptPage{16, 16, 8, 10, {5, 5, 1}, 5}, "m.tif", 0, "started picture done",
       16, 11},
      // A feeder that does not know the length.
      {"unknown length", ScriptPage{16, 16, 8, -1, {5, 5, 5, 5}, 5}, "u.tif", 0,
       "started picture done", 16, 20},
      // Lines padded to four bytes, turned a quarter.
      {"padded, turned", ScriptPage{12, 10, 8, 6, {3, 3}, 3}, "r.tif", 90, "started picture done",
       6, 10},
      {"bilevel", ScriptPage{4, 30, 1, 8, {8}, 8}, "b.tif", 180, "started picture done", 30, 8},
      {"colour", ScriptPage{9, 3, 24, 2, {2}, 2}, "c.tif", 0, "started picture done", 3, 2},
      // A strip that says it holds more lines than its buffer: cut to it.
      {"strip overrun", ScriptPage{16, 16, 8, 10, {9}, 3}, "o.tif", 0, "started picture done",
       16, 3},
      {"no lines", ScriptPage{16, 16, 8, 10, {}, 5}, "e.tif", 0, "started failed", 0, 0},
      {"bad geometry", ScriptPage{2, 16, 8, 10, {1}, 5}, "x.tif", 0, "started failed", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir_ + "/" + c.file;
    EXPECT_EQ(ScanInto(path, c.page, c.rotation), c.summary);
    const auto f = testing::ReadTiff(path);
    EXPECT_EQ(f.ok, c.width != 0);
    // A failed scan has no size to compare, and the remaining cases must still run.
    if (!f.ok) continue;
    EXPECT_EQ(f.width, c.width);
    EXPECT_EQ(f.length, c.length);
    // The host is given the page already turned, in the same size as the file.
    EXPECT_EQ(lastPicture_, std::make_pair(int(c.width), int(c.length)));
  }
}

TEST_F(FrontTest, AFailedSaveIsAFailureWithoutAPicture) {
  // The page itself is built; only writing it fails, as the folder does not exist. The host must
  // then get no "picture" event.
  EXPECT_EQ(ScanInto(dir_ + "/missing/folder/p.tif", ScriptPage{}), "started failed");
  // The bitmap writer answers to the name's last letters.
  const std::string bmp = dir_ + "/page.BMP";
  EXPECT_EQ(ScanInto(bmp, ScriptPage{}), "started picture done");
  // Bitmap files begin with these two letters, which shows that the capital ".BMP" was understood
  // and no TIFF was written under that name.
  EXPECT_EQ(zt::testing::ReadFile(bmp).substr(0, 2), "BM");
  // An empty name keeps the page for the host only.
  EXPECT_EQ(ScanInto("", ScriptPage{}), "started picture done");
}

TEST_F(FrontTest, AHostFilterGetsThePageStripByStrip) {
  // Counts the calls and passes each strip on to the base class, without which no page would come
  // out of the filter.
  struct Counting : CAlignFilter {
    int strips = 0;
    void AddPicture(const CPicture& p) override {
      ++strips;
      CAlignFilter::AddPicture(p);
    }
  };
  auto filter = std::make_shared<Counting>();
  filter->SetProperty("OutputAlignment", int32_t{4});
  const std::string path = dir_ + "/filtered.tif";
  EXPECT_EQ(ScanInto(path, ScriptPage{10, 10, 8, 10, {4, 4, 2}, 4}, 0, filter),
            "started picture done");
  // One call for each scripted strip, of 4, 4 and 2 lines, and not a single call for the finished
  // page.
  EXPECT_EQ(filter->strips, 3);
  const auto f = testing::ReadTiff(path);
  ASSERT_TRUE(f.ok);
  EXPECT_EQ(f.length, 10u);
  // The scripted lines begin with their own number, so a 9 in the last row shows that the strips
  // were joined in order.
  EXPECT_EQ(f.rows[9][0], 9);
}

TEST_F(FrontTest, DebugCopiesNeedAFolderTheAdministratorNamed) {
  SetMachine("SaveScan", "unfiltered.bmp");
  // The path tries to climb out of the debug folder. Only its last part may count, so the copy is
  // looked for as "escaped.tif" directly in that folder.
  SetMachine("SaveFilteredScan", "../../escaped.tif");
  const std::string page = dir_ + "/p.tif";
  EXPECT_EQ(ScanInto(page, ScriptPage{}, 90), "started picture done");
  EXPECT_FALSE(testing::FileExists(dir_ + "/unfiltered.bmp"));

  const std::string debug = zt::testing::MakeTempDir("debug");
  SetMachine("ScanDebugFolder", debug);
  EXPECT_EQ(ScanInto(page, ScriptPage{}, 90), "started picture done");
  EXPECT_EQ(zt::testing::ReadFile(debug + "/unfiltered.bmp").substr(0, 2), "BM");
  // The filtered copy equals the saved page byte for byte, although the page was turned: it is
  // taken after the rotation.
  EXPECT_EQ(zt::testing::ReadFile(debug + "/escaped.tif"), zt::testing::ReadFile(page));
}

TEST_F(FrontTest, AKeptPictureBelongsToTheHost) {
  ScriptedInterfaces scripted({{"TWAIN", std::vector<std::string>{"A"}}});
  CCapturonCtrl ctrl(scripted.Options());
  EventSink sink;
  // The sink holds on to the picture it is handed, and its lines must still be readable once the
  // scan has ended and the file is saved.
  sink.keepPictures = 1;
  Start(ctrl, sink);
  ctrl.SetSelectedSource(1);
  ctrl.SetFileName(dir_ + "/k.tif");
  ctrl.Acquire();
  ASSERT_TRUE(RunUntilEnded(sink));
  ASSERT_EQ(sink.kept.size(), 1u);
  EXPECT_EQ(sink.kept[0]->Lines(), 10);
  EXPECT_EQ(sink.kept[0]->Line(9)[0], 9);
}

// The arguments are bytes per line, pixels and bits per pixel. The result follows from the spare
// bytes: none gives 1, one gives 2, two or three give 4. 100 pixels of 1 bit need 13 bytes, so a
// line of 16 has three to spare and gives 4.
TEST(RowAlignment, FollowsThePaddingOfTheScannersLines) {
  EXPECT_EQ(RowAlignment(13, 100, 1), 1);
  EXPECT_EQ(RowAlignment(16, 100, 1), 4);
  EXPECT_EQ(RowAlignment(14, 100, 1), 2);
  // One spare byte gives 2 even though 101 is odd: the result need not divide the length of the
  // line. The same holds for 302 below, with two spare bytes and a result of 4.
  EXPECT_EQ(RowAlignment(101, 100, 8), 2);
  EXPECT_EQ(RowAlignment(300, 100, 24), 1);
  EXPECT_EQ(RowAlignment(302, 100, 24), 4);
}

}  // namespace
}  // namespace capturon
