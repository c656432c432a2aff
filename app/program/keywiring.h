// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PROGRAM_KEYWIRING_H
#define APP_PROGRAM_KEYWIRING_H

// The keyboard layer in the program: the key capture control (the keys of
// the program's windows first, the system-wide hot keys through the X
// server) and what its rules reach beyond the frame's faces and the key
// layer's neighbours: the text box formats of a text document, the page
// view's next document, find, the spelling run and Esc, the pop-up of
// the selected note, the underlying
// text's conflict dialog, and the hot keys' new scan and
// extract-and-read.  UI thread only; made once the forms runtime runs.

#include <memory>

#include "app/frame/frameports.h"
#include "app/frame/keylayer.h"

namespace docwindow {
class DocWindowPorts;
}
namespace zt::keycapture {
class KeyCaptureControl;
}
namespace Spelling {
class SpellCheck;
}

namespace pageview {
class PageViewSite;
}
namespace program {

class ProgramLink;
class ProgramScanning;
class ProgramUnderlyingText;
class ProgramVocabulary;

class ProgramKeys final : public mainframe::FrameKeys {
 public:
  // All outlive this object; vocabulary (null: none) is used only once
  // the program is made.
  ProgramKeys(pageview::PageViewSite& site, const docwindow::DocWindowPorts& windows, ProgramLink& link,
              Spelling::SpellCheck& spelling, ProgramScanning& scanning, ProgramUnderlyingText& underlying,
              ProgramVocabulary* vocabulary = nullptr);
  ~ProgramKeys() override;
  ProgramKeys(const ProgramKeys&) = delete;
  ProgramKeys& operator=(const ProgramKeys&) = delete;

  zt::keycapture::KeyCaptureControl& Control();

  void ActivateNextDocument() override;
  bool FormatText(int16_t doc, TextChange change) override;
  bool InterruptVocabularyHighlight() override;
  bool InterruptSpellCheck() override;
  bool InterruptSearch() override;
  void EscapeKeyCommand() override;
  void ScanCommand(bool newScan, bool fromHotKey) override;
  void ExtractAndReadCommand(bool useSetting) override;
  void RightButtonPopup(int16_t doc) override;
  void SelectedNotePopup(int16_t doc) override;
  bool RestoreOCREditShowing() override;
  int16_t RestoreOCREditHandleKey(int16_t key) override;
  bool ImageKeyDown(int16_t doc, int16_t key, int16_t flags) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
  ProgramScanning& scanning_;
  ProgramUnderlyingText& underlying_;
  ProgramVocabulary* vocabulary_ = nullptr;
};

}  // namespace program

#endif  // APP_PROGRAM_KEYWIRING_H
