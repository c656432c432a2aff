// Zandrel Tessaly - GPL-3.0-or-later
#include "app/mainframe/framecommands.h"

#include <functional>
#include <initializer_list>

#include "app/core/application.h"
#include "app/core/messagehook.h"
#include "app/core/preffilemodule.h"
#include "app/core/registrysettings.h"
#include "app/core/speechhook.h"
#include "app/core/usagelog.h"
#include "app/mainframe/commanddispatch.h"
#include "app/mainframe/dispatchseam.h"
#include "app/mainframe/dispatchtable.h"
#include "app/mainframe/frmabout.h"
#include "app/mainframe/framestate.h"
#include "app/mainframe/frameworkers.h"
#include "app/mainframe/frmmdi.h"
#include "app/mainframe/messagebox.h"
#include "app/modes/commandstate.h"
#include "app/modes/statemodule.h"
#include "outside/commandbar/tavrix.h"
#include "outside/commandbar/tool.h"
#include "platform/core/errors.h"
#include "platform/forms/mdiform.h"

namespace mainframe {
namespace {

// Remembers each target filled here so that EmptyFrameCommands can take out exactly those. Code
// that calls SetCommandTarget directly has to add its name itself, or its procedure stays in the
// command table after the frame's commands are emptied.
std::vector<std::string>& Filled() {
  static std::vector<std::string> names;
  return names;
}

using Body = std::function<void(const CommandCall&)>;

// A command whose worker is missing tells the user and stops; every
// other failure goes to the dispatcher, which reports it.
void Fill(const std::string& id, Body body) {
  // The table is keyed by the full procedure name: the id "mnuSave" becomes
  // "frmMDI.mnuSave_Click".
  const std::string target = "frmMDI." + id + "_Click";
  SetCommandTarget(target, [body = std::move(body)](const CommandCall& call) {
    try {
      body(call);
    } catch (const WorkerMissing&) {
      TellNotAvailable(call.caption, call.id);
    }
  });
  Filled().push_back(target);
}

void Prepare() { CallWorkerQuietly("frmMDI.PrepareForCommand"); }
void Speak(const std::string& text) { vocalonModule::SpeakButtonName(text); }
bool NoDocument() { return Seam().NoActiveDoc(); }
// Slot of the active document window, 0 for none. Bodies that make several calls read it once into
// a local, so that each step works on the same window.
int16_t ActiveDoc() { return Seam().CurrentDocTag(); }
void MagnifierOff() { CallWorkerQuietly("frmHighlightDisplay.HideMagnifier"); }
void VoiceCommandsOff() { CallWorkerQuietly("asrModule.DeactivateCommandSet"); }
void VoiceCommandsOn() { CallWorkerQuietly("asrModule.RefreshASRCommandSet"); }

// Raises the modal depth for the time of a dialog, on every way out.
struct ModalDepth {
  ModalDepth() { ++app::ModalDialogDepth; }
  ~ModalDepth() { --app::ModalDialogDepth; }
  // A copy would lower the depth a second time for a single raise.
  ModalDepth(const ModalDepth&) = delete;
  ModalDepth& operator=(const ModalDepth&) = delete;
};

// The depth is up only while the Show worker runs, so this suits dialogs whose Show returns after
// they close. The replace dialog does not come through here, because it lowers the depth itself
// when it unloads.
void Modal(const char* dialog) {
  ModalDepth depth;
  CallWorker(std::string(dialog) + ".Show", {"", 0, true});
}

// Prepare, speak, then the worker: the plain commands.
struct Plain {
  const char* id;
  const char* speech;  // "" says nothing
  const char* worker;
  bool prepare = true;
  bool needsDocument = false;
  int32_t number = 0;
};

// Rows that share a worker differ only in number. "mnuLineSpacingTriple" calls its worker with 3
// and true, "mnuAlignmentLeft" with 0 and false; "mnuCloseAll" and "mnuCloseAllLexical" both call
// Reading.CloseAllDocs, with 0 and false against 1 and true. Fields left out keep the defaults of
// Plain, so "mnuCopy" is the one row that skips Prepare.
constexpr Plain kPlain[] = {
    {"mnuOpenFromLibrary", "Open from library dialog", "fileModule.OpenFromLibrary"},
    {"mnuSaveToLibrary", "Save to library dialog", "fileModule.SaveToLibrary"},
    {"mnuClose", "Closing file", "fileModule.CloseActiveDoc"},
    {"mnuSave", "Saving file", "vocalonModule.FileSaveCommand"},
    {"mnuPrint", "Print file dialog", "viewerModule.PrintCommand"},
    {"mnuCut", "Cutting selection", "viewerModule.CutCommand"},
    {"mnuCopy", "Copying selection", "viewerModule.CopyCommand", false},
    {"mnuPaste", "Pasting selection", "viewerModule.PasteCommand"},
    {"mnuPageBreak", "", "TextBoxModule.InsertPageBreak"},
    {"mnuLineSpacingSingle", "Changing line spacing to single", "TextBoxModule.ChangeLineSpacing",
     true, false, 1},
    {"mnuLineSpacingDouble", "Changing line spacing to double", "TextBoxModule.ChangeLineSpacing",
     true, false, 2},
    {"mnuLineSpacingTriple", "Changing line spacing to triple", "TextBoxModule.ChangeLineSpacing",
     true, false, 3},
    {"mnuAlignmentLeft", "Changing text alignment to left", "TextBoxModule.ChangeTextAlignment",
     true, false, 0},
    {"mnuAlignmentRight", "Changing text alignment to right", "TextBoxModule.ChangeTextAlignment",
     true, false, 1},
    {"mnuAlignmentCenter", "Changing text alignment to centered",
     "TextBoxModule.ChangeTextAlignment", true, false, 2},
    {"mnuCloseAll", "Closing all open document windows", "Reading.CloseAllDocs", true, false, 0},
    {"mnuCloseAllLexical", "Closing all open lexical windows", "Reading.CloseAllDocs", true, false,
     1},
};

// Prepare, speak, then a modal dialog.
struct Dialog {
  const char* id;
  const char* speech;
  const char* dialog;
  bool needsDocument = false;
  bool magnifierOff = false;
};

constexpr Dialog kDialogs[] = {
    {"mnuConfigureLibrary", "Configure library dialog", "frmUniversalLibrary"},
    {"mnuExtractText", "Extract Text", "frmExtractText", true},
    {"mnuInsertExistingPage", "Showing move existing page dialog", "frmInsertPage"},
};

void FillPlain() {
  for (const Plain& p : kPlain) {
    // The row is captured by value. Its strings are literals, so the copied pointers stay good for
    // as long as the procedure is in the table.
    Fill(p.id, [p](const CommandCall&) {
      if (p.prepare) Prepare();
      if (p.needsDocument && NoDocument()) return;
      if (*p.speech) Speak(p.speech);
      CallWorker(p.worker, {"", p.number, p.number != 0});
    });
  }
  for (const Dialog& d : kDialogs) {
    Fill(d.id, [d](const CommandCall&) {
      Prepare();
      // The document check stands before the speech, so a command that cannot run does not
      // announce a dialog.
      if (d.needsDocument && NoDocument()) return;
      Speak(d.speech);
      if (d.magnifierOff) MagnifierOff();
      Modal(d.dialog);
    });
  }
}

// Logs the opening of a window locally and to the network under the same code: 324 from the new
// image command, 323 from the new text command. The tag goes in as the call's number and the
// caption comes back in its text; when there is no caption worker the text stays empty and both
// entries are still made.
void UsageEventForNewWindow(int16_t code, int32_t docTag) {
  WorkerCall caption{"", docTag};
  if (HasWorker("frmChildDoc.GetMyCaptionName")) CallWorkerInto("frmChildDoc.GetMyCaptionName", caption);
  UserLog::logUserEventError(code, caption.text, "");
  CallWorkerQuietly("NetworkModule.LogServerEvent", {caption.text, code});
}

void FillFileCommands() {
  Fill("mnuNewImageFile", [](const CommandCall&) {
    Prepare();
    Speak("Creating new image file");
    const int32_t t = CallWorker("fileModule.NewImageFile", {"", 0, true});
    // The worker returns the new window's tag; zero or less means no window was made, and then
    // nothing is logged.
    if (t <= 0) return;
    UsageEventForNewWindow(324, t);
  });
  Fill("mnuNewTextFile", [](const CommandCall&) {
    Prepare();
    Speak("Creating new text file");
    const int32_t t = CallWorker("fileModule.NewTextFile");
    if (t <= 0) return;
    CallWorkerQuietly("autoSpell.autoSpellStartDocument", {"", ActiveDoc()});
    UsageEventForNewWindow(323, t);
  });
  Fill("mnuOpen", [](const CommandCall&) {
    Prepare();
    Speak("Open file dialog");
    // Files downloaded earlier are offered before the ordinary dialog. Cancel ends the command and
    // keeps the count, so the question comes up again next time. Yes opens the list and then
    // clears the count; No clears it and goes on to the dialog below.
    if (CallWorkerQuietly("Online.LastDownloadFileCount") > 0) {
      const int16_t answer = varModule::ZNDLBox(
          "Would you like to open the file or files you last downloaded?", nullptr, app::kMbYesNo);
      if (answer == zt::mb::kAnswerCancel) return;
      if (answer == zt::mb::kAnswerYes) {
        CallWorker("fileModule.OpenOnlineFileList");
        CallWorkerQuietly("Online.ClearLastDownloadFileCount");
        return;
      }
      CallWorkerQuietly("Online.ClearLastDownloadFileCount");
    }
    // Only a positive result, a file really opened, queues the spelling check, and it is queued
    // for the window active by then.
    if (CallWorker("fileModule.OpenFile", {"", 0, true}) > 0) {
      CallWorkerQuietly("autoSpell.autoSpellQueueCheck", {"", ActiveDoc()});
    }
  });
  Fill("mnuSaveAs", [](const CommandCall&) {
    Prepare();
    Speak("Save file as dialog");
    CallWorkerQuietly("Reading.ResetReading");
    CallWorker("vocalonModule.FileSaveAsCommand");
  });
  Fill("mnuImportFile", [](const CommandCall&) {
    Prepare();
    Speak("Showing import file dialog");
    // An answer of 0 means that no further document may be opened, and the command ends before the
    // magnifier or the dialog is touched.
    if (CallWorkerQuietly("Reading.AllowAnotherDoc", {}, 1) == 0) return;
    MagnifierOff();
    Modal("frmImport");
  });
  Fill("mnuExportFile", [](const CommandCall&) {
    Prepare();
    // With no document, or one that is copy protected, the command ends silently: both checks come
    // before the speech. NoDocument is tested first, so the protection worker is not asked about
    // slot 0.
    if (NoDocument() || CallWorkerQuietly("frmChildDoc.CopyProtected", {"", ActiveDoc()}) != 0) {
      return;
    }
    Speak("Showing export file dialog");
    MagnifierOff();
    Modal("frmExport");
  });
  Fill("mnuExtractAnnotations", [](const CommandCall&) {
    Prepare();
    if (NoDocument()) return;
    Speak("Extract Annotations");
    ModalDepth depth;
    CallWorker("frmExtract.showExtractDialog");
  });
  // Filled directly, with the same missing-worker answer that Fill gives, so the name is added to
  // Filled by hand below. Reading stops before the document check, and therefore stops even when
  // there is nothing to mail. A nonzero number in the call reaches SendMail as a true flag.
  SetCommandTarget("frmMDI.mnuMailRecip_Click", [](const CommandCall& call) {
    try {
      Prepare();
      CallWorkerQuietly("Reading.StopReading");
      if (NoDocument()) return;
      Speak("Send To Mail");
      CallWorker("frmMAPI.SendMail", {"", 0, call.number != 0});
    } catch (const WorkerMissing&) {
      TellNotAvailable(call.caption, call.id);
    }
  });
  Filled().push_back("frmMDI.mnuMailRecip_Click");
  Fill("mnuCreateMP3", [](const CommandCall&) {
    Prepare();
    // With no document the dialog opens without a copy check, since there is no file to protect.
    // The refusal is shown only when a document is active and the worker answers 0 for it.
    if (NoDocument() || CallWorkerQuietly("GUIModule.DocCopyAllowed", {"", ActiveDoc()}, 1) != 0) {
      Speak("Create audio file dialog");
      CallWorker("MP3Module.CreateMP3File");
    } else {
      varModule::ZNDLBox(
          "This file has been copy protected.  You cannot create an audio file from it.", nullptr,
          app::kMbOk, app::kMbInformation);
    }
  });
  Fill("mnuAudioMonitor", [](const CommandCall&) {
    zt::Guard("frmMDI::mnuAudioMonitor_Click()", [] {
      Prepare();
      Speak("Audio file monitor");
      Modal("frmMP3Spooler");
    });
  });
  // Opens the quick-pick entry whose number came with the call. The path worker fills path.text in
  // place from that number, and OpenFile gets this path with a false flag, where "mnuOpen" passes
  // no path and true.
  SetCommandTarget("frmMDI.mnuQuickPick_Click", [](const CommandCall& call) {
    try {
      Prepare();
      WorkerCall path{"", call.number};
      CallWorkerInto("varModule.QuickPickPath", path);
      CallWorkerQuietly("fileModule.SetQuickPickOpen", {"", 0, true});
      int32_t r = 0;
      // The quick-pick mark is up only while OpenFile runs. It has to come down on failure too, or
      // later opens would still count as quick picks; the exception then goes on, so the outer
      // catch can still answer a missing worker.
      try {
        r = CallWorker("fileModule.OpenFile", {path.text, 0, false});
      } catch (...) {
        CallWorkerQuietly("fileModule.SetQuickPickOpen", {"", 0, false});
        throw;
      }
      CallWorkerQuietly("fileModule.SetQuickPickOpen", {"", 0, false});
      if (r > 0) CallWorkerQuietly("autoSpell.autoSpellQueueCheck", {"", ActiveDoc()});
    } catch (const WorkerMissing&) {
      TellNotAvailable(call.caption, call.id);
    }
  });
  Filled().push_back("frmMDI.mnuQuickPick_Click");
}

void FillEditCommands(frmMDI& frame) {
  Fill("mnuUndo", [](const CommandCall&) {
    Prepare();
    if (NoDocument()) return;
    Speak("Undoing last action");
    const int16_t t = ActiveDoc();
    // A window showing a picture is left alone, and so is one with nothing to undo. The reading
    // string is reset only after Undo has run, because the text it was taken from may have
    // changed.
    if (CallWorkerQuietly("frmChildDoc.IsDisplayingPicture", {"", t}) != 0) return;
    if (CallWorker("frmChildDoc.CanUndo", {"", t}) == 0) return;
    CallWorker("frmChildDoc.Undo", {"", t});
    CallWorkerQuietly("Reading.ResetReadingString", {"", 0, true});
    CallWorkerQuietly("frmChildDoc.MarkDirty", {"", t});
  });
  Fill("mnuSearch", [&frame](const CommandCall&) {
    zt::Guard("frmMDI::mnuReplace_Click()", [&frame] {
      // The command is a toggle: a visible find bar is closed at once, without Prepare and without
      // needing a document. Opening it is refused while the replace dialog is up, which
      // ReplaceMode tells.
      if (frame.FindBarVisible()) {
        frame.HideFindBar();
        return;
      }
      if (ReplaceMode || NoDocument()) return;
      CallWorkerQuietly("frmChildDoc.ForceCloseStickyOrTextNoteEdit", {"", ActiveDoc()});
      Prepare();
      frame.ShowFindBar();
    });
  });
  Fill("mnuReplace", [&frame](const CommandCall&) {
    zt::Guard("frmMDI::mnuReplace_Click()", [&frame] {
      // Find bar and replace dialog do not show together. The bar goes first, so it is closed even
      // when no document is active and the command then stops.
      if (frame.FindBarVisible()) frame.HideFindBar();
      if (NoDocument()) return;
      CallWorkerQuietly("frmChildDoc.ForceCloseStickyOrTextNoteEdit", {"", ActiveDoc()});
      Prepare();
      Speak("Showing replace dialog");
      VoiceCommandsOff();
      ReplaceMode = true;
      MagnifierOff();
      // The dialog lowers the depth and clears the mode when it unloads.
      ++app::ModalDialogDepth;
      try {
        CallWorker("frmReplace.Show", {"", 0, false});
      } catch (...) {
        // A dialog that failed to show will not unload, so the depth and the mode it would have
        // reset are put back here. Otherwise the program would count a modal dialog for good, and
        // "mnuSearch" would refuse to open the find bar.
        --app::ModalDialogDepth;
        ReplaceMode = false;
        throw;
      }
      VoiceCommandsOn();
    });
  });
  Fill("mnuSearchObject", [](const CommandCall&) {
    Prepare();
    Speak("Showing find object dialog");
    VoiceCommandsOff();
    MagnifierOff();
    {
      ModalDepth depth;
      CallWorker("frmFindObject.Show", {"", 0, false});
    }
    VoiceCommandsOn();
  });
  // Flips editing for the active document; it does nothing while reading aloud or without a
  // document. Here enabled is the state before the flip and !enabled the new one throughout. For a
  // text document with editing off, enabled is false: editing goes on, the tool is checked,
  // "Enabling editing" is spoken and the page break tool is enabled.
  Fill("mnuEnableEditing", [](const CommandCall&) {
    Prepare();
    if (Seam().IsReading()) return;
    const int16_t t = ActiveDoc();
    if (t < 1) return;
    const bool enabled = CallWorker("frmChildDoc.DocEditingEnabled", {"", t}) != 0;
    // Only switching off with unsaved changes asks first. Any answer but Yes leaves the document
    // and the tools as they were.
    if (enabled && CallWorkerQuietly("frmChildDoc.IsDirty", {"", t}) != 0) {
      std::string prompt = "Press Enter to disable editing";
      const int16_t answer = varModule::ZNDLBox(
          "You have already made changes to this file.  You might want to save your changes "
          "before disabling editing.  Do you want to disable editing anyway?",
          &prompt, app::kMbYesNo, app::kMbQuestion);
      if (answer != zt::mb::kAnswerYes) return;
    }
    CallWorker("frmChildDoc.SetDocEditingEnabled", {"", t, !enabled});
    StateModule::CheckTool("mnuEnableEditing", !enabled);
    Speak(enabled ? "Disabling editing" : "Enabling editing");
    const bool text = CallWorkerQuietly("frmChildDoc.IsTextDocument", {"", t}) != 0;
    StateModule::EnableTool("mnuPageBreak", text && !enabled);
    Seam().UpdateEditCommands(t);
  });
  SetCommandTarget("frmMDI.mnuEditReplaceWord_Click", [](const CommandCall& call) {
    try {
      Prepare();
      Speak("Change underlying word dialog");
      const int16_t t = ActiveDoc();
      // Text documents are turned away, as is a missing document; the command works on the word
      // that the OCR worker reports as selected, and ends if that is empty.
      if (t < 1 || CallWorkerQuietly("frmChildDoc.IsTextDocument", {"", t}) != 0) return;
      WorkerCall word{"", t};
      CallWorkerInto("OCR.SelectedWordText", word);
      if (word.text.empty()) return;
      VoiceCommandsOff();
      MagnifierOff();
      // The dialog starts from the selected word and writes the user's answer back into edit.text.
      // The word itself keeps the old text, so the two can be compared afterwards.
      WorkerCall edit{word.text, t};
      int32_t answered;
      {
        ModalDepth depth;
        answered = CallWorkerInto("frmProofEdit.Ask", edit);
      }
      if (answered == 0) return;  // cancelled
      // A change of letter case alone is a correction too.
      if (edit.text != word.text) CallWorker("OCR.VirEditWordNText", {edit.text, t});
    } catch (const WorkerMissing&) {
      TellNotAvailable(call.caption, call.id);
    }
  });
  Filled().push_back("frmMDI.mnuEditReplaceWord_Click");
}

void FillWindowAndHelpCommands(frmMDI& frame) {
  using zt::forms::Arrange;
  // The rows are temporaries that end with the loop, so each procedure captures its own copy; the
  // frame is captured by reference.
  struct ArrangeRow {
    const char* id;
    const char* speech;
    Arrange how;
    bool relayout;
  };
  for (const ArrangeRow& a : {ArrangeRow{"mnuCascade", "Cascading windows", Arrange::Cascade, false},
                              ArrangeRow{"mnuTileHorizontal", "Tiling windows horizontally",
                                         Arrange::TileHorizontal, true},
                              ArrangeRow{"mnuTileVertical", "Tiling windows vertically",
                                         Arrange::TileVertical, true},
                              ArrangeRow{"mnuArrangeIcons", "Arranging icons", Arrange::ArrangeIcons,
                                         false}}) {
    Fill(a.id, [a, &frame](const CommandCall&) {
      auto body = [&] {
        Prepare();
        Speak(a.speech);
        frame.ArrangeChildren(a.how);
        // Tiling changes the size of the windows, so the controls inside each open document are
        // fitted again after the children have been arranged. Cascading and arranging icons skip
        // this.
        if (a.relayout) {
          zt::Guard("frmMDI::UpdateAllDocuments()", [] {
            for (const DocWindowEntry& doc : Seam().DocumentWindows()) {
              CallWorkerQuietly("frmChildDoc.SizeDocControls", {"", doc.docTag});
            }
          });
        }
      };
      if (a.relayout) {
        zt::Guard("frmMDI::mnuTileHorizontal_Click()", body);
      } else {
        body();
      }
    });
  }
  Fill("mnuHelpTopics", [](const CommandCall&) {
    Prepare();
    Seam().StopReading();
    Speak("Showing help topics");
    CallWorker("HelpModule.ShowHelpContents");
  });
  // Keeps to one tutorial window: a tag of 1 or more brings the existing window to the front
  // instead of making another. The missing-worker catch sits inside the guard, so that case is
  // answered with the command's caption before the guard sees it.
  Fill("mnuHelpTutorial", [](const CommandCall& call) {
    zt::Guard("mnuHelpTutorial_Click", [&] {
      try {
        Prepare();
        if (Seam().IsReading()) Seam().StopReading();
        Speak("Showing how to");
        if (TutorialDocTag >= 1) {
          Seam().FocusDocument(TutorialDocTag);
          return;
        }
        // Cleared before the call, so that a failed creation leaves no negative tag from an
        // earlier try behind.
        TutorialDocTag = 0;
        WorkerCall shown{"How To Videos: Table of Contents"};
        TutorialDocTag = static_cast<int16_t>(CallWorkerInto("frmMDI.CreateTutorialIEDoc", shown));
        if (TutorialDocTag <= 0) varModule::ZNDLBox("Could not access HowTo.");
      } catch (const WorkerMissing&) {
        TellNotAvailable(call.caption, call.id);
      }
    });
  });
  Fill("mnuAbout", [](const CommandCall&) {
    Prepare();
    Speak("Showing about box");
    VoiceCommandsOff();
    MagnifierOff();
    {
      ModalDepth depth;
      // An installed about worker takes precedence; without one the frame's own form is shown. The
      // inner block lowers the modal depth before voice commands come back.
      if (HasWorker("frmAbout.Show")) {
        CallWorker("frmAbout.Show");
      } else {
        frmAbout about;
        about.Show(true);
      }
    }
    VoiceCommandsOn();
  });
  Fill("mnuTipOfTheDay", [&frame](const CommandCall&) {
    Speak("Showing next tip of the day");
    frame.ShowTipOfTheDay(1);
  });
  Fill("mnuTipOfTheDayPrev", [&frame](const CommandCall&) {
    Speak("Showing previous tip of the day");
    frame.ShowTipOfTheDay(-1);
  });
  // On a station set to automatic logon (option 1) the command only explains why it cannot run.
  // Otherwise reading stops and the documents are closed before a new user may log on.
  Fill("mnuChangeUser", [&frame](const CommandCall&) {
    if (CallWorkerQuietly("NetworkModule.NetworkLogonOption") == 1) {
      varModule::ZNDLBox(
          "This Network Station is set up to automatically log on to the Zandrel Tessaly Network "
          "Engine using your Windows logon name.  You cannot change to a different user name on "
          "this system.",
          nullptr, app::kMbOk, app::kMbInformation);
      return;
    }
    if (Seam().IsReading()) Seam().StopReading();
    MagnifierOff();
    CallWorker("Reading.CloseAllDocs", {"", 0, false});
    // Closing may leave windows open. The logon is then skipped and the current user stays;
    // settings and server messages are fetched only after a logon that succeeded. The caption is
    // set again in either case.
    if (Seam().DocumentWindows().empty() && CallWorker("varModule.UserLogon") != 0) {
      CallWorkerQuietly("frmMDI.ReloadUserSettings");
      CallWorkerQuietly("NetworkModule.GetServerToolbarSetRequests");
      CallWorkerQuietly("NetworkModule.GetServerMessages");
    }
    frame.SetMDICaption();
  });
  Fill("mnuCustomizeToolbars", [](const CommandCall&) {
    Prepare();
    Speak("Showing customize toolbars dialog");
    // The worker only flips word prediction, so its state is read once beforehand and decides both
    // calls: on, it is switched off for the customising and back on afterwards; off, it is not
    // touched.
    const bool prediction = CallWorkerQuietly("Toolbars.WordPredictionOn") != 0;
    if (prediction) CallWorker("Toolbars.ToggleWordPrediction");
    CallWorker("Toolbars.CustomizeToolbars");
    if (prediction) CallWorker("Toolbars.ToggleWordPrediction");
  });
}

void Relayout() {
  if (frmMDI* f = frmMDI::Current()) f->ApplyToolbarLayout();
}

void FillToolbarCommands() {
  // Bar 0 or 1 with the button size to give it. "mnuToolbarPopupTB1Small" is bar 1 with size 1, so
  // button bar two is shown with small buttons. Sizes 0 and 2 are both announced as large.
  struct Size {
    const char* id;
    int16_t bar;
    int16_t size;  // -1: hide
  };
  for (const Size& s : {Size{"mnuToolbarPopupTB0Large", 0, 0}, Size{"mnuToolbarPopupTB0LargeNC", 0, 2},
                        Size{"mnuToolbarPopupTB0Small", 0, 1}, Size{"mnuToolbarPopupTB0None", 0, -1},
                        Size{"mnuToolbarPopupTB1Large", 1, 0}, Size{"mnuToolbarPopupTB1LargeNC", 1, 2},
                        Size{"mnuToolbarPopupTB1Small", 1, 1}, Size{"mnuToolbarPopupTB1None", 1, -1}}) {
    Fill(s.id, [s](const CommandCall&) {
      bool& visible = s.bar == 0 ? Bars.buttonBarOneVisible : Bars.buttonBarTwoVisible;
      int16_t& size = s.bar == 0 ? Bars.buttonBarOneButtonSize : Bars.buttonBarTwoButtonSize;
      const std::string name = ToolbarName(s.bar);
      // Hiding leaves the stored size alone, so a bar shown again through its toggle comes back
      // with the size it had.
      if (s.size < 0) {
        Speak("Hiding " + name);
        visible = false;
      } else {
        Speak((s.size == 1 ? "Showing small " : "Showing large ") + name);
        visible = true;
        size = s.size;
        CallWorkerQuietly("Toolbars.SetTBDirty", {"", s.bar});
      }
      Relayout();
    });
  }
  for (int16_t bar : {int16_t{2}, int16_t{3}}) {
    Fill(bar == 2 ? "mnuToolbarPopupTB2" : "mnuToolbarPopupTB3", [bar](const CommandCall&) {
      bool& visible = bar == 2 ? Bars.comboBarOneVisible : Bars.comboBarTwoVisible;
      // Spoken before the flip, so visible still holds the old state: a bar that is showing is
      // announced as being hidden.
      Speak((visible ? "Hiding " : "Showing ") + ToolbarName(bar));
      visible = !visible;
      Relayout();
    });
  }
  Fill("mnuMainMenu", [](const CommandCall&) {
    ToggleMainMenu();
    // Spoken after the toggle, from the state that resulted. When the toggle refuses to hide the
    // last bar, the user hears "Showing Main Menu".
    Speak(Bars.mainMenuVisible ? "Showing Main Menu" : "Hiding Main Menu");
  });
}

}  // namespace

std::string ToolbarName(int16_t bar) {
  static const char* const kSections[] = {"ButtonBarOneCustomization", "ButtonBarTwoCustomization",
                                          "ComboBarOneCustomization", "ComboBarTwoCustomization"};
  static const char* const kDefaults[] = {"Button Bar One", "Button Bar Two", "Combo Bar One",
                                          "Combo Bar Two"};
  // Guards the two arrays, which hold the button bars at 0 and 1 and the combo bars at 2 and 3.
  // Any other number gives an empty name.
  if (bar < 0 || bar > 3) return {};
  return PrefFileModule::GetFromPrefFile(varModule::SettingsKey(kSections[bar]), "ToolbarName",
                                         kDefaults[bar]);
}

// Keeps four things in step: the flag in Bars, the check mark on the tool, the menu bar itself and
// the saved preference. Without a command bar the other three are still updated.
void SetMainMenu(bool visible) {
  zt::Guard("frmMDI::SetMainMenu()", [visible] {
    Bars.mainMenuVisible = visible;
    StateModule::CheckTool("mnuMainMenu", visible);
    if (auto* bar = app::ActiveTB()) bar->SetMenuBar(visible ? "Main Menu" : "Null Menu");
    PrefFileModule::SaveToPrefFile(varModule::SettingsKey("View"), "MainMenuVisible",
                                   visible ? "True" : "False");
  });
}

void ToggleMainMenu() {
  const bool noBar = !Bars.buttonBarOneVisible && !Bars.buttonBarTwoVisible &&
                     !Bars.comboBarOneVisible && !Bars.comboBarTwoVisible;
  // The main menu is the way back to the bars: it stays while no bar shows.
  if (noBar && Bars.mainMenuVisible) return;
  // Also reached when no bar shows and the menu is hidden, so the menu can be brought back from
  // that state.
  SetMainMenu(!Bars.mainMenuVisible);
}

// Nothing pops up for another button, with "RMBEnabled" off (it counts as on when not saved),
// without a command bar, or when the bar has no "mnuToolbarPopup" tool.
void ShowToolbarPopup(int16_t button) {
  zt::Guard("frmMDI::ShowToolbarPopup()", [button] {
    if (button != 2) return;
    if (!PrefFileModule::GetBoolFromPrefFile(varModule::SettingsKey("User"), "RMBEnabled", true)) {
      return;
    }
    zt::commandbar::Tavrix* bar = app::ActiveTB();
    if (!bar) return;
    if (auto tool = bar->Tools().Find("mnuToolbarPopup")) bar->PopUp(*tool);
  });
}

void ToolbarToggleClicked(int16_t bar) {
  zt::Guard("frmMDI::ToolbarToggleClicked()", [bar] {
    if (CallWorkerQuietly("varModule.CustomizableToolbarsEnabled", {}, 1) == 0) return;
    // Points at the shared flags themselves, so the flip below changes Bars directly. The range
    // check must stay ahead of the indexing.
    bool* flags[] = {&Bars.buttonBarOneVisible, &Bars.buttonBarTwoVisible, &Bars.comboBarOneVisible,
                     &Bars.comboBarTwoVisible};
    if (bar < 0 || bar > 3) return;
    *flags[bar] = !*flags[bar];
    // Unlike the combo bar commands, this speaks after the flip and so reads the new state. The
    // layout comes last because it has to see the changed flag.
    zt::Guard("frmMDI::ToolbarToggleClicked()",
              [&] { Speak((*flags[bar] ? "Showing " : "Hiding ") + ToolbarName(bar)); });
    Relayout();
  });
}

// Several procedures hold a reference to the frame, so EmptyFrameCommands must run before the
// frame is destroyed.
void FillFrameCommands(frmMDI& frame) {
  FillPlain();
  FillFileCommands();
  FillEditCommands(frame);
  FillWindowAndHelpCommands(frame);
  FillToolbarCommands();
}

void EmptyFrameCommands() {
  // A null procedure takes the target out of use. Clearing the list afterwards makes a second call
  // do nothing and lets the commands be filled afresh for another frame.
  for (const std::string& target : Filled()) SetCommandTarget(target, nullptr);
  Filled().clear();
}

}  // namespace mainframe
