// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PROGRAM_MODEWIRING_H
#define APP_PROGRAM_MODEWIRING_H

// What the modes, the feature locks and the teacher's dialogs ask of the
// program: the facts the command sets read (the document windows' and
// the program-wide switches, and those of scanning, the notes and the
// editors), and
// the program-state services
// (help topics and the help companion window, the frame's side handed on,
// and the locks the documents opened in this run brought, which it keeps).  UI thread only; made before the modes and
// before most of the parts they reach, used once the program is made.

#include <string>
#include <vector>

#include "app/docwindow/docstatefacts.h"
#include "app/modes/statefacts.h"

namespace docwindow {
class DocumentWindows;
}
namespace pageview {
class PageViewSite;
}
namespace mainframe {
class FrameSide;
}

namespace program {

class ProgramHighlights;
class ProgramNotes;
class ProgramScanning;
class ProgramVoiceNotes;

// The parts whose facts the command sets read beyond the document
// windows; each outlives the modes.
struct ModeParts {
  pageview::PageViewSite& pageView;
  docwindow::DocumentWindows& windows;
  ProgramScanning& scanning;
  ProgramHighlights& highlights;
  ProgramNotes& notes;
  ProgramVoiceNotes& voiceNotes;
};

class ProgramStateFacts final : public docwindow::DocumentStateFacts {
 public:
  // documents: the open-documents table (the windows are made later).
  ProgramStateFacts(const ModeParts& parts, app::Documents& documents);

  bool IsFootnoteWindow(int16_t doc) override;
  bool SelectedFootnoteIsBubbleNote(int16_t doc) override;
  int32_t SelectedFootnote() override;
  int32_t SelectedVoiceNote() override;
  bool EditOCRActive() override;
  int16_t ZoneEditorDocTag() override;
  int16_t HFEditorDocTag() override;
  app::ScanningFacts& Scanning() override;

 private:
  ModeParts p_;
};

class ProgramModePorts final : public app::ModeProgramPorts {
 public:
  // The side outlives this object.
  explicit ProgramModePorts(mainframe::FrameSide& side) : side_(side) {}

  void ShowHelpTopic(std::string_view topic) override;
  void PostHelpCompanionLocks(int32_t bits) override;
  void PostHelpCompanionSettings() override;
  app::ModeFrame& Frame() override;
  std::vector<std::string>& DocumentLocks() override { return documentLocks_; }
  int LockHashCost() override;

 private:
  mainframe::FrameSide& side_;
  std::vector<std::string> documentLocks_;
};

}  // namespace program

#endif  // APP_PROGRAM_MODEWIRING_H
