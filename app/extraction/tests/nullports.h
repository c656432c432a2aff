// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_EXTRACTION_TESTS_NULLPORTS_H
#define APP_EXTRACTION_TESTS_NULLPORTS_H

// Do-nothing stand-ins for what extraction asks of the program, for the
// tests' fakes to derive from: a source without pages, a program
// without an active document, dialogs that show nothing, a frame with
// nothing to prepare and a program without a frame.

#include <cstdint>
#include <string>
#include <vector>

#include "app/core/preffilemodule.h"
#include "app/extraction/extraction.h"
#include "app/extraction/extractioncommands.h"
#include "app/extraction/extractionface.h"
#include "app/extraction/extractionframe.h"
#include "app/extraction/frmextract.h"
#include "app/frameface/messagebox.h"

namespace Extraction {

class NullExtractionSource : public ExtractionSource {
 public:
  std::vector<int32_t> PageNumbers() override { return {}; }
  int32_t PageOffset() override { return 0; }
  std::vector<Notes::NoteInfo> PageNotes(int32_t) override { return {}; }
  std::string FootnoteRtf(int32_t) override { return {}; }
  std::vector<PageHighlight> PageHighlights(int32_t) override { return {}; }
  TextLook DocumentFont() override { return {}; }
  TextLook TextNoteLook() override { return {}; }
  TextLook StickyNoteLook() override { return {}; }
  uint32_t Rgb(int16_t) override { return 0; }
  void SetBackground(ATX45Lib::TextDocument&) override {}
  void Yield() override {}
};

class NullExtractPorts : public ExtractPorts {
 public:
  int16_t ActiveDocTag() override { return 0; }
  std::string Caption(int16_t) override { return {}; }
  void FocusDocument(int16_t) override {}
  NoteCounts ExtractNotes(NoteKinds) override { return {}; }
  bool HasBookmarks(int16_t) override { return false; }
  void ExtractBookmarks() override {}
  int32_t ExtractHighlights() override { return 0; }
  int32_t ExtractText(bool, bool, bool) override { return 0; }
  void StartAutoSpell(int16_t) override {}
  void SetStatusText(const std::string&) override {}
  void ClearStatusText() override {}
  void ShowHelpTopic(const std::string&) override {}
  bool ShortcutReportWanted(int16_t) override { return false; }
  void WriteShortcutReport(int16_t) override {}
  app::Dialogs& Dialogs() override { return dialogs; }

  app::Dialogs dialogs;  // standing alone
  PrefFileModule::PrefFiles& Prefs() override { return prefs; }
  // The user's own files, no classroom server.
  PrefFileModule::PrefFiles prefs;
};

class NullFrameExtraction : public FrameExtraction {
 public:
  void ShowExtract() override {}
  void ShowExtractText() override {}
  void ShowNoteOptions() override {}
  void ShowHighlightOptions(int16_t) override {}
  bool ExtractionRunning(bool) override { return false; }
};

class NullExtractionCommandFrame : public ExtractionCommandFrame {
 public:
  void PrepareForCommand() override {}
};

// A program without a main frame.
class NullExtractionFrame : public ExtractionFrame {
 public:
  void SetStatusText(const std::string&) override {}
  zt::commandbar::Tavrix* CommandBar() override { return nullptr; }
  zt::forms::Form* MainWindow() override { return nullptr; }
  std::vector<std::string> WritingFontNames(int) override { return {}; }
  std::vector<std::string> WritingFontSizes(int) override { return {}; }
};

}  // namespace Extraction

#endif  // APP_EXTRACTION_TESTS_NULLPORTS_H
