// Zandrel Tessaly - GPL-3.0-or-later
#include "app/voicenotes/textanchors.h"

#include <gtest/gtest.h>

#include "app/voicenotes/bookmarks.h"
#include "app/voicenotes/soundmodule.h"
#include "outside/richtext/textdocument.h"

namespace {

using namespace TextAnchors;

void Select(ATX45Lib::TextDocument& box, int32_t start, int32_t length) {
  box.SetSelStart(start);
  box.SetSelLength(length);
}

int32_t TagAt(ATX45Lib::TextDocument& box, int32_t at) {
  Select(box, at, 1);
  return box.HTag();
}

// A voice note anchored on a word of a protected text: the word is tagged,
// its id follows in superscript, and removing the note gives the text
// back with the selection where it was; the protection is put back.
TEST(TextAnchorsTest, AVoiceNoteAnchorAndItsIdComeAndGoTogether) {
  ATX45Lib::TextDocument box;
  box.SetText("say hi now");
  box.SetWriteProtect(1);
  Select(box, 4, 2);
  AnchorVoiceNote(box, 7, 0xFF0000, 0x000000);
  EXPECT_EQ(box.Text(), "say hi 7 now");
  EXPECT_EQ(box.SelStart(), 8);
  EXPECT_EQ(box.WriteProtect(), 1);
  EXPECT_EQ(TagAt(box, 4), SoundModule::kSoundTag + 7);
  EXPECT_EQ(box.FontColor(), 0xFF0000);
  Select(box, 7, 1);
  EXPECT_GT(box.FontSubSup(), 0);
  EXPECT_NE(TagAt(box, 7), SoundModule::kSoundTag + 7);

  Select(box, 0, 3);
  ASSERT_TRUE(SelectAnchor(box, SoundModule::kSoundTag + 7, false));
  EXPECT_EQ(box.SelText(), "hi");

  Select(box, 9, 3);
  RemoveVoiceNoteAnchor(box, 7, 0x000000);
  EXPECT_EQ(box.Text(), "say hi now");
  EXPECT_EQ(TagAt(box, 4), 0);
  EXPECT_EQ(box.WriteProtect(), 1);
  EXPECT_FALSE(SelectAnchor(box, SoundModule::kSoundTag + 7, false));
}

// Bookmark anchors: one ending the text is closed by a blank, the tags are
// listed in text order once each, going to one puts the caret at its start
// and leaves the selection alone when it is gone.
TEST(TextAnchorsTest, BookmarkAnchorsAreListedFoundAndRemoved) {
  ATX45Lib::TextDocument box;
  box.SetText("one two three");
  Select(box, 8, 5);
  AnchorBookmark(box, 2);
  EXPECT_EQ(box.Text(), "one two three ");
  Select(box, 0, 3);
  AnchorBookmark(box, 5);
  Select(box, 6, 1);
  EXPECT_EQ(BookmarkAnchorTags(box),
            (std::vector<int32_t>{Bookmarks::kBookmarkTag + 5, Bookmarks::kBookmarkTag + 2}));
  EXPECT_EQ(box.SelStart(), 6);
  EXPECT_EQ(box.SelLength(), 1);

  ASSERT_TRUE(SelectAnchor(box, Bookmarks::kBookmarkTag + 2, true));
  EXPECT_EQ(box.SelStart(), 8);
  EXPECT_EQ(box.SelLength(), 0);

  Select(box, 4, 3);
  RemoveBookmarkAnchor(box, 5, 0);
  EXPECT_EQ(box.SelText(), "two");
  EXPECT_EQ(BookmarkAnchorTags(box), (std::vector<int32_t>{Bookmarks::kBookmarkTag + 2}));
  EXPECT_FALSE(SelectAnchor(box, Bookmarks::kBookmarkTag + 5, true));
  EXPECT_EQ(box.SelText(), "two");
}

}  // namespace
