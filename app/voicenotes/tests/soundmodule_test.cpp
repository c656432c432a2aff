// Zandrel Tessaly - GPL-3.0-or-later
#include "app/voicenotes/soundmodule.h"

#include <gtest/gtest.h>

#include "app/docwindow/data/annotationtables.h"
#include "app/docwindow/data/tests/datafixture.h"
#include "outside/docstore/document.h"
#include "outside/docstore/page.h"
#include "outside/docstore/pagivane.h"
#include "outside/docstore/section.h"
#include "outside/richtext/textdocument.h"
#include "platform/audio/wavfile.h"
#include "platform/core/errors.h"
#include "platform/testing/testroots.h"

namespace {

using namespace SoundModule;
namespace ds = zt::docstore;

// Checks how voice-note sounds are kept in a document and how the rows and anchors that stand for
// them are worked out. Sounds go from a WAV file into a section of pages named after their ids,
// and come back out as a file after a save and a reopening. The table tests need no document: they
// follow ids, freed rows, packed anchor corners and hit tests through plain tables. One last test
// recolours tagged runs in a text box.
zt::audio::Pcm16 Tone(int frames) {
  zt::audio::Pcm16 s;
  for (int i = 0; i < frames; ++i) s.samples.push_back(static_cast<int16_t>((i % 50) * 600 - 15000));
  return s;
}

class VoiceNoteStore : public ::testing::Test {
 protected:
  VoiceNoteStore() {
    doc = store.CreateDocument();
    doc->RootSection()->Pages()->Add();
  }
  // Passes the fixture's own section pointer along, so a call that finds or creates the sounds
  // section leaves it there for the test to see.
  SoundSections Sections() { return {doc->RootSection(), sounds}; }
  std::string Wav(const std::string& name, const zt::audio::Pcm16& s) {
    const std::string path = dir + "/" + name;
    EXPECT_TRUE(zt::audio::WriteWav(path, s));
    return path;
  }
  // Saves, opens the file again and finds its sounds as an opening does.
  int32_t Reopen() {
    const std::string path = dir + "/doc.znd";
    doc->SetFileName(path);
    doc->SaveFile();
    doc = store.OpenDocument(path);
    // The old section belongs to the document that was just replaced. It is cleared so that the
    // search has to find the section in the reopened file.
    sounds.reset();
    return FindSoundSection(Sections());
  }

  ds::Pagivane store;
  std::shared_ptr<ds::Document> doc;
  std::shared_ptr<ds::Section> sounds;
  std::string dir = zt::testing::MakeTempDir("sounds");
};

TEST_F(VoiceNoteStore, ASoundSurvivesStoreSaveAndReopen) {
  const zt::audio::Pcm16 tone = Tone(22050);
  // Id 3 is stored without 1 and 2, so the page must be found by its name and not by its place in
  // the section.
  FlushSound(Sections(), 3, Wav("a.wav", tone));
  ASSERT_TRUE(sounds);
  EXPECT_EQ(sounds->Name(), "Sounds");
  EXPECT_EQ(GetSoundPage(Sections(), 3, false)->Name(), "Sound 3");

  EXPECT_EQ(Reopen(), 3);
  ASSERT_TRUE(sounds);
  EXPECT_FALSE(VoiceNoteIsEmpty(Sections(), 3));
  EXPECT_TRUE(VoiceNoteIsEmpty(Sections(), 4));
  const std::string file = UnpackSound(Sections(), 3);
  ASSERT_FALSE(file.empty());
  EXPECT_EQ(zt::audio::ReadWav(file).samples, tone.samples);
  EXPECT_EQ(UnpackSound(Sections(), 4), "");
}

TEST_F(VoiceNoteStore, ARefusedFileStoresNothingAndKeepsTheSoundBefore) {
  EXPECT_THROW(FlushSound(Sections(), 1, dir + "/missing.wav"), zt::Error);
  const std::string bad = dir + "/cut.wav";
  const std::string good = zt::audio::EncodeWav(Tone(1000));
  // The header still promises the full length while the last 100 bytes are missing, so the file is
  // refused for being cut short and not for its format.
  zt::testing::WriteFile(bad, good.substr(0, good.size() - 100));
  EXPECT_THROW(FlushSound(Sections(), 1, bad), zt::Error);
  EXPECT_FALSE(sounds) << "no section for a refused sound";
  EXPECT_TRUE(VoiceNoteIsEmpty(Sections(), 1));

  FlushSound(Sections(), 1, Wav("b.wav", Tone(800)));
  EXPECT_THROW(FlushSound(Sections(), 1, bad), zt::Error);
  // The refused file must be checked before the stored page is touched; the 800 frames stored
  // earlier come back unchanged.
  EXPECT_EQ(zt::audio::ReadWav(UnpackSound(Sections(), 1)).Frames(), 800);
}

TEST_F(VoiceNoteStore, ALookupLeavesADocumentWithoutSoundsAsItWas) {
  EXPECT_TRUE(VoiceNoteIsEmpty(Sections(), 1));
  EXPECT_EQ(GetSoundPage(Sections(), 1, false), nullptr);
  EXPECT_FALSE(sounds);
  EXPECT_EQ(doc->RootSection()->SubSections()->Count(), 0);
}

TEST_F(VoiceNoteStore, DeletingRemovesThePageInTheSameSave) {
  FlushSound(Sections(), 1, Wav("a.wav", Tone(100)));
  FlushSound(Sections(), 2, Wav("b.wav", Tone(100)));
  // Deleted before any save, so a single save has to write sound 2 and leave sound 1 out.
  DeleteSoundPage(Sections(), 1);
  Reopen();
  EXPECT_TRUE(VoiceNoteIsEmpty(Sections(), 1));
  EXPECT_FALSE(VoiceNoteIsEmpty(Sections(), 2));
  EXPECT_EQ(sounds->Pages()->Count(), 1);
}

TEST_F(VoiceNoteStore, TheHighestIdComesFromThePageNamesAndTheirCount) {
  // The result is the larger of the highest number in the names and the number of pages. Two pages
  // with a "Sound 5" give 5; three pages whose highest number is 2 give 3, so the next id stays
  // clear of the oddly named page.
  struct Case {
    std::vector<std::string> names;
    int32_t highest;
  } cases[] = {
      {{"Sound 1", "Sound 5"}, 5},
      {{"Sound 1", "Sound 2", "Sound x"}, 3},  // the odd name counts, and is logged
      {{}, 0},
  };
  for (const Case& c : cases) {
    auto d = store.CreateDocument();
    std::shared_ptr<ds::Section> s = d->RootSection()->SubSections()->Add();
    s->SetName("Sounds");
    for (const std::string& n : c.names) s->Pages()->Add()->SetName(n);
    std::shared_ptr<ds::Section> found;
    EXPECT_EQ(FindSoundSection({d->RootSection(), found}), c.highest);
    EXPECT_EQ(found, s);
  }
}

TEST(SoundTableTest, NewRowsTakeIdsAboveEveryIdSeenAndFreedRowsStay) {
  app::AnnotationTables t;
  int32_t highest = 5;  // from the stored pages
  // The answer is the row, counted from 1, while the new id is one above the highest seen: 5
  // becomes 6.
  EXPECT_EQ(AddSoundToTable(t, highest, 4), 1);
  EXPECT_EQ(t.GetSoundIdent(1), 6);
  t.SetSoundIdent(1, 9);  // a row read from the page's marks
  // The id 9 set by hand counts as seen as well, so the next one is 10 and not 7.
  EXPECT_EQ(AddSoundToTable(t, highest, 0), 2);
  EXPECT_EQ(t.GetSoundIdent(2), 10);
  EXPECT_EQ(t.GetSoundPosition(1), 4);
  EXPECT_TRUE(SoundAtWord(t, 4));
  EXPECT_EQ(FindSoundIndex(t, 10), 2);

  FreeSoundEntry(t, 9);
  // The freed row keeps its place with id -1, so the numbers of the rows after it do not shift.
  EXPECT_EQ(t.GetNumSounds(), 2);
  EXPECT_EQ(t.GetSoundIdent(1), -1);
  EXPECT_FALSE(SoundAtWord(t, 4));
  EXPECT_EQ(FindSoundIndex(t, 9), 0);
  EXPECT_TRUE(PageHasSounds(t));
  FreeSoundEntry(t, 10);
  // Two rows are still there, but both are freed, and freed rows do not count as sounds.
  EXPECT_FALSE(PageHasSounds(t));
  EXPECT_EQ(AddSoundToTable(t, highest, 1), 3);
  EXPECT_EQ(t.GetSoundIdent(3), 11) << "an id is not reused";
}

TEST(SoundTableTest, APointAnchorSitsUpAndLeftOfTheClickInsideThePage) {
  // A corner is packed as y times 32768 plus x. The point (100, 200) moves 8 left and 12 up to
  // (92, 188); the point (3, 5) would fall outside the page, so both parts become 0.
  EXPECT_EQ(PackedCornerForPoint(100, 200), 188 * 32768 + 92);
  EXPECT_EQ(PackedCornerForPoint(3, 5), 0);
  EXPECT_EQ(SoundAnchorColor(12), 9);
  EXPECT_EQ(SoundAnchorColor(0), 12);
}

TEST(SoundTableTest, AWordAnchorSitsUpAndLeftByTheIconsSizeAndIsDrawnInsideThePicture) {
  // The large icon moves the corner by 16 and 24, giving (84, 176); the small one by 8 and 12, as
  // for a point.
  EXPECT_EQ(PackedCornerForWord(100, 200, true), 176 * 32768 + 84);
  EXPECT_EQ(PackedCornerForWord(100, 200, false), 188 * 32768 + 92);
  EXPECT_EQ(PackedCornerForWord(5, 5, true), 0);
  int32_t left = 0, top = 0;
  AnchorPointInside(176 * 32768 + 84, 640, 480, left, top);
  EXPECT_EQ(left, 84);
  EXPECT_EQ(top, 176);
  // The corner (700, 600) lies outside a 640 by 480 picture and is pulled back until the 16 by 24
  // icon just fits: (624, 456).
  AnchorPointInside(600 * 32768 + 700, 640, 480, left, top);
  EXPECT_EQ(left, 640 - 16);
  EXPECT_EQ(top, 480 - 24);
}

// Three drawn anchors and a freed row: the box, the point and the
// neighbourhood find the drawn ones only.
TEST(SoundTableTest, DrawnAnchorsAreFoundInABoxAtAPointAndNearAPoint) {
  app::AnnotationTables t;
  int32_t highest = 0;
  for (int32_t word : {1, 2, 3, 4}) AddSoundToTable(t, highest, word);
  // The list of drawn objects is sized to the four rows before any object is put into it.
  t.RedimAnnObjectArray(app::AnnListKind::kVoiceNote, 4);
  t.SetSoundObject(1, app::testing::MakeAnnotation(10, 10, 26, 34));
  t.SetSoundObject(2, app::testing::MakeAnnotation(100, 100, 116, 124));
  t.SetSoundObject(3, app::testing::MakeAnnotation(200, 10, 216, 34));
  t.SetSoundObject(4, app::testing::MakeAnnotation(50, 50, 66, 74));
  FreeSoundEntry(t, 4);
  // The third anchor starts at x 200, outside the box. The fourth lies inside it but belongs to a
  // freed row.
  EXPECT_EQ(SoundsInBox(t, 0, 0, 150, 150), (std::vector<int32_t>{1, 2}));
  // This box overlaps the first anchor, which reaches to (26, 34), but does not hold all of it,
  // and overlapping is not enough.
  EXPECT_TRUE(SoundsInBox(t, 0, 0, 20, 20).empty());
  // The point is the anchor's bottom right corner, so the edges belong to the anchor.
  EXPECT_EQ(SoundAtPoint(t, 116, 124), 2);
  EXPECT_EQ(SoundAtPoint(t, 55, 55), -1);
  // 16 below the third anchor and within its width counts as near; 9 further right than its edge
  // at the same height does not.
  EXPECT_TRUE(SoundAnchorNear(t, 210, 50));
  EXPECT_FALSE(SoundAnchorNear(t, 225, 50));
  EXPECT_FALSE(SoundAnchorNear(t, 60, 70));
}

// Red text: the voice-note anchors of the range turn blue, other tagged
// runs and the text around them stay as they are.
TEST(SoundTableTest, AnchorsOfARangeTakeTheAnchorColour) {
  ATX45Lib::TextDocument box;
  box.SetText("say hi to us now");
  auto run = [&](int32_t start, int32_t length, int32_t tag) {
    box.SetSelStart(start);
    box.SetSelLength(length);
    box.SetHTag(tag);
    box.SetFontColor(0x0000FF);
  };
  run(4, 2, kSoundTag + 3);   // "hi", a voice note
  run(7, 2, 0x20000000 + 1);  // "to", a footnote
  run(13, 3, kSoundTag + 4);  // "now", outside the range
  // An empty selection away from the tagged runs, so the range has to come from the arguments and
  // not from what is selected.
  box.SetSelStart(1);
  box.SetSelLength(0);
  // The range from 0 to 12 ends just before "now" at 13. It covers "hi" and "to", of which only
  // "hi" has a voice-note tag.
  ResetSoundTagsInRange(box, 0, 12, 0xFF0000);
  auto colourAt = [&](int32_t p) {
    box.SetSelStart(p);
    box.SetSelLength(1);
    return box.FontColor();
  };
  EXPECT_EQ(colourAt(4), 0xFF0000);
  EXPECT_EQ(colourAt(7), 0x0000FF);
  EXPECT_EQ(colourAt(13), 0x0000FF);
  EXPECT_EQ(colourAt(0), colourAt(10));
}

}  // namespace
