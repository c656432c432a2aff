// Zandrel Tessaly - GPL-3.0-or-later
#include "app/bubblenotes/teachernotewindows.h"

namespace TeacherNotes {

// Creates the pop-up and the editor on first use and keeps them, both working on the one codec, so
// a decode by either replaces the captions the other sees.
TeacherNoteWindows::TeacherNoteWindows(app::Voice& speech) : speech_(speech) {}
TeacherNoteWindows::~TeacherNoteWindows() = default;

frmBubbleHelp& TeacherNoteWindows::Bubble() {
  if (!bubble_) bubble_ = std::make_unique<frmBubbleHelp>(codec_, speech_);
  return *bubble_;
}

frmTeacherNoteEdit& TeacherNoteWindows::Editor() {
  if (!editor_)
    editor_ = std::make_unique<frmTeacherNoteEdit>(
        codec_, beep_, [this](const std::string& text, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
          // Runs when a preview is asked for, and creates the pop-up then if needed.
          Bubble().showBubbleHelp(text, x1, y1, x2, y2);
        });
  return *editor_;
}

void TeacherNoteWindows::Bookmark(int32_t mark) {
  if (bubble_) bubble_->bubbleHelpBookmark(mark);
}

void TeacherNoteWindows::SpeechStopped() {
  if (bubble_) bubble_->bubbleHelpSpeechStopped();
}

}  // namespace TeacherNotes
