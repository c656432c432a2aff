// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PROGRAM_VOICENOTESWIRING_H
#define APP_PROGRAM_VOICENOTESWIRING_H

// Voice notes and bookmarks in the program: the frame's commands (Add
// Voice Note, Bookmarks, deleting the selected voice note), the document
// windows' voice-note and bookmark events (handed on by the highlight
// ports: clicks on anchors, placing at a click, the anchors drawn when a
// page's marks are read) and the read-aloud engine's playback, over the
// document windows, their annotation tables and the document store.  UI
// thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/voicenotes/framevoicenotes.h"

namespace PrefFileModule {
class PrefFiles;
}
namespace app {
class CommandRegistry;
class Documents;
class FrameFace;
class Modes;
}  // namespace app
namespace docwindow {
class FrameDocuments;
class WindowNotes;
}
namespace mainframe {
class FrameSide;
}
namespace Reading {
class FrameReading;
class ProgramReading;
}  // namespace Reading

namespace pageview {
class PageViewSite;
}
namespace vocalonModule {
class Voices;
}  // namespace vocalonModule

namespace program {


class ProgramVoiceNotes final : public SoundModule::FrameVoiceNotes {
 public:
  // docs: the open-documents table whose windows hold the notes; notes:
  // the placing of notes on a page image, which a voice note shares (used
  // once the program is made); voices: the list's entries spoken.
  ProgramVoiceNotes(app::Documents& docs, pageview::PageViewSite& site, app::FrameFace& frame,
                    Reading::ProgramReading& reading, docwindow::WindowNotes& notes,
                    vocalonModule::Voices& voices, app::Modes& modes,
                    PrefFileModule::PrefFiles& prefs);
  ~ProgramVoiceNotes() override;

  // Fill-in-the-blanks: an empty voice note beside a blank's corner (page
  // pixels) unless one sits there already; true when one was added.
  bool AddFIBSoundAnnotation(int16_t doc, int32_t x, int32_t y);
  ProgramVoiceNotes(const ProgramVoiceNotes&) = delete;
  ProgramVoiceNotes& operator=(const ProgramVoiceNotes&) = delete;

  // SoundModule::FrameVoiceNotes
  void AddVoiceNote(int16_t doc) override;
  void ShowBookmarks(int16_t doc) override;
  int32_t SelectedVoiceNote() override;
  void DeleteVoiceNote(int16_t doc, int32_t id) override;
  void RedrawAnchors(int16_t doc) override;

  // Adds the voice notes' commands to the program's registry over the
  // document windows, the frame's preparing and the frame's reading; all
  // three outlive this object.
  void AddCommands(app::CommandRegistry& commands, docwindow::FrameDocuments& documents,
                   mainframe::FrameSide& side, Reading::FrameReading& reading);

  // A voice note at a click on the page image (the placing mode's end):
  // at the word under the point, else at the point.
  void PlaceVoiceNote(int16_t doc, int32_t x, int32_t y);

  // The voice notes whose anchors lie wholly inside a page box, and their
  // deletion without a question (the caller asked), sound pages with them.
  std::vector<int32_t> SoundsInBox(int16_t doc, int32_t left, int32_t top, int32_t right, int32_t bottom);
  void DeleteSounds(int16_t doc, const std::vector<int32_t>& ids);

  // The windows' events.
  void SelectSound(int16_t doc, int32_t id, bool selected);
  void SetSelectedSoundId(int32_t id);
  void PlayOrEditSoundAnnotation(int16_t doc, int32_t id);
  int32_t GetSoundNumFromID(int16_t doc, int32_t id);
  void SelectSoundInText(int16_t doc, int32_t id);
  bool SoundAnchorCorner(int16_t doc, int32_t id, int32_t& left, int32_t& top);
  int32_t SoundAtXY(int16_t doc, int32_t x, int32_t y);
  int32_t BookmarkAtXY(int16_t doc, int32_t x, int32_t y);
  void OpenClickedBookmark(int16_t doc, int32_t clicked);
  void ResetBookmarkCache(int16_t doc);
  // The page's voice-note anchors and bookmark icons drawn again.
  void AnnotateSounds(int16_t doc);
  void AnnotateBookmarks(int16_t doc);

  // Reading aloud: the voice note played where reading stopped for it;
  // reading goes on when it has played, not after the stop.
  void PlaySoundWhileReading(int16_t doc, int32_t id);
  void StopPlayingSoundWhileReading();
  bool VoiceNoteIsEmpty(int16_t doc, int32_t id);

 private:
  class Ports;
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace program

#endif  // APP_PROGRAM_VOICENOTESWIRING_H
