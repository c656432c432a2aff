// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/pageimage/controlerrors.h"
#include "controls/pageimage/masterslave.h"
#include "controls/pageimage/pagefile/memorystream.h"
#include "controls/pageimage/tests/controlfixture.h"
#include "controls/pageimage/wordcollection.h"

namespace Docuvant::testing {
namespace {

using Control = ControlTest;

// Covers the control's own properties: defaults, the limits of design mode, refused values, saving
// and loading, event sinks and the border. Some tests make a bare control with neither window nor
// annotation kinds, which needs SetUserMode(true) before run-time members answer. The rest use the
// fixture's control in its window. Failures are checked twice where it matters, by the result code
// and then by the error info the failing call left behind.
TEST_F(Control, StartsWithItsDefaults) {
  CDocuvantCtrl fresh(nullptr);
  fresh.SetUserMode(true);
  int16_t zoom = 0, quality = 0, dpi = 0, ocr = 0, cursorWidth = 0;
  int32_t cursor = 0, style = 0;
  // The start values differ from the expected defaults, 0xFFFFFF and 0, so a getter that wrote
  // nothing would be noticed.
  uint32_t back = 0, fore = 1;
  std::string word, sentence, cursorColour;
  fresh.get_Zoom(zoom), fresh.get_ImageQuality(quality), fresh.get_PictureOriginalDPI(dpi);
  fresh.get_OCRDPI(ocr), fresh.get_CursorWidth(cursorWidth), fresh.get_CursorPos(cursor);
  fresh.get_CursorStyle(style), fresh.get_BackColor(back), fresh.get_ForeColor(fore);
  fresh.get_HighlightWordBackground(word), fresh.get_HighlightSentenceBackground(sentence);
  fresh.get_CursorColor(cursorColour);
  EXPECT_EQ(std::tie(zoom, quality, dpi, ocr, cursorWidth, cursor, style),
            std::make_tuple(int16_t{100}, int16_t{1}, int16_t{300}, int16_t{300}, int16_t{1}, -1, 1));
  EXPECT_EQ(std::tie(back, fore), std::make_tuple(0xFFFFFFu, 0u));
  EXPECT_EQ(std::tie(word, sentence, cursorColour), std::make_tuple("aqua", "yellow", "black"));
  const auto& slots = fresh.DocumentMaster().ColorSlots();
  EXPECT_EQ(slots.size(), 11u);
  EXPECT_EQ(slots.at(6), 0x00FFFFu);
  EXPECT_EQ(slots.at(3), 0u);  // black text on aqua
}

TEST_F(Control, RunTimeOnlyMembersFailInDesignMode) {
  CDocuvantCtrl designed(nullptr);
  int16_t dpi = 0;
  int32_t pos = 0, modified = 0, use = 0;
  std::shared_ptr<CWordCollection> words;
  // The calls run in list order before the loop checks them, so the description and source read
  // afterwards are those left by the last failing call.
  const HRESULT results[] = {designed.get_PictureOriginalDPI(dpi), designed.get_CursorPos(pos),
                             designed.put_CursorPos(-1),          designed.put_OCRDPI(400),
                             designed.get_IsModified(modified),   designed.get_Words(words),
                             designed.get_UseMemDCForRendering("lp", use)};
  for (HRESULT hr : results) EXPECT_EQ(hr, DISP_E_EXCEPTION);
  EXPECT_EQ(GetErrorInfo().description, "Property may be accessed at run-time only.");
  EXPECT_EQ(GetErrorInfo().source, "ZNDLDocuvant.DocuvantCtrl.1");
  EXPECT_EQ(designed.put_PictureOriginalDPI(150), S_OK);  // put works at design time
}

TEST_F(Control, MousePointerAndIconTakeOnlyWhatTheyKnow) {
  EXPECT_EQ(ctl->put_MousePointer(3), S_OK);
  // A refused value leaves the earlier one in place, which is why 3 is still read back below.
  for (int32_t bad : {16, 98, -1}) EXPECT_EQ(ctl->put_MousePointer(bad), E_INVALIDARG);
  int32_t pointer = 0;
  ctl->get_MousePointer(pointer);
  EXPECT_EQ(pointer, 3);
  EXPECT_EQ(ctl->put_MousePointer(99), S_OK);  // no icon yet: the default cursor
  // A picture made from a bitmap is refused as a mouse icon; one made from an icon, with its hot
  // spot, is accepted.
  EXPECT_EQ(ctl->put_MouseIcon(CPicture::FromBitmap(gdi::Bitmap(4, 4))), E_INVALIDARG);
  EXPECT_EQ(ctl->put_MouseIcon(CPicture::FromIcon(gdi::Bitmap(4, 4), {1, 1})), S_OK);
}

TEST_F(Control, SavedPropertiesComeInTheirOrderAndLoadBack) {
  ctl->SetExtent(1000, 2000);
  ctl->put_HighlightSentenceBackground("red");
  ctl->put_CursorWidth(3);
  ctl->put_MouseIcon(CPicture::FromIcon(gdi::Bitmap(2, 2), {1, 0}));
  ctl->put_MousePointer(99);
  Vistrel::CMemoryStream saved;
  ASSERT_EQ(ctl->Save(saved), S_OK);
  // Version, the two extents, then "bgWord": the sentence colour.
  const std::string& b = saved.Bytes();
  // Three four-byte values come first, so the property starts at byte 12: two bytes, then a
  // four-byte length of 3 with the low byte first, then "red". The explicit lengths are needed
  // because the literals contain zero bytes, which would otherwise end them.
  EXPECT_EQ(b.substr(12, 2), std::string("\x08\x00", 2));
  EXPECT_EQ(b.substr(14, 7), std::string("\x03\x00\x00\x00red", 7));

  CDocuvantCtrl other(nullptr);
  // The same stream is read back, so it has to be wound to the start first.
  saved.Seek(0);
  ASSERT_EQ(other.Load(saved), S_OK);
  std::string sentence;
  int16_t savedWidth = 0;
  int32_t pointer = 0;
  PicturePtr icon;
  other.get_HighlightSentenceBackground(sentence), other.get_CursorWidth(savedWidth);
  other.get_MousePointer(pointer), other.get_MouseIcon(icon);
  EXPECT_EQ(sentence, "red");
  EXPECT_EQ(savedWidth, 3);
  EXPECT_EQ(pointer, 99);
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->HotSpot(), (gdi::Point{1, 0}));

  // Damage: what came before stays, the load fails.
  Vistrel::CMemoryStream cut(b.substr(0, 30));
  CDocuvantCtrl third(nullptr);
  EXPECT_EQ(third.Load(cut), DISP_E_EXCEPTION);
  third.get_HighlightSentenceBackground(sentence);
  EXPECT_EQ(sentence, "red");
}

TEST_F(Control, EventsReachEverySinkInConnectionOrder) {
  // Overrides a single event and relies on the base class to supply bodies for the others.
  struct Order : DocuvantEvents {
    std::vector<int>* seen;
    int id;
    void OriginChanged(int32_t, int32_t) override { seen->push_back(id); }
  };
  std::vector<int> seen;
  auto a = std::make_shared<Order>(), b = std::make_shared<Order>();
  a->seen = b->seen = &seen;
  a->id = 1, b->id = 2;
  // The returned value identifies this connection and is what Unadvise takes to end it.
  const uint32_t ca = ctl->Advise(a);
  ctl->Advise(b);
  // Setting the position it already has still raises OriginChanged. The first call reaches both
  // sinks and the second just the remaining one, giving 1, 2, 2.
  ctl->put_VerticalScrollPos(0);
  ctl->Unadvise(ca);
  ctl->put_VerticalScrollPos(0);
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 2}));
}

TEST_F(Control, BorderStyleTakesOnlyZeroAndOne) {
  ctl->put_BorderStyle(1);
  EXPECT_TRUE(Win().HasClientEdge());
  // Unlike a bad mouse pointer, a bad border style reports success and is ignored, so the style
  // stays 1.
  EXPECT_EQ(ctl->put_BorderStyle(2), S_OK);
  int32_t style = 0;
  ctl->get_BorderStyle(style);
  EXPECT_EQ(style, 1);
  ctl->put_BorderStyle(0);
  EXPECT_FALSE(Win().HasClientEdge());
}

}  // namespace
}  // namespace Docuvant::testing
