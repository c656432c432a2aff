// Zandrel Tessaly - GPL-3.0-or-later
// Files that take long to open, as the user meets them in the whole
// program: the window goes on answering while their work runs elsewhere.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/ocrglue/ocrglue.h"
#include "app/program/tests/wholeprogram.h"
#include "outside/docstore/pagivane.h"
#include "outside/docstore/section.h"
#include "outside/ocr/glyphor.h"
#include "platform/core/eventloop.h"

namespace {

using program::testing::InWholeProgram;
using program::testing::ProgramRun;

// A PDF of one page whose drawing takes a while: lines enough to fill
// bytes of content.
std::string HeavyPdf(std::size_t bytes) {
  std::string content;
  content.reserve(bytes + 64);
  while (content.size() < bytes) content += "0 0 m 1 1 l S\n";
  const std::vector<std::string> objects = {
      "<</Type/Catalog/Pages 2 0 R>>", "<</Type/Pages/Kids[3 0 R]/Count 1>>",
      "<</Type/Page/Parent 2 0 R/MediaBox[0 0 612 792]/Contents 4 0 R>>",
      "<</Length " + std::to_string(content.size()) + ">>stream\n" + content + "\nendstream"};
  std::string out = "%PDF-1.4\n";
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    offsets.push_back(out.size());
    out += std::to_string(i + 1) + " 0 obj" + objects[i] + "\nendobj\n";
  }
  const std::size_t xref = out.size();
  out += "xref\n0 5\n0000000000 65535 f \n";
  for (std::size_t at : offsets) {
    char line[32];
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", at);
    out += line;
  }
  return out + "trailer<</Size 5/Root 1 0 R>>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
}

// The page is drawn on another thread: File > Open comes back with the
// window made and the page still to come, the window's events run (a call
// posted meanwhile runs before the page is in), and the page then comes.
TEST(HeavyFiles, APdfPageThatTakesLongToDrawLeavesTheWindowAnswering) {
  InWholeProgram([](ProgramRun& run) {
    const std::string pdf = run.Write("Heavy.pdf", HeavyPdf(12u << 20));
    const int16_t tag = run.Open(pdf);
    ASSERT_GT(tag, 0);
    app::DocModel& doc = *run.Documents().Doc(tag);
    // Being drawn elsewhere, not yet in.
    zt::ocr::Glyphor& control = run.Recognition().Control();
    ASSERT_TRUE(run.WaitUntil([&] {
      return control.PagesWorkedAhead() > 0 || doc.CurrentSection->Pages()->Count() > 0;
    }));
    EXPECT_EQ(doc.CurrentSection->Pages()->Count(), 0) << "drawn while the window waited";
    EXPECT_TRUE(run.Recognition().IsDocInFileQueue(tag));
    bool answered = false;
    zt::EventLoop::Ui().Post([&] { answered = true; });
    ASSERT_TRUE(run.WaitUntil([&] { return answered; }));
    EXPECT_EQ(doc.CurrentSection->Pages()->Count(), 0);
    EXPECT_TRUE(run.WaitUntil([&] { return !run.Recognition().IsDocInFileQueue(tag); }));
    EXPECT_EQ(doc.CurrentSection->Pages()->Count(), 1);
  });
}

}  // namespace
