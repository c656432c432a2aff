// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAME_TESTS_DISPATCHFAKES_H
#define APP_FRAME_TESTS_DISPATCHFAKES_H

// The frame's neighbours as scripted fakes, and recording command targets
// for the dispatch tests.  Every call that does something is logged as
// "<Module.Procedure>" and its arguments, as the design names it, into one
// log; the answers are fields the test sets.

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/highlights/highlightsface.h"
#include "app/core/application.h"
#include "app/core/apppaths.h"
#include "app/core/tests/nullcore.h"
#include "app/core/tests/nullspeech.h"
#include "app/docwindow/docwindowface.h"
#include "app/documents/formats/formatsface.h"
#include "app/frame/commanddispatch.h"
#include "app/frame/dispatchtable.h"
#include "app/frame/frameports.h"
#include "app/frame/frameside.h"
#include "app/frameface/messagebox.h"
#include "app/frameface/modeactions.h"
#include "app/toolbars/toolbarsface.h"
#include "app/modes/commandstate.h"
#include "app/modes/statemodule.h"
#include "app/modes/tests/nullmodes.h"
#include "app/options/optionsports.h"
#include "app/pageview/pageviewface.h"
#include "app/prediction/predictionface.h"
#include "app/reading/engine/readingface.h"
#include "app/reading/voices/voicesface.h"
#include "app/spelling/spellingface.h"
#include "app/wordref/wordrefface.h"
#include "app/wordref/wordrefports.h"

#include "outside/keycapture/keycapture.h"
#include "platform/core/errors.h"

namespace mainframe::testing {

using Log = std::vector<std::string>;

// Document tags are int16_t and counts int32_t; both widen to the parameter, so log lines print
// them alike.
inline std::string Num(int32_t n) { return std::to_string(n); }

// Commands write a line to the shared log, while most questions answer from a field and leave no
// trace. Most questions about a document also ignore the tag: dirty or picture holds for all
// documents at once. QueryUnload and IsDisplayingWebPage are the ones that look the tag up.
class FakeDocuments : public docwindow::FrameDocuments {
 public:
  explicit FakeDocuments(Log& log) : log_(log) {}
  void InitDocWindows() override { Say("Reading.InitDocWindows"); }
  void PrepareToOpen(const std::string& path) override { Say("PrepareToOpen " + path); }
  int16_t OpenFile(const std::string& path, const std::string& caption) override {
    // An empty caption adds nothing, not even a space: opening "a.txt" logs "fileModule.OpenFile
    // a.txt". OpenRecentFile shares openResult but logs under its own name.
    Say("fileModule.OpenFile " + path + (caption.empty() ? "" : " " + caption));
    return openResult;
  }
  int16_t OpenRecentFile(const std::string& path) override {
    Say("OpenRecentFile " + path);
    return openResult;
  }
  void RestoreCrashBackups() override { Say("fileModule.RestoreCrashBackups"); }
  void DeleteTempImageFiles() override { Say("fileModule.DeleteTempImageFiles"); }
  void DeleteTempFilesAtExit() override { Say("Reading.DeleteTempFilesAtExit"); }
  void DeleteTempSoundAndScanFiles() override { Say("Reading.DeleteTempSoundAndScanFiles"); }
  void SafeKill(const std::string& path) override { Say("fileModule.SafeKill " + path); }
  // The attempt is logged whatever the answer. A full close that succeeds also empties windows, so
  // OpenWindows and OpenDocs agree with it afterwards. A close of dictionaries alone answers the
  // same field but leaves the list as it was.
  bool CloseAllDocs(bool dictionaryOnly) override {
    Say(std::string("Reading.CloseAllDocs") + (dictionaryOnly ? " dictionary" : ""));
    if (!dictionaryOnly && closeAllCloses) windows.clear();
    return closeAllCloses;
  }
  bool AllowAnotherDoc() override { return true; }
  bool QueryUnload(int16_t doc) override {
    Say("frmChildDoc.QueryUnload " + Num(doc));
    // keepOnClose lists the documents that refuse to close. With {3} in it, tag 3 answers false
    // and tag 4 answers true; either way the question is logged.
    return !keepOnClose.count(doc);
  }
  void CloseActiveDoc() override { Say("fileModule.CloseActiveDoc"); }
  void FileSaveCommand() override { Say("vocalonModule.FileSaveCommand"); }
  void FileSaveAsCommand() override { Say("vocalonModule.FileSaveAsCommand"); }
  void SaveFileAs(int16_t doc, const std::string& name) override {
    Say("fileModule.SaveFileAs " + name + " " + Num(doc));
    // Thrown after the line is logged, so a test can see both that the save was tried and how the
    // caller took the failure.
    if (saveFails) throw std::runtime_error("disk full");
  }
  void GoToFirstPage(int16_t doc) override { Say("fileModule.GoToFirstPage " + Num(doc)); }
  void GoToLastPage(int16_t doc) override { Say("fileModule.GoToLastPage " + Num(doc)); }
  void GoToNextPage(int16_t doc) override { Say("fileModule.GoToNextPage " + Num(doc)); }
  void GoToPreviousPage(int16_t doc) override { Say("fileModule.GoToPreviousPage " + Num(doc)); }
  void GoToPage(int16_t doc, int32_t page) override { Say("fileModule.GoToPage " + Num(page) + " " + Num(doc)); }
  void SavePageView() override { Say("fileModule.SavePageView"); }
  void ForgetPageView() override { Say("fileModule.ForgetPageView"); }

  int16_t ActiveDocTag() override { return activeDoc; }
  bool ActiveDocHasSelectedNote() override { return noteSelected; }
  void FocusDocument(int16_t doc) override { Say("focus " + Num(doc)); }
  std::vector<docwindow::WindowEntry> OpenWindows() override { return windows; }
  // Derived from windows, so a test sets one list and the tags follow in the same order.
  std::vector<int16_t> OpenDocs() override {
    std::vector<int16_t> out;
    for (const docwindow::WindowEntry& e : windows) out.push_back(e.docTag);
    return out;
  }
  void UpdateEditCommands(int16_t doc) override { Say("edit commands " + Num(doc)); }
  bool EditUnderlyingTextOn() override { return editingText; }
  int16_t ZoneEditorDocTag() override { return zoneDoc; }
  int16_t HFEditorDocTag() override { return hfDoc; }

  std::string GetMyCaptionName(int16_t doc) override { return "Doc" + Num(doc); }
  bool IsDirty(int16_t) override { return dirty; }
  void MarkDirty(int16_t doc) override { Say("frmChildDoc.MarkDirty " + Num(doc)); }
  bool IsDisplayingPicture(int16_t) override { return picture; }
  // The opposite of IsDisplayingPicture, so a document is one or the other and a single field
  // switches both answers.
  bool IsTextDocument(int16_t) override { return !picture; }
  bool CopyProtected(int16_t) override { return copyProtected; }
  bool DocEditingEnabled(int16_t) override { return editingEnabled; }
  // Logs and keeps the value, so a later DocEditingEnabled answers what was last set, for any
  // document.
  void SetDocEditingEnabled(int16_t doc, bool enabled) override {
    Say("frmChildDoc.SetDocEditingEnabled " + Num(doc) + (enabled ? " true" : " false"));
    editingEnabled = enabled;
  }
  void SizeDocControls(int16_t doc) override { Say("frmChildDoc.SizeDocControls " + Num(doc)); }
  int32_t RulerHeight(int16_t) override { return rulerHeight; }
  bool CanUndo(int16_t) override { return canUndo; }
  void Undo(int16_t doc) override { Say("frmChildDoc.Undo " + Num(doc)); }
  void ForceCloseStickyOrTextNoteEdit(int16_t doc) override {
    Say("frmChildDoc.ForceCloseStickyOrTextNoteEdit " + Num(doc));
  }
  void CheckThumbnailDisplay(int16_t doc) override { Say("frmChildDoc.CheckThumbnailDisplay " + Num(doc)); }
  void ZoomText(int16_t doc, int32_t percent) override {
    Say("frmChildDoc.ZoomText " + Num(percent) + " " + Num(doc));
  }
  void ZoomDocument(int16_t doc, int32_t percent) override {
    Say("frmChildDoc.ZoomDocument " + Num(percent) + " " + Num(doc));
  }
  bool HasDocumentObject(int16_t) override { return true; }
  std::string DocumentTag(int16_t) override { return {}; }
  void SetDocumentTag(int16_t, const std::string&) override {}
  void SetTextBackColor(int16_t, int16_t) override {}
  int32_t CurrentPageNumber(int16_t) override { return currentPage; }
  int32_t PageOffset(int16_t) override { return pageOffset; }
  bool FormFileIsZNDLFile(int16_t) override { return zndl; }
  int32_t TextPageNumber(int16_t) override { return textPage; }
  int32_t PageCount(int16_t) override { return pageCount; }
  // A flag that was never set reads as false; the lookup adds it to the map with that value.
  // SetShowAnns writes the same entry, so a toggle can be followed through both calls.
  bool ShowAnns(int16_t, const std::string& flag) override { return shown[flag]; }
  void SetShowAnns(int16_t doc, const std::string& flag, bool value) override {
    Say("frmChildDoc.SetShowAnns " + flag + " " + Num(doc) + (value ? " true" : " false"));
    shown[flag] = value;
  }
  void ImageControlRemoveNoteAnnotations(int16_t doc) override {
    Say("frmChildDoc.ImageControlRemoveNoteAnnotations " + Num(doc));
  }
  void ImageControlRemoveHighlightAnnotations(int16_t doc) override {
    Say("frmChildDoc.ImageControlRemoveHighlightAnnotations " + Num(doc));
  }
  void AnnotateHighlights(int16_t doc) override { Say("Highlight.AnnotateHighlights " + Num(doc)); }
  void AnnotateNotes(int16_t doc) override { Say("Highlight.AnnotateNotes " + Num(doc)); }
  void InvalidatePageCaches() override { Say("OCR.InvalidatePageCaches"); }
  int32_t TextSelLength(int16_t) override { return selLength; }
  // The request is logged, but selLength stays as the test set it, so TextSelLength does not
  // follow.
  void SetTextSelLength(int16_t doc, int32_t length) override {
    Say("frmChildDoc.SetTextSelLength " + Num(length) + " " + Num(doc));
  }
  int16_t MozillaSocket(int16_t) override { return socket; }
  void MarkHypertext(int32_t tag, bool link) override {
    Say("htag " + std::to_string(tag) + (link ? " link" : " destination"));
  }
  void ChangeWordSpacing(bool widen) override {
    Say(widen ? "TextBoxModule.IncreaseWordSpacing" : "TextBoxModule.DecreaseWordSpacing");
  }
  // A positive newWebPage stands for a window that was made: it becomes the active document and
  // counts as a web page. With 5, ActiveDocTag then answers 5 and IsDisplayingWebPage(5) is true.
  // With the default 0 nothing changes and 0 is returned, though the call is still logged.
  int16_t NewWebPageWindow(const std::string& caption) override {
    Say("NewWebPageWindow " + caption);
    if (newWebPage > 0) {
      activeDoc = newWebPage;
      webPages.insert(newWebPage);
    }
    return newWebPage;
  }
  // Succeeds for any document and does not add it to webPages; NewWebPageWindow or the test does
  // that.
  bool DisplayFileInWebPage(int16_t doc, const std::string& path) override {
    Say("DisplayFileInIEControl " + Num(doc) + " " + path);
    return true;
  }
  bool IsDisplayingWebPage(int16_t doc) override { return webPages.count(doc) > 0; }
  int16_t newWebPage = 0;
  std::set<int16_t> webPages;

  int16_t openResult = 0;
  bool closeAllCloses = true;
  // Tags of the documents whose QueryUnload answers false.
  std::set<int16_t> keepOnClose;
  bool saveFails = false;
  int16_t activeDoc = 0;
  // A document starts as a picture that is not dirty, so a test about text documents must clear
  // picture first.
  bool noteSelected = false, editingText = false, dirty = false, picture = true;
  bool copyProtected = false;
  bool editingEnabled = true, canUndo = true, zndl = true;
  int16_t zoneDoc = 0, hfDoc = 0, socket = 0;
  int32_t selLength = 0;
  int32_t rulerHeight = 0, currentPage = 1, pageOffset = 0, textPage = 1, pageCount = 1;
  std::map<std::string, bool> shown;
  std::vector<docwindow::WindowEntry> windows;

 private:
  // The log is shared by the fakes, so the order of lines also shows the order of calls between
  // different neighbours.
  void Say(const std::string& line) { log_.push_back(line); }
  // Held by reference and not owned, so the log must outlive the fake.
  Log& log_;
};

// The zoom commands from ZoomIn to ZoomAndFocus, and the fit commands, are logged without touching
// zoom. SetZoomPercent and ImgControlZoomTo are the two that store a new value, which the zoom
// getters then answer.
class FakeView : public pageview::FramePageView {
 public:
  explicit FakeView(Log& log) : log_(log) {}
  void ZoomIn() override { Say("viewerModule.ZoomIn"); }
  void ZoomOut() override { Say("viewerModule.ZoomOut"); }
  void Zoom100() override { Say("viewerModule.Zoom100"); }
  void ZoomToMyZoom() override { Say("viewerModule.ZoomToMyZoom"); }
  void ZoomAndFocus(int16_t percent) override { Say("viewerModule.ZoomAndFocus " + Num(percent)); }
  void FitToWidth() override { Say("viewerModule.FitToWidth"); }
  void FitToHeight() override { Say("viewerModule.FitToHeight"); }
  void RotatePageRight() override { Say("viewerModule.RotatePageRight"); }
  void RotatePageLeft() override { Say("viewerModule.RotatePageLeft"); }
  void RotatePage180() override { Say("viewerModule.RotatePage180"); }
  void CutCommand() override { Say("viewerModule.CutCommand"); }
  void CopyCommand() override { Say("viewerModule.CopyCommand"); }
  void PasteCommand() override { Say("viewerModule.PasteCommand"); }
  void SelectAllCommand() override { Say("captureModule.SelectAllCommand"); }
  void PrintCommand() override { Say("viewerModule.PrintCommand"); }
  void DisableZoomControls() override { Say("viewerModule.DisableZoomControls"); }
  void SetThumbnailView(bool on) override { Say(std::string("viewerModule.SetThumbnailView") + (on ? " true" : " false")); }
  void SetThumbnailSize(int16_t code) override { Say("viewerModule.SetThumbnailSize " + Num(code)); }
  // Logs and remembers, so ThumbnailPaneShown follows. SetThumbnailView above is logged and
  // nothing more.
  void SetShowThumbnail(bool show) override {
    Say(std::string("captureModule.SetShowThumbnail") + (show ? " true" : " false"));
    thumbnailShown = show;
  }
  bool ThumbnailPaneShown() override { return thumbnailShown; }
  int16_t GetZoomPercent() override { return zoom; }
  // The same field as GetZoomPercent in a wider type, so the two answers cannot differ.
  int32_t GetZoomFactor100() override { return zoom; }
  int16_t GetMyZoom() override { return myZoom; }
  // previous appears in the log but is not compared with the stored zoom.
  void SetZoomPercent(int16_t previous, int16_t percent) override {
    Say("viewerModule.SetZoomPercent " + Num(previous) + " " + Num(percent));
    zoom = percent;
  }
  void FitToTextWidth(int16_t doc) override { Say("captureModule.FitToTextWidth " + Num(doc)); }
  void FitToTextHeight(int16_t doc) override { Say("captureModule.FitToTextHeight " + Num(doc)); }
  void ClearFitToText(int16_t doc) override { Say("viewerModule.ClearFitToText " + Num(doc)); }
  // Matching by height adds " true" and matching by width adds nothing, so document 2 by width
  // logs "Imaging.ImgControlFitToCommand 2".
  void ImgControlFitToCommand(int16_t doc, bool byHeight) override {
    Say("Imaging.ImgControlFitToCommand " + Num(doc) + (byHeight ? " true" : ""));
  }
  void FitOpenedPage(int16_t doc) override { Say("FitOpenedPage " + Num(doc)); }
  // The percent is logged before the document: 150 for document 2 gives "Imaging.ImgControlZoomTo
  // 150 2". The stored zoom is an int16_t, so the percent should stay within that range.
  void ImgControlZoomTo(int16_t doc, int32_t percent) override {
    Say("Imaging.ImgControlZoomTo " + Num(percent) + " " + Num(doc));
    zoom = static_cast<int16_t>(percent);
  }
  int32_t ImageHeight(int16_t) override { return imageHeight; }
  int32_t ImageWidth(int16_t) override { return imageWidth; }
  void FocusDocumentText(int16_t doc) override {
    Say("captureModule.FocusDocumentText " + Num(doc));
    // Lets a test act at the moment the focus moves. It runs after the line is logged, and is
    // tested first because calling an empty std::function throws.
    if (onFocusText) onFocusText();
  }
  bool ImageControlVisible(int16_t) override { return imageVisible; }
  bool ImageSelectorOn() override { return selectorOn; }
  void SetImageSelectorMode(bool on) override {
    Say(std::string("Imaging.SetImageSelectorMode ") + (on ? "on" : "off"));
    selectorOn = on;
  }
  // A changed view switches the image selector off here, so a caller that wants it on afterwards
  // must set it again.
  void ImageViewChanged(int16_t doc) override {
    Say("Imaging.ImageViewChanged " + Num(doc));
    selectorOn = false;
  }
  void ThumbScrollUp() override { Say("captureModule.ThumbScrollUp"); }
  void ThumbScrollDown() override { Say("captureModule.ThumbScrollDown"); }
  void ThumbScrollLeft() override { Say("captureModule.ThumbScrollLeft"); }
  void ThumbScrollRight() override { Say("captureModule.ThumbScrollRight"); }
  int32_t ZoomedImageWidth(int16_t) override { return zoomedWidth; }
  int32_t ZoomedImageHeight(int16_t) override { return zoomedHeight; }
  void SetImageScroll(int16_t doc, int32_t x, int32_t y) override {
    Say("Imaging.SetImageScroll " + Num(doc) + " " + Num(x) + " " + Num(y));
  }
  bool imageVisible = false, selectorOn = false;
  int32_t zoomedWidth = 0, zoomedHeight = 0;

  int16_t zoom = 100, myZoom = 100;
  int32_t imageHeight = 0, imageWidth = 0;
  std::function<void()> onFocusText;
  bool thumbnailShown = false;

 private:
  void Say(const std::string& line) { log_.push_back(line); }
  Log& log_;
};

// Reading as the frame and the word reference ask it.
class FakeReading : public Reading::FrameReading, public LexicalModule::LookupReading {
 public:
  explicit FakeReading(Log& log) : log_(log) {}
  // One flag answers both interfaces, so the frame and the word reference see the same state.
  bool IsReading() override { return reading; }
  bool DocumentReading() override { return reading; }
  // Logs even when nothing is being read, and is the one call here that clears the flag.
  // StopReadingIfActive and StopReadingNoSelect leave it set, so IsReading still answers true
  // after them.
  void StopReading() override {
    Say("stop reading");
    reading = false;
  }
  void StopReadingIfActive() override { Say("Reading.StopReadingIfActive"); }
  void StopReadingNoSelect() override { Say("Reading.StopReadingNoSelect"); }
  void ResetReading() override { Say("Reading.ResetReading"); }
  void ResetReadingString(bool clear) override {
    Say(std::string("Reading.ResetReadingString") + (clear ? " true" : ""));
  }
  void PauseOrResumeReadingCommand() override { Say("Reading.PauseOrResumeReadingCommand"); }
  void ReadPreviousUnit() override { Say("Reading.ReadPreviousUnit"); }
  void ReadNextUnit() override { Say("Reading.ReadNextUnit"); }
  void BookmarkEvent(int32_t mark) override { Say("Reading.BookmarkEvent " + Num(mark)); }
  void SpeechStoppedEvent() override { Say("Reading.SpeechStoppedEvent"); }

  bool reading = false;

 private:
  void Say(const std::string& line) { log_.push_back(line); }
  Log& log_;
};

// The default language 9 is also what LanguageIdFromName answers for any name but "french".
struct FakeVoice {
  std::string name;
  int32_t language = 9;
};

// Voices are numbered from one. The list belongs to the test: ReleaseVoices and ResetVoiceIndexes
// are logged but do not change it.
class FakeVoices : public vocalonModule::FrameVoices {
 public:
  explicit FakeVoices(Log& log) : log_(log) {}
  void ResetVoiceIndexes() override { Say("vocalonModule.ResetVoiceIndexes"); }
  bool ActivateVoiceForLanguage(int16_t voice, int32_t language) override {
    Say("vocalonModule.ActivateVoiceForLanguage " + Num(voice) + " " + Num(language));
    return activates;
  }
  // Logs the same name as ActivateVoiceForLanguage but without numbers, which is how a test tells
  // the two apart. Both answer activates.
  bool ActivateReadingVoice() override {
    Say("vocalonModule.ActivateVoiceForLanguage");
    return activates;
  }
  void SetReadingSpeed(bool log) override { Say(std::string("vocalonModule.SetVoiceSpeed") + (log ? " true" : "")); }
  void SetUserVolume() override { Say("vocalonModule.SetVolume"); }
  void ReleaseVoices() override { Say("vocalonModule.ReleaseVoices"); }
  void ShutUpAll() override { Say("vocalonModule.ShutUpAll"); }
  void SetVoiceInfo(int16_t voice, int32_t speed) override {
    Say("varModule.SetVoiceInfo " + Num(voice) + " " + Num(speed));
  }
  // The step itself changes nothing here; a test that needs a new speed sets onSpeedStep, which
  // gets the direction after the line is logged.
  void ChangeToolbarSpeed(const std::string& direction) override {
    Say("vocalonModule.ChangeToolbarSpeed " + direction);
    if (onSpeedStep) onSpeedStep(direction);
  }
  void ChangeSpeedInternational(int32_t wpm) override { Say("vocalonModule.ChangeSpeedInternational " + Num(wpm)); }
  void SetSpeedOnToolbar(int32_t wpm) override { Say("vocalonModule.SetSpeedOnToolbar " + Num(wpm)); }
  int32_t ActiveVoiceMinSpeed() override { return minSpeed; }
  int32_t ActiveVoiceMaxSpeed() override { return maxSpeed; }
  int16_t GetVoiceCount() override { return static_cast<int16_t>(voices.size()); }
  std::string VocalonSpeakerName(int16_t voice) override {
    // The range is checked before one is taken off for the index. With two voices, 2 reads
    // voices[1], while 0 and 3 give an empty name.
    return voice >= 1 && voice <= GetVoiceCount() ? voices[static_cast<std::size_t>(voice - 1)].name : "";
  }
  int32_t VocalonSpeakerLanguage(int16_t voice) override {
    // The same range check, with 0 as the language of a voice that does not exist.
    return voice >= 1 && voice <= GetVoiceCount() ? voices[static_cast<std::size_t>(voice - 1)].language : 0;
  }
  // Knows one name, spelled exactly "french"; any other, an empty one included, is 9.
  int32_t LanguageIdFromName(const std::string& name) override { return name == "french" ? 12 : 9; }
  void BuildAvailableVocalonLangList() override { Say("Language.BuildAvailableVocalonLangList"); }
  // Answers true every time, so callers go on as if the phrase had been dealt with.
  bool CheckPhraseUnitForLanguage() override {
    Say("vocalonModule.CheckPhraseUnitForLanguage");
    return true;
  }
  void UpdateReadMenus() override { Say("viewerModule.UpdateReadMenus"); }
  void SaveReadMode() override { Say("viewerModule.SaveReadMode"); }
  void RefreshSpeedOnToolbar() override { Say("viewerModule.RefreshSpeedOnToolbar"); }
  void ToggleSilentReading() override { Say("varModule.ToggleSilentReading"); }
  void RefreshASRCommandSet() override { Say("asrModule.RefreshASRCommandSet"); }
  void DeactivateCommandSet() override { Say("asrModule.DeactivateCommandSet"); }
  // Marks the text instead of spelling it and does not log, so the marks appear in what is spoken
  // while the log stays as it was.
  std::string GetSpelledText(const std::string& text) override { return "<" + text + ">"; }
  int16_t GetVoicePackageVersion() override { return voicePackage; }
  int16_t voicePackage = 0;

  std::vector<FakeVoice> voices;
  bool activates = true;
  // Wide limits, so ordinary speeds are not cut off unless a test narrows them.
  int32_t minSpeed = 1, maxSpeed = 1000;
  std::function<void(const std::string&)> onSpeedStep;

 private:
  void Say(const std::string& line) { log_.push_back(line); }
  Log& log_;
};

// The dialogs open nothing: showing one is a line with the form's name, so a test can check which
// command leads to which form.
class FakeWordRef : public LexicalModule::FrameWordRef {
 public:
  explicit FakeWordRef(Log& log) : log_(log) {}
  void LexicalCommand(const std::string& command) override {
    Say("LexicalModule.LexicalCommand " + command);
  }
  void LookUpTypedWord() override { Say("frmLexOptions.GetWord"); }
  void DictionaryChoice(int index) override { Say("LexicalModule.DictionaryChoiceCommand " + Num(index)); }
  void LookupInEncyclopedia() override { Say("LexicalModule.LookupInEncarta"); }
  void TogglePictureDictionary(const std::string& id) override {
    Say("pictureDictionary.TogglePictureDictionary " + id);
  }
  void PictureDictionarySetup() override { Say("frmPictureDictionaries"); }
  void SpellWord() override { Say("LexicalModule.SpellWordCommand"); }
  // Logged whether or not a lookup is running. The answer stays true until the test clears
  // lookingUp; the call itself does not end the lookup.
  bool InterruptPictureLookup() override {
    Say("pictureDictionary.InterruptPictureLookup");
    return lookingUp;
  }
  bool lookingUp = false;
  void SelectReadingDictionary() override { Say("LexicalModule.SelectDictionary"); }

 private:
  void Say(const std::string& line) { log_.push_back(line); }
  Log& log_;
};

// The document formats, logged.
class FakeFormats : public fileFormats::FrameFormats {
 public:
  explicit FakeFormats(Log& log) : log_(log) {}
  // newTag is the tag both kinds of new file get. It is 0 until a test sets it, and the line is
  // logged in either case.
  int16_t NewTextFile() override { return Say("NewTextFile", newTag); }
  int16_t NewImageFile(bool showNow) override {
    return Say(showNow ? "NewImageFile shown" : "NewImageFile", newTag);
  }
  void OpenWithEditor(int16_t which) override { Say("OpenWithEditor " + Num(which), 0); }
  bool WordIsAvailable() override { return word; }
  bool WordPadIsAvailable() override { return wordPad; }
  // WordIsAvailable and WordPadIsAvailable answer these without logging, so a test can take either
  // editor away.
  bool word = true, wordPad = true;  // the editors this system has
  void ShowGoToPage() override { Say("frmGoToPage", 0); }
  void ShowSetPageNumber() override { Say("frmSetPageNumber", 0); }
  void ShowMoveExistingPage() override { Say("frmInsertPage", 0); }
  int16_t ShowTipOfTheDay(int16_t direction) override {
    return Say("ShowTipOfTheDay " + Num(direction), 0);
  }
  int16_t OpenWelcomeFile(const std::string& path) override {
    return Say("OpenWelcomeFile " + path, 0);
  }
  void OpenFromLibrary() override { Say("OpenFromLibrary", 0); }
  void SaveToLibrary() override { Say("SaveToLibrary", 0); }
  void ConfigureLibrary() override {
    Say("frmUniversalLibrary", 0);
    // The line is logged before the hook runs, so it is there even if the hook throws. Nothing is
    // caught here; the exception goes on to the caller.
    if (onConfigureLibrary) onConfigureLibrary();
  }
  void ShowImport() override { Say("frmImport", 0); }
  void ShowExport() override { Say("frmExport", 0); }
  int16_t newTag = 0;
  // What the library dialog does while it is open (it may throw).
  std::function<void()> onConfigureLibrary;

 private:
  // Logs and hands the result back, so a method can record the call and answer in one expression.
  // Methods that return nothing pass 0, which is dropped.
  int16_t Say(const std::string& line, int16_t result) {
    log_.push_back(line);
    return result;
  }
  Log& log_;
};

// The frame's neighbours, all faked, logging into one log.
class FakeSpelling : public Spelling::FrameSpelling {
 public:
  explicit FakeSpelling(Log& log) : log_(log) {}
  void CheckDocument(int16_t doc) override { log_.push_back("SpellCheck.DoSpellCheck " + Num(doc)); }
  void ShowRankedSpelling() override { log_.push_back("frmRankSpell.Show"); }
  void ShowWordSpelling() override { log_.push_back("frmSpelling.Show"); }
  void EditPrivateDictionary() override { log_.push_back("frmCorrectSpell.EditPrivateDictionary"); }
  // Leaves no line in the log, unlike the other calls of this fake.
  void ShowCorrectionAdd(zt::forms::Form&) override {}
  void SpellCheckTerminate() override { log_.push_back("SpellCheck.SpellCheckTerminate"); }

 private:
  Log& log_;
};

// The toolbars subsystem, logged.
class FakeToolbars : public Toolbars::ToolbarsFace {
 public:
  explicit FakeToolbars(Log& log) : log_(log) {}
  void InitToolbars() override { log_.push_back("Toolbars.InitToolbars"); }
  // The two kinds of call differ in the log by the word "save", so a test can tell a layout that
  // is kept from one that is just applied.
  void ApplyToolbarLayout(bool save) override { log_.push_back(save ? "ApplyToolbarLayout save" : "ApplyToolbarLayout"); }
  void SetTBDirty(int bar) override { log_.push_back("SetTBDirty " + std::to_string(bar)); }
  void ToggleMainMenu() override { log_.push_back("ToggleMainMenu"); }
  // A made-up name that depends on the number, "Bar 3" for 3, and is not logged.
  std::string ToolbarName(int bar) override { return "Bar " + std::to_string(bar); }
  void CustomizeToolbars() override { log_.push_back("CustomizeToolbars"); }
  void CustomizeRightMouseButton() override { log_.push_back("CustomizeRightMouseButton"); }
  void ApplyToolbarSet(const std::string& name) override { log_.push_back("ApplyToolbarSet " + name); }
  void OpenQuickPick(int n) override { log_.push_back("OpenQuickPick " + std::to_string(n)); }
  void CycleBackColor() override { log_.push_back("CycleBackColor"); }
  void TweakBackColorButton() override { log_.push_back("TweakBackColorButton"); }
  bool RightMouseButtonEnabled() override { return true; }

 private:
  Log& log_;
};

// The classroom client and mail.
class FakeNetwork : public NetworkModule::FrameNetwork, public NetworkModule::FrameMail {
 public:
  explicit FakeNetwork(Log& log) : log_(log) {}
  // Connected, lost and mail are separate fields: setting one does not change another, so a test
  // must set a combination that makes sense.
  bool IsConnectedToServer() override { return connected; }
  bool IsServerLost() const override { return lost; }
  bool GetNetworkAccountListOption() override { return showAccountList; }
  void GetServerRequests() override { log_.push_back("NetworkModule.GetServerRequests"); }
  // Logged without its argument, and connected stays as it was. A test that needs the connection
  // gone afterwards clears the field itself.
  void LogOffOfServer(bool) override { log_.push_back("NetworkModule.LogOffOfServer"); }
  bool MailAvailable() override { return mail; }
  void SendMail(bool asAttachment) override {
    // Ends in "attached" or "text", so a test sees which way the document was sent.
    log_.push_back(std::string("frmMAPI.SendMail ") + (asAttachment ? "attached" : "text"));
  }
  bool connected = false, mail = true, lost = false;
  bool showAccountList = true;

 private:
  Log& log_;
};

class FakeWeb : public browserlink::FrameWeb {
 public:
  explicit FakeWeb(Log& log) : log_(log) {}
  bool CheckReadTheWeb() override { return possible; }
  int16_t ActiveApplicationDocumentTag() override { return appWindow; }
  void SwitchToAppBar() override { log_.push_back("fileModule.SwitchToAppBar"); }
  bool AttachToWebBrowser(const std::string& link) override {
    // The brackets make an empty link visible, as "[]".
    log_.push_back("fileModule.AttachToWebBrowser [" + link + "]");
    // The hook runs when the attach is going to succeed, and before the caller gets its answer, so
    // the caller must cope with a frame minimised in the middle of its own call.
    if (attaches && minimise) minimise();  // as a window for the page is made
    return attaches;
  }
  void StartBrowserLink() override {
    // Thrown before anything is logged, so "browser link started" in the log means that the start
    // succeeded.
    if (startFails) throw zt::Error(5, "no browser link");
    log_.push_back("browser link started");
  }
  void SendToBrowser(int16_t doc, const std::string& text) override {
    log_.push_back("to browser " + std::to_string(doc) + " " + text);
  }
  bool possible = true;
  bool startFails = false;
  int16_t appWindow = 0;
  bool attaches = true;
  std::function<void()> minimise;

 private:
  Log& log_;
};

class FakeOnline : public Online::FrameOnline {
 public:
  explicit FakeOnline(Log& log) : log_(log) {}
  void OnlineSearch() override { log_.push_back("frmOnlSearch"); }
  void MagazineSearch() override { log_.push_back("frmOnlMagSearch"); }
  void News() override { log_.push_back("Online.News"); }
  void Updates() override { log_.push_back("Online.Updates"); }
  bool OfferDownloadedFiles() override {
    // The offer is logged whatever the answer; offerTaken decides what the caller does next.
    log_.push_back("Online.OfferDownloadedFiles");
    return offerTaken;
  }
  bool IsFetching() const override { return fetching; }
  void CancelAllFetches() override {
    log_.push_back("Online.CancelAllFetches");
    // After a cancel IsFetching answers false, so a caller that cancels and asks again sees the
    // fetches gone.
    fetching = false;
  }
  int32_t InstallPendingPatch() override {
    log_.push_back("Online.InstallPendingPatch");
    // A fixed answer of -1 with nothing installed; a test finds the call in the log.
    return -1;
  }
  bool offerTaken = false;
  bool fetching = false;

 private:
  Log& log_;
};

class FakePrediction : public WPModule::FramePrediction {
 public:
  explicit FakePrediction(Log& log) : log_(log) {}
  // Logs and then flips on, so two toggles give two lines and the first state again.
  // UnloadWordPrediction is logged but leaves on as it was.
  void ToggleWordPrediction() override {
    log_.push_back("Toolbars.ToggleWordPrediction");
    on = !on;
  }
  bool WordPredictionOn() override { return on; }
  void RMBTrain() override { log_.push_back("WPModule.RMBTrain"); }
  bool WPInterruptTraining() override { return false; }
  bool PredictionWindowHasFocus() override { return focused; }
  void ShowListManager() override { log_.push_back("frmWPListMgr.Show"); }
  void UnloadWordPrediction() override { log_.push_back("Toolbars.UnloadWordPrediction"); }
  // Writes a line only while prediction is on, and answers the same flag, so the caller knows
  // whether there was a window to hide. ShowWindowWhileOn is silent in the same way when
  // prediction is off.
  bool HideWindowWhileOn() override {
    if (on) log_.push_back("frmWordPrediction.Hide");
    return on;
  }
  void ShowWindowWhileOn() override {
    if (on) log_.push_back("frmWordPrediction.ShowOnTop");
  }
  bool on = false, focused = false;

 private:
  Log& log_;
};

// ShowOptions is the one call that leaves a line. The rest answer false or do nothing, as if no
// speech test ran and no options window were open.
class FakeOptions : public Options::FrameOptions {
 public:
  explicit FakeOptions(Log& log) : log_(log) {}
  bool SpeechTestRunning() override { return false; }
  void SpeechTestReset() override {}
  void ShowOptions() override { log_.push_back("frmOptions.Show"); }
  bool Showing() override { return false; }
  void TurnTab(bool) override {}

 private:
  Log& log_;
};

class FakeHighlights : public Highlight::FrameHighlights {
 public:
  explicit FakeHighlights(Log& log) : log_(log) {}
  bool HighlighterActive() override { return active; }
  // All three must agree: a pen in use, the same colour and the same circle setting. The defaults
  // hold colour 14 but no active pen, so even 14 without a circle answers false until a
  // highlighter is selected.
  bool PenChosen(int32_t c, bool circle) override { return active && c == colour && circle == circled; }
  // Becomes the pen that PenChosen compares with. Colour 14 with a circle in document 2 logs
  // "Highlight.SelectHighlighter 2 14 circle".
  void SelectHighlighter(int16_t doc, int32_t c, bool circle) override {
    log_.push_back("Highlight.SelectHighlighter " + std::to_string(doc) + " " + std::to_string(c) +
                   (circle ? " circle" : ""));
    active = true;
    colour = c;
    circled = circle;
  }
  // Drops the active state and keeps colour and circle as they were; PenChosen is false from here
  // on because it asks for active first.
  void CancelHighlighter(int16_t doc) override {
    log_.push_back("Highlight.CancelHighlighter " + std::to_string(doc));
    active = false;
  }
  bool SetSelectionLanguage(int16_t doc, int32_t language) override {
    log_.push_back("Highlight.SetSelectionLanguage " + std::to_string(doc) + " " + std::to_string(language));
    return true;
  }
  void ShowFindObject() override { log_.push_back("frmFindObject.Show"); }
  bool RefuseIfPageAnnotated(int16_t) override { return false; }
  bool active = false, circled = false;
  int32_t colour = 14;

 private:
  Log& log_;
};

// The writing row's changes to the text, logged "writing.<what> <doc> ...".
class FakeWriting : public TextBoxModule::WritingTargets,
                    public TextBoxModule::SelectionWriting,
                    public TextBoxModule::WritingControls {
 public:
  explicit FakeWriting(Log& log) : log_(log) {}
  // One answer for all documents, and not logged.
  bool IsEditable(int16_t) override { return editable; }
  void ApplyFontName(int16_t doc, const std::string& name) override { Say("FontName", doc, name); }
  void ApplyFontSize(int16_t doc, int32_t points) override { Say("FontSize", doc, std::to_string(points)); }
  // The three flags are written as digits without spaces, so b and u without i in document 2 give
  // "writing.FontStyle 2 101".
  void ApplyFontStyle(int16_t doc, bool b, bool i, bool u) override {
    Say("FontStyle", doc, std::to_string(b) + std::to_string(i) + std::to_string(u));
  }
  void FocusDocumentText(int16_t doc) override { Say("Focus", doc, ""); }
  void ApplyAlignment(int16_t doc, int32_t a) override { Say("Alignment", doc, std::to_string(a)); }
  void ApplyLineSpacing(int16_t doc, int mode) override { Say("LineSpacing", doc, std::to_string(mode)); }
  void InsertPageBreak(int16_t doc) override { Say("PageBreak", doc, ""); }
  void UpdateWritingControls(int16_t doc) override { Say("UpdateWritingControls", doc, ""); }
  bool editable = true;
  // The frame's writing port, each part answered by this fake.
  FrameWriting row{*this, *this, *this};

 private:
  void Say(const char* what, int16_t doc, const std::string& value) {
    // Commands without a value pass an empty string and end at the document, as in "writing.Focus
    // 2", with no space behind it.
    log_.push_back(std::string("writing.") + what + " " + std::to_string(doc) + (value.empty() ? "" : " " + value));
  }
  Log& log_;
};

// A key source for the keyboard layer: the test presses keys and hot
// keys, the fake tells what the handlers swallowed and registered.
class FakeKeyCapture : public zt::keycapture::KeyCaptureControl {
 public:
  void Advise(zt::keycapture::KeyCaptureEvents* s) override { sink = s; }
  void SwallowKey() override { swallowed = true; }
  // The request is recorded even when it is refused, as three digits and the key: f1 and f2 with
  // key 65 give "110 65". A refusal answers 0 and uses up no id; successes count 1, 2, 3.
  int32_t RegisterHotKey(bool f1, bool f2, bool f3, int32_t key) override {
    registered.push_back(std::string(f1 ? "1" : "0") + (f2 ? "1" : "0") + (f3 ? "1" : "0") + " " +
                         std::to_string(key));
    return refuse ? 0 : ++lastId;
  }
  // The id is noted before it is set to 0 through the reference, so released keeps the number
  // while the caller's variable no longer holds a registration.
  void UnregisterHotKey(int32_t& id) override {
    released.push_back(id);
    id = 0;
  }
  // True when the handler swallowed the key (or set its code to 0).
  bool Down(int16_t key, int16_t flags = 0) { return Raise(true, key, flags); }
  bool Up(int16_t key, int16_t flags = 0) { return Raise(false, key, flags); }
  bool Raise(bool down, int16_t key, int16_t flags) {
    // Cleared first, so a key swallowed earlier does not count for this one.
    swallowed = false;
    // Without a listener nothing can swallow the key, and lastKey keeps its former value.
    if (!sink) return false;
    if (down)
      sink->KeyDown(key, flags);
    else
      sink->KeyUp(key, flags);
    // Holds the code as it stands after the handler, which may have changed it; a handler that set
    // it to 0 leaves 0 here and makes the result true.
    lastKey = key;
    return swallowed || key == 0;
  }

  // Set by Advise and not owned; the listener must outlive the keys pressed through this fake.
  zt::keycapture::KeyCaptureEvents* sink = nullptr;
  bool swallowed = false, refuse = false;
  int32_t lastId = 0;
  int16_t lastKey = 0;
  std::vector<std::string> registered;
  std::vector<int32_t> released;
};

// One document window whose facts the test sets.
struct DocFacts : modes_test::NullStateFacts {
  int16_t doc = 0;  // the open window's tag, 0: none
  // The defaults describe an editable picture page with nothing selected. Setting doc alone is
  // enough to open it.
  bool text = false, editable = true, dictionary = false, page = true, thumb = false, noteSelected = false;
  int32_t textSelection = 0, selectedWords = 0, socket = 0;
  // The test for a positive doc matters when nothing is open: doc is then 0, and a question about
  // tag 0 must not match it. With doc at 2, tag 2 matches and tag 3 does not.
  bool Is(int16_t d) const { return doc > 0 && d == doc; }
  int16_t CurrentDocTag() override { return doc; }
  bool IsEditable(int16_t d) override { return Is(d) && editable; }
  bool IsDictionaryWindow(int16_t d) override { return Is(d) && dictionary; }
  // Text and picture exclude each other through one field, and the image control shows exactly
  // when the picture does.
  bool IsDisplayingText(int16_t d) override { return Is(d) && text; }
  bool IsDisplayingPicture(int16_t d) override { return Is(d) && !text; }
  bool ImageControlVisible(int16_t d) override { return Is(d) && !text; }
  bool HasCurrentPage(int16_t d) override { return Is(d) && page; }
  bool ThumbView(int16_t d) override { return Is(d) && thumb; }
  bool StickyOrTextNoteSelected(int16_t d) override { return Is(d) && noteSelected; }
  // A tag other than the open one has nothing selected and answers 0, whatever the field holds.
  int32_t TextSelLength(int16_t d) override { return Is(d) ? textSelection : 0; }
  int32_t SelectedWordCount(int16_t d) override { return Is(d) ? selectedWords : 0; }
  int32_t MozillaSocket(int16_t d) override { return Is(d) ? socket : 0; }
};

// The reading languages the modes were asked to change to.
struct FakeReadingLanguage : app::ReadingLanguageChoice {
  // Keeps each request in order, repeats included, so a test can also see a change that was asked
  // for twice.
  void ChangeReadingLanguage(int32_t language) override { languages.push_back(language); }
  std::vector<int32_t> languages;
};

// The frame controls of combo bars a test makes after the frame.
struct LateFrameControls : app::FrameControls {
  // app::Modes gets its controls when it is built, before a test has made any bars. Until to is
  // set the calls are dropped, and from then on they are passed along; the dropped ones are not
  // repeated.
  void SetEnabled(std::string_view c, bool e) override {
    if (to) to->SetEnabled(c, e);
  }
  void SetToolTip(std::string_view c, std::string_view t) override {
    if (to) to->SetToolTip(c, t);
  }
  void SetListIndex(std::string_view c, int32_t i) override {
    if (to) to->SetListIndex(c, i);
  }
  // Not owned; the controls must live as long as calls may arrive, or the test sets this back to
  // null.
  app::FrameControls* to = nullptr;
};

// The network client: the log-on option a test sets, the usage events
// the server would get; connected, the log-on window logs on networkName.
struct FakeUsers : app::testing::NullUserPorts {
  int NetworkLogonOption() override { return logonOption; }
  void LogServerEvent(int code, const std::string& text) override {
    // The code comes first, then the text: code 7 with "start" is kept as "7 start".
    events.push_back(std::to_string(code) + " " + text);
  }
  bool IsConnectedToServer() override { return connected; }
  // An empty networkName plays a log-on that failed, and the current user stays as it was.
  // Otherwise the name goes into the global app::CurrentUserName, which keeps it after this object
  // is gone. The name asked for and the connected field play no part.
  bool GetNetworkUserName(const std::string&) override {
    if (networkName.empty()) return false;
    app::CurrentUserName = networkName;
    return true;
  }
  int logonOption = 0;
  bool connected = false;
  std::string networkName;
  std::vector<std::string> events;
};

// The command bar the modes and the frame's commands meet: the test's own,
// else the one a frame attached to side has built, as the frame's side
// answers it in the program.
struct TestCommandBar final : app::ActiveCommandBar {
  zt::commandbar::Tavrix* ActiveTB() override {
    // The test's own bar wins. Without one the answer comes from side, so it depends on whether a
    // frame has been attached there.
    return bar ? bar : side.ModeCommandBar().ActiveTB();
  }
  // Not owned; a test that sets it clears it again before its bar is destroyed.
  zt::commandbar::Tavrix* bar = nullptr;
  FrameSide side;
};

// The run's ends, recorded.
struct RecordedRun : FrameRun {
  // Returns to the caller instead of ending anything, so a test can check the code, and code after
  // the call still runs.
  void EndRun(int code) override { ended.push_back(code); }
  std::vector<int> ended;
};

// Builds the whole neighbourhood of a CommandDispatcher in one object. Its members refer to one
// another, so their order below is the order in which they must be built, and the object has to
// stay where it was made.
struct FakeFramePorts {
  FakeFramePorts() {
    // These two are joined by pointer once all members exist; the constructors of neighbours and
    // modeActions are not given them.
    neighbours.wordRef = &wordRef;
    modeActions.readingLanguage = &readingLanguage;
  }
  // First of all members, because the fakes below bind a reference to it as they are built, and it
  // is destroyed after them.
  Log log;
  // Not part of neighbours; a test hands it to the code that can end the run.
  RecordedRun run;
  FakeDocuments documents{log};
  FakeView view{log};
  FakeReading reading{log};
  FakeVoices voices{log};
  FakeWordRef wordRef{log};
  // The mode state the frame's commands change.
  DocFacts modeFacts;
  modes_test::NullStateActions modeActions;
  FakeReadingLanguage readingLanguage;
  modes_test::NullModeProgramPorts modeHost;
  LateFrameControls modeControls;
  TestCommandBar commandBar;
  // Built from the facts, actions, host, controls and command bar above. Two places are null, and
  // the command bar is asked for when needed, so a test may set commandBar.bar later.
  app::Modes modes{
      {modeFacts, modeActions, modeHost, nullptr, &modeControls, nullptr, &commandBar}};
  app::testing::NullSettingsPorts settingsPorts;
  // Made from settingsPorts, so it follows it; reset below is made from resetPorts in the same
  // way.
  app::SettingsOwners settings = settingsPorts;
  app::testing::NullUsageLogPorts usageLog;
  FakeUsers users;
  // What the frame says, recorded.
  app::testing::SpeechRecorder speech;
  app::testing::NullLanguagePorts languages;
  // The boxes stand alone unless a test puts its dialog ports under them.
  app::Dialogs dialogs;
  app::testing::NullResetPorts resetPorts;
  app::ResetPorts reset = resetPorts;
  // The user's preference files, no classroom server.
  PrefFileModule::PrefFiles prefs;
  // Comes after every part it is given. What a test changes in documents, view, reading or voices
  // is what the dispatcher meets on its next call.
  FramePorts neighbours{documents, view,   reading,   voices,  modes, settings, usageLog,
                        users,     speech, languages, dialogs, reset, prefs};
  // Not in neighbours unless a test puts them there.
  FakeSpelling spelling{log};
  // These fakes write into the same log, so once a test connects them their lines fall in order
  // with the others.
  FakePrediction prediction{log};
  FakeOptions options{log};
  FakeOnline online{log};
  FakeHighlights highlights{log};
  FakeFormats formats{log};
  FakeWriting writing{log};
};

// What the dispatcher asks of the frame window, logged.
class FakeDispatchFrame : public DispatchFrame {
 public:
  explicit FakeDispatchFrame(Log& log) : log_(log) {}
  // No window stands behind these calls; the line in the log is the whole effect, which lets a
  // test check the order of the steps around a command.
  void ShowHourglass() override { log_.push_back("hourglass"); }
  // Starts no timer: an exit shows as "shutdown in 500" and the test goes on.
  void StartShutdownTimer(int32_t ms) override { log_.push_back("shutdown in " + std::to_string(ms)); }
  void ShowToolbarPopup(int16_t button) override { log_.push_back("toolbar popup " + std::to_string(button)); }
  // Logged as "prepare". The frame tests expect it for an enabled command whose target
  // TargetPrepares picks out, and its absence for the others.
  void PrepareForCommand() override { log_.push_back("prepare"); }

 private:
  Log& log_;
};

// Every target of the table filled with a recorder: "<target> <id> <number> <text>".
class RecordingTargets {
 public:
  explicit RecordingTargets(CommandDispatcher& d) {
    // The targets are gathered from the three tables first and filled afterwards; several rows may
    // name the same one, so the list can hold repeats.
    std::vector<app::Procedure> procedures;
    for (const auto* rows : {&MenuRows(), &ToolbarRows(), &FamilyRowTable()}) {
      for (const CommandRow& row : *rows) {
        // Rows without a target have nothing to fill, and the exit row keeps the dispatcher's own
        // handling.
        if (row.target && !row.exits) procedures.push_back(*row.target);
      }
    }
    for (const app::Procedure procedure : procedures) {
      // A procedure that rows share is filled once; the exit's is the
      // dispatcher's own.
      if (d.Find(procedure)) continue;
      // Copied into the recorder, since the loop variable is gone by the time a command runs.
      const std::string name = procedure.Name();
      // The recorder keeps a pointer to this object, so it must still exist whenever d runs a
      // command.
      d.Fill(procedure, [this, name](const CommandCall& call) {
        // A call without text ends at the number, as in "mnuGoToPage mnuGoToPage 0"; otherwise a
        // space and the text follow.
        ran.push_back(name + " " + call.id + " " + std::to_string(call.number) +
                      (call.text.empty() ? "" : " " + call.text));
        // Taken during the call, which is the one moment that shows whether the command ran inside
        // a modal dialog.
        depthSeen.push_back(app::ModalDialogDepth());
      });
    }
  }
  // The recorders stored in the dispatcher point at this object; a copy would stay empty while
  // they went on writing to the first one.
  RecordingTargets(const RecordingTargets&) = delete;
  RecordingTargets& operator=(const RecordingTargets&) = delete;

  std::vector<std::string> ran;
  // Entry i belongs to ran[i] for as long as a test clears neither list alone.
  std::vector<int> depthSeen;
};

}  // namespace mainframe::testing

#endif  // APP_FRAME_TESTS_DISPATCHFAKES_H
