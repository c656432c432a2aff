// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_BUBBLENOTES_TEACHERNOTEWINDOWS_H
#define APP_BUBBLENOTES_TEACHERNOTEWINDOWS_H

// The program's one bubble and one teacher's note editor, sharing one
// codec table, each made at its first use; and the speech control's
// events for the bubble while it speaks.  UI thread only.

#include <cstdint>
#include <memory>

#include "app/bubblenotes/frmbubblehelp.h"
#include "app/bubblenotes/frmteachernoteedit.h"
#include "app/bubblenotes/teachernotetext.h"
#include "app/frameface/speaker.h"
#include "app/frameface/voice.h"

namespace TeacherNotes {

class TeacherNoteWindows final : public app::SpeechListener {
 public:
  // speech: the program's voices, used once a bubble is shown.
  explicit TeacherNoteWindows(app::Voice& speech);
  ~TeacherNoteWindows() override;
  TeacherNoteWindows(const TeacherNoteWindows&) = delete;
  TeacherNoteWindows& operator=(const TeacherNoteWindows&) = delete;

  TeacherNoteText& Codec() { return codec_; }
  frmBubbleHelp& Bubble();
  // The editor's preview is shown in the bubble.
  frmTeacherNoteEdit& Editor();

  // The speech control's events: to the bubble once there is one; a stop
  // before that ends the bubble's speech all the same.
  void Bookmark(int32_t mark) override;
  void SpeechStopped() override;

 private:
  app::Voice& speech_;
  TeacherNoteText codec_;
  std::unique_ptr<frmBubbleHelp> bubble_;
  SystemBeep beep_;  // before the editor, which holds it
  std::unique_ptr<frmTeacherNoteEdit> editor_;
};

}  // namespace TeacherNotes

#endif  // APP_BUBBLENOTES_TEACHERNOTEWINDOWS_H
