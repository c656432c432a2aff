// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_VOICENOTES_VOICENOTES_H
#define APP_VOICENOTES_VOICENOTES_H

// The voice notes and bookmarks of the document windows: adding one at
// the caret or at a click on the page image, playing, editing and
// deleting it, its anchors drawn on the page image (the selected one
// framed in red), the Bookmarks dialog over the active window, and the
// voice note played while reading aloud stops for it.  The windows are
// found by their tags (VoiceNoteWindows), their shared neighbours asked
// (VoiceNoteNeighbours), and the rest of the program reached through
// VoiceNotePorts (ProgramVoiceNotes fills it).  UI thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/docwindow/data/annotationtables.h"
#include "app/frameface/modeactions.h"
#include "app/modes/statefacts.h"
#include "app/voicenotes/framevoicenotes.h"
#include "app/voicenotes/frmwav.h"
#include "app/highlights/voicenotemarks.h"
#include "app/reading/text/readingmarks.h"
#include "app/voicenotes/voicenotewindow.h"
#include "app/voicenotes/windowvoicenotes.h"
#include "controls/pageimage/picture.h"

namespace ATX45Lib {
class TextDocument;
}
namespace app {
class ChildDocData;
class Dialogs;
class DocModel;
class FrameFace;
class ToolStates;
}  // namespace app
namespace zt::forms {
class Form;
}

namespace SoundModule {

// What the voice notes ask of the program.
class VoiceNotePorts {
 public:
  virtual ~VoiceNotePorts() = default;
  // A message box; the button pressed (6: Yes).
  virtual int16_t Ask(const std::string& text, std::string* prompt, int buttons, int icon) = 0;
  virtual void RemoveFile(const std::string& path) = 0;

  virtual bool DeleteWarningDisabled() = 0;
  virtual int16_t TextColorNumber() = 0;
  virtual uint32_t ColorRgb(int32_t colorNumber) = 0;

  // The Bookmarks dialog's.
  virtual void SpeakEntry(const std::string& text) = 0;
  virtual void ShowHelpTopic(const std::string& topic) = 0;
  virtual bool BookmarksAlphabetical() = 0;
  virtual void SetBookmarksAlphabetical(bool on) = 0;
};

// The voice notes answer the frame, the document windows, the
// highlights, reading aloud and their own commands themselves.
class VoiceNotes final : public FrameVoiceNotes,
                         public WindowVoiceNotes,
                         public app::SoundSelection,
                         public app::VoiceNoteFacts,
                         public Highlight::VoiceNoteMarks,
                         public Reading::ReadingVoiceNotes {
 public:
  // tags: the windows by their tags; windows: the neighbours the
  // document windows share, asked once a window is open; dialogs: the
  // message box the recorder's and the Bookmarks dialog's messages show
  // in; frame: the status line and the owner of the recorder and of the
  // Bookmarks dialog; tools: the note tools' states.  All outlive this
  // object.
  VoiceNotes(VoiceNoteWindows& tags, VoiceNotePorts& ports, const VoiceNoteNeighbours& windows,
             RecorderPorts& recorder, app::Dialogs& dialogs, app::FrameFace& frame,
             app::ToolStates& tools);
  ~VoiceNotes() override;
  VoiceNotes(const VoiceNotes&) = delete;
  VoiceNotes& operator=(const VoiceNotes&) = delete;

  // Add Voice Note: in a text document at the caret once the recorder was
  // confirmed; on a page image the next click places it.
  void AddVoiceNote(int16_t doc) override;
  // A voice note at a click on the page image: at the word under the
  // point, else at the point.
  void PlaceVoiceNote(int16_t doc, int32_t x, int32_t y) override;
  // Fill-in-the-blanks: an empty voice note beside a blank's corner (page
  // pixels) unless one sits there already; true when one was added.
  bool AddFIBSoundAnnotation(int16_t doc, int32_t x, int32_t y) override;

  // The voice notes whose anchors lie wholly inside a page box, and their
  // deletion without a question (the caller asked), sound pages with them.
  std::vector<int32_t> SoundsInBox(int16_t doc, int32_t left, int32_t top, int32_t right,
                                   int32_t bottom) override;
  void DeleteSounds(int16_t doc, const std::vector<int32_t>& ids) override;
  // The selected voice note deleted, after the question unless the user
  // turned it off.
  void DeleteVoiceNote(int16_t doc, int32_t id) override;

  // The selected voice note (-1: none).
  int32_t Selected() const { return selected_; }
  int32_t SelectedVoiceNote() override { return selected_; }
  void SetSelected(int32_t id) override { selected_ = id; }
  void SelectSound(int16_t doc, int32_t id, bool selected) override;
  void PlayOrEditSoundAnnotation(int16_t doc, int32_t id) override;
  int32_t GetSoundNumFromID(int16_t doc, int32_t id) override;
  void SelectSoundInText(int16_t doc, int32_t id) override;
  bool SoundAnchorCorner(int16_t doc, int32_t id, int32_t& left, int32_t& top) override;
  int32_t SoundAtXY(int16_t doc, int32_t x, int32_t y) override;
  int32_t BookmarkAtXY(int16_t doc, int32_t x, int32_t y) override;
  void OpenClickedBookmark(int16_t doc, int32_t clicked) override;
  void ResetBookmarkCache(int16_t doc) override;
  // The Bookmarks list of the page, opened at its first entry.
  void ShowBookmarks(int16_t doc) override { OpenClickedBookmark(doc, 0); }
  // The page's voice-note anchors and bookmark icons drawn again.
  void AnnotateSounds(int16_t doc) override;
  void AnnotateBookmarks(int16_t doc) override;
  void RedrawAnchors(int16_t doc) override {
    AnnotateSounds(doc);
    AnnotateBookmarks(doc);
  }

  // Reading aloud: the voice note played where reading stopped for it;
  // reading goes on when it has played, not after the stop.
  void PlaySoundWhileReading(int16_t doc, int32_t id) override;
  void StopPlayingSoundWhileReading() override;
  bool VoiceNoteIsEmpty(int16_t doc, int32_t id) override;

 private:
  bool Record(const std::string& given, bool& modified, std::string& file);
  void Store(VoiceNoteWindow& w, int32_t id, const std::string& file);
  int32_t NextIdBase(VoiceNoteWindow& w);
  void StopReading();
  void Tell(const std::string& text);
  uint32_t TextRgb();

  VoiceNoteWindows& tags_;
  VoiceNotePorts& ports_;
  const VoiceNoteNeighbours& windows_;
  RecorderPorts& recorder_;
  app::Dialogs& dialogs_;
  app::FrameFace& frame_;
  app::ToolStates& tools_;
  int32_t selected_ = -1;
  ReadingPlayer player_;
};

}  // namespace SoundModule

#endif  // APP_VOICENOTES_VOICENOTES_H
