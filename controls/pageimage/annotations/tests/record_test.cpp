// Zandrel Tessaly - GPL-3.0-or-later
// The stored record of every kind, the named properties and the font.
#include "controls/pageimage/annotations/annotationrecord.h"
#include "controls/pageimage/annotations/tests/annotationfixture.h"
#include "controls/pageimage/pagefile/vistrelpage.h"

#include <filesystem>

namespace Docuvant::testing {
namespace {

using Kind = AnnotationKind;

// Checks that annotations survive being stored: a record is saved to bytes, loaded into another
// annotation and compared byte for byte or field by field. A record is a 64-bit count, a base
// block of that many bytes shared by the kinds, then the kind's own fields outside the count.
// Damaged records are built by hand or by altering good ones, and must leave the target as it was.
// The remaining tests set properties by name and follow how a font is watched and released.
class Records : public KindsTest {};

TEST_F(Records, TheBaseBlockIsLaidOutAndCountedExactly) {
  AnnotationPtr a = Make(Kind::Rectangle);
  a->Move(1, 2, 30, 40);
  a->put_BackColor(0x112233);
  a->put_Text(std::string(300, 'x'));
  a->put_Description("d");
  Vistrel::CMemoryStream want;
  Vistrel::CMemoryStream block;
  block.WriteU32(1);
  for (int32_t v : {1, 2, 30, 40}) block.WriteI32(v);
  block.WriteU32(0x112233), block.WriteU32(0), block.WriteU32(0), block.WriteU32(0);
  // A length that does not fit one byte is written as 0xFF and then 16 bits, so 300 takes three
  // bytes. The description's length of 1 below needs only one.
  block.WriteU8(0xFF), block.WriteU16(300);
  block.Write(std::string(300, 'x').data(), 300);
  block.WriteU8(1), block.WriteU8('d');
  block.WriteU32(0);  // no font, no font data
  // The count leaves out its own 8 bytes: 4 + 16 + 16 + 303 + 2 + 4 = 345 here.
  want.WriteU64(block.Size());
  want.Write(block.Bytes().data(), block.Size());
  want.WriteI32(0);  // Rounding, outside the count
  EXPECT_EQ(Record(*a), want.Bytes());

  // A font is inside the count; the kind's fields still follow it.
  a->put_Font(CAnnotationFont::Make({"Serif", 120000, 700, 0, true, false, false}));
  const std::string withFont = Record(*a);
  Vistrel::CMemoryStream s(withFont);
  uint64_t count = 0;
  s.ReadU64(count);
  // The 8 is the count field and the 4 is Rounding; everything else, font included, must be
  // counted.
  EXPECT_EQ(count + 8 + 4, withFont.size());
}

// Every kind, changed from its defaults, reads back into a fresh one of
// its kind byte for byte, with the stored colours.
TEST_F(Records, EveryKindRoundTripsByteForByte) {
  struct Case {
    Kind kind;
    const char* name;
    AnnotationValue value;
  };
  const Case cases[] = {
      {Kind::Rectangle, "Rounding", int32_t{-1}},
      {Kind::Highlight, "BltOp", int32_t(zt::gdi::kSrcPaint)},
      {Kind::Fill, "Tolerance", int32_t{25}},
      {Kind::Squiggle, "", {}},
      {Kind::Stamp, "Picture", CPicture::FromBitmap(zt::gdi::Bitmap(3, 2))},
  };
  // The squiggle has no property of its own, so its empty name skips the set below and only the
  // shared fields are tried.
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    AnnotationPtr a = Make(c.kind, 0x00FF00, true);
    a->Move(5, 6, 25, 16);
    a->put_BackColor(0x0000FF);
    a->put_ForeColor(0xFF0000);
    a->put_AutoSize(true);
    a->put_Description("note");
    a->put_Font(CAnnotationFont::Make());
    if (*c.name) {
      ASSERT_EQ(a->SetProperty(c.name, c.value), S_OK);
    }
    if (c.kind == Kind::Fill) a->SetProperty("Fill", true);
    const std::string bytes = Record(*a);
    // Made with the default colour and no border, unlike the source, so a highlight's bytes can
    // match only if Load restores both.
    AnnotationPtr b = Make(c.kind);
    Vistrel::CMemoryStream s(bytes);
    ASSERT_EQ(b->Load(s), S_OK);
    // Nothing may be left over: a reader that stops early would leave its last field unread.
    EXPECT_EQ(s.Remaining(), 0u);
    EXPECT_EQ(Record(*b), bytes);
    uint32_t back = 0, fore = 0;
    b->get_BackColor(back), b->get_ForeColor(fore);
    EXPECT_EQ(back, 0x0000FFu);
    EXPECT_EQ(fore, 0xFF0000u);
  }
}

TEST_F(Records, FillAndSquiggleComeBackFromAPageWithTheirColours) {
  AnnotationPtr fill = Make(Kind::Fill), squiggle = Make(Kind::Squiggle);
  // The returned pointer is dropped at once, yet this highlight is one of the three counted after
  // the load: the control's list keeps it alive.
  Make(Kind::Highlight, 0x00FFFF);
  fill->put_ForeColor(0x00FF00);
  fill->SetProperty("Fill", true);
  squiggle->Move(1, 1, 20, 5);
  Vistrel::CVistrelPage page;
  ASSERT_EQ(ctl->WriteToVistrelPage(&page), S_OK);
  auto bytesOf = [](const Vistrel::CVistrelPage& p) {
    std::vector<std::string> out;
    for (const auto& st : p.GetAnnotationStreams()) out.push_back(st->Bytes());
    return out;
  };
  const auto streams = bytesOf(page);
  // With the local pointers gone, the second set of streams can come only from what the control
  // loaded.
  fill.reset(), squiggle.reset();
  ASSERT_EQ(ctl->LoadFromVistrelPage(&page), S_OK);
  ASSERT_EQ(ctl->AnnotationCount(), 3u);
  Vistrel::CVistrelPage again;
  ctl->MarkAnnotationsChanged();
  ASSERT_EQ(ctl->WriteToVistrelPage(&again), S_OK);
  EXPECT_EQ(bytesOf(again), streams);
  EXPECT_EQ(events->Count("AnnotationEvent"), 0);
}

TEST_F(Records, ADamagedRecordIsRefusedAndChangesNothing) {
  AnnotationPtr source = Make(Kind::Stamp);
  source->SetProperty("Picture", CPicture::FromBitmap(zt::gdi::Bitmap(2, 2)));
  source->put_Text("words");
  source->put_Font(CAnnotationFont::Make());
  source->Move(3, 3, 9, 9);
  const std::string good = Record(*source);
  AnnotationPtr target = Make(Kind::Stamp);
  target->Move(1, 1, 2, 2);
  const std::string before = Record(*target);
  // A refusal means three things together: an error result, a record equal to the one taken
  // before, and the stream back at its start.
  auto refused = [&](const std::string& bytes) {
    Vistrel::CMemoryStream s(bytes);
    const HRESULT hr = target->Load(s);
    return hr != S_OK && Record(*target) == before && s.Position() == 0;
  };
  // Every truncation, and every base count that lies past the end.
  for (std::size_t n = 1; n < good.size(); ++n)
    EXPECT_TRUE(refused(good.substr(0, n))) << "cut at " << n;
  std::string lying = good;
  // The count is stored low byte first, so this makes it at least 240.
  lying[0] = static_cast<char>(0xF0);
  EXPECT_TRUE(refused(lying));
  lying = good;
  // Byte 7 is the count's top byte. With its high bit set the count is negative as a signed 64-bit
  // number, so the bounds test has to hold for such values too.
  lying[7] = static_cast<char>(0x80);  // a count near 2^63
  EXPECT_TRUE(refused(lying));
  // A string length that runs past the block, and a font flag with no font.
  Vistrel::CMemoryStream block;
  block.WriteU32(1);
  for (int i = 0; i < 8; ++i) block.WriteU32(0);
  // The block is 4 + 32 + 1 = 37 bytes and ends right after this length, which promises 200 more.
  block.WriteU8(200);
  Vistrel::CMemoryStream s;
  s.WriteU64(block.Size());
  s.Write(block.Bytes().data(), block.Size());
  // These bytes make the 200 available in the stream, so the refusal must come from the block's
  // count and not from running out of data.
  s.Write(std::string(300, '\0').data(), 300);
  EXPECT_TRUE(refused(s.Bytes()));
  Vistrel::CMemoryStream noFont;
  AnnotationRecord r;
  r.Write(noFont);
  std::string flagged = noFont.Bytes();
  // The font flag is the last 32-bit field of the block, so its low byte is four from the end.
  // Setting it promises a font, while the count still ends at the flag and the zeros added below
  // lie outside it.
  flagged[flagged.size() - 4] = 1;
  EXPECT_TRUE(refused(flagged + std::string(8, '\0')));
}

TEST_F(Records, ARectangleRecordWithoutRoundingKeepsItsRounding) {
  AnnotationPtr a = Make(Kind::Rectangle);
  a->SetProperty("Rounding", int32_t{4});
  Vistrel::CMemoryStream s;
  AnnotationRecord r;
  r.place = {1, 1, 5, 5};
  r.Write(s);
  s.Seek(0);
  // A record that ends after the base block is accepted for a rectangle: the place is taken over
  // and Rounding stays at 4.
  ASSERT_EQ(a->Load(s), S_OK);
  AnnotationValue v;
  a->GetProperty("rounding", v);
  EXPECT_EQ(std::get<int32_t>(v), 4);
  int32_t l, t, rr, b;
  a->GetImagePosition(l, t, rr, b);
  EXPECT_EQ(rr, 5);
}

TEST_F(Records, NamedPropertiesIgnoreCaseAndRefuseWrongValues) {
  struct Case {
    Kind kind;
    const char* name;
    AnnotationValue value;
    HRESULT set;
  };
  // An unknown name gives E_NOTIMPL and an unsuitable value E_INVALIDARG. Text is converted where
  // it can be, so "12" sets Rounding but "twelve" does not.
  const Case cases[] = {
      {Kind::Rectangle, "ROUNDING", std::string("12"), S_OK},
      {Kind::Rectangle, "Rounding", std::string("twelve"), E_INVALIDARG},
      {Kind::Rectangle, "Fill", true, E_NOTIMPL},
      {Kind::Highlight, "bltop", int32_t(zt::gdi::kSrcCopy), S_OK},
      {Kind::Fill, "fill", int32_t{1}, S_OK},
      {Kind::Fill, "Tolerance", std::vector<int32_t>{1, 2}, E_INVALIDARG},
      {Kind::Squiggle, "Rounding", int32_t{1}, E_NOTIMPL},
      {Kind::Stamp, "Picture", int32_t{3}, E_INVALIDARG},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AnnotationPtr a = Make(c.kind);
    AnnotationValue before, after;
    const HRESULT had = a->GetProperty(c.name, before);
    EXPECT_EQ(a->SetProperty(c.name, c.value), c.set);
    // Whether the property can be read must not change with the set, including for names the kind
    // does not have.
    EXPECT_EQ(a->GetProperty(c.name, after), had);
    if (c.set != S_OK) {
      EXPECT_EQ(after, before) << "unchanged";
    }
  }
  AnnotationPtr fill = Make(Kind::Fill);
  fill->SetProperty("FILL", std::string("True"));
  AnnotationValue v;
  fill->GetProperty("fill", v);
  EXPECT_EQ(v, AnnotationValue(true));
  std::string type;
  fill->get_Type(type);
  EXPECT_EQ(type, "Fill");
}

TEST_F(Records, AStampTakesALocalPictureFileButNeverAUrl) {
  AnnotationPtr a = Make(Kind::Stamp);
  const std::string path = (std::filesystem::path(::testing::TempDir()) / "stamp.tif").string();
  ASSERT_EQ(ctl->SaveToTIFF(path), S_OK);
  ASSERT_EQ(a->SetProperty("Picture", path), S_OK);
  AnnotationValue v;
  a->GetProperty("Picture", v);
  ASSERT_TRUE(std::get<PicturePtr>(v));
  // The saved page is the fixture's, 60 wide, which shows that the picture came from the file.
  EXPECT_EQ(std::get<PicturePtr>(v)->Bitmap().Width(), 60);
  for (const std::string& bad :
       std::vector<std::string>{"http://example.com/a.png", "file:///etc/passwd", path + ".none"}) {
    EXPECT_NE(a->SetProperty("Picture", bad), S_OK) << bad;
    a->GetProperty("Picture", v);
    EXPECT_TRUE(std::get<PicturePtr>(v)) << "kept";
  }
  // An empty value is accepted and clears the picture, whereas the refused paths above left it in
  // place.
  EXPECT_EQ(a->SetProperty("Picture", AnnotationValue{}), S_OK);
  Vistrel::CMemoryStream s;
  EXPECT_EQ(a->Save(s, true), E_POINTER) << "no picture to store";
  std::filesystem::remove(path);
}

TEST_F(Records, AFontIsWatchedOnceAndLetGo) {
  AnnotationPtr a = Make(Kind::Rectangle);
  FontPtr font = CAnnotationFont::Make();
  a->put_Font(font);
  // Setting the same font again must not add a second watcher, or the single release below would
  // leave one behind.
  a->putref_Font(font);
  EXPECT_EQ(font->WatcherCount(), 1u);
  a->put_Font(nullptr);
  EXPECT_EQ(font->WatcherCount(), 0u);
  a->put_Font(font);
  ctl->DeleteAnnotation(a);
  // Both the control's list and this pointer hold the annotation, so it is destroyed, and stops
  // watching, only after both let go.
  a.reset();
  EXPECT_EQ(font->WatcherCount(), 0u) << "gone with its annotation";
  Vistrel::CMemoryStream s;
  font->Save(s);
  s.Seek(0);
  FontPtr back = CAnnotationFont::Load(s);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Get(), font->Get());
}

}  // namespace
}  // namespace Docuvant::testing
