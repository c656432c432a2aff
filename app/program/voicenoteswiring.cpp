// Zandrel Tessaly - GPL-3.0-or-later
#include "app/program/voicenoteswiring.h"

#include <algorithm>
#include <string>

#include "app/core/application.h"
#include "app/core/apppaths.h"
#include "app/core/help.h"
#include "app/core/preffilemodule.h"
#include "app/core/registrysettings.h"
#include "app/core/speechhook.h"
#include "app/core/usersettings.h"
#include "app/documents/model/filemodule.h"
#include "app/documents/model/getfile.h"
#include "app/docwindow/data/childdocdata.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/docwindow/pageimageevents.h"
#include "app/frameface/frameface.h"
#include "app/frameface/messagebox.h"
#include "app/modes/commandsets.h"
#include "app/ocrglue/ocrglue.h"
#include "app/pageview/anchorpictures.h"
#include "app/pageview/imaging.h"
#include "app/pageview/pageviewhost.h"
#include "app/pageview/windowpart.h"
#include "app/program/noteswiring.h"
#include "app/reading/engine/programreading.h"
#include "app/reading/engine/reading.h"
#include "app/reading/voices/spokenfeedback.h"
#include "app/voicenotes/bookmarks.h"
#include "app/voicenotes/frmbookmarks.h"
#include "app/voicenotes/frmwav.h"
#include "app/voicenotes/soundmodule.h"
#include "controls/pageimage/annotationsite.h"
#include "outside/docstore/document.h"
#include "outside/docstore/page.h"
#include "outside/richtext/atx45.h"
#include "platform/core/errors.h"

namespace program {
namespace {

using SoundModule::SoundSections;

frmChildDoc* Win(int16_t doc) { return doc > 0 ? docwindow::Window(doc) : nullptr; }

SoundSections Sections(app::DocModel& m) { return {m.CurrentSection, m.SoundSection}; }

void StopReading(frmChildDoc& w) {
  if (w.Neighbours().ReadingAloud().IsReading()) w.Neighbours().ReadingAloud().StopReading();
}

constexpr int kExclamation = 48;

void Tell(const std::string& text) { varModule::ZNDLBox(text, nullptr, 0, kExclamation); }

// The word's box on the shown page by its OCR word number; false when
// the page has no such word.
bool WordBox(frmChildDoc& w, int32_t word, Reading::PageWord& out) {
  const Reading::ReadingPage page = ocrglue::ReadingPageOf(w);
  if (word < 1 || word > static_cast<int32_t>(page.words.size())) return false;
  out = page.words[static_cast<std::size_t>(word - 1)];
  return true;
}

// What the recorder asks of the program.
class Recorder final : public SoundModule::RecorderPorts {
 public:
  explicit Recorder(app::FrameFace& frame) : frame_(frame) {}
  std::string ChooseWavFile() override {
    return GetFile::FileDialog(GetFile::kOpen, "Waveform Files (*.WAV)|*.wav|", 1, "", "");
  }
  void ShowHelpTopic(const std::string& topic) override { HelpModule::ShowHelpTopic(topic); }
  void ClearStatusText() override { frame_.SetStatusText(""); }
  double MaxSoundLength() override { return app::Settings.MaxSoundLength > 0 ? app::Settings.MaxSoundLength : 120; }
  std::string TempFolder() override { return app::Paths.TempFolder; }

 private:
  app::FrameFace& frame_;
};

// What the bookmarks dialog asks of the active window.
class WindowBookmarks final : public Bookmarks::BookmarkPorts {
 public:
  WindowBookmarks(int16_t doc, ProgramVoiceNotes& voice) : doc_(doc), voice_(voice) {}
  frmChildDoc* W() { return Win(doc_); }
  zt::docstore::Document* File() override {
    frmChildDoc* w = W();
    return w && w->Model() ? w->Model()->ZNDLFile().get() : nullptr;
  }
  std::shared_ptr<zt::docstore::Page> CurrentPage() override {
    frmChildDoc* w = W();
    return w && w->Model() ? w->Model()->CurrentPage() : nullptr;
  }
  bool IsImageDocument() override {
    frmChildDoc* w = W();
    return w && w->IsDisplayingPicture();
  }
  bool MayEdit() override {
    frmChildDoc* w = W();
    return w && w->ShowBookmarkAnns && w->IsEditable() && !w->Neighbours().Highlights().IsFootnoteWindow(doc_);
  }
  std::string SelectedWord() override {
    frmChildDoc* w = W();
    if (!w) return "";
    if (w->IsDisplayingPicture()) return w->ImageSelString();
    return w->TextBox1().SelText();
  }
  int32_t ClickedBookmark() override {
    frmChildDoc* w = W();
    return w && w->Data() ? w->Data()->Tables().GetClickedBookmark() : 0;
  }
  bool AnnotationAtSelection() override {
    frmChildDoc* w = W();
    if (!w) return true;
    const int32_t at = w->IsDisplayingPicture() ? w->Neighbours().PageView().SelectStartWord(doc_)
                                                : w->TextBox1().SelStart();
    return w->Neighbours().Highlights().AnnotationAtPosition(at, doc_);
  }
  int32_t SelectedWordNumber() override {
    frmChildDoc* w = W();
    if (!w) return 0;
    return w->Neighbours().Ocr().VirIndexToWordNumber(w->Neighbours().PageView().SelectStartWord(doc_));
  }
  bool AnchorTextBookmark(int32_t id, const std::string& fallbackText) override {
    frmChildDoc* w = W();
    if (!w) return false;
    ATX45Lib::TextDocument& box = w->TextBox1();
    const int16_t kept = box.WriteProtect();
    box.SetWriteProtect(2);
    if (box.SelLength() == 0) {
      box.SetSelText(fallbackText);
      box.SetSelStart(box.SelStart() - static_cast<int32_t>(fallbackText.size()));
      box.SetSelLength(static_cast<int32_t>(fallbackText.size()));
    }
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
    box.SetFontUnder(ATX45Lib::MakeUnderline(1, 0, 11));
    box.SetSelect(false);
    box.SetWriteProtect(kept);
    w->Model()->ContainsComplexText = true;
    return true;
  }
  void RemoveTextAnchor(int32_t id) override {
    frmChildDoc* w = W();
    if (!w) return;
    ATX45Lib::TextDocument& box = w->TextBox1();
    const int32_t s = box.SelStart(), l = box.SelLength();
    const int16_t kept = box.WriteProtect();
    box.SetWriteProtect(2);
    box.SetSelect(false);
    box.SetSelStart(0);
    if (box.FindHTag(Bookmarks::kBookmarkTag + id, 1) > 0) {
      box.SetHTag(0);
      box.SetFontColor(static_cast<int32_t>(docwindow::ColorNumberToRGB(app::Settings.TextColorNumber)));
      box.SetFontUnder(ATX45Lib::MakeUnderline(0, 0, 11));
    }
    box.SetSelect(false);
    box.SetSelStart(s);
    box.SetSelLength(l);
    box.SetWriteProtect(kept);
  }
  std::vector<int32_t> TextAnchorTags() override {
    std::vector<int32_t> tags;
    frmChildDoc* w = W();
    if (!w) return tags;
    ATX45Lib::TextDocument& box = w->TextBox1();
    const int32_t s = box.SelStart(), l = box.SelLength();
    box.SetSelect(false);
    box.SetSelStart(0);
    for (int guard = 0; guard < 4001 && box.FindHTag(0, 1) > 0; ++guard) {
      const int32_t tag = box.HTag();
      if (tag > Bookmarks::kBookmarkTag && tag < Bookmarks::kBookmarkTag + 0x400 &&
          std::find(tags.begin(), tags.end(), tag) == tags.end())
        tags.push_back(tag);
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
  bool GoTo(const Bookmarks::BookmarkInfo& b) override {
    frmChildDoc* w = W();
    if (!w || !w->Model()) return false;
    if (b.page > 0 && (!w->Model()->CurrentPage() || w->Model()->CurrentPage()->PageNumber() != b.page))
      fileModule::GoToPage(doc_, b.page);
    if (w->IsDisplayingPicture()) {
      if (b.position < 0) zt::Report(false, "GoToBookmark: Position inconsistent.");
      const int32_t vir = pageview::Host().WordNumberToVirIndex(std::abs(b.position), doc_);
      w->Neighbours().PageView().SetImageSelection(doc_, vir, 0);
      w->HighlightImageSelection(1);
      return true;
    }
    ATX45Lib::TextDocument& box = w->TextBox1();
    const int32_t s = box.SelStart(), l = box.SelLength();
    box.SetSelect(false);
    box.SetSelStart(0);
    if (box.FindHTag(Bookmarks::kBookmarkTag + std::abs(b.position), 1) > 0) {
      box.SetSelLength(0);
      return true;
    }
    box.SetSelStart(s);
    box.SetSelLength(l);
    return false;
  }
  void BookmarksChanged() override {
    frmChildDoc* w = W();
    if (!w) return;
    w->MarkExtraDirty();
    if (w->IsDisplayingPicture()) voice_.AnnotateBookmarks(doc_);
  }
  void SpeakEntry(const std::string& text) override {
    vocalonModule::ShutUpAll();
    vocalonModule::SpeakText(text);
  }
  void ShowHelpTopic(const std::string& topic) override { HelpModule::ShowHelpTopic(topic); }
  bool Alphabetical() override { return app::Settings.BookmarksAlphabetical; }
  void SetAlphabetical(bool on) override {
    app::Settings.BookmarksAlphabetical = on;
    PrefFileModule::SaveToPrefFile(varModule::SettingsKey("User"), "BookmarksAlphabetical", on ? "True" : "False");
  }

 private:
  int16_t doc_;
  ProgramVoiceNotes& voice_;
};

}  // namespace

struct ProgramVoiceNotes::Impl {
  Impl(app::FrameFace& f, Reading::ProgramReading& r, ProgramNotes& n) : frame(f), reading(r), notes(n), recorder(f) {}
  app::FrameFace& frame;
  Reading::ProgramReading& reading;
  ProgramNotes& notes;
  Recorder recorder;
  int32_t selected = -1;
  // The hidden recorder that plays a voice note for reading aloud.
  std::unique_ptr<frmWAV> player;
  std::string readingFile;

  // The recorder shown for a new voice note or on a stored one; true when
  // it was confirmed (file: the kept sound, "" for an empty note).
  bool Record(const std::string& given, bool& modified, std::string& file) {
    frmWAV dialog(recorder);
    dialog.AutoPlay = !given.empty();
    dialog.AnnFileName = given;
    ++app::ModalDialogDepth;
    dialog.Show(true, app::MainFrameWindow);
    --app::ModalDialogDepth;
    modified = dialog.SoundModified;
    file = dialog.AnnFileName;
    const bool saved = dialog.SoundSaved;
    dialog.Unload();
    return saved;
  }

  // Stores the kept sound; a refused file is told and the note stays as
  // it was.  The temporary file goes either way.
  void Store(frmChildDoc& w, int32_t id, const std::string& file) {
    if (file.empty()) return;
    try {
      SoundModule::FlushSound(Sections(*w.Model()), id, file);
    } catch (const zt::Error& e) {
      Tell(e.what());
    }
    fileModule::SafeKill(file);
  }

  int32_t NextIdBase(frmChildDoc& w) {
    int32_t& highest = w.Data()->Fields.HighestSoundID;
    highest = std::max(highest, SoundModule::GetHighestSoundID(Sections(*w.Model())));
    return highest;
  }
};

ProgramVoiceNotes::ProgramVoiceNotes(app::FrameFace& frame, Reading::ProgramReading& reading, ProgramNotes& notes)
    : d_(std::make_unique<Impl>(frame, reading, notes)) {}
ProgramVoiceNotes::~ProgramVoiceNotes() = default;

void ProgramVoiceNotes::AddVoiceNote(int16_t doc) {
  zt::Guard("SoundModule::AddSoundAnnotation()", [&] {
    frmChildDoc* w = Win(doc);
    if (!w || !w->Data() || !w->Model() || !w->IsEditable()) return;
    if (w->IsDisplayingPicture()) {
      // The next click on the page places it.
      d_->notes.CreateStickyOrTextOrVoiceNote(doc, 4);
      return;
    }
    StopReading(*w);
    ATX45Lib::TextDocument& box = w->TextBox1();
    const int32_t s = box.SelStart();
    const int16_t kept = box.WriteProtect();
    if (!w->Model()->CurrentSection) {
      Tell("Voice notes can be kept only in a document of the program's own format.");
      return;
    }
    if (w->Neighbours().Highlights().AnnotationAtPosition(s, doc)) return;
    // The text is changed only once the recorder was confirmed, so a
    // cancel leaves it as it was.
    std::string file;
    bool modified = false;
    if (!d_->Record("", modified, file)) return;
    box.SetWriteProtect(2);
    const std::string fallback = SoundModule::kAttachedVoiceNote;
    if (box.SelLength() == 0) {
      box.SetSelText(fallback);
      box.SetSelStart(box.SelStart() - static_cast<int32_t>(fallback.size()));
      box.SetSelLength(static_cast<int32_t>(fallback.size()));
    }
    app::AnnotationTables& t = w->Data()->Tables();
    int32_t highest = d_->NextIdBase(*w);
    const int32_t index = SoundModule::AddSoundToTable(t, highest, box.SelStart());
    w->Data()->Fields.HighestSoundID = highest;
    const int32_t id = t.GetSoundIdent(index);
    const int16_t colour = SoundModule::SoundAnchorColor(app::Settings.TextColorNumber);
    box.SetHTag(SoundModule::kSoundTag + id);
    box.SetFontColor(static_cast<int32_t>(docwindow::ColorNumberToRGB(colour)));
    box.SetFontUnder(ATX45Lib::MakeUnderline(1, 0, 12));
    const int32_t end = box.SelStart() + box.SelLength();
    box.SetSelect(false);
    box.SetSelStart(end);
    // The id follows in superscript, outside the anchor.
    const std::string number = " " + std::to_string(id);
    box.SetSelText(number);
    box.SetSelStart(end);
    box.SetSelLength(static_cast<int32_t>(number.size()));
    box.SetHTag(0);
    box.SetFontUnder(ATX45Lib::MakeUnderline(0, 0, 12));
    box.SetFontSubSup(box.FontSize() > 0 ? static_cast<int32_t>(box.FontSize()) : 1);
    box.SetSelect(false);
    box.SetSelStart(end + static_cast<int32_t>(number.size()));
    box.SetFontSubSup(0);
    box.SetFontColor(static_cast<int32_t>(docwindow::ColorNumberToRGB(app::Settings.TextColorNumber)));
    box.SetWriteProtect(kept);
    w->Model()->ContainsComplexText = true;
    w->Data()->Fields.soundID = id;
    d_->Store(*w, id, file);
    w->Data()->CacheHSN(false);
    w->MarkExtraDirty();
  });
}

void ProgramVoiceNotes::PlaceVoiceNote(int16_t doc, int32_t x, int32_t y) {
  zt::Guard("SoundModule::AddSoundAnnotation()", [&] {
    frmChildDoc* w = Win(doc);
    if (!w || !w->Data() || !w->Model() || !w->IsDisplayingPicture()) return;
    StopReading(*w);
    const docwindow::PageViewSeam::WordHit hit = w->Neighbours().PageView().GetWordXY(doc, x, y);
    const bool atWord = hit.position > 0 && hit.position % 2 == 0 && !hit.nearestOnly;
    const int32_t vir = atWord ? hit.position / 2 : 0;
    if (atWord && w->Neighbours().Highlights().AnnotationAtPosition(vir, doc)) return;
    if (!w->Model()->CurrentSection) {
      Tell("Voice notes can be kept only in a document of the program's own format.");
      return;
    }
    std::string file;
    bool modified = false;
    if (!d_->Record("", modified, file)) return;
    app::AnnotationTables& t = w->Data()->Tables();
    int32_t highest = d_->NextIdBase(*w);
    const int32_t word = atWord ? w->Neighbours().Ocr().VirIndexToWordNumber(vir) : 0;
    const int32_t index = SoundModule::AddSoundToTable(t, highest, word);
    w->Data()->Fields.HighestSoundID = highest;
    const int32_t id = t.GetSoundIdent(index);
    if (!atWord) t.SetSoundTopLeft(index, SoundModule::PackedCornerForPoint(x, y));
    w->Data()->Fields.soundID = id;
    d_->Store(*w, id, file);
    w->Data()->CacheHSN(false);
    w->MarkExtraDirty();
    AnnotateSounds(doc);
  });
}

bool ProgramVoiceNotes::AddFIBSoundAnnotation(int16_t doc, int32_t x, int32_t y) {
  bool added = false;
  zt::Guard("SoundModule::AddFIBSoundAnnotation()", [&] {
    frmChildDoc* w = Win(doc);
    if (!w || !w->Data() || !w->Model() || !w->IsDisplayingPicture() || !w->Model()->CurrentSection) return;
    StopReading(*w);
    app::AnnotationTables& t = w->Data()->Tables();
    for (int32_t i = 1; i <= t.GetNumSounds(); ++i) {
      const int32_t id = t.GetSoundIdent(i);
      const auto a = id > 0 ? t.GetSoundObject(id) : nullptr;
      if (!a) continue;
      int32_t left = 0, top = 0, right = 0, bottom = 0;
      a->GetImagePosition(left, top, right, bottom);
      if (bottom - 25 < y && y < bottom + 25 && left - 25 < x && x < left + 25) return;
    }
    const docwindow::PageViewSeam::WordHit hit = w->Neighbours().PageView().GetWordXY(doc, x, y);
    const bool atWord = hit.position > 0 && hit.position % 2 == 0 && !hit.nearestOnly;
    const int32_t word = atWord ? w->Neighbours().Ocr().VirIndexToWordNumber(hit.position / 2) : 0;
    // Beside the blank, by the icon's size.
    y -= 10;
    x += pageview::Host().State().anchorSize == 0 ? 40 : 20;
    int32_t highest = d_->NextIdBase(*w);
    const int32_t index = SoundModule::AddSoundToTable(t, highest, word);
    if (index <= 0) return;
    w->Data()->Fields.HighestSoundID = highest;
    t.SetSoundTopLeft(index, SoundModule::PackedCornerForPoint(x, y));
    w->Data()->Fields.soundID = t.GetSoundIdent(index);
    w->Data()->CacheHSN(false);
    w->MarkDirty();
    AnnotateSounds(doc);
    added = true;
  });
  return added;
}

std::vector<int32_t> ProgramVoiceNotes::SoundsInBox(int16_t doc, int32_t left, int32_t top, int32_t right,
                                                    int32_t bottom) {
  std::vector<int32_t> ids;
  frmChildDoc* w = Win(doc);
  if (!w || !w->Data()) return ids;
  const app::AnnotationTables& t = w->Data()->Tables();
  for (int32_t i = 1; i <= t.GetNumSounds(); ++i) {
    const int32_t id = t.GetSoundIdent(i);
    const auto a = id > 0 ? t.GetSoundObject(id) : nullptr;
    if (!a) continue;
    int32_t l = 0, tp = 0, r = 0, b = 0;
    a->GetImagePosition(l, tp, r, b);
    if (l >= left && r <= right && tp >= top && b <= bottom) ids.push_back(id);
  }
  return ids;
}

void ProgramVoiceNotes::DeleteSounds(int16_t doc, const std::vector<int32_t>& ids) {
  zt::Guard("DeleteSoundAnnotation", [&] {
    frmChildDoc* w = Win(doc);
    if (!w || !w->Data() || !w->Model()) return;
    for (int32_t id : ids) {
      SoundModule::DeleteSoundPage(Sections(*w->Model()), id);
      SoundModule::FreeSoundEntry(w->Data()->Tables(), id);
    }
    w->Data()->CacheHSN(false);
    AnnotateSounds(doc);
    w->MarkExtraDirty();
    d_->selected = -1;
  });
}

int32_t ProgramVoiceNotes::SelectedVoiceNote() { return d_->selected; }
void ProgramVoiceNotes::SetSelectedSoundId(int32_t id) { d_->selected = id; }

void ProgramVoiceNotes::SelectSound(int16_t doc, int32_t id, bool selected) {
  const int32_t before = d_->selected;
  d_->selected = selected ? id : -1;
  // The selected voice note's icon is framed in red; the one before is
  // plain again.
  zt::Guard("SelectSound", [&] {
    frmChildDoc* w = Win(doc);
    if (!w || !w->Data() || !w->IsDisplayingPicture()) return;
    const app::AnnotationTables& t = w->Data()->Tables();
    const bool large = pageview::Host().State().anchorSize == 0;
    auto draw = [&](int32_t sound, bool on) {
      const auto& list = t.AnnList(app::AnnListKind::kVoiceNote);
      if (sound <= 0 || static_cast<std::size_t>(sound) >= list.size() || !list[static_cast<std::size_t>(sound)]) return;
      list[static_cast<std::size_t>(sound)]->SetProperty(
          "Picture", Docuvant::AnnotationValue(pageview::AnchorPicture(on ? "SoundSelected" : "Sound", large)));
    };
    if (before > 0 && before != d_->selected) draw(before, false);
    draw(id, selected);
  });
  if (doc > 0) StateModule::UpdateNoteTools(doc);
}

void ProgramVoiceNotes::DeleteVoiceNote(int16_t doc, int32_t id) {
  zt::Guard("DeleteSoundAnnotation", [&] {
    frmChildDoc* w = Win(doc);
    if (!w || !w->Data() || !w->Model() || id <= 0) return;
    if (!app::Settings.DeleteNoteWarningDisabled) {
      std::string prompt = "Press Enter to delete this voice note";
      if (varModule::ZNDLBox("Do you want to permanently delete this voice note?", &prompt, 4, 32) != 6) return;
    }
    if (!w->IsDisplayingPicture()) {
      ATX45Lib::TextDocument& box = w->TextBox1();
      const int32_t s = box.SelStart(), l = box.SelLength();
      const int16_t kept = box.WriteProtect();
      box.SetWriteProtect(2);
      box.SetSelect(false);
      box.SetSelStart(0);
      if (box.FindHTag(SoundModule::kSoundTag + id, 1) > 0) {
        const int32_t start = box.SelStart(), length = box.SelLength();
        box.SetHTag(0);
        box.SetFontColor(static_cast<int32_t>(docwindow::ColorNumberToRGB(app::Settings.TextColorNumber)));
        box.SetFontUnder(ATX45Lib::MakeUnderline(0, 0, 12));
        // The superscript id after the anchor goes with it.
        const std::string number = " " + std::to_string(id);
        box.SetSelect(false);
        box.SetSelStart(start + length);
        box.SetSelLength(static_cast<int32_t>(number.size()));
        if (box.SelText() == number && box.FontSubSup() > 0) box.SetSelText("");
      }
      box.SetSelect(false);
      box.SetSelStart(std::min(s, box.TextLength()));
      box.SetSelLength(std::min(l, box.TextLength() - box.SelStart()));
      box.SetWriteProtect(kept);
    }
    SoundModule::DeleteSoundPage(Sections(*w->Model()), id);
    SoundModule::FreeSoundEntry(w->Data()->Tables(), id);
    w->Data()->CacheHSN(false);
    if (w->IsDisplayingPicture()) AnnotateSounds(doc);
    w->MarkExtraDirty();
    d_->selected = -1;
    StateModule::UpdateNoteTools(doc);
  });
}

void ProgramVoiceNotes::PlayOrEditSoundAnnotation(int16_t doc, int32_t id) {
  zt::Guard("PlayOrEditSoundAnnotation", [&] {
    frmChildDoc* w = Win(doc);
    if (!w || !w->Data() || !w->Model()) return;
    StopReading(*w);
    std::string unpacked;
    try {
      unpacked = SoundModule::UnpackSound(Sections(*w->Model()), id);
    } catch (const zt::Error& e) {
      // A damaged sound page: the note opens ready to record again.
      Tell("The sound of this voice note cannot be read: " + std::string(e.what()));
    }
    if (unpacked.empty()) d_->frame.SetStatusText("Voice note is empty.");
    std::string file;
    bool modified = false;
    const bool saved = d_->Record(unpacked, modified, file);
    if (modified && saved && w->IsEditable()) {
      if (file.empty()) {
        SoundModule::DeleteSoundPage(Sections(*w->Model()), id);
      } else {
        w->Data()->Fields.soundID = id;
        d_->Store(*w, id, file);
      }
      w->MarkExtraDirty();
    } else if (!file.empty()) {
      fileModule::SafeKill(file);
    }
    if (!unpacked.empty()) fileModule::SafeKill(unpacked);
  });
}

int32_t ProgramVoiceNotes::GetSoundNumFromID(int16_t doc, int32_t id) {
  frmChildDoc* w = Win(doc);
  if (!w || !w->Data()) return -1;
  const int32_t n = SoundModule::FindSoundIndex(w->Data()->Tables(), static_cast<int16_t>(id));
  return n > 0 ? n : -1;
}

void ProgramVoiceNotes::SelectSoundInText(int16_t doc, int32_t id) {
  frmChildDoc* w = Win(doc);
  if (!w) return;
  ATX45Lib::TextDocument& box = w->TextBox1();
  const int32_t s = box.SelStart(), l = box.SelLength();
  box.SetSelect(false);
  box.SetSelStart(0);
  if (box.FindHTag(SoundModule::kSoundTag + id, 1) > 0) return;
  box.SetSelStart(s);
  box.SetSelLength(l);
}

bool ProgramVoiceNotes::SoundAnchorCorner(int16_t doc, int32_t id, int32_t& left, int32_t& top) {
  frmChildDoc* w = Win(doc);
  if (!w || !w->Data() || id <= 0) return false;
  const auto a = w->Data()->Tables().GetSoundObject(id);
  if (!a) return false;
  int32_t r = 0, b = 0;
  a->GetImagePosition(left, top, r, b);
  return true;
}

int32_t ProgramVoiceNotes::SoundAtXY(int16_t doc, int32_t x, int32_t y) {
  return zt::GuardValue("SoundModule::SoundAtXY()", int32_t{-1}, [&] {
    frmChildDoc* w = Win(doc);
    if (!w || !w->Data()) return int32_t{-1};
    const app::AnnotationTables& t = w->Data()->Tables();
    for (int32_t i = 1; i <= t.GetNumSounds(); ++i) {
      const int32_t id = t.GetSoundIdent(i);
      if (id < 1) continue;
      const auto a = t.GetSoundObject(id);
      if (!a) continue;
      int32_t l = 0, tp = 0, r = 0, b = 0;
      a->GetImagePosition(l, tp, r, b);
      if (l <= x && x <= r && tp <= y && y <= b) return id;
    }
    return int32_t{-1};
  });
}

void ProgramVoiceNotes::AnnotateSounds(int16_t doc) {
  zt::Guard("AnnotateSounds", [&] {
    frmChildDoc* w = Win(doc);
    if (!w || !w->Data()) return;
    app::AnnotationTables& t = w->Data()->Tables();
    t.ImageControlRemoveSoundAnnotations();
    if (!w->IsDisplayingPicture() || !w->ShowSoundAnns) return;
    pageview::PageWindow* pw = pageview::WindowPartOf(*w);
    if (!pw) return;
    const bool large = Imaging::GetAnchorSize() == 0;
    const int32_t width = Imaging::ImageWidth(pw->Image()), height = Imaging::ImageHeight(pw->Image());
    for (int32_t i = 1; i <= t.GetNumSounds(); ++i) {
      const int32_t id = t.GetSoundIdent(i);
      if (id <= 0) continue;
      int32_t packed = t.GetSoundTopLeft(i);
      Reading::PageWord word;
      if (packed == 0 && t.GetSoundPosition(i) > 0 && WordBox(*w, t.GetSoundPosition(i), word)) {
        // Up and to the left of its word, by the icon's size.
        const int32_t up = large ? 24 : 12, leftBy = large ? 16 : 8;
        packed = std::max(0, word.top - up) * 32768 + std::max(0, word.left - leftBy);
        t.SetSoundTopLeft(i, packed);
      }
      // The packed point is the anchor's reference point (a large icon's
      // centre, a small one's corner), kept inside the picture.
      const int32_t top = std::max(0, std::min(packed / 32768, height - 24));
      const int32_t left = std::max(0, std::min(packed % 32768, width - 16));
      Imaging::AnnotationRef a =
          Imaging::ImgControlCreateAnchor(*pw, Imaging::kAnchorSound, left, top, "");
      if (auto own = std::dynamic_pointer_cast<Docuvant::CAnnotationBase>(a))
        t.SetAnnListSlot(app::AnnListKind::kVoiceNote, id, own);
    }
  });
}

// ---- bookmarks ------------------------------------------------------------------------------

namespace {

// The anchor point of a bookmark's word, kept 10 pixels inside the sides
// and 15 inside the top and bottom.
bool BookmarkPoint(frmChildDoc& w, int32_t position, int32_t& x, int32_t& y) {
  Reading::PageWord word;
  if (!WordBox(w, std::abs(position), word)) return false;
  x = word.left, y = word.top;
  if (pageview::PageWindow* pw = pageview::WindowPartOf(w)) {
    const int32_t width = Imaging::ImageWidth(pw->Image()), height = Imaging::ImageHeight(pw->Image());
    if (y < 15) y = 15;
    else if (y + 15 > height) y = height - 15;
    if (x < 10) x = 10;
    else if (x + 10 > width) x = width - 10;
  }
  return true;
}

}  // namespace

void ProgramVoiceNotes::AnnotateBookmarks(int16_t doc) {
  zt::Guard("AnnotateBookmarks", [&] {
    frmChildDoc* w = Win(doc);
    if (!w || !w->Data() || !w->Model()) return;
    app::AnnotationTables& t = w->Data()->Tables();
    t.ImageControlRemoveBookmarkAnnotations();
    if (!w->IsDisplayingPicture() || !w->ShowBookmarkAnns || !w->Model()->ZNDLFile()) return;
    auto page = w->Model()->CurrentPage();
    pageview::PageWindow* pw = pageview::WindowPartOf(*w);
    if (!page || !pw) return;
    for (const Bookmarks::BookmarkInfo& b : Bookmarks::DocumentBookmarks(*w->Model()->ZNDLFile())) {
      int32_t x = 0, y = 0;
      if (b.pageObject != page || !BookmarkPoint(*w, b.position, x, y)) continue;
      Imaging::AnnotationRef a =
          Imaging::ImgControlCreateAnchor(*pw, Imaging::kAnchorBookmark, x - 10, y - 15, "");
      if (auto own = std::dynamic_pointer_cast<Docuvant::CAnnotationBase>(a))
        t.SetAnnListSlot(app::AnnListKind::kBookmark, t.FirstFreeBookmarkSlot(), own);
    }
  });
}

int32_t ProgramVoiceNotes::BookmarkAtXY(int16_t doc, int32_t x, int32_t y) {
  return zt::GuardValue("BookmarkAtXY", int32_t{-1}, [&] {
    frmChildDoc* w = Win(doc);
    if (!w || !w->Model() || !w->Model()->ZNDLFile() || !w->Model()->CurrentPage()) return int32_t{-1};
    const bool large = Imaging::GetAnchorSize() == 0;
    const int32_t d = Imaging::GetFootnoteAnchorDimension(pageview::WindowPartOf(*w));
    auto page = w->Model()->CurrentPage();
    for (const Bookmarks::BookmarkInfo& b : Bookmarks::DocumentBookmarks(*w->Model()->ZNDLFile())) {
      int32_t px = 0, py = 0;
      if (b.pageObject != page || !BookmarkPoint(*w, b.position, px, py)) continue;
      int32_t left = px - 10, top = py - 15;
      if (large) left -= d / 2, top -= d / 2;
      if (left <= x && x <= left + d && top <= y && y <= top + d) return b.index;
    }
    return int32_t{-1};
  });
}

void ProgramVoiceNotes::ResetBookmarkCache(int16_t doc) {
  if (frmChildDoc* w = Win(doc); w && w->Data()) w->Data()->Tables().SetNumBookmarks(0);
}

void ProgramVoiceNotes::OpenClickedBookmark(int16_t doc, int32_t clicked) {
  zt::Guard("OpenClickedBookmark", [&] {
    frmChildDoc* w = Win(doc);
    if (!w || !w->Data()) return;
    w->Data()->Tables().SetClickedBookmark(std::max(0, clicked));
    WindowBookmarks ports(doc, *this);
    frmBookmarks dialog(ports);
    ++app::ModalDialogDepth;
    dialog.Show(true, app::MainFrameWindow);
    --app::ModalDialogDepth;
    ResetBookmarkCache(doc);
    if (frmChildDoc* again = Win(doc)) again->FocusDocumentText();
  });
}

void ProgramVoiceNotes::ShowBookmarks(int16_t doc) { OpenClickedBookmark(doc, 0); }

void ProgramVoiceNotes::RedrawAnchors(int16_t doc) {
  AnnotateSounds(doc);
  AnnotateBookmarks(doc);
}

// ---- reading aloud --------------------------------------------------------------------------

bool ProgramVoiceNotes::VoiceNoteIsEmpty(int16_t doc, int32_t id) {
  frmChildDoc* w = Win(doc);
  return !w || !w->Model() || SoundModule::VoiceNoteIsEmpty(Sections(*w->Model()), id);
}

void ProgramVoiceNotes::PlaySoundWhileReading(int16_t doc, int32_t id) {
  zt::Guard("SoundModule::PlaySoundWhileReading()", [&] {
    frmChildDoc* w = Win(doc);
    if (!w || !w->Model()) return;
    StopPlayingSoundWhileReading();
    const std::string file = SoundModule::UnpackSound(Sections(*w->Model()), id);
    if (file.empty()) return;
    if (!d_->player) d_->player = std::make_unique<frmWAV>(d_->recorder);
    d_->readingFile = file;
    const bool playing = d_->player->PlayForReading(file, [this] {
      fileModule::SafeKill(d_->readingFile);
      d_->readingFile.clear();
      zt::Guard("SoundModule::SoundReadingFinishedEvent()", [&] { d_->reading.Engine().ContinueAfterSound(); });
    });
    if (!playing) {
      fileModule::SafeKill(d_->readingFile);
      d_->readingFile.clear();
      d_->frame.SetStatusText("The voice note cannot be played.");
    }
  });
}

void ProgramVoiceNotes::StopPlayingSoundWhileReading() {
  zt::Guard("SoundModule::StopPlayingSoundWhileReading()", [&] {
    if (d_->readingFile.empty()) return;
    if (d_->player) d_->player->StopPlaying();
    fileModule::SafeKill(d_->readingFile);
    d_->readingFile.clear();
  });
}

}  // namespace program
