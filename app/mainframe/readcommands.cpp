// Zandrel Tessaly - GPL-3.0-or-later
#include "app/mainframe/readcommands.h"

#include <functional>
#include <string>
#include <vector>

#include "app/core/application.h"
#include "app/core/language.h"
#include "app/core/speechhook.h"
#include "app/core/usersettings.h"
#include "app/mainframe/commanddispatch.h"
#include "app/mainframe/dispatchseam.h"
#include "app/mainframe/dispatchtable.h"
#include "app/mainframe/framestate.h"
#include "app/mainframe/frameworkers.h"
#include "app/mainframe/frmmdi.h"
#include "app/mainframe/messagebox.h"
#include "app/modes/commandsets.h"
#include "app/modes/commandstate.h"
#include "app/modes/featurelocks.h"
#include "app/modes/statefacts.h"
#include "app/modes/statemodule.h"
#include "outside/commandbar/tavrix.h"
#include "outside/commandbar/tool.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/forms/timer.h"

namespace mainframe {
namespace {

// Fills the frame's command targets with the bodies of the view, reading, dictionary and note
// commands, and opens the note pop-up menu. A body typically prepares the frame, speaks what it
// does and leaves the work to a worker called by name. The targets filled are remembered in one
// static list, so that EmptyReadCommands can clear just those. ReadControls ties the two ends
// together: making it fills the commands, destroying it empties them. NotePopup runs beside them:
// a worker request starts a timer, whose tick sets the menu's checks from the selected note and
// opens it.
std::vector<std::string>& Filled() {
  static std::vector<std::string> names;
  return names;
}

using Body = std::function<void(const CommandCall&)>;

// A missing worker tells the user and stops; every other failure goes to
// the dispatcher, which reports it.
void Fill(const std::string& procedure, Body body) {
  // With FillOwn adding the ending, "mnuZoomIn" becomes the target "frmMDI.mnuZoomIn_Click".
  const std::string target = "frmMDI." + procedure;
  SetCommandTarget(target, [body = std::move(body)](const CommandCall& call) {
    try {
      body(call);
    } catch (const WorkerMissing&) {
      TellNotAvailable(call.caption, call.id);
    }
  });
  // Remembered for EmptyReadCommands; a target set without passing through here would keep its
  // body after the controls are gone.
  Filled().push_back(target);
}
void FillOwn(const std::string& id, Body body) { Fill(id + "_Click", std::move(body)); }

void Prepare() { CallWorkerQuietly("frmMDI.PrepareForCommand"); }
void Speak(const std::string& text) { vocalonModule::SpeakButtonName(text); }
int16_t Doc() { return Seam().CurrentDocTag(); }
bool NoDocument() { return Seam().NoActiveDoc(); }
// A tag below 1 stands for no document, and the test comes first so that Facts is not asked about
// such a tag. Without a document both this and ShowsPicture are false.
bool ShowsText(int16_t t) { return t > 0 && app::Facts().IsDisplayingText(t); }
bool ShowsPicture(int16_t t) { return t > 0 && app::Facts().IsDisplayingPicture(t); }
void StopReading() { CallWorkerQuietly("Reading.StopReadingIfActive"); }
void MagnifierOff() { CallWorkerQuietly("frmHighlightDisplay.HideMagnifier"); }
int32_t ZoomPercent() { return CallWorkerQuietly("viewerModule.GetZoomPercent", {}, 100); }
void Exclaim(const std::string& text) {
  std::string prompt;
  varModule::ZNDLBox(text, &prompt, 0, 48);
}

// Counts a modal dialog for the length of a scope, so the depth goes down again even when the
// dialog's worker throws. It cannot be copied, because a copy would count down twice for one count
// up.
struct ModalDepth {
  ModalDepth() { ++app::ModalDialogDepth; }
  ~ModalDepth() { --app::ModalDialogDepth; }
  ModalDepth(const ModalDepth&) = delete;
  ModalDepth& operator=(const ModalDepth&) = delete;
};

// --- View: fit, zoom, rotate ---------------------------------------------------------

struct Fit {
  const char* id;
  const char* speech;
  const char* refusal;
  const char* worker;
  // When false, the worker is sent 0 in place of the document's tag.
  bool takesDoc;
  // When true, the command ends without speech if no document is active. The rows with false still
  // call their worker then, because ShowsText is false for a tag below 1.
  bool needsDocument;
};

constexpr Fit kFits[] = {
    {"mnuViewFitToTextWidth", "Fitting to text width", "Can't fit to text width on text files!",
     "captureModule.FitToTextWidth", true, true},
    {"mnuViewFitToTextHeight", "Fitting to text height", "Can't fit to height on text files!",
     "captureModule.FitToTextHeight", true, false},
    {"mnuViewFitToWidth", "Fitting to width", "Can't fit to width on text files!", "viewerModule.FitToWidth",
     false, false},
    {"mnuViewFitToHeight", "Fitting to height", "Can't fit to height on text files!",
     "viewerModule.FitToHeight", false, false},
};

void FillView() {
  for (const Fit& f : kFits) {
    FillOwn(f.id, [f](const CommandCall&) {
      Prepare();
      if (f.needsDocument && NoDocument()) return;
      Speak(f.speech);
      const int16_t t = Doc();
      // The refusal comes after the speech, so on a text file the user hears the command's name
      // and then gets the message.
      if (ShowsText(t)) {
        Exclaim(f.refusal);
        return;
      }
      CallWorker(f.worker, {"", f.takesDoc ? t : 0});
    });
  }
  FillOwn("mnuFormatFitToPage", [](const CommandCall&) {
    Prepare();
    const int16_t t = Doc();
    if (t < 1) return;
    Speak("Fitting to page");
    if (ShowsText(t)) {
      Exclaim("Can't fit to page on text files!");
      return;
    }
    // A page 1700 wide and 2200 high passes true; one 2200 wide and 1700 high passes false, and so
    // does a square one.
    const int32_t h = CallWorker("Imaging.ImageHeight", {"", t});
    const int32_t wd = CallWorker("Imaging.ImageWidth", {"", t});
    // A page taller than wide fits by height, any other by width.
    CallWorker("Imaging.ImgControlFitToCommand", {"", t, wd < h});
  });
  // Neither zoom step prepares: the zoom spin buttons run them too.
  FillOwn("mnuZoomIn", [](const CommandCall&) {
    const int16_t t = Doc();
    const int32_t zoom = ZoomPercent();
    // The limit is matched exactly and depends on what is shown: text at 710 goes on and speaks
    // 720, text at 720 stops here. When neither text nor a picture is shown, no limit applies here
    // and the worker is called.
    if ((ShowsText(t) && zoom == 720) || (ShowsPicture(t) && zoom == 2000)) {
      Speak("Zoom at maximum");
      return;
    }
    // The figure is worked out from the zoom before the step, not read back from the worker
    // afterwards.
    Speak("Zooming in to " + std::to_string(zoom + 10) + " percent");
    CallWorker("viewerModule.ZoomIn");
  });
  FillOwn("mnuZoomOut", [](const CommandCall&) {
    const int16_t t = Doc();
    const int32_t zoom = ZoomPercent();
    // The lower ends are 80 for text and 25 for pictures, again matched exactly: text at 90 speaks
    // 80 percent and calls the worker, text at 80 speaks the minimum and calls none.
    if ((ShowsText(t) && zoom == 80) || (ShowsPicture(t) && zoom == 25)) {
      Speak("Zoom at minimum");
      return;
    }
    Speak("Zooming out to " + std::to_string(zoom - 10) + " percent");
    CallWorker("viewerModule.ZoomOut");
  });
  FillOwn("mnuZoom100", [](const CommandCall&) {
    Speak("Zooming to one hundred percent");
    CallWorker("viewerModule.Zoom100");
  });
  FillOwn("mnuZoomToMyZoom", [](const CommandCall&) { CallWorker("viewerModule.ZoomToMyZoom"); });
  const std::pair<const char*, const char*> rotations[] = {
      {"mnuRotateRight", "Rotating right"}, {"mnuRotateLeft", "Rotating left"}, {"mnuRotate180", "Inverting"}};
  // Paired with rotations by position, so a change of order or length must be made in both arrays
  // and in the loop's count.
  const char* rotateWorkers[] = {"viewerModule.RotatePageRight", "viewerModule.RotatePageLeft",
                                 "viewerModule.RotatePage180"};
  for (int i = 0; i < 3; ++i) {
    // The closures outlive these local arrays, so they take the pointers themselves; the string
    // literals behind them last for the whole run.
    const char* speech = rotations[i].second;
    const char* worker = rotateWorkers[i];
    FillOwn(rotations[i].first, [speech, worker](const CommandCall&) {
      Prepare();
      Speak(speech);
      CallWorker(worker);
    });
  }
  // The page's zoom pop-up: no prepare, no speech; the page view keeps the
  // point of the last right-button click.
  const std::pair<const char*, int32_t> fixed[] = {
      {"mnuRightButtonZoom75", 75},   {"mnuRightButtonZoom100", 100}, {"mnuRightButtonZoom200", 200},
      {"mnuRightButtonZoom300", 300}, {"mnuRightButtonZoom400", 400}, {"mnuRightButtonZoom500", 500}};
  for (const auto& [id, percent] : fixed) {
    // A plain copy, because a lambda cannot capture a structured binding before C++20.
    const int32_t p = percent;
    FillOwn(id, [p](const CommandCall&) { CallWorker("viewerModule.ZoomAndFocus", {"", p}); });
  }
  FillOwn("mnuRightButtonZoomIn10", [](const CommandCall&) {
    // Passes the zoom wanted, not a step: at 100 percent the worker gets 110.
    CallWorker("viewerModule.ZoomAndFocus", {"", ZoomPercent() + 10});
  });
  FillOwn("mnuRightButtonZoomOut10", [](const CommandCall&) {
    CallWorker("viewerModule.ZoomAndFocus", {"", ZoomPercent() - 10});
  });
  FillOwn("mnuRightButtonZoomMyZoom", [](const CommandCall&) {
    CallWorker("viewerModule.ZoomAndFocus", {"", CallWorkerQuietly("viewerModule.GetMyZoom", {}, 100)});
  });
}

// --- View: pages, thumbnails, magnifier, annotations ----------------------------------------

void FillPages() {
  const std::pair<const char*, const char*> moves[] = {{"mnuFirstPage", "fileModule.GoToFirstPage"},
                                                       {"mnuLastPage", "fileModule.GoToLastPage"},
                                                       {"mnuNextPage", "fileModule.GoToNextPage"},
                                                       {"mnuPreviousPage", "fileModule.GoToPreviousPage"}};
  for (const auto& [id, worker] : moves) {
    const char* w = worker;
    FillOwn(id, [w](const CommandCall&) {
      Prepare();
      // The tag is asked for when the command runs, after Prepare, so it is that of the document
      // current at that moment.
      CallWorker(w, {"", Doc()});
    });
  }
  // Failures of these two dialogs are passed over: the page stays as it was.
  const std::pair<const char*, std::pair<const char*, const char*>> dialogs[] = {
      {"mnuGoToPage", {"Going to page", "frmGoToPage"}},
      {"mnuSetNumber", {"Setting Page Number", "frmSetPageNumber"}}};
  for (const auto& [id, d] : dialogs) {
    const auto dialog = d;
    FillOwn(id, [dialog](const CommandCall&) {
      zt::Guard(std::string(dialog.second) + ".Show", [&] {
        Prepare();
        Speak(dialog.first);
        MagnifierOff();
        // Made only after the preparation and speech, so the raised depth covers just the dialog.
        ModalDepth depth;
        CallWorker(std::string(dialog.second) + ".Show", {"", 0, true});
      });
    });
  }
  FillOwn("mnuSavePageSettings", [](const CommandCall&) {
    Prepare();
    Speak("Saving page view");
    CallWorker("fileModule.SavePageView");
  });
}

bool MagnifierOn() { return CallWorkerQuietly("viewerModule.MagnifySpokenWordOn") != 0; }

// One worker pair serves the five kinds of annotation, and the flag's name picks the kind. Reading
// and setting must therefore use the same string.
bool ShowFlag(int16_t t, const char* flag) { return CallWorker("frmChildDoc.ShowAnns", {flag, t}) != 0; }
void SetShowFlag(int16_t t, const char* flag, bool value) {
  CallWorker("frmChildDoc.SetShowAnns", {flag, t, value});
}

void FillThumbnailsAndAnnotations() {
  FillOwn("mnuPageThumbnail", [](const CommandCall&) {
    zt::Guard("mnuPageThumbnail_Click", [] {
      Prepare();
      const bool shown = Bars.showThumbnail;
      // Only a hidden pane with the magnifier on takes the other branch. Hiding the pane, or
      // showing it without the magnifier, is a plain toggle.
      if (shown || !MagnifierOn()) {
        CallWorker("captureModule.SetShowThumbnail", {"", 0, !shown});
      } else {
        // The magnifier shares the pane's place: it goes, the pane comes,
        // and the magnifier comes back on top of it, still checked.
        CallWorkerQuietly("frmHighlightDisplay.Unload");
        CallWorker("captureModule.SetShowThumbnail", {"", 0, true});
        CallWorkerQuietly("frmHighlightDisplay.Show");
        StateModule::CheckTool("mnuViewMagnifySpokenWord", true);
        StateModule::CheckToolbarButton(32, true);
      }
      // Reads the flag afresh, so the speech tells what the worker left behind and not what was
      // asked for.
      Speak(Bars.showThumbnail ? "Showing page thumbnail" : "Hiding page thumbnail");
    });
  });
  FillOwn("mnuThumbnailView", [](const CommandCall&) {
    // Taken before Prepare and kept, so the switch, the check of its result and the zoom act on
    // the same document.
    const int16_t t = Doc();
    Prepare();
    CallWorker("viewerModule.SetThumbnailView", {"", t, !app::Facts().ThumbView(t)});
    // Asked again after the worker, so the speech follows the state reached. On leaving the view
    // the document is zoomed to the current percentage, which travels as text, such as "100".
    if (app::Facts().ThumbView(t)) {
      Speak("Thumbnail view enabled");
    } else {
      Speak("Thumbnail view disabled");
      CallWorkerQuietly("frmChildDoc.ZoomDocument", {std::to_string(ZoomPercent()), t});
    }
  });
  const char* sizes[] = {"smallest", "small", "medium", "large", "largest", "jumbo"};
  for (int i = 0; i < 6; ++i) {
    // The commands count from 1 and the array from 0: "mnuThumbnailSize4" is sizes[3], "large",
    // and sends 4 to the worker.
    const int32_t size = i + 1;
    const std::string speech = std::string("Thumbnail size set to ") + sizes[i];
    FillOwn("mnuThumbnailSize" + std::to_string(size), [size, speech](const CommandCall&) {
      Prepare();
      Speak(speech);
      CallWorker("viewerModule.SetThumbnailSize", {"", size});
    });
  }
  FillOwn("mnuViewMagnifySpokenWord", [](const CommandCall&) {
    Prepare();
    // Spoken before the toggle, so the wording is the reverse of the present state: a magnifier
    // that is on gives "Not magnifying spoken word".
    Speak(MagnifierOn() ? "Not magnifying spoken word" : "Magnifying spoken word");
    CallWorker("viewerModule.ToggleMagnifySpokenWord");
  });
  FillOwn("mnuShowAnnotationsNotes", [](const CommandCall&) {
    zt::Guard("mnuShowAnnotationsNotes_Click", [] {
      Prepare();
      const int16_t t = Doc();
      if (t <= 0) return;
      // The stored flag is turned round first; the check mark, the speech and the drawing below
      // all follow this new value. The flag and the check mark change even when the image control
      // is not visible.
      const bool show = !ShowFlag(t, "ShowNoteAnns");
      SetShowFlag(t, "ShowNoteAnns", show);
      StateModule::CheckTool("mnuShowAnnotationsNotes", show);
      const bool visible = app::Facts().ImageControlVisible(t);
      if (show) {
        Speak("Showing all note annotations");
        if (visible) {
          CallWorkerQuietly("Highlight.AnnotateNotes", {"", t});
          CallWorkerQuietly("OCR.InvalidatePageCaches", {"", t});
        }
      } else {
        Speak("Hiding all note annotations");
        if (Seam().ActiveDocHasSelectedNote()) {
          // The focus drops the selection; a note still selected is a fault.
          Seam().FocusDocument(t);
          if (Seam().ActiveDocHasSelectedNote()) {
            // Leaves the guarded block, so neither the removal of the annotations nor the update
            // of the note tools below is reached.
            throw zt::Error(5, "a note is still selected after the notes were hidden");
          }
        }
        if (visible) {
          CallWorkerQuietly("frmChildDoc.ImageControlRemoveNoteAnnotations", {"", t});
          CallWorkerQuietly("OCR.InvalidatePageCaches", {"", t});
        }
      }
      StateModule::UpdateNoteTools(t);
    });
  });
  FillOwn("mnuShowAnnotationsSounds", [](const CommandCall&) {
    zt::Guard("mnuShowAnnotationsSounds_Click", [] {
      Prepare();
      const int16_t t = Doc();
      if (t <= 0) return;
      const bool show = !ShowFlag(t, "ShowSoundAnns");
      SetShowFlag(t, "ShowSoundAnns", show);
      StateModule::CheckTool("mnuShowAnnotationsSounds", show);
      const bool visible = app::Facts().ImageControlVisible(t);
      Speak(show ? "Showing all voice notes" : "Hiding all voice notes");
      if (visible) {
        // Only a visible image control is touched: showing draws the marks, hiding takes them off.
        CallWorkerQuietly(show ? "SoundModule.AnnotateSounds" : "frmChildDoc.ImageControlRemoveSoundAnnotations",
                          {"", t});
      }
      StateModule::UpdateNoteTools(t);
    });
  });
  struct Toggle {
    const char* id;
    const char* flag;
    const char* shown;
    const char* hidden;
  };
  const Toggle highlights[] = {
      {"mnuShowAnnotationsHighlighting", "ShowHighlightingAnns", "Showing all highlighting annotations",
       "Hiding all highlighting annotations"},
      {"mnuShowAnnotationsCircles", "ShowCircleAnns", "Showing all circle annotations",
       "Hiding all circle annotations"}};
  for (const Toggle& g : highlights) {
    // Copies the row, because the highlights array is gone once this function returns while the
    // command lives on.
    FillOwn(g.id, [g](const CommandCall&) {
      Prepare();
      const int16_t t = Doc();
      if (t <= 0) return;
      const bool show = !ShowFlag(t, g.flag);
      SetShowFlag(t, g.flag, show);
      StateModule::CheckTool(g.id, show);
      Speak(show ? g.shown : g.hidden);
      // Highlights and circles share these two workers, so the marks are removed and drawn anew
      // whether the kind is being shown or hidden. The flag has to be set before this point, or
      // the drawing would run with the old value.
      CallWorkerQuietly("frmChildDoc.ImageControlRemoveHighlightAnnotations", {"", t});
      CallWorkerQuietly("Highlight.AnnotateHighlights", {"", t});
      GUIModule::UpdateEditCommands(t);
    });
  }
  FillOwn("mnuShowAnnotationsBookmarks", [](const CommandCall&) {
    Prepare();
    const int16_t t = Doc();
    // Without a document there is no window whose bookmarks could show.
    if (t <= 0) return;
    const bool show = !ShowFlag(t, "ShowBookmarkAnns");
    SetShowFlag(t, "ShowBookmarkAnns", show);
    StateModule::CheckTool("mnuShowAnnotationsBookmarks", show);
    const bool visible = app::Facts().ImageControlVisible(t);
    Speak(show ? "Showing all bookmark annotations" : "Hiding all bookmark annotations");
    // The flag and the check mark are already changed here, so a document without a visible image
    // control still keeps the choice.
    if (visible) {
      CallWorkerQuietly(show ? "Highlight.AnnotateBookmarks" : "frmChildDoc.ImageControlRemoveBookmarkAnnotations",
                        {"", t});
    }
    GUIModule::UpdateEditCommands(t);
  });
}

// --- Read menu -------------------------------------------------------------------------

void SpeedCommand(bool up) {
  Prepare();
  const int32_t s = Language::GetLanguageSpeed(app::Settings.ReadingLanguage_v8);
  const int32_t min = CallWorkerQuietly("vocalonModule.ActiveVoiceMinSpeed", {}, 1);
  const int32_t max = CallWorkerQuietly("vocalonModule.ActiveVoiceMaxSpeed", {}, 1000);
  // Both comparisons are strict, so a speed on the limit takes no step. With limits of 80 and 400,
  // speeding up at 399 goes ahead and at 400 only speaks the maximum; slowing down at 80 only
  // speaks the minimum.
  if (up ? s < max : min < s) {
    // When combo bars exist the step goes through their own click handling; the worker does it
    // only when there are none. Neither way speaks from here.
    if (ComboBars* bars = ComboBars::Current()) {
      up ? bars->WPMUpClicked() : bars->WPMDownClicked();
    } else {
      CallWorker("vocalonModule.ChangeToolbarSpeed", {up ? "Up" : "Down"});
    }
  } else {
    Speak(up ? "Reading speed at maximum" : "Reading speed at minimum");
  }
}

void FillRead() {
  // Start, pause and stop: nothing else, and the dispatcher leaves the
  // reading it started alone.
  Fill("mnuReadStartReading_Click",
       [](const CommandCall&) { CallWorker("Reading.PauseOrResumeReadingCommand"); });
  FillOwn("mnuReadBack", [](const CommandCall&) {
    Prepare();
    CallWorker("Reading.ReadPreviousUnit");
  });
  FillOwn("mnuReadForward", [](const CommandCall&) {
    Prepare();
    CallWorker("Reading.ReadNextUnit");
  });
  FillOwn("mnuReadIncreaseReadingSpeed", [](const CommandCall&) { SpeedCommand(true); });
  FillOwn("mnuReadDecreaseReadingSpeed", [](const CommandCall&) { SpeedCommand(false); });
  struct Mode {
    const char* id;
    const char* speech;
    // The text SetReadModeMenu is given, which can differ from the speech: "Reading self paced" is
    // spoken but "Self-paced" is set.
    const char* mode;
  };
  const Mode modes[] = {{"mnuReadContinuous", "Reading continuous", "Continuous"},
                        {"mnuReadSelfPaced", "Reading self paced", "Self-paced"},
                        {"mnuReadWordbyWord", "Reading word by word", "Word by word"},
                        {"mnuReadBackMode", "Reading Test mode", "Reading Test"},
                        {"mnuReadBackAfter", "Listen and Read mode", "Listen and Read"}};
  for (const Mode& m : modes) {
    FillOwn(m.id, [m](const CommandCall&) {
      Prepare();
      Speak(m.speech);
      StateModule::SetReadModeMenu(m.mode);
    });
  }
  const char* units[] = {"Word", "Phrase", "Line", "Sentence", "Paragraph", "Heading", "Highlight"};
  // The position in the array is the unit's number, from 0 for Word to 6 for Highlight, so the
  // names cannot be reordered alone. Number 1 is Phrase, the one unit that needs the language
  // check below.
  for (int16_t unit = 0; unit < 7; ++unit) {
    const std::string name = units[unit];
    FillOwn("mnuReadBy" + name, [unit, name](const CommandCall&) {
      Prepare();
      Speak("Reading by " + zt::text::LCase(name));
      StateModule::SetReadByMenu(unit);
      if (unit == 1) CallWorkerQuietly("vocalonModule.CheckPhraseUnitForLanguage");
    });
  }
}

// --- Dictionary and online reference --------------------------------------------------

void Lexical(const char* what) { CallWorker("LexicalModule.LexicalCommand", {what}); }

void FillDictionary() {
  FillOwn("mnuGetDefinition", [](const CommandCall&) {
    Prepare();
    // Tested after Prepare, so a locked dictionary still prepares the frame but does not stop the
    // reading or speak.
    if (!app::FeatureLocks.DictionaryEnabled) return;
    StopReading();
    Speak("Getting definition");
    Lexical("Definition");
  });
  FillOwn("mnuGetDefinitionPopUp", [](const CommandCall&) {
    // The pop-up's variant goes straight to the look-up, with no preparation, no stopping of the
    // reading and no speech.
    if (app::FeatureLocks.DictionaryEnabled) Lexical("Definition");
  });
  FillOwn("mnuGetWordPicture", [](const CommandCall&) {
    Prepare();
    if (!app::FeatureLocks.DictionaryEnabled) return;
    StopReading();
    Speak("Getting picture");
    Lexical("Picture");
  });
  FillOwn("mnuGetSyllables", [](const CommandCall&) {
    zt::Guard("mnuGetSyllables_Click", [] {
      bool noSelection = false;
      // The selection has to be measured before the look-up, which itself selects the word;
      // afterwards a bare caret could no longer be told from a selection.
      if (!NoDocument()) {
        try {
          noSelection = app::Facts().TextSelLength(Doc()) == 0;
        } catch (const std::exception&) {
          noSelection = true;  // an unreadable selection counts as none
        }
      }
      Prepare();
      StopReading();
      Speak("Getting syllables");
      Lexical("Syllables");
      // Asked again, and the tag read afresh, instead of relying on what held before the look-up.
      if (NoDocument()) return;
      const int16_t t = Doc();
      if (app::Facts().MozillaSocket(t) <= 0) Seam().FocusDocument(t);
      // The look-up selected the word; a caret stays a caret.
      if (noSelection) CallWorkerQuietly("frmChildDoc.SetTextSelLength", {"0", t});
    });
  });
  FillOwn("mnuGetSynonyms", [](const CommandCall&) {
    // Tested before Prepare, unlike the dictionary lock above, so a locked command does nothing at
    // all.
    if (!app::FeatureLocks.SynonymsEnabled) return;
    Prepare();
    StopReading();
    Speak("Getting synonyms");
    Lexical("Synonyms");
  });
  FillOwn("mnuLookupInEncarta", [](const CommandCall&) {
    Prepare();
    Speak("Looking up in Encarta");
    CallWorker("LexicalModule.LookupInEncarta");
  });
  FillOwn("mnuSpellWords", [](const CommandCall&) {
    Prepare();
    CallWorker("LexicalModule.SpellWordCommand");
  });
  FillOwn("mnuSpecificLexical", [](const CommandCall&) {
    Prepare();
    Speak("Showing specific lexical tools dialog");
    CallWorkerQuietly("asrModule.DeactivateCommandSet");
    // The voice commands come back however the dialog ends.
    struct VoiceCommandsBack {
      ~VoiceCommandsBack() {
        // Guarded because an exception that leaves a destructor ends the program.
        zt::Guard("mnuSpecificLexical_Click", [] { CallWorkerQuietly("asrModule.RefreshASRCommandSet"); });
      }
    } back;
    MagnifierOff();
    CallWorker("frmLexOptions.GetWord");
  });
  FillOwn("mnuPictDictSetup", [](const CommandCall&) {
    Prepare();
    ModalDepth depth;
    CallWorker("frmPictureDictionaries.Show", {"", 0, true});
  });
  FillOwn("mnuLexiqua", [](const CommandCall&) {
    Prepare();
    Speak("Showing online reference lookup dialog");
    CallWorker("frmLexiqua.Show", {"", 0, true});
    CallWorkerQuietly("frmLexiqua.Unload");
  });
  FillOwn("mnuLexiquaHistory", [](const CommandCall&) {
    Prepare();
    if (NoDocument()) return;
    Speak("Showing online reference history");
    // Raised only after the document check and the speech, so a command that ends early does not
    // touch the depth.
    ModalDepth depth;
    CallWorker("frmLexiquaHistory.Show", {"", 0, true});
  });
}

// --- Note pop-up commands ----------------------------------------------------------------

void FillNoteCommands() {
  struct Change {
    const char* id;
    const char* speech;
    const char* worker;
    // Tells the two width commands apart, since they share one worker: true for fixed width, false
    // for auto width. The sticky and text rows pass false as well.
    bool manual;
  };
  const Change changes[] = {
      {"mnuAnnPopupSticky", "Selected note is a sticky note", "frmChildDoc.MakeSelectedNoteSticky", false},
      {"mnuAnnPopupText", "Selected note is a text note", "frmChildDoc.MakeSelectedNoteText", false},
      {"mnuAnnPopupFixedWidth", "Selected note is a manual width note",
       "frmChildDoc.MakeSelectedNoteManualOrAutoWidth", true},
      {"mnuAnnPopupAutoWidth", "Selected note is an auto width note",
       "frmChildDoc.MakeSelectedNoteManualOrAutoWidth", false}};
  for (const Change& c : changes) {
    FillOwn(c.id, [c](const CommandCall&) {
      if (NoDocument()) return;
      Prepare();
      Speak(c.speech);
      CallWorker(c.worker, {"", Doc(), c.manual});
    });
  }
  FillOwn("mnuAnnPopupDelete", [](const CommandCall&) {
    if (NoDocument()) return;
    Prepare();
    const int16_t t = Doc();
    // A document that cannot be edited keeps its note, and the command ends before it speaks.
    if (!app::Facts().IsEditable(t)) return;
    Speak("Deleting selected note");
    if (app::Facts().StickyOrTextNoteSelected(t)) CallWorker("frmChildDoc.DeleteSelectedStickyOrTextNote", {"", t});
  });
  // The table passes 1 for move, 0 for resize.
  Fill("mnuAnnPopupMoveResize_Click", [](const CommandCall& call) {
    if (NoDocument()) return;
    Prepare();
    if (!Seam().ActiveDocHasSelectedNote()) return;
    // The move command, with number 1, sends "61456" and the resize command, with number 0, sends
    // "61440"; the code travels as text ahead of the document's tag.
    const int32_t code = call.number != 0 ? 61456 : 61440;  // the system move / size commands
    zt::Guard("mnuAnnPopupMoveResize_Click",
              [&] { CallWorker("Imaging.DragAnnotation", {std::to_string(code), Doc()}); });
  });
  const std::pair<const char*, std::pair<const char*, const char*>> edits[] = {
      {"mnuAnnPopupCut", {"Cutting selected text", "Cut"}},
      {"mnuAnnPopupCopy", {"Copying selected text", "Copy"}},
      {"mnuAnnPopupPaste", {"Pasting selected text", "Paste"}}};
  for (const auto& [id, e] : edits) {
    const auto edit = e;
    FillOwn(id, [edit](const CommandCall&) {
      Prepare();
      if (NoDocument()) return;
      // Without a selected note there is nothing to edit, so the user gets a message and the
      // worker is not called.
      if (!Seam().ActiveDocHasSelectedNote()) {
        varModule::ZNDLBox("Select a Sticky or Text Note first!", nullptr, 0, 64);
        return;
      }
      Speak(edit.first);
      CallWorker("frmChildDoc.ExecuteSelectedNote", {edit.second, Doc()});
    });
  }
}

}  // namespace

// No command name occurs in two of these groups, so the order of the calls does not matter.
void FillReadCommands() {
  FillView();
  FillPages();
  FillThumbnailsAndAnnotations();
  FillRead();
  FillDictionary();
  FillNoteCommands();
}

// A null target takes the command's body away. Clearing the list afterwards makes a second call do
// nothing and lets a later fill start anew.
void EmptyReadCommands() {
  for (const std::string& target : Filled()) SetCommandTarget(target, nullptr);
  Filled().clear();
}

// --- Note pop-up ---------------------------------------------------------------------

NotePopup::NotePopup(frmMDI& frame) : frame_(frame), timer_(frame.Add<zt::forms::Timer>("tmrAnnPopup")) {
  // Off until a request comes; the menu then opens from the timer's tick, about 50 ms later, and
  // not inside the call that asked for it.
  timer_.SetEnabled(false);
  timer_.SetInterval(50);
  timer_.Tick = [this] { ShowNotePopup(); };
  SetWorker("frmMDI.RequestNotePopup", [this](WorkerCall&) {
    RequestNotePopup();
    return 0;
  });
}

// The worker and the tick both hold a pointer to this object, so both are taken away before it
// goes; a later request or tick would otherwise call into a destroyed object.
// DestroyProgramMainFrame drops the controls before the frame, so the timer added to the frame is
// still there to be stopped.
NotePopup::~NotePopup() {
  SetWorker("frmMDI.RequestNotePopup", nullptr);
  timer_.SetEnabled(false);
  timer_.Tick = nullptr;
}

// A further request before the tick enables a timer that is already on, so several quick requests
// open one menu.
void NotePopup::RequestNotePopup() { timer_.SetEnabled(true); }
zt::forms::Timer& NotePopup::tmrAnnPopup() { return timer_; }

// Sets the menu's checks from the selected note, opens the menu and then clears the note
// properties. Each step has its own guard, so one that fails does not keep the later ones from
// running.
void NotePopup::ShowNotePopup() {
  // One request opens the menu once.
  timer_.SetEnabled(false);
  const int16_t t = Seam().CurrentDocTag();
  if (t <= 0) return;
  const char* name = "frmMDI::tmrAnnPopup_Timer()";
  // These values stand if the worker calls below fail: the index goes on as -1, and a width of 0
  // leaves both width items unchecked and the size item disabled.
  int32_t n = -1;
  int32_t width = 0;
  zt::Guard(name, [&] { n = CallWorker("frmChildDoc.GetNoteIndexNumber", {"", t}); });
  zt::Guard(name, [&] { width = CallWorker("frmChildDoc.GetNoteWidth", {std::to_string(n), t}); });
  zt::Guard(name, [&] {
    StateModule::CheckTool("mnuAnnPopupSticky",
                           CallWorker("frmChildDoc.IsStickyNoteAnnotation", {std::to_string(n), t}) != 0);
  });
  zt::Guard(name, [&] {
    StateModule::CheckTool("mnuAnnPopupText",
                           CallWorker("frmChildDoc.IsTextNoteAnnotation", {std::to_string(n), t}) != 0);
  });
  // The sign of the width tells the kind: 120 checks fixed width and -120 checks auto width, while
  // 0 checks neither.
  zt::Guard(name, [&] { StateModule::CheckTool("mnuAnnPopupFixedWidth", width > 0); });
  zt::Guard(name, [&] { StateModule::CheckTool("mnuAnnPopupAutoWidth", width < 0); });
  // Only a note of fixed width can be resized.
  zt::Guard(name, [&] { StateModule::EnableTool("mnuAnnPopupSize", width > 0); });
  zt::Guard(name, [&] {
    zt::commandbar::Tavrix* bar = app::ActiveTB();
    // Leaves only this guarded step; the clearing below still runs without a command bar.
    if (!bar) return;
    auto tool = bar->Tools().Find("mnuAnnPopupMenu");
    if (!tool) throw zt::Error(5, "the note pop-up menu is missing");
    bar->PopUp(*tool);
  });
  zt::Guard(name, [&] { CallWorkerQuietly("frmChildDoc.ClearPropsAnn", {"", t}); });
}

// --- Everything together ---------------------------------------------------------------

ReadControls::ReadControls(frmMDI& frame) : bars(frame), notePopup(frame) { FillReadCommands(); }
// Runs before the members are destroyed, so the commands are emptied while the bars and the note
// pop-up still exist.
ReadControls::~ReadControls() { EmptyReadCommands(); }

// The commands stay filled only as long as the returned object lives, so the caller has to keep
// it.
std::unique_ptr<ReadControls> InstallReadControls(frmMDI& frame) { return std::make_unique<ReadControls>(frame); }

}  // namespace mainframe
