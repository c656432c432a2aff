// Zandrel Tessaly - GPL-3.0-or-later
#include "app/voicenotes/voicenotes.h"

#include <algorithm>
#include <cstdlib>  // std::abs
#include <optional>

#include "app/documents/model/docmodel.h"
#include "app/documents/wordlayer/virlayer.h"
#include "app/docwindow/data/childdocdata.h"
#include "app/frameface/frameface.h"
#include "app/modes/toolchecks.h"
#include "app/textedit/anchortext.h"
#include "app/textedit/textcolours.h"
#include "app/voicenotes/bookmarks.h"
#include "app/voicenotes/frmbookmarks.h"
#include "app/voicenotes/soundmodule.h"
#include "app/voicenotes/textanchors.h"
#include "controls/pageimage/annotationsite.h"
#include "outside/docstore/document.h"
#include "outside/docstore/page.h"
#include "outside/richtext/atx45.h"
#include "platform/core/errors.h"
#include "platform/forms/mdiform.h"

namespace SoundModule {
namespace {

constexpr int kVoiceNoteExclamation = 48;
constexpr const char* kPictureHere = "There is a picture at this position.";
constexpr const char* kVoiceNotesOwnFormatOnly =
    "Voice notes can be kept only in a document of the program's own format.";

// Built anew at each call, so the sound functions work on the sections the model holds at that
// moment.
SoundSections SectionsOf(app::DocModel& m) { return {m.CurrentSection, m.SoundSection}; }

// The top-left corner of a word of the page shown by its OCR word number;
// false when the page has no such word.
struct Corner {
  int32_t left = 0, top = 0;
};
// OCR word numbers count from 1 and the vector from 0, so word 1 is words[0] and a page of five
// words takes 1 to 5. Zero, which stands for no word in this code, fails like any other number
// outside the range; out is written only on success.
bool WordCorner(const VoiceNoteNeighbours& windows, int16_t doc, int32_t word, Corner& out) {
  const std::optional<Highlight::PageBoxes> page = windows.Ocr().RecognisedBoxes(doc);
  if (!page || word < 1 || word > static_cast<int32_t>(page->words.size())) return false;
  const Highlight::Box& box = page->words[static_cast<std::size_t>(word - 1)].box;
  out = {box.left, box.top};
  return true;
}

// The anchor point of a bookmark's word, kept inside the picture.
bool BookmarkAnchorPoint(const VoiceNoteNeighbours& windows, int16_t doc, int32_t position,
                         int32_t& x, int32_t& y) {
  Corner corner;
  // A bookmark's position may be negative; only its size names the word, so -12 and 12 both find
  // word 12. x and y keep their values when the page has no such word.
  if (!WordCorner(windows, doc, std::abs(position), corner)) return false;
  x = corner.left, y = corner.top;
  VoiceNotePages& pages = windows.PageView();
  // Without a page image there is no picture size to keep within, and the word's bare corner is
  // the answer.
  if (pages.HasPageImage(doc))
    Bookmarks::KeepAnchorPointInside(x, y, pages.PictureWidth(doc), pages.PictureHeight(doc));
  return true;
}

// What the Bookmarks dialog asks of the active window.
class WindowBookmarkPorts final : public Bookmarks::BookmarkPorts {
 public:
  // Holds the document number and not the window: each question looks the window up again, because
  // it may close while the dialog is open. The references are borrowed and must outlive the
  // dialog; OpenClickedBookmark keeps this object on its stack for just that long.
  WindowBookmarkPorts(int16_t doc, VoiceNoteWindows& tags, VoiceNotePorts& ports,
                      const VoiceNoteNeighbours& windows, app::Dialogs& dialogs, VoiceNotes& notes)
      : doc_(doc),
        tags_(tags),
        ports_(ports),
        windows_(windows),
        dialogs_(dialogs),
        notes_(notes) {}
  // The file is lent: the pointer owns nothing, and is good only while the document still holds
  // the file. Null when the window, its model or the file is absent.
  zt::docstore::Document* File() override {
    auto w = tags_.WindowOfDoc(doc_);
    return w && w->Model() ? w->Model()->ZNDLFile().get() : nullptr;
  }
  std::shared_ptr<zt::docstore::Page> CurrentPage() override {
    auto w = tags_.WindowOfDoc(doc_);
    return w && w->Model() ? w->Model()->CurrentPage() : nullptr;
  }
  bool IsImageDocument() override {
    auto w = tags_.WindowOfDoc(doc_);
    return w && w->IsDisplayingPicture();
  }
  bool MayEdit() override {
    auto w = tags_.WindowOfDoc(doc_);
    return w && w->ShowsBookmarkAnchors() && w->IsEditable() &&
           !windows_.Highlights().IsFootnoteWindow(doc_);
  }
  std::string SelectedWord() override {
    auto w = tags_.WindowOfDoc(doc_);
    if (!w) return "";
    if (w->IsDisplayingPicture()) return w->ImageSelString();
    return w->Text().TextBox1().SelText();
  }
  int32_t ClickedBookmark() override {
    auto w = tags_.WindowOfDoc(doc_);
    return w && w->Data() ? w->Data()->Tables().GetClickedBookmark() : 0;
  }
  // With the window gone the answer is true, so the place counts as taken. The position asked
  // about is a word index on a page picture but a character offset in a text.
  bool AnnotationAtSelection() override {
    auto w = tags_.WindowOfDoc(doc_);
    if (!w) return true;
    return windows_.Highlights().AnnotationAtPosition(
        w->IsDisplayingPicture() ? windows_.PageView().SelectStartWord(doc_)
                                 : w->Text().TextBox1().SelStart(),
        doc_);
  }
  // Turns the selection's index in the word layer into the page's own word number, the form GoTo
  // turns back with WordNumberToVirIndex. 0 when the window is gone.
  int32_t SelectedWordNumber() override {
    auto w = tags_.WindowOfDoc(doc_);
    return w ? windows_.Ocr().Layer().VirIndexToWordNumber(
                   windows_.PageView().SelectStartWord(doc_))
             : 0;
  }
  bool SelectAnchorText(const std::string& text) override {
    auto w = tags_.WindowOfDoc(doc_);
    if (!w) return false;
    bool inserted = false;
    return Highlight::SelectTextForAnnotation(w->Text().TextBox1(), text, inserted, [&] {
      windows_.ReadingAloud().ResetReadingString(false);
    });
  }
  bool AnchorTextBookmark(int32_t id) override {
    auto w = tags_.WindowOfDoc(doc_);
    if (!w) return false;
    // Comes before the anchoring, which works on whatever is selected at that moment.
    Highlight::AddSpaceBeforeHTag(w->Text().TextBox1());
    TextAnchors::AnchorBookmark(w->Text().TextBox1(), id);
    w->Model()->ContainsComplexText = true;
    return true;
  }
  void RemoveTextAnchor(int32_t id) override {
    if (auto w = tags_.WindowOfDoc(doc_))
      TextAnchors::RemoveBookmarkAnchor(w->Text().TextBox1(), id,
                                        ports_.ColorRgb(ports_.TextColorNumber()));
  }
  std::vector<int32_t> TextAnchorTags() override {
    auto w = tags_.WindowOfDoc(doc_);
    return w ? TextAnchors::BookmarkAnchorTags(w->Text().TextBox1()) : std::vector<int32_t>{};
  }
  bool GoTo(const Bookmarks::BookmarkInfo& b) override {
    auto w = tags_.WindowOfDoc(doc_);
    if (!w || !w->Model()) return false;
    // The page is turned first, since a word number means something only on the page it was
    // counted on. A bookmark without a page number, or one on the page already shown, turns
    // nothing.
    if (b.page > 0 && (!w->Model()->CurrentPage() || w->Model()->CurrentPage()->PageNumber() != b.page))
      windows_.PageView().GoToPage(doc_, b.page);
    if (w->IsDisplayingPicture()) {
      // A negative position does not fit a page picture; it is reported, and the jump still goes
      // on with its absolute value.
      if (b.position < 0) zt::Report(false, "GoToBookmark: Position inconsistent.");
      windows_.PageView().SetImageSelection(
          doc_, windows_.Ocr().Layer().WordNumberToVirIndex(std::abs(b.position), doc_), 0);
      w->Page().HighlightImageSelection(1);
      return true;
    }
    // In a text the position carries the bookmark's id, and the tag is found by adding it to the
    // base: id 5 looks for 0x40000005. The last argument leaves only the caret at the anchor's
    // start, with nothing selected.
    return TextAnchors::SelectAnchor(w->Text().TextBox1(),
                                     Bookmarks::kBookmarkTag + std::abs(b.position), true);
  }
  void BookmarksChanged() override {
    auto w = tags_.WindowOfDoc(doc_);
    if (!w) return;
    w->MarkExtraDirty();
    // Only a page picture needs redrawing; in a text the anchors are part of the text itself.
    if (w->IsDisplayingPicture()) notes_.AnnotateBookmarks(doc_);
  }
  void SpeakEntry(const std::string& text) override { ports_.SpeakEntry(text); }
  void ShowHelpTopic(const std::string& topic) override { ports_.ShowHelpTopic(topic); }
  app::Dialogs& Dialogs() override { return dialogs_; }
  bool Alphabetical() override { return ports_.BookmarksAlphabetical(); }
  void SetAlphabetical(bool on) override { ports_.SetBookmarksAlphabetical(on); }

 private:
  int16_t doc_;
  VoiceNoteWindows& tags_;
  VoiceNotePorts& ports_;
  const VoiceNoteNeighbours& windows_;
  app::Dialogs& dialogs_;
  VoiceNotes& notes_;
};

}  // namespace

// A voice note lives in up to three places that have to agree: an entry in the window's annotation
// tables, a sound page in the document's sections (absent for an empty note), and its mark, a
// tagged run in a text or an icon on a page picture. The methods that add or delete change the
// tables and the sections, then the mark, and flag the window as changed. The class keeps just the
// selected note's id and the player between calls; the windows are looked up by document number
// each time.
VoiceNotes::VoiceNotes(VoiceNoteWindows& tags, VoiceNotePorts& ports,
                       const VoiceNoteNeighbours& windows, RecorderPorts& recorder,
                       app::Dialogs& dialogs, app::FrameFace& frame, app::ToolStates& tools)
    : tags_(tags),
      ports_(ports),
      windows_(windows),
      recorder_(recorder),
      dialogs_(dialogs),
      frame_(frame),
      tools_(tools),
      player_(recorder, dialogs, frame) {}
VoiceNotes::~VoiceNotes() = default;

// The recorder shown for a new voice note or on a stored one; true when
// it was confirmed (file: the kept sound, "" for an empty note).
bool VoiceNotes::Record(const std::string& given, bool& modified, std::string& file) {
  // The sound file handed back belongs to the caller: Store removes it after use, and
  // PlayOrEditSoundAnnotation removes it itself when nothing is to be stored.
  return RecordVoiceNote(recorder_, dialogs_, frame_, frame_.MdiParent(), given, modified, file);
}

// Stores the kept sound; a refused file is told and the note stays as it
// was.  The temporary file goes either way.
void VoiceNotes::Store(VoiceNoteWindow& w, int32_t id, const std::string& file) {
  // An empty note keeps its table entry but has no sound, so there is neither a page to write nor
  // a file to remove.
  if (file.empty()) return;
  // The error ends here so that the caller can finish: by now the note's table entry exists, and
  // the window must still be marked as changed.
  try {
    FlushSound(SectionsOf(*w.Model()), id, file);
  } catch (const zt::Error& e) {
    Tell(e.what());
  }
  ports_.RemoveFile(file);
}

int32_t VoiceNotes::NextIdBase(VoiceNoteWindow& w) {
  // A reference, so the maximum is also written back to the window's data. With 4 kept there and 7
  // the highest stored in the document, both become 7; with 9 kept, 9 stays. A new id therefore
  // cannot collide with a sound already stored. Callers hand the result to AddSoundToTable and
  // write the number it leaves back to this field.
  int32_t& highest = w.Data()->Fields.HighestSoundID;
  highest = std::max(highest, GetHighestSoundID(SectionsOf(*w.Model())));
  return highest;
}

void VoiceNotes::StopReading() {
  if (windows_.ReadingAloud().IsReading()) windows_.ReadingAloud().StopReading();
}

void VoiceNotes::Tell(const std::string& text) { ports_.Ask(text, nullptr, 0, kVoiceNoteExclamation); }

uint32_t VoiceNotes::TextRgb() { return ports_.ColorRgb(ports_.TextColorNumber()); }

void VoiceNotes::AddVoiceNote(int16_t doc) {
  zt::Guard("SoundModule::AddSoundAnnotation()", [&] {
    auto w = tags_.WindowOfDoc(doc);
    if (!w || !w->Data() || !w->Model() || !w->IsEditable()) return;
    if (w->IsDisplayingPicture()) {
      // The next click on the page places it.
      windows_.Notes().CreateStickyOrTextOrVoiceNote(doc, 4);
      return;
    }
    StopReading();
    ATX45Lib::TextDocument& box = w->Text().TextBox1();
    if (!w->Model()->CurrentSection) {
      Tell(kVoiceNotesOwnFormatOnly);
      return;
    }
    // Asked before the selection is touched, so this refusal has nothing to undo. The same
    // question comes again below, because the selection may have grown by then.
    if (TextBoxModule::ExtObjectWithinSelection(box)) {
      Tell(kPictureHere);
      return;
    }
    // The anchor's text: the selection, else the word at the caret, else
    // the words written for it; a refusal or a cancel leaves the text as
    // it was.
    const int32_t keptStart = box.SelStart(), keptLength = box.SelLength();
    const int16_t keptProtect = box.WriteProtect();
    // The box must accept the program's own changes from here on. Every way out has to put
    // keptProtect back, through undo or after the anchor is made.
    box.SetWriteProtect(ATX45Lib::kProgramWrites);
    bool inserted = false;
    Highlight::SelectTextForAnnotation(box, kAttachedVoiceNote, inserted,
                                       [&] { windows_.ReadingAloud().ResetReadingString(false); });
    // Relies on the inserted words still being selected: they are deleted by replacing the
    // selection with nothing, and only then is the old selection restored. Anything that moves the
    // selection before a refusal would make this delete the wrong text.
    const auto undo = [&] {
      box.SetWriteProtect(ATX45Lib::kProgramWrites);
      if (inserted) box.SetSelText("");
      box.SetSelect(false);
      box.SetSelStart(keptStart);
      box.SetSelLength(keptLength);
      box.SetWriteProtect(keptProtect);
      w->Text().FocusDocumentText();
    };
    // An annotation already here ends the command without a message; the text is put back first.
    if (windows_.Highlights().AnnotationAtPosition(box.SelStart(), doc)) {
      undo();
      return;
    }
    if (TextBoxModule::HTagWithinSelection(box) || TextBoxModule::ExtObjectWithinSelection(box)) {
      Tell(TextBoxModule::HTagWithinSelection(box) ? "There is already an annotation at this position."
                                                   : kPictureHere);
      undo();
      return;
    }
    std::string file;
    bool modified = false;
    // The recorder opens only once the place is known to be free, and a cancel comes before the
    // tables are touched, so undoing the text is enough.
    if (!Record("", modified, file)) {
      undo();
      return;
    }
    app::AnnotationTables& t = w->Data()->Tables();
    int32_t highest = NextIdBase(*w);
    // AddSoundToTable returns the entry's index, not the note's id; the id is read from the entry
    // afterwards, and the anchor and the sound page both go by it. The caret position must be
    // taken before anchoring changes the text.
    const int32_t index = AddSoundToTable(t, highest, box.SelStart());
    w->Data()->Fields.HighestSoundID = highest;
    const int32_t id = t.GetSoundIdent(index);
    const int16_t colour = SoundAnchorColor(ports_.TextColorNumber());
    Highlight::AddSpaceBeforeHTag(box);
    TextAnchors::AnchorVoiceNote(box, id, ports_.ColorRgb(colour), TextRgb());
    // AnchorVoiceNote restores the protection it found, which is the program's setting from above,
    // so the user's own must be put back here.
    box.SetWriteProtect(keptProtect);
    w->Model()->ContainsComplexText = true;
    w->Data()->Fields.soundID = id;
    Store(*w, id, file);
    w->Data()->CacheHSN(false);
    w->MarkExtraDirty();
  });
}

void VoiceNotes::PlaceVoiceNote(int16_t doc, int32_t x, int32_t y) {
  zt::Guard("SoundModule::AddSoundAnnotation()", [&] {
    auto w = tags_.WindowOfDoc(doc);
    if (!w || !w->Data() || !w->Model() || !w->IsDisplayingPicture()) return;
    StopReading();
    const VoiceNotePages::WordHit hit = windows_.PageView().GetWordXY(doc, x, y);
    // A click on a word, or in the gap just before it, anchors the note to
    // that word; one off the lines places it at the point.
    const bool atWord = hit.position > 0 && !hit.nearestOnly;
    // Two neighbouring hit positions belong to one word: 5 and 6 both give word index 3. Index 0
    // is kept for a click that is on no word.
    const int32_t vir = atWord ? (hit.position + 1) / 2 : 0;
    // Asked before the recorder opens, so nobody records a note for a place that cannot take it.
    if (atWord && windows_.Highlights().AnnotationAtPosition(vir, doc)) return;
    if (!w->Model()->CurrentSection) {
      Tell(kVoiceNotesOwnFormatOnly);
      return;
    }
    std::string file;
    bool modified = false;
    if (!Record("", modified, file)) return;
    app::AnnotationTables& t = w->Data()->Tables();
    int32_t highest = NextIdBase(*w);
    // Two numberings meet here: vir is the index in the word layer, while the table keeps the
    // page's own word number, 0 for a note without a word.
    const int32_t word = atWord ? windows_.Ocr().Layer().VirIndexToWordNumber(vir) : 0;
    const int32_t index = AddSoundToTable(t, highest, word);
    w->Data()->Fields.HighestSoundID = highest;
    const int32_t id = t.GetSoundIdent(index);
    // A note without a word has nothing from which its corner could be worked out later, so the
    // point is stored now. For a note at a word AnnotateSounds fills the corner in on first
    // drawing.
    if (!atWord) t.SetSoundTopLeft(index, PackedCornerForPoint(x, y));
    w->Data()->Fields.soundID = id;
    Store(*w, id, file);
    w->Data()->CacheHSN(false);
    w->MarkExtraDirty();
    AnnotateSounds(doc);
    // The student goes on from the word: its selection is shown again and
    // the window has the keyboard.
    if (atWord) w->Page().HighlightImageSelection(1);
    w->TakeFocus();
  });
}

bool VoiceNotes::AddFIBSoundAnnotation(int16_t doc, int32_t x, int32_t y) {
  bool added = false;
  zt::Guard("SoundModule::AddFIBSoundAnnotation()", [&] {
    auto w = tags_.WindowOfDoc(doc);
    if (!w || !w->Data() || !w->Model() || !w->IsDisplayingPicture() || !w->Model()->CurrentSection)
      return;
    StopReading();
    app::AnnotationTables& t = w->Data()->Tables();
    // A click close to an existing voice note adds no second one; the caller gets false.
    if (SoundAnchorNear(t, x, y)) return;
    // Read after the word before the blank.
    OCR::WordLayer& layer = windows_.Ocr().Layer();
    const int32_t position = ComputeSoundNotePosition(
        layer, doc, x, y, windows_.PageView().FootnoteAnchorDimension(doc));
    // The word before the blank may carry a footnote: no voice note then.
    if (windows_.Highlights().FootnoteAnchorAtPosition(position, doc)) return;
    const int32_t word = layer.VirIndexToWordNumber(position);
    // Beside the blank, by the icon's size.
    y -= 10;
    // Moves the icon right by 40 for anchor size 0, else by 20: a click at 300, 200 ends at 340,
    // 190 or 320, 190.
    x += windows_.PageView().AnchorSize() == 0 ? 40 : 20;
    int32_t highest = NextIdBase(*w);
    const int32_t index = AddSoundToTable(t, highest, word);
    // No entry was made, so the method stops before the new highest id is kept or anything is
    // drawn.
    if (index <= 0) return;
    w->Data()->Fields.HighestSoundID = highest;
    t.SetSoundTopLeft(index, PackedCornerForPoint(x, y));
    // The recorder is not opened and no sound is stored: the note starts empty and can be recorded
    // later through PlayOrEditSoundAnnotation.
    w->Data()->Fields.soundID = t.GetSoundIdent(index);
    w->Data()->CacheHSN(false);
    w->MarkDirty();
    AnnotateSounds(doc);
    // Set last, so true means that the entry was made and the icons were drawn.
    added = true;
  });
  return added;
}

std::vector<int32_t> VoiceNotes::SoundsInBox(int16_t doc, int32_t left, int32_t top, int32_t right,
                                             int32_t bottom) {
  auto w = tags_.WindowOfDoc(doc);
  if (!w || !w->Data()) return {};
  // The namespace must be written out: the bare name would find this member, which hides the free
  // function.
  return SoundModule::SoundsInBox(w->Data()->Tables(), left, top, right, bottom);
}

void VoiceNotes::DeleteSounds(int16_t doc, const std::vector<int32_t>& ids) {
  zt::Guard("DeleteSoundAnnotation", [&] {
    auto w = tags_.WindowOfDoc(doc);
    if (!w || !w->Data() || !w->Model()) return;
    // Removes each note's sound page and then its table entry, without asking and without touching
    // anchors in a text. The icons are redrawn once, after the loop.
    for (int32_t id : ids) {
      DeleteSoundPage(SectionsOf(*w->Model()), id);
      FreeSoundEntry(w->Data()->Tables(), id);
    }
    w->Data()->CacheHSN(false);
    AnnotateSounds(doc);
    w->MarkExtraDirty();
    selected_ = -1;
  });
}

void VoiceNotes::SelectSound(int16_t doc, int32_t id, bool selected) {
  const int32_t before = selected_;
  // Kept before the window is looked at, so the choice holds even when no icon can be redrawn now;
  // AnnotateSounds reads it when it next draws the page.
  selected_ = selected ? id : -1;
  // The selected voice note's icon is framed in red; the one before is
  // plain again.
  zt::Guard("SelectSound", [&] {
    auto w = tags_.WindowOfDoc(doc);
    if (!w || !w->Data() || !w->IsDisplayingPicture()) return;
    const app::AnnotationTables& t = w->Data()->Tables();
    const bool large = windows_.PageView().AnchorSize() == 0;
    auto draw = [&](int32_t sound, bool on) {
      const auto& list = t.AnnList(app::AnnListKind::kVoiceNote);
      // The list is indexed by the note's id, the slot AnnotateSounds puts its icon in. A note may
      // have no icon at the moment, so both the range and the slot are tested.
      if (sound <= 0 || static_cast<std::size_t>(sound) >= list.size() ||
          !list[static_cast<std::size_t>(sound)])
        return;
      list[static_cast<std::size_t>(sound)]->SetProperty(
          "Picture", Docuvant::AnnotationValue(windows_.PageView().AnchorPicture(on ? "SoundSelected" : "Sound", large)));
    };
    // Going from note 3 to note 5 makes 3 plain and frames 5; choosing 5 again skips this step, so
    // its frame is drawn just once.
    if (before > 0 && before != selected_) draw(before, false);
    draw(id, selected);
  });
  if (doc > 0) tools_.UpdateNoteTools(doc);
}

void VoiceNotes::DeleteVoiceNote(int16_t doc, int32_t id) {
  zt::Guard("DeleteSoundAnnotation", [&] {
    auto w = tags_.WindowOfDoc(doc);
    if (!w || !w->Data() || !w->Model() || id <= 0) return;
    if (!ports_.DeleteWarningDisabled()) {
      std::string prompt = "Press Enter to delete this voice note";
      // Any answer but 6 leaves the note as it is; nothing has been changed up to here.
      if (ports_.Ask("Do you want to permanently delete this voice note?", &prompt, 4, 32) != 6) return;
    }
    // Only a text holds a tagged run to take out. On a page picture the icon goes when
    // AnnotateSounds draws again from the tables, which is why that call follows FreeSoundEntry.
    if (!w->IsDisplayingPicture())
      TextAnchors::RemoveVoiceNoteAnchor(w->Text().TextBox1(), id, TextRgb());
    DeleteSoundPage(SectionsOf(*w->Model()), id);
    FreeSoundEntry(w->Data()->Tables(), id);
    w->Data()->CacheHSN(false);
    if (w->IsDisplayingPicture()) AnnotateSounds(doc);
    w->MarkExtraDirty();
    selected_ = -1;
    tools_.UpdateNoteTools(doc);
  });
}

void VoiceNotes::PlayOrEditSoundAnnotation(int16_t doc, int32_t id) {
  zt::Guard("PlayOrEditSoundAnnotation", [&] {
    auto w = tags_.WindowOfDoc(doc);
    if (!w || !w->Data() || !w->Model()) return;
    StopReading();
    // The name of the temporary file with the stored sound. This method owns it and removes it at
    // the end, apart from any file the recorder hands back.
    std::string unpacked;
    try {
      unpacked = UnpackSound(SectionsOf(*w->Model()), id);
    } catch (const zt::Error& e) {
      // A damaged sound page: the note opens ready to record again.
      Tell("The sound of this voice note cannot be read: " + std::string(e.what()));
    }
    if (unpacked.empty()) frame_.SetStatusText("Voice note is empty.");
    std::string file;
    bool modified = false;
    const bool saved = Record(unpacked, modified, file);
    // A new sound is stored only when it was changed, confirmed and the window is editable.
    // Confirmed without a sound, the note loses its sound page but keeps its entry and its anchor.
    if (modified && saved && w->IsEditable()) {
      if (file.empty()) {
        DeleteSoundPage(SectionsOf(*w->Model()), id);
      } else {
        w->Data()->Fields.soundID = id;
        Store(*w, id, file);
      }
      w->MarkExtraDirty();
    } else if (!file.empty()) {
      ports_.RemoveFile(file);
    }
    if (!unpacked.empty()) ports_.RemoveFile(unpacked);
  });
}

int32_t VoiceNotes::GetSoundNumFromID(int16_t doc, int32_t id) {
  auto w = tags_.WindowOfDoc(doc);
  if (!w || !w->Data()) return -1;
  const int32_t n = FindSoundIndex(w->Data()->Tables(), static_cast<int16_t>(id));
  // An index counts from 1, so anything below that becomes -1, the same answer as for a missing
  // window.
  return n > 0 ? n : -1;
}

void VoiceNotes::SelectSoundInText(int16_t doc, int32_t id) {
  // The tag is the base plus the id, 0x30000005 for note 5; false selects the whole anchor instead
  // of placing the caret.
  if (auto w = tags_.WindowOfDoc(doc))
    TextAnchors::SelectAnchor(w->Text().TextBox1(), kSoundTag + id, false);
}

bool VoiceNotes::SoundAnchorCorner(int16_t doc, int32_t id, int32_t& left, int32_t& top) {
  auto w = tags_.WindowOfDoc(doc);
  if (!w || !w->Data() || id <= 0) return false;
  const auto a = w->Data()->Tables().GetSoundObject(id);
  // Only a note whose icon has been drawn has an object here; otherwise left and top are not
  // written.
  if (!a) return false;
  int32_t r = 0, b = 0;
  a->GetImagePosition(left, top, r, b);
  return true;
}

int32_t VoiceNotes::SoundAtXY(int16_t doc, int32_t x, int32_t y) {
  return zt::GuardValue("SoundModule::SoundAtXY()", int32_t{-1}, [&] {
    auto w = tags_.WindowOfDoc(doc);
    if (!w || !w->Data()) return int32_t{-1};
    return SoundAtPoint(w->Data()->Tables(), x, y);
  });
}

void VoiceNotes::AnnotateSounds(int16_t doc) {
  zt::Guard("AnnotateSounds", [&] {
    auto w = tags_.WindowOfDoc(doc);
    if (!w || !w->Data()) return;
    app::AnnotationTables& t = w->Data()->Tables();
    // Old icons go before any of the checks, so a window that no longer shows sound anchors is
    // also cleared of them.
    t.ImageControlRemoveSoundAnnotations();
    if (!w->IsDisplayingPicture() || !w->ShowsSoundAnchors() ||
        !windows_.PageView().HasPageImage(doc))
      return;
    const bool large = windows_.PageView().AnchorSize() == 0;
    const int32_t width = windows_.PageView().PictureWidth(doc),
                  height = windows_.PageView().PictureHeight(doc);
    for (int32_t i = 1; i <= t.GetNumSounds(); ++i) {
      const int32_t id = t.GetSoundIdent(i);
      // Entries without a positive id are passed over; they have no note to draw.
      if (id <= 0) continue;
      int32_t packed = t.GetSoundTopLeft(i);
      Corner word;
      // A packed corner of 0 means none has been worked out. It is then taken from the note's word
      // and kept in the table, so later drawings use the stored one.
      if (packed == 0 && t.GetSoundPosition(i) > 0 &&
          WordCorner(windows_, doc, t.GetSoundPosition(i), word)) {
        packed = PackedCornerForWord(word.left, word.top, large);
        t.SetSoundTopLeft(i, packed);
      }
      int32_t left = 0, top = 0;
      AnchorPointInside(packed, width, height, left, top);
      if (app::AnnotationRef a = windows_.PageView().CreateAnchor(doc, false, left, top)) {
        // A redrawn page (zoom, colours, marks read again) keeps the
        // selected voice note marked.
        if (id == selected_)
          a->SetProperty("Picture", Docuvant::AnnotationValue(windows_.PageView().AnchorPicture("SoundSelected", large)));
        // Filed under the id and not the loop's index: entry 3 with id 7 goes into slot 7, where
        // SelectSound looks for it.
        t.SetAnnListSlot(app::AnnListKind::kVoiceNote, id, a);
      }
    }
  });
}

void VoiceNotes::AnnotateBookmarks(int16_t doc) {
  zt::Guard("AnnotateBookmarks", [&] {
    auto w = tags_.WindowOfDoc(doc);
    if (!w || !w->Data() || !w->Model()) return;
    app::AnnotationTables& t = w->Data()->Tables();
    // Comes before the checks, as for the voice notes, so hiding the bookmarks clears their icons.
    t.ImageControlRemoveBookmarkAnnotations();
    if (!w->IsDisplayingPicture() || !w->ShowsBookmarkAnchors() || !w->Model()->ZNDLFile()) return;
    auto page = w->Model()->CurrentPage();
    if (!page || !windows_.PageView().HasPageImage(doc)) return;
    for (const Bookmarks::BookmarkInfo& b : Bookmarks::DocumentBookmarks(*w->Model()->ZNDLFile())) {
      int32_t x = 0, y = 0;
      // A page shows only its own bookmarks, told apart by page object; one whose word is not
      // found on the page gets no icon.
      if (b.pageObject != page || !BookmarkAnchorPoint(windows_, doc, b.position, x, y)) continue;
      // The icon sits up and to the left of the anchor point: a point at 120, 80 puts its corner
      // at 110, 65.
      if (app::AnnotationRef a = windows_.PageView().CreateAnchor(doc, true, x - 10, y - 15))
        t.SetAnnListSlot(app::AnnListKind::kBookmark, t.FirstFreeBookmarkSlot(), a);
    }
  });
}

int32_t VoiceNotes::BookmarkAtXY(int16_t doc, int32_t x, int32_t y) {
  return zt::GuardValue("BookmarkAtXY", int32_t{-1}, [&] {
    auto w = tags_.WindowOfDoc(doc);
    if (!w || !w->Model() || !w->Model()->ZNDLFile() || !w->Model()->CurrentPage()) return int32_t{-1};
    const bool large = windows_.PageView().AnchorSize() == 0;
    const int32_t d = windows_.PageView().FootnoteAnchorDimension(doc);
    auto page = w->Model()->CurrentPage();
    // Works from the document's bookmarks and not from the drawn icons, so the point must come
    // from the same BookmarkAnchorPoint that the drawing uses. Where icons overlap, the first
    // bookmark in the list wins.
    for (const Bookmarks::BookmarkInfo& b : Bookmarks::DocumentBookmarks(*w->Model()->ZNDLFile())) {
      int32_t px = 0, py = 0;
      if (b.pageObject != page || !BookmarkAnchorPoint(windows_, doc, b.position, px, py)) continue;
      if (Bookmarks::OnBookmarkIcon(px, py, large, d, x, y)) return b.index;
    }
    return int32_t{-1};
  });
}

void VoiceNotes::ResetBookmarkCache(int16_t doc) {
  if (auto w = tags_.WindowOfDoc(doc); w && w->Data()) w->Data()->Tables().SetNumBookmarks(0);
}

void VoiceNotes::OpenClickedBookmark(int16_t doc, int32_t clicked) {
  zt::Guard("OpenClickedBookmark", [&] {
    {
      auto w = tags_.WindowOfDoc(doc);
      if (!w || !w->Data()) return;
      // A miss from BookmarkAtXY is -1 and becomes 0, the value ClickedBookmark also gives when
      // there is no window. The dialog reads it through the ports, so it must be set before the
      // dialog opens.
      w->Data()->Tables().SetClickedBookmark(std::max(0, clicked));
    }
    // In a text the word at the caret is selected, and so offered as the
    // description.
    if (auto w = tags_.WindowOfDoc(doc); w && !w->IsDisplayingPicture()) {
      bool inserted = false;
      Highlight::SelectTextForAnnotation(w->Text().TextBox1(), "", inserted, {});
    }
    WindowBookmarkPorts ports(doc, tags_, ports_, windows_, dialogs_, *this);
    Bookmarks::ShowBookmarksDialog(ports, frame_.MdiParent());
    ResetBookmarkCache(doc);
    // Looked up again, since the window may have been closed while the dialog was open.
    if (auto again = tags_.WindowOfDoc(doc)) again->Text().FocusDocumentText();
  });
}

bool VoiceNotes::VoiceNoteIsEmpty(int16_t doc, int32_t id) {
  auto w = tags_.WindowOfDoc(doc);
  // Without a window or a model the note counts as empty. The namespace is needed here too, as the
  // member has the same name.
  return !w || !w->Model() || SoundModule::VoiceNoteIsEmpty(SectionsOf(*w->Model()), id);
}

void VoiceNotes::PlaySoundWhileReading(int16_t doc, int32_t id) {
  zt::Guard("SoundModule::PlaySoundWhileReading()", [&] {
    auto w = tags_.WindowOfDoc(doc);
    if (!w || !w->Model()) return;
    // One player serves all documents, so a sound still playing is stopped before the next begins.
    StopPlayingSoundWhileReading();
    const std::string file = UnpackSound(SectionsOf(*w->Model()), id);
    if (file.empty()) return;
    // The callback uses this object, so the object must live for as long as the player can call
    // it. It has a guard of its own because it may run after the outer one has ended.
    const bool playing = player_.Play(file, [this] {
      zt::Guard("SoundModule::SoundReadingFinishedEvent()", [&] { windows_.ReadingAloud().ContinueAfterSound(); });
    });
    if (!playing) frame_.SetStatusText("The voice note cannot be played.");
  });
}

void VoiceNotes::StopPlayingSoundWhileReading() {
  zt::Guard("SoundModule::StopPlayingSoundWhileReading()", [&] { player_.Stop(); });
}

}  // namespace SoundModule
