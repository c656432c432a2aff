// Zandrel Tessaly - GPL-3.0-or-later
// Tesseract behind the control: pages of known text rendered in DejaVu
// Sans at 300 dpi come back word for word, each box around its glyphs.
// A recognition takes about a second, so each page here earns its place.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "outside/ocr/glyphor.h"
#include "outside/ocr/tests/recordingsink.h"
#include "outside/ocr/tests/testpictures.h"
#include "platform/testing/testroots.h"

namespace zt::ocr {
namespace {

// Six words of 25 characters and seven of 30 make the 55 characters that the statistics check
// expects; a change here moves that number and the line count of 2.
const std::vector<std::string> kLines = {"The quick brown fox jumps over",
                                         "the lazy dog near seven green hills."};

// GetWordN counts from 1, so the loop runs up to and including WordCount.
std::vector<std::shared_ptr<Word>> AllWords(const OcrPage& page) {
  std::vector<std::shared_ptr<Word>> out;
  for (int32_t n = 1; n <= page.WordCount(); ++n) out.push_back(page.GetWordN(n));
  return out;
}

// Pairs words by position, so the page must give them in the order they were drawn. An ASSERT here
// leaves only this helper, not the test that called it.
void ExpectWordsAndBoxes(const OcrPage& page, const testing::RenderedPage& rendered) {
  const auto words = AllWords(page);
  // Equal counts keep the index into rendered.words in range below.
  ASSERT_EQ(words.size(), rendered.words.size());
  for (std::size_t i = 0; i < words.size(); ++i) {
    const OcrRect& box = words[i]->Rect();
    const OcrRect& ink = rendered.words[i].ink;
    EXPECT_EQ(words[i]->Text(), rendered.words[i].text);
    // Around the glyphs: every inked pixel inside, no edge far off.
    EXPECT_LE(box.left, ink.left + 1) << words[i]->Text();
    EXPECT_LE(box.top, ink.top + 1) << words[i]->Text();
    EXPECT_GE(box.right, ink.right - 1) << words[i]->Text();
    EXPECT_GE(box.bottom, ink.bottom - 1) << words[i]->Text();
    // With the checks above, this gives each edge a window: for ink starting at 150, box.left may
    // lie from 142 to 151.
    EXPECT_LE(ink.left - box.left, 8) << words[i]->Text();
    EXPECT_LE(ink.top - box.top, 8) << words[i]->Text();
    EXPECT_LE(box.right - ink.right, 8) << words[i]->Text();
    EXPECT_LE(box.bottom - ink.bottom, 8) << words[i]->Text();
  }
}

TEST(Recognition, ARenderedPageComesBackWordForWordWithItsBoxes) {
  const std::string dir = zt::testing::MakeTempDir("recognise");
  const auto rendered = testing::RenderTextPage(dir + "/page.png", kLines);
  Glyphor control;
  ASSERT_GT(control.Engines().Count(), 0);
  EXPECT_NE(control.Engines().Item(1)->Name().find("FineEngine"), std::string::npos);
  EXPECT_TRUE(control.Engines().Item(1)->IsRecognizableFile(rendered.path));
  // Stays false both when English is missing from the list and when it is listed but not enabled.
  bool english = false;
  for (const auto& l : control.Languages()) {
    if (l->EnglishName() == "English") english = l->Enabled();
  }
  ASSERT_TRUE(english);

  testing::RecordingSink sink;
  // Set before the tasks start, so that no event goes unrecorded.
  control.SetEventSink(&sink);
  auto page = control.Pages().Add(1);
  page->Image().LoadImage(rendered.path, 1, 1);
  int16_t tasks = static_cast<int16_t>(page->TasksToDo());
  page->AsyncMultipleTasks(tasks, false);
  // The loop has to run here: the sink expects its events on the UI loop's thread.
  ASSERT_TRUE(sink.WaitDone());
  // The whole list is compared, so a failure or angle event would show too; progress is left out
  // because keepProgress is false.
  EXPECT_EQ(sink.events, (std::vector<std::string>{"done 1"})) << page->ErrorText();
  ExpectWordsAndBoxes(*page, rendered);
  ASSERT_EQ(page->Regions().Count(), 1);
  EXPECT_EQ(page->Regions().Item(1)->Lines().Count(), 2);
  EXPECT_EQ(page->Regions().Item(1)->FromArea(), 1);
  EXPECT_GE(page->Template().Count(), 1);

  // All start at 0, so the -1 expected of broken and touched must have been written by the call.
  int32_t chars = 0, illegible = 0, suspect = 0, broken = 0, touched = 0;
  page->GetStatistics(chars, illegible, suspect, broken, touched);
  EXPECT_EQ(chars, 55);  // the letters and the full stop
  EXPECT_EQ(illegible, 0);
  EXPECT_EQ(broken, -1);
  EXPECT_EQ(touched, -1);
}

TEST(Recognition, ATurnedPageIsTurnedUprightFirst) {
  if (!std::filesystem::exists(Glyphor::TessdataFolder() + "/osd.traineddata")) {
    GTEST_SKIP() << "orientation data not installed (tesseract-ocr-osd)";
  }
  const std::string dir = zt::testing::MakeTempDir("recognise");
  // Tesseract's orientation detection needs a fair amount of text, so the page gets four lines
  // instead of two.
  std::vector<std::string> lines = kLines;
  lines.push_back("Pack my box with five dozen liquor jugs.");
  lines.push_back("How vexingly quick daft zebras jump!");
  // Never loaded: it only supplies the word boxes expected once the other page has been turned
  // back.
  const auto upright = testing::RenderTextPage(dir + "/upright.png", lines);
  const auto turned = testing::RenderTextPage(dir + "/turned.png", lines, 2000, 1000, 90);
  Glyphor control;
  testing::RecordingSink sink;
  control.SetEventSink(&sink);
  auto page = control.Pages().Add(1);
  page->Image().LoadImage(turned.path, 1, 1);
  page->SetTasksToDo(task::kOrientation | task::kLayout | task::kRecognize);
  int16_t tasks = static_cast<int16_t>(page->TasksToDo());
  page->AsyncMultipleTasks(tasks, false);
  ASSERT_TRUE(sink.WaitDone());
  // The first call ran the orientation alone, though it was given all three tasks; the other two
  // remain for a second call.
  EXPECT_EQ(page->TasksToDo(), task::kLayout | task::kRecognize);
  // Drawn turned a quarter clockwise, so a quarter back is three more.
  EXPECT_EQ(sink.events, (std::vector<std::string>{"angle 1 270", "done 1"}));
  // The turned file is 1000 wide and 2000 high, so a width of 2000 shows that the picture itself
  // was turned.
  EXPECT_EQ(page->Width(), 2000);
  EXPECT_DOUBLE_EQ(page->RotationAngle(), 270);
  // Read again, because the old value still holds the orientation task.
  tasks = static_cast<int16_t>(page->TasksToDo());
  page->AsyncMultipleTasks(tasks, true);
  // The sink counts done events from its start; waiting for one would return at once on the first
  // call's event.
  ASSERT_TRUE(sink.WaitDone(2));
  ExpectWordsAndBoxes(*page, upright);
}

// A zone round a line's ink, as the zone editor keeps the zones of a
// recognised page, reads that line's words where they are: read without a
// margin, the "h" of "has" lost its top and came back as "n".
TEST(Recognition, AZoneHuggingItsLinesInkReadsItsWords) {
  const std::string dir = zt::testing::MakeTempDir("recognise");
  const auto rendered = testing::RenderTextPage(dir + "/page.png", {"Second page has other words."});
  OcrRect ink = rendered.words.front().ink;
  for (const auto& w : rendered.words) {
    ink = OcrRect{std::min(ink.left, w.ink.left), std::min(ink.top, w.ink.top),
                  std::max(ink.right, w.ink.right), std::max(ink.bottom, w.ink.bottom)};
  }
  Glyphor control;
  testing::RecordingSink sink;
  control.SetEventSink(&sink);
  auto page = control.Pages().Add(1);
  page->Image().LoadImage(rendered.path, 1, 1);
  page->Template().Add(1, ink.left, ink.top, ink.right, ink.bottom);
  int16_t tasks = task::kRecognize;
  page->AsyncMultipleTasks(tasks, false);
  ASSERT_TRUE(sink.WaitDone());
  EXPECT_EQ(sink.events, (std::vector<std::string>{"done 1"})) << page->ErrorText();
  ExpectWordsAndBoxes(*page, rendered);
  ASSERT_EQ(page->Regions().Count(), 1);
  EXPECT_EQ(page->Regions().Item(1)->FromArea(), 1);
}

}  // namespace
}  // namespace zt::ocr
