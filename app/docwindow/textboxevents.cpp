// Zandrel Tessaly - GPL-3.0-or-later
#include "app/docwindow/textboxevents.h"

#include <string>

#include <algorithm>

#include "app/core/usersettings.h"
#include "app/documents/model/docwindows.h"
#include "app/docwindow/docwindowports.h"
#include "app/docwindow/onlinereflinks.h"
#include "app/docwindow/pageimageevents.h"
#include "app/docwindow/windowstate.h"
#include "app/modes/statemodule.h"
#include "app/textedit/anchortext.h"
#include "outside/richtext/textdocument.h"
#include "platform/core/errors.h"
#include "platform/core/notices.h"

namespace docwindow {

namespace {

// Turns the events of a window's two text boxes into calls on the window (host_) and its
// neighbours (n_). Clicks and double clicks read the tag at the selection, whose range tells the
// kind of marker and whose offset from the base gives the note's id. A typed character passes
// through KeyDown, KeyPress and KeyUp in that order, which share ctrlDown_ and the typed-key
// fields of WindowState. Mouse presses, clicks and focus first make their box the one in use.
// Handler bodies run inside zt::Guard under the event's name.
constexpr int32_t kFootnoteTag = 0x20000000;
constexpr int32_t kSoundTag = 0x30000000;
constexpr int32_t kBookmarkTag = 0x40000000;
constexpr int32_t kPictureLinkTag = 0x05000000;
// A floor rather than a range: footnote and bookmark tags lie above it too, so in Click they also
// reach the anchor look-up, which opens nothing when the target is empty.
constexpr int32_t kLinkTag = 2000000;

// Each base has room for ids 0 to 1023: 0x30000005 is sound 5, while 0x30000400 is outside.
// Testing the lower bound first keeps the subtraction from running on smaller tags.
bool InRange(int32_t tag, int32_t base) { return tag >= base && tag - base <= 1023; }

// A character that changes the text: Tab, line ends, printable text; the
// codes 127 to 165 do not.
bool IsTextCharacter(int c) {
  // Backspace (8) is not among these, so KeyPress deals with it before asking here.
  return c == 9 || c == 10 || c == 13 || (c >= 32 && c <= 126) || c >= 166;
}

bool IsReadingNow(const DocWindowPorts& n) { return n.ReadingAloud().IsReading(); }

}  // namespace

// Does nothing when the box is already in use. Otherwise reading selections are cleared while the
// old box is still the one in use, and the page display is refreshed after the switch.
void TextBoxEvents::UseBox(int box) {
  if (host_.BoxInUse() == box) return;
  n_.ReadingAloud().ClearReadingSelections();
  host_.SetBoxInUse(box);
  n_.PageView().UpdatePageSelection(host_.DocTag());
}

void TextBoxEvents::ATXChange(int box, int16_t code, int32_t first, int32_t second) {
  zt::Guard("TextBox_ATXChange", [&] {
    const int16_t doc = host_.DocTag();
    switch (code) {
      // Both codes count as an edit, even while reading aloud. For spelling, 19 passes first and
      // second as a range to recheck, 20 only first as the place of one typed character.
      case 19:
      case 20:
        n_.ReadingAloud().ResetReadingString(true);
        host_.MarkDirty();
        if (host_.AutoSpellEnabled()) {
          if (code == 19)
            n_.Spelling().WindowRecheckRange(doc, first, second);
          else
            n_.Spelling().WindowCharacterTyped(doc, first);
        }
        break;
      case 5:
        // Stands before the reading test, so the page number keeps up while the text is read
        // aloud; the rest of the caret work is skipped then.
        if (host_.LastPageButtonShowsNumber()) n_.PageView().UpdatePageSelection(doc);
        if (IsReadingNow(n_)) return;
        host_.UpdateWritingControls();
        host_.SetTextCaretWidth();
        if (n_.Prediction().WordPredictionOn()) n_.Prediction().WPCaretMoved();
        break;
      case 6:
        if (IsReadingNow(n_)) return;
        n_.Modes().SetCutCopyEnabled(doc);
        host_.UpdateWritingControls();
        break;
      case 9:
        if (IsReadingNow(n_)) return;
        host_.UpdateRulerMarkers();
        break;
      default:
        break;
    }
    (void)box;
  });
}

void TextBoxEvents::Click(int box) {
  // Errors of a click are dropped: the click only selects.
  zt::Guard("TextBox_Click", [&] {
    // The right button sets this flag. Its press has already chosen the box and taken the focus,
    // so one click is swallowed whole.
    if (skipNextClick_) {
      skipNextClick_ = false;
      return;
    }
    UseBox(box);
    const int16_t doc = host_.DocTag();
    host_.TakeFocus();
    host_.SetTextCaretWidth();
    host_.FocusDocumentText();
    // A reference article's links are ranges of its text, not tags: the
    // link under the click is followed.
    if (OnlineRefLinks* links = host_.OnlineReference(); links && links->LinkCount() > 0) {
      if (FollowReferenceLink(*links, In(box))) return;
    }
    const int32_t t = In(box).HTag();
    n_.VoiceNotes().SetSelected(-1);
    // In a footnote's own window the selected footnote is kept, since that window is showing it.
    if (!n_.Highlights().IsFootnoteWindow(doc)) n_.Notes().SetSelectedFootnoteId(-1);
    if (InRange(t, kSoundTag)) {
      n_.VoiceNotes().SelectSound(doc, t - kSoundTag, true);
      return;
    }
    if (InRange(t, kFootnoteTag)) n_.Notes().SelectFootnote(doc, t - kFootnoteTag, true);
    // Must be tested before kLinkTag: 0x05000000 is above 2000000, and a picture link would
    // otherwise be looked up as an address.
    if (InRange(t, kPictureLinkTag)) {
      // Picture links belong to dictionary articles, which hold none here.
      In(box).SetHTag(0);
    } else if (t >= kLinkTag) {
      std::string target;
      if (In(box).GetAnchorByHTag(t, target) == 0 && !target.empty()) host_.OpenURL(target);
    }
    n_.Modes().UpdateNoteTools(doc);
  });
}

// True means the click was used up, and Click then leaves the tags alone. A link without a URL is
// a jump inside the article; with no position above 0 the caret stays put, but the result is still
// true.
bool TextBoxEvents::FollowReferenceLink(OnlineRefLinks& links, ATX45Lib::TextDocument& b) {
  const int32_t n = links.GetOnlineLinkNum(b.SelStart(), b.SelLength());
  const OnlineRefLink* link = links.Link(n);
  if (!link) return false;
  const int16_t doc = host_.DocTag();
  if (link->URL.empty()) {
    if (link->DestinationPos > 0) {
      b.SetSelStart(link->DestinationPos);
      b.SetSelLength(0);
    }
    return true;
  }
  // Copies: loading the article clears the table.
  const std::string url = link->URL, desc = link->Desc;
  const bool external = link->IsExternal;
  const int32_t site = links.SiteNum();
  if (external) {
    // Any web address, https too: Read the Web opens it in the browser.
    n_.Frame().ReadTheWeb(url);
  } else {
    n_.Online().LoadArticleLink(doc, site, url, desc);
  }
  // Web links and articles are both recorded, jumps inside the text are not. The links object is
  // used after the load, so it must outlive it, unlike its entries.
  links.AddToOnlineRefHistory(site, url, desc);
  return true;
}

// The tag decides: 0 is plain text, and footnote, sound and bookmark markers have their own
// branches. Other tags, such as web links, do nothing here.
void TextBoxEvents::DblClick(int box) {
  zt::Guard("TextBox_DblClick", [&] {
    UseBox(box);
    const int16_t doc = host_.DocTag();
    ATX45Lib::TextDocument& b = In(box);
    const int32_t t = b.HTag();
    // Turns a marker back into ordinary text. It works on the current selection, so the callers
    // select the marker first. Write protection is lifted for the change and then put back as it
    // was.
    auto untag = [&](int32_t underlineColour) {
      const int16_t saved = b.WriteProtect();
      b.SetWriteProtect(ATX45Lib::kProgramWrites);
      b.SetHTag(0);
      b.SetFontColor(static_cast<int32_t>(ColorNumberToRGB(app::Settings.TextColorNumber)));
      b.SetFontUnder(ATX45Lib::MakeUnderline(0, 0, underlineColour));
      b.SetFontSubSup(0);
      b.SetWriteProtect(saved);
      host_.MarkExtraDirty();
    };
    if (t == 0) {
      // Comes first because the highlighter below works on the selection this leaves.
      TextBoxModule::TextBoxDoubleClick(b);
      if (n_.Highlights().HighlighterActive() && b.SelLength() > 0)
        n_.Highlights().DoHighlight(doc, n_.Highlights().CurrentHighlighterColor(),
                                 n_.Highlights().HighlighterCircle());
      n_.ReadingAloud().StopReadingAndClear();
      // With the highlighter on, a double click marks the word instead of reading it.
      if (!n_.Highlights().HighlighterActive() && app::Settings.ReadDoubleClick)
        n_.ReadingAloud().ReadOneWord();
    } else if (InRange(t, kFootnoteTag)) {
      const int32_t id = t - kFootnoteTag;
      // An index of 0 or less means the marker has lost its note, and the user is asked whether to
      // delete it.
      if (n_.Notes().GetNoteIndexFromID(doc, id) > 0) {
        n_.Notes().OpenFootnote(doc, id, 1);
      } else if (zt::ShowPromptedNotice("There is no footnote attached to this marker.  Would "
                                        "you like to delete this footnote marker now?",
                                        zt::mb::kYesNo | zt::mb::kQuestion,
                                        "Press Enter to delete the footnote marker") ==
                 zt::mb::kAnswerYes) {
        n_.Notes().NoteTextAnchorSelect(doc, id);
        untag(9);
        host_.ForgetFootnote();
        n_.Notes().SetSelectedFootnoteId(-1);
      }
      n_.Modes().UpdateNoteTools(doc);
    } else if (InRange(t, kSoundTag)) {
      const int32_t id = t - kSoundTag;
      if (n_.VoiceNotes().GetSoundNumFromID(doc, id) > 0) {
        n_.VoiceNotes().PlayOrEditSoundAnnotation(doc, id);
      } else if (zt::ShowPromptedNotice("There is no voice note attached to this marker.  Would "
                                        "you like to delete this voice note marker now?",
                                        zt::mb::kYesNo | zt::mb::kQuestion,
                                        "Press Enter to delete the voice note marker") ==
                 zt::mb::kAnswerYes) {
        n_.VoiceNotes().SelectSoundInText(doc, id);
        untag(12);
        host_.ForgetSound();
        n_.VoiceNotes().SetSelected(-1);
      }
      n_.Modes().UpdateNoteTools(doc);
    } else if (InRange(t, kBookmarkTag)) {
      // Bookmark ids are handed over negated: tag 0x40000003 opens -3.
      n_.VoiceNotes().OpenClickedBookmark(doc, -(t - kBookmarkTag));
    }
  });
}

void TextBoxEvents::GotFocus(int box) {
  zt::Guard("TextBox_GotFocus", [&] {
    const int16_t doc = host_.DocTag();
    // The highlighter does not follow the focus into the lower pane.
    if (box == 2 && n_.Highlights().HighlighterActive()) n_.Highlights().CancelHighlighter(doc);
    UseBox(box);
    host_.TurnOffBlinkingCursor();
    host_.SetTextType();
    n_.ReadingAloud().ResetReadingString(false);
    n_.Modes().UpdateEditCommands(doc);
    n_.PageView().UpdateZoomDisplay(doc);
    if (box == 2) n_.Modes().UpdateAnnotationTools(false);
    // Asking also clears the request, so a queued spelling run starts once, at the first focus
    // after it was queued.
    if (host_.TakeAutoSpellQueued()) n_.Spelling().autoSpellStartDocument(doc);
  });
}

void TextBoxEvents::LostFocus(int box) {
  zt::Guard("TextBox_LostFocus", [&] {
    if (host_.AutoSpellEnabled())
      n_.Spelling().WindowLostFocus(host_.DocTag(), In(box).SelStart());
  });
}

void TextBoxEvents::KeyDown(int box, int& key, int shift) {
  zt::Guard("TextBox_KeyDown", [&] {
    // Must precede the next test, which drops every Esc.
    if (key == 27 && shift == 0 && host_.ShowsTip()) {
      key = 0;
      host_.UnloadSelf();
      return;
    }
    if (IsReadingNow(n_) || key == 27) {
      key = 0;
      return;
    }
    // Ctrl without Alt: shift values 2 and 3 set it, 6 does not. AltGr arrives as Ctrl+Alt, so its
    // characters are not dropped in KeyPress.
    ctrlDown_ = (shift & 2) && !(shift & 4);
    // A character still waiting from an earlier key must not be spoken when this one is released.
    n_.State().typedKeyPending = false;
    // Prediction has first choice of the key; one it takes goes no further.
    if (n_.Prediction().WordPredictionOn() && n_.Prediction().WPKeyDown(key, shift)) {
      key = 0;
      return;
    }
    // Reading itself has been ruled out above, so this ends a session that is still active but not
    // reading at the moment. Key 114 leaves it alone.
    if (n_.ReadingAloud().SessionActive() && key != 114) n_.ReadingAloud().StopReading();
    const bool ctrl = (shift & 2) != 0;
    if (ctrl && key == 9) {
      key = 0;
      return;
    }
    // In the main text the key goes on to the box, and the page count is set ahead of it:
    // PageNumber 3 gives 5. The lower pane drops the key.
    if (ctrl && key == 13) {
      if (box == 1) {
        host_.SetTextPages(In(box).PageNumber() + 2);
        // The last-page buttons show the new count.
        n_.PageView().UpdatePageSelection(host_.DocTag());
        host_.MarkDirty();
      } else {
        key = 0;
      }
      return;
    }
    // Delete sends no character, so KeyPress would not mark the document.
    if (key == 46) host_.MarkDirty();
    const bool shiftAlone = shift == 1;
    if (!ctrl && !shiftAlone) return;
    const bool clipboard = (ctrl && (key == 45 || key == 'C' || key == 'V' || key == 'X')) ||
                           (shiftAlone && (key == 45 || key == 46));
    if (clipboard) key = 0;  // the program's own Cut, Copy and Paste act instead
  });
  // A key taken here types nothing: the Ctrl it came with must not take
  // the next character typed (a full stop after a prediction chosen with
  // Ctrl+digit, whose key reports no key down of its own).
  if (key == 0) ctrlDown_ = false;
}

void TextBoxEvents::KeyPress(int box, int& c) {
  zt::Guard("TextBox_KeyPress", [&] {
    if (IsReadingNow(n_) || c == 27) {
      c = 0;
      return;
    }
    WindowState& s = n_.State();
    s.lastTypedKey = c;
    if (n_.Highlights().HighlighterActive()) {
      n_.Highlights().CancelHighlighter(host_.DocTag());
      ctrlDown_ = false;
    }
    // Stands before the next test, which would drop this character as a Ctrl combination.
    if (c == 9 && ctrlDown_) return;
    // Control characters type nothing, so Ctrl+A, which arrives as 1, is dropped. Line ends pass
    // in the main text only.
    if (ctrlDown_ && ((c != 13 && c != 10) || box == 2)) {
      c = 0;
      ctrlDown_ = false;
      return;
    }
    // Returns before the document is marked, as a protected text has not changed.
    if (In(box).WriteProtect() == -1) {
      host_.Beep();
      return;
    }
    if (c == 8) {
      host_.MarkDirty();
      host_.UpdateTextPageCount();
      // Backspace ends a word for word prediction as well.
      if (n_.Prediction().WordPredictionOn()) n_.Prediction().WPKeyPressed(c);
      return;
    }
    if (IsReadingNow(n_) || host_.FileReadOnly() || !IsTextCharacter(c)) return;
    host_.MarkDirty();
    n_.ReadingAloud().ResetReadingString(true);
    // With ctrlDown_ still set, only a line end in the main text gets this far; it counts as an
    // edit but is not spoken.
    if (!ctrlDown_) s.typedKeyPending = true;
    if (n_.Prediction().WordPredictionOn()) n_.Prediction().WPKeyPressed(c);
  });
}

void TextBoxEvents::KeyUp(int, int& key, int) {
  zt::Guard("TextBox_KeyUp", [&] {
    if (IsReadingNow(n_) || key == 27) {
      key = 0;
      return;
    }
    const int16_t doc = host_.DocTag();
    if (host_.AutoSpellEnabled()) {
      // Keys 33 to 40 move the caret without typing, so spelling is told of the move alone.
      if (key >= 33 && key <= 40) n_.Spelling().WindowCaretMoved(doc);
      if (key == 8 || key == 46) n_.Spelling().WindowKeyUp(doc, key);
    }
    // The pages are counted on release, once the deletion has been made; Backspace has its count
    // in KeyPress.
    if (key == 46) {
      host_.UpdateTextPageCount();
      return;
    }
    host_.SetTextCaretWidth();
    WindowState& s = n_.State();
    // Speech waits for the release, so a key held down is spoken once however often it repeats.
    if (s.typedKeyPending) {
      host_.SpeakTyping(s.lastTypedKey);
      if (host_.AutoSpellEnabled()) n_.Spelling().WindowKeyUp(doc, s.lastTypedKey);
    }
    s.typedKeyPending = false;
    s.lastTypedKey = 0;
  });
}

void TextBoxEvents::MouseDown(int box, int button, int, int32_t x, int32_t y) {
  // Errors of the mouse are dropped: the press still goes to reading.
  zt::Guard("TextBox_MouseDown", [&] {
    UseBox(box);
    WindowState& s = n_.State();
    if (button == 2) {
      skipNextClick_ = true;
      host_.TakeFocus();
      s.lastRightPress = {x, y};
    } else {
      s.lastLeftPress = {x, y};
    }
    if (box == 2) host_.RemoveImageSelection();
    // Reading gets the selection length as it stands at the press; MouseUp passes the length at
    // the release.
    n_.ReadingAloud().ReadingMouseDown(static_cast<int16_t>(button), In(box).SelLength());
  });
}

void TextBoxEvents::MouseMove(int, int, int, int32_t, int32_t) {
  zt::Guard("TextBox_MouseMove", [&] {
    const int16_t doc = host_.DocTag();
    // The highlighter's pointer is shown only over the active document.
    if (!n_.Highlights().HighlighterActive() || n_.Documents().ActiveDocTag() != doc) return;
    n_.Highlights().HighlightPointers(doc);
  });
}

void TextBoxEvents::MouseUp(int box, int button, int, int32_t, int32_t) {
  zt::Guard("TextBox_MouseUp", [&] {
    const int16_t doc = host_.DocTag();
    ATX45Lib::TextDocument& b = In(box);
    if (button == 2) skipNextClick_ = true;
    // Releasing the button over a selection highlights it, but only where the text has no write
    // protection at all.
    if (n_.Highlights().HighlighterActive() && b.WriteProtect() == 0 && b.SelLength() > 0)
      n_.Highlights().DoHighlight(doc, n_.Highlights().CurrentHighlighterColor(),
                               n_.Highlights().HighlighterCircle());
    n_.ReadingAloud().ReadingMouseUp(static_cast<int16_t>(button), b.SelLength());
    // The tag is asked for again, not taken from doc: if it is now 0 or less the window is
    // unloaded, and the steps below must not run for it.
    if (host_.DocTag() <= 0) {
      host_.UnloadSelf();
      return;
    }
    n_.Modes().UpdateEditCommands(doc);
    if (host_.AutoSpellEnabled()) n_.Spelling().WindowCaretMoved(doc);
    // Comes last, after the edit commands have been brought up to date for the current selection.
    if (button == 2) host_.RightButtonPopup();
  });
}

}  // namespace docwindow
