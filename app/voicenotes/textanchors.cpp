// Zandrel Tessaly - GPL-3.0-or-later
#include "app/voicenotes/textanchors.h"

#include <algorithm>

#include "app/voicenotes/bookmarks.h"
#include "app/voicenotes/soundmodule.h"
#include "outside/richtext/textdocument.h"

namespace TextAnchors {
namespace {

// Underline colour numbers of the two kinds of anchor.
constexpr int32_t kVoiceNoteUnderline = 12;
constexpr int32_t kBookmarkUnderline = 11;

// Lets the anchors change a protected text and protects it again as it
// was.
class Unprotected {
 public:
  // kept_ takes the old protection in the initialiser list, before the body overwrites it.
  explicit Unprotected(ATX45Lib::TextDocument& box) : box_(box), kept_(box.WriteProtect()) {
    box_.SetWriteProtect(2);
  }
  // Runs on every way out of the function, an exception included, so the text does not stay open
  // for changes.
  ~Unprotected() { box_.SetWriteProtect(kept_); }
  Unprotected(const Unprotected&) = delete;
  Unprotected& operator=(const Unprotected&) = delete;

 private:
  ATX45Lib::TextDocument& box_;
  int16_t kept_;
};

}  // namespace

// Formats the selection first and then writes the id behind it. With "hi" selected at 4 in "say hi
// now" and id 7, end is 6, " 7" goes in there and the caret ends at 8.
void AnchorVoiceNote(ATX45Lib::TextDocument& box, int32_t id, uint32_t anchorRgb, uint32_t textRgb) {
  Unprotected open(box);
  box.SetHTag(SoundModule::kSoundTag + id);
  box.SetFontColor(static_cast<int32_t>(anchorRgb));
  box.SetFontUnder(ATX45Lib::MakeUnderline(1, 0, kVoiceNoteUnderline));
  const int32_t end = box.SelStart() + box.SelLength();
  box.SetSelect(false);
  box.SetSelStart(end);
  // The id follows in superscript, outside the anchor.
  const std::string number = " " + std::to_string(id);
  box.SetSelText(number);
  box.SetSelStart(end);
  box.SetSelLength(static_cast<int32_t>(number.size()));
  // Tag and underline come off the id, so a later search for the tag finds the anchor's words
  // alone.
  box.SetHTag(0);
  box.SetFontUnder(ATX45Lib::MakeUnderline(0, 0, kVoiceNoteUnderline));
  // The shift must be above 0 whatever the font size says, because RemoveVoiceNoteAnchor
  // recognises the id by it.
  box.SetFontSubSup(box.FontSize() > 0 ? static_cast<int32_t>(box.FontSize()) : 1);
  box.SetSelect(false);
  box.SetSelStart(end + static_cast<int32_t>(number.size()));
  box.SetFontSubSup(0);
  box.SetFontColor(static_cast<int32_t>(textRgb));
}

void RemoveVoiceNoteAnchor(ATX45Lib::TextDocument& box, int32_t id, uint32_t textRgb) {
  Unprotected open(box);
  const int32_t s = box.SelStart(), l = box.SelLength();
  box.SetSelect(false);
  box.SetSelStart(0);
  // The search begins at the caret, hence the move to 0 before it. A hit leaves the tagged run
  // selected, and the formatting below applies to that run.
  if (box.FindHTag(SoundModule::kSoundTag + id, 1) > 0) {
    const int32_t start = box.SelStart(), length = box.SelLength();
    box.SetHTag(0);
    box.SetFontColor(static_cast<int32_t>(textRgb));
    box.SetFontUnder(ATX45Lib::MakeUnderline(0, 0, kVoiceNoteUnderline));
    // The superscript id after the anchor goes with it.
    const std::string number = " " + std::to_string(id);
    box.SetSelect(false);
    box.SetSelStart(start + length);
    box.SetSelLength(static_cast<int32_t>(number.size()));
    // Both tests are needed: the same characters at normal height are the user's own text and
    // stay.
    if (box.SelText() == number && box.FontSubSup() > 0) box.SetSelText("");
  }
  box.SetSelect(false);
  // The text may have become shorter. With 9 and 3 kept and "say hi now" left at 10 characters,
  // the start stays 9 and the length is cut to 1.
  box.SetSelStart(std::min(s, box.TextLength()));
  box.SetSelLength(std::min(l, box.TextLength() - box.SelStart()));
}

void AnchorBookmark(ATX45Lib::TextDocument& box, int32_t id) {
  Unprotected open(box);
  // In "one two three", 13 characters long, a selection of 5 at 8 reaches 13, so the blank goes
  // in. Writing it moves the selection, which is then set back for the tagging below.
  if (box.SelStart() + box.SelLength() >= box.TextLength()) {
    // An anchor at the very end is closed by a plain blank.
    const int32_t s = box.SelStart(), l = box.SelLength();
    box.SetSelect(false);
    box.SetSelStart(box.TextLength());
    box.SetSelText(" ");
    box.SetSelStart(s);
    box.SetSelLength(l);
  }
  box.SetHTag(Bookmarks::kBookmarkTag + id);
  box.SetFontUnder(ATX45Lib::MakeUnderline(1, 0, kBookmarkUnderline));
  box.SetSelect(false);
}

// Only formatting changes here, so the kept selection still fits the text and needs no cutting.
void RemoveBookmarkAnchor(ATX45Lib::TextDocument& box, int32_t id, uint32_t textRgb) {
  Unprotected open(box);
  const int32_t s = box.SelStart(), l = box.SelLength();
  box.SetSelect(false);
  box.SetSelStart(0);
  if (box.FindHTag(Bookmarks::kBookmarkTag + id, 1) > 0) {
    box.SetHTag(0);
    box.SetFontColor(static_cast<int32_t>(textRgb));
    box.SetFontUnder(ATX45Lib::MakeUnderline(0, 0, kBookmarkUnderline));
  }
  box.SetSelect(false);
  box.SetSelStart(s);
  box.SetSelLength(l);
}

std::vector<int32_t> BookmarkAnchorTags(ATX45Lib::TextDocument& box) {
  std::vector<int32_t> tags;
  const int32_t s = box.SelStart(), l = box.SelLength();
  box.SetSelect(false);
  box.SetSelStart(0);
  // The search for tag 0 stops at voice note anchors too, which is why the tag is tested below.
  // The guard ends the loop after 4001 rounds at the latest.
  for (int guard = 0; guard < 4001 && box.FindHTag(0, 1) > 0; ++guard) {
    const int32_t tag = box.HTag();
    // Accepts ids 1 to 1023. An anchor split into several runs is listed once, at its first run.
    if (tag > Bookmarks::kBookmarkTag && tag < Bookmarks::kBookmarkTag + 0x400 &&
        std::find(tags.begin(), tags.end(), tag) == tags.end())
      tags.push_back(tag);
    // Moves on by at least one character, so a run of length 0 cannot hold the loop in place.
    const int32_t next = box.SelStart() + std::max(1, box.SelLength());
    box.SetSelect(false);
    if (next >= box.TextLength()) break;
    box.SetSelStart(next);
  }
  box.SetSelect(false);
  box.SetSelStart(s);
  box.SetSelLength(l);
  return tags;
}

// Nothing is written, so the protection is left alone. The old selection comes back only when the
// search fails.
bool SelectAnchor(ATX45Lib::TextDocument& box, int32_t tag, bool caretOnly) {
  const int32_t s = box.SelStart(), l = box.SelLength();
  box.SetSelect(false);
  box.SetSelStart(0);
  if (box.FindHTag(tag, 1) > 0) {
    if (caretOnly) box.SetSelLength(0);
    return true;
  }
  box.SetSelStart(s);
  box.SetSelLength(l);
  return false;
}

}  // namespace TextAnchors
