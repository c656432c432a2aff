// Zandrel Tessaly - GPL-3.0-or-later
#include <thread>

#include "controls/pageimage/pagefile/vistrelpage.h"
#include "controls/pageimage/tests/controlfixture.h"
#include "controls/pageimage/wordinfo.h"

namespace Docuvant::testing {
namespace {

class PageFiles : public ControlTest {
 protected:
  // kinds has to hold the factory before the base SetUp runs, as ctl exists once that returns.
  void SetUp() override {
    kinds = factory;
    ControlTest::SetUp();
  }
  // Creates the annotation through the control, so it joins the control's list, then returns the
  // fake behind it. This relies on the factory adding each new fake at the end of made.
  std::shared_ptr<FakeAnnotation> Add(bool highlight, gdi::Rect r, std::string text = {}) {
    AnnotationPtr a;
    if (highlight) {
      ctl->CreateHighlightAnnotation(0xFF, false, a);
    } else {
      ctl->CreateEditAnnotation(false, a);
    }
    a->Move(r.left, r.top, r.right, r.bottom);
    factory->made.back()->text = std::move(text);
    return factory->made.back();
  }
  // Takes the control as an argument because the round trip also asks a second one.
  int32_t Modified(CDocuvantCtrl& c) {
    int32_t m = -1;
    c.get_IsModified(m);
    return m;
  }
  std::shared_ptr<FakeFactory> factory = std::make_shared<FakeFactory>();
  Vistrel::CVistrelPage page;
};

TEST_F(PageFiles, ContentRoundTripsThroughAPage) {
  ctl->SetPictureFromZNDImage(GrayPage(30, 20, {{2, 2, 4, 4}}).get());
  ctl->SetOCRRTF(TextLayer({{"One", {1, 1, 5, 5}}, {"two.", {7, 1, 9, 5}}}));
  Add(true, {1, 2, 3, 4});
  Add(true, {5, 6, 7, 8});
  Add(false, {9, 10, 11, 12}, "note");
  ASSERT_EQ(ctl->WriteToVistrelPage(&page), S_OK);
  // A completed write leaves nothing unsaved.
  EXPECT_EQ(Modified(*ctl), 0);

  const auto streams = page.GetAnnotationStreams();
  ASSERT_EQ(streams.size(), 3u);
  // Kind name, record length, record: byte for byte.
  Vistrel::CMemoryStream record;
  record.WriteI32(9), record.WriteI32(10), record.WriteI32(11), record.WriteI32(12);
  record.WriteArchiveString("note");
  // The literal is split because E is a hex digit: in one piece the escape would swallow it. The
  // byte 4 is the length of "Edit".
  std::string want = "\x04" "Edit";
  // The record length is 32 bits, low byte first. Four integers, a length byte and "note" make 16
  // + 1 + 4 = 21, so the upper three bytes are zero; a record of 256 bytes or more would not fit
  // this expression.
  want += std::string(1, static_cast<char>(record.Size())) + std::string(3, '\0') + record.Bytes();
  EXPECT_EQ(streams[2]->Bytes(), want);

  // Shares the factory with ctl, so the annotations it loads are appended to the same made list.
  auto fresh = std::make_unique<CDocuvantCtrl>(factory);
  fresh->SetUserMode(true);
  ASSERT_EQ(fresh->LoadFromVistrelPage(&page), S_OK);
  // Loading sets words, picture and annotations, but must not count as a change.
  EXPECT_EQ(Modified(*fresh), 0);
  ASSERT_EQ(fresh->AnnotationCount(), 3u);
  const auto& loaded = factory->made;  // three made here, three on load
  ASSERT_EQ(loaded.size(), 6u);
  EXPECT_EQ(loaded[3]->GetTypeName(), "Highlight");
  EXPECT_EQ(loaded[5]->GetTypeName(), "Edit");
  EXPECT_EQ(loaded[5]->text, "note");
  EXPECT_TRUE(loaded[4]->IsShown());
  int32_t l, t, r, b;
  loaded[4]->GetImagePosition(l, t, r, b);
  // Index 4 is the second one loaded, the highlight placed at {5, 6, 7, 8}.
  EXPECT_EQ(std::tie(l, t, r, b), std::make_tuple(5, 6, 7, 8));
  EXPECT_EQ(fresh->WordLayer().GetWordText(2), "two.");
  int32_t w = 0, colour = -1;
  fresh->get_width(w);
  fresh->GetPixelColor(3, 3, colour);
  EXPECT_EQ(w, 30);
  EXPECT_EQ(colour, 0);
  int32_t cursor = 0;
  fresh->get_CursorPos(cursor);
  EXPECT_EQ(cursor, 1);
}

TEST_F(PageFiles, OnlyChangedPartsAreWritten) {
  ctl->SetPictureFromZNDImage(GrayPage(4, 4).get());
  auto a = Add(true, {1, 1, 2, 2});
  ctl->WriteToVistrelPage(&page);
  // Counts are compared with those after the first write, so the second has to leave all three
  // alone.
  const auto once = page.WriteCounts();
  ctl->WriteToVistrelPage(&page);
  const auto twice = page.WriteCounts();
  EXPECT_EQ(std::tie(twice.rtf, twice.images, twice.streams),
            std::tie(once.rtf, once.images, once.streams));
  ctl->DeleteAnnotation(a);
  ctl->WriteToVistrelPage(&page);
  // Deleting the last annotation must still cause a write, of an empty list; otherwise the old
  // stream would stay on the page.
  EXPECT_TRUE(page.GetAnnotationStreams().empty());
  EXPECT_EQ(page.WriteCounts().images, once.images);
}

TEST_F(PageFiles, ATwoColourPageIsWrittenInOneBitOnceItChanged) {
  void* pixels = nullptr;
  ZNDImage::ImageRef bw(ZNDImage::CreateImage(1, 16, 2, &pixels));
  page.SetImages(bw.get(), true, bw.get(), true);
  ASSERT_EQ(ctl->LoadFromVistrelPage(&page), S_OK);
  ctl->WriteToVistrelPage(&page);
  // The one counted is the test's own SetImages call.
  EXPECT_EQ(page.WriteCounts().images, 1) << "nothing changed: no images passed";
  ctl->SetBitmapRectangle(0, 0, 2, 1, 0xFFFFFF);
  ctl->WriteToVistrelPage(&page);
  ZNDImage::CImage *image = nullptr, *bwImage = nullptr;
  page.GetImages(&image, &bwImage);
  // The references take over the raw pointers from GetImages, so they are released at the end of
  // the test.
  ZNDImage::ImageRef i(image), b(bwImage);
  ASSERT_TRUE(i && b);
  EXPECT_EQ(i->GetBitsPerPixel(), 1);
  // A page already in 1 bit serves as both images; no second copy is made.
  EXPECT_EQ(i.get(), b.get());
}

TEST_F(PageFiles, EveryKindWrittenIsReadAndDamageStopsTheRest) {
  Vistrel::StreamList list;
  // Builds a stream as the control stores it: kind, record length, record. When whole is false the
  // length claims 100 bytes more than follow, 117 for a record of 17.
  auto stream = [](const std::string& kind, bool whole) {
    auto s = std::make_shared<Vistrel::CMemoryStream>();
    s->WriteArchiveString(kind);
    Vistrel::CMemoryStream rec;
    rec.WriteI32(1), rec.WriteI32(2), rec.WriteI32(3), rec.WriteI32(4);
    rec.WriteArchiveString("");
    s->WriteU32(static_cast<uint32_t>(rec.Size() + (whole ? 0 : 100)));
    s->Write(rec.Bytes().data(), rec.Size());
    return s;
  };
  list.push_back(stream("Fill", true));
  list.push_back(stream("Squiggle", true));
  list.push_back(stream("Unknown", true));
  list.push_back(stream("Rectangle", false));  // ends before its record does
  list.push_back(stream("Label", true));
  page.SetAnnotationStreams(list);
  // A damaged annotation does not fail the load as a whole.
  ASSERT_EQ(ctl->LoadFromVistrelPage(&page), S_OK);
  // The Label stream is whole, but it comes after the damaged one and is not read.
  ASSERT_EQ(ctl->AnnotationCount(), 2u);
  EXPECT_EQ(factory->made[0]->GetTypeName(), "Fill");
  EXPECT_EQ(factory->made[1]->GetTypeName(), "Squiggle");
}

TEST_F(PageFiles, ASlaveRefusesAPage) {
  // Even a null master makes the control a slave. It still accepts text directly, as the next line
  // shows, but no page.
  ctl->SetMaster(nullptr);
  ctl->SetOCRRTF(TextLayer({{"kept", {0, 0, 1, 1}}}));
  page.SetRTF(TextLayer({{"other", {0, 0, 1, 1}}}));
  EXPECT_EQ(ctl->LoadFromVistrelPage(&page), DISP_E_EXCEPTION);
  EXPECT_EQ(GetErrorInfo().description,
            "This Docuvant Control is a slave; it can not load a stream.");
  EXPECT_EQ(ctl->WordLayer().GetWordText(1), "kept");
}

// The write runs on a worker; changing the page waits for it, and the
// end arrives through the control's loop.
TEST_F(PageFiles, AnAsynchronousWriteHoldsBackChangesUntilItEnds) {
  ctl->SetPictureFromZNDImage(GrayPage(400, 400).get());
  ctl->SetOCRRTF(TextLayer({{"first", {0, 0, 1, 1}}}));
  Add(true, {1, 1, 2, 2});
  // The worker may still be writing when this returns, so page must outlive the write.
  ASSERT_EQ(ctl->WriteToVistrelPageAsync(&page), S_OK);
  ASSERT_EQ(ctl->SetOCRRTF(TextLayer({{"second", {0, 0, 1, 1}}})), S_OK);  // waits
  // Reading the page is free of a race only because the SetOCRRTF above returned after the worker
  // had ended. The page holds the text from the start of the write, not the new one.
  EXPECT_EQ(page.GetRTF(), TextLayer({{"first", {0, 0, 1, 1}}}));
  EXPECT_EQ(page.GetAnnotationStreams().size(), 1u);
  EXPECT_EQ(events->Count("WriteDone"), 0) << "the end comes through the loop";
  Pump();
  EXPECT_EQ(events->Count("WriteDone"), 1);
  // The end of the write must not clear the mark of a change made after it began.
  EXPECT_EQ(Modified(*ctl), 1) << "the second text is not written yet";
}

}  // namespace
}  // namespace Docuvant::testing
