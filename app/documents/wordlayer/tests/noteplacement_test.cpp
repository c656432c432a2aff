// Zandrel Tessaly - GPL-3.0-or-later
// Notes spliced into the word layer: reading orders, In Place geometry,
// join codes, lines of notes, Temp notes and the first word of a note.
#include "app/documents/wordlayer/noteplacement.h"

#include "app/documents/wordlayer/tests/layerfixture.h"

namespace OCR::testing {
namespace {

using NotePlacement = LayerTest;

// Primary text in region 1, secondary text in region 2.
std::shared_ptr<zt::ocr::OcrPage> TwoTexts() {
  return HandBuiltPage({{"main text", "goes on"}, {"side words"}});
}

struct OrderCase {
  const char* name;
  const char* order;
  int16_t minorRegion;
  int32_t position;
  const char* layer;
};

class ReadingOrder : public NotePlacement, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(ReadingOrder, PlacesTheNotesWords) {
  const OrderCase& c = GetParam();
  host.stickyOrder = c.order;
  host.firstMinorRegion = c.minorRegion;
  host.notes.push_back(LaidOutNote(5, "my note"));
  Build(TwoTexts());
  EXPECT_EQ(host.notes[0].position, c.position);
  EXPECT_EQ(LayerText(layer), c.layer);
  EXPECT_TRUE(reports.empty()) << reports.front();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadingOrder,
    ::testing::Values(
        OrderCase{"BeforePrimary", "before primary text", 2, 0,
                  "my note | main text | goes on | side words"},
        OrderCase{"AfterPrimary", "After Primary Text", 2, -9,
                  "main text | goes on | my note | side words"},
        OrderCase{"AfterPrimaryWithoutSecondary", "After Primary Text", 0, kNoteAtEnd,
                  "main text | goes on | side words | my note"},
        OrderCase{"BeforeSecondary", "Before Secondary Text", 2, -8,
                  "main text | goes on | my note | side words"},
        OrderCase{"AfterSecondary", "After Secondary Text", 2, kNoteAtEnd,
                  "main text | goes on | side words | my note"},
        OrderCase{"Manual", "Manual", 2, kNoteAtEnd,
                  "main text | goes on | side words | my note"},
        OrderCase{"NeverRead", "Never Read", 2, kNoteNeverRead,
                  "main text | goes on | side words"}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(NotePlacement, FirstSecondaryNoteIsTheFirstBeforeElseAfterTheSecondaryText) {
  host.firstMinorRegion = 2;
  host.stickyOrder = "After Secondary Text";
  host.textOrder = "Before Secondary Text";
  host.notes = {LaidOutNote(5, "a"), LaidOutNote(6, "b"), LaidOutNote(7, "c")};
  host.notes[2].type = kTextNote;
  Build(TwoTexts());
  EXPECT_EQ(layer.VirGetFirstSecondaryNoteID(), -3);
  host.notes.pop_back();
  for (auto& n : host.notes) n.position = kNoteNotPlaced;
  Build(TwoTexts());
  EXPECT_EQ(layer.VirGetFirstSecondaryNoteID(), -1);
}

TEST_F(NotePlacement, FootnotesAndPlacedNotesKeepTheirPositions) {
  host.notes = {LaidOutNote(5, "foot"), LaidOutNote(6, "kept"), LaidOutNote(7, "second")};
  host.notes[0].type = kFootnote;
  host.notes[0].position = 3;
  host.notes[1].position = 2;  // behind OCR word 1
  host.notes[2].position = 2;  // the same place: behind the earlier note
  host.stickyOrder = "Before Primary Text";
  Build(TwoTexts());
  EXPECT_EQ(host.notes[0].position, 3);
  EXPECT_EQ(host.notes[1].position, 2);
  // Placed notes open a line of their own, which the words after them
  // in their line continue.
  EXPECT_EQ(LayerText(layer), "main | kept | second text | goes on | side words");
}

TEST_F(NotePlacement, InPlaceNotesGoWhereTheyStand) {
  auto page = TwoTexts();
  // Found in the line of "goes" (OCR word 3): after word 2, in its line.
  host.closestWord = [&](int32_t, int32_t) {
    return ClosestWord{page->GetWordN(3), true, true};
  };
  host.notes = {LaidOutNote(5, "here", 100, 150)};
  Build(page);
  EXPECT_EQ(host.notes[0].position, -4);
  EXPECT_EQ(LayerText(layer), "main text here | goes on | side words");

  // Found by the line search in front of "goes": it starts the next line.
  host.closestWord = nullptr;
  host.closestLineWord = [&](int32_t, int32_t) {
    return ClosestWord{page->GetWordN(3), true, true};
  };
  host.notes[0].position = kNoteNotPlaced;
  Build(page);
  EXPECT_EQ(host.notes[0].position, -4);
  EXPECT_EQ(LayerText(layer), "main text | here goes on | side words");

  // Past the end of word 2's line, outside every line: a line of its own.
  host.closestLineWord = [&](int32_t, int32_t) {
    return ClosestWord{page->GetWordN(2), false, false};
  };
  host.notes[0].position = kNoteNotPlaced;
  Build(page);
  EXPECT_EQ(host.notes[0].position, -4);
  EXPECT_EQ(LayerText(layer), "main text | here | goes on | side words");
  EXPECT_EQ(layer.VirLayer.Lines[2].Region, -1);
}

TEST_F(NotePlacement, JoinCodesOfNotesBeforeTheSameWord) {
  auto page = TwoTexts();
  host.closestWord = nullptr;
  host.closestLineWord = [&](int32_t, int32_t) {
    return ClosestWord{page->GetWordN(3), true, true};  // before "goes"
  };
  host.notes = {LaidOutNote(5, "one", 0, 150), LaidOutNote(6, "two", 0, 150)};
  JoinCodes join(3, 0);
  Build(page);
  // The first opens the next line; the second, before the same word with
  // text, joins it.
  EXPECT_EQ(LayerText(layer), "main text | one two goes on | side words");
  host.notes[1].annotation->text = " ";  // a blank second note
  host.notes[1].text = " ";
  for (auto& n : host.notes) n.position = kNoteNotPlaced;
  Build(page);
  EXPECT_EQ(host.notes[1].position, -4);
  EXPECT_EQ(LayerText(layer), "main text | one goes on | side words");
}

TEST_F(NotePlacement, ANoteOfTwoLinesOpensASecondLineAndPartsTheWordsAfterIt) {
  auto page = TwoTexts();
  FakeNote note = LaidOutNote(5, "up down");
  note.annotation->words[1].rect = {0, 40, 30, 60};  // below the first word's middle
  note.position = 2;  // behind "main"
  host.notes = {note};
  Build(page);
  EXPECT_EQ(LayerText(layer), "main | up | down | text | goes on | side words");
}

TEST_F(NotePlacement, InvisibleNotesAreOneWordWithTheNotesRectangle) {
  auto page = TwoTexts();
  FakeNote note;
  note.ident = 9;
  note.type = kInvisibleNote;
  note.text = "two words";
  note.left = 50;  // above and left of word 1
  note.top = 20;
  note.width = -60;
  note.height = 30;
  host.notes = {note};
  host.stickyOrder = "Never Read";  // invisible notes are always In Place
  host.closestWord = [&](int32_t, int32_t) { return ClosestWord{page->GetWordN(1), false, true}; };
  Build(page);
  EXPECT_EQ(host.notes[0].position, 0);
  EXPECT_EQ(LayerText(layer), "two\xC2\xA0words | main text | goes on | side words");
  const VirWord w = layer.VirGetWordN(1, nullptr, 1);
  EXPECT_EQ((VirRect{w.Left, w.Top, w.Right, w.Bottom}), (VirRect{50, 20, 110, 50}));
  EXPECT_EQ(w.WordID, -9);
}

TEST_F(NotePlacement, NoteBoxesAreDoubledOnA150DpiPicture) {
  host.dpi = 150;
  host.notes = {LaidOutNote(5, "n", 10, 20)};
  host.notes[0].position = kNoteAtEnd;
  host.stickyOrder = "Manual";
  Build(TwoTexts());
  const VirWord w = layer.VirGetWordN(1, nullptr, 7);
  EXPECT_EQ((VirRect{w.Left, w.Top, w.Right, w.Bottom}), (VirRect{20, 40, 80, 80}));
}

TEST_F(NotePlacement, DeletedAndBlankNotesGetNoWords) {
  host.stickyOrder = "Before Primary Text";
  host.notes = {LaidOutNote(-5, "gone"), LaidOutNote(6, "   ")};
  host.notes[1].annotation->words.clear();
  Build(TwoTexts());
  EXPECT_TRUE(Reported("VirAddNote: note already deleted"));
  EXPECT_EQ(host.notes[1].position, 0);
  EXPECT_EQ(LayerText(layer), "main text | goes on | side words");
}

TEST_F(NotePlacement, ANoteOnAPageWithoutTextOpensLineOneOfItsOwn) {
  host.stickyOrder = "Before Primary Text";
  host.notes = {LaidOutNote(4, "alone here")};
  Build(HandBuiltPage({}));
  EXPECT_EQ(LayerText(layer), "alone here");
  EXPECT_EQ(layer.VirLayer.Lines[1].Region, -1);
  EXPECT_EQ(layer.VirLayer.Words[2].LineIndex, 1);
}

TEST_F(NotePlacement, StoredNotesJoinTheLineOfTheWordTheyFollowWithoutBoxes) {
  host.tempNotes = {LaidOutNote(3, "temp note"), LaidOutNote(4, "never")};
  host.tempNotes[0].position = -4;  // after OCR word 2
  host.tempNotes[1].position = kNoteNeverRead;
  host.poolPage = TwoTexts();
  layer.VirBuild(host.poolPage, 1, true, nullptr);
  EXPECT_EQ(LayerText(layer), "main text temp note | goes on | side words");
  EXPECT_EQ(layer.VirLayer.Words[3].Right, 0);
  EXPECT_EQ(host.sortedTemp, 1);
}

TEST_F(NotePlacement, FirstWordOfANote) {
  host.stickyOrder = "Before Primary Text";
  host.notes = {LaidOutNote(5, "front"), LaidOutNote(6, ""), LaidOutNote(7, "later")};
  host.notes[1].position = 4;  // blank, behind OCR word 2
  host.notes[1].annotation->words.clear();
  host.notes[2].position = 4;
  Build(TwoTexts());
  EXPECT_EQ(LayerText(layer), "front | main text | later | goes on | side words");
  bool at = true;
  EXPECT_EQ(layer.VirGetFirstWordOfNote(1, 1, at), 1);
  // The blank note: the first word of a later note at or before the OCR
  // word after its place ("goes", index 5).
  EXPECT_EQ(layer.VirGetFirstWordOfNote(1, 2, at), 4);
  bool before = false;
  EXPECT_EQ(layer.VirGetFirstWordOfNote(1, 2, before), 3);
  host.notes[2].text = " ";
  EXPECT_EQ(layer.VirGetFirstWordOfNote(1, 2, at), 5);  // "goes" itself
  // At the end of the page: past the last word.
  host.notes[1].position = kNoteAtEnd;
  EXPECT_EQ(layer.VirGetFirstWordOfNote(1, 2, at), 9);
  // "After Primary Text" codes stand in front of word W.
  host.notes[1].position = 1 - 2 * 3;
  EXPECT_EQ(layer.VirGetFirstWordOfNote(1, 2, at), 5);
}

}  // namespace
}  // namespace OCR::testing
