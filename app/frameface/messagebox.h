// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAMEFACE_MESSAGEBOX_H
#define APP_FRAMEFACE_MESSAGEBOX_H

// The program's one message box.  Every message, warning and question of
// the main program goes through varModule::ZNDLBox: it logs the text in
// debug mode, wraps long texts into short lines, reads the text and a
// keyboard hint aloud when spoken messages are on, shows the large box when
// large message boxes are on, and counts itself as an open modal dialog.
// The box is the system one, captioned with the product name.
//
// The box and the file dialogs are shown from every part of the program
// through free procedures (ZNDLBox, GetFile::FileDialog), so what they
// ask of the program (app::DialogPorts) reaches them through the one
// ProgramDialogs the composition root makes over its voices, magnifier
// and frame.  Without one (a core or a subsystem alone, as in most tests)
// they stand alone: nothing is said, no magnifier hides, and a box without
// an owner stands by itself.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace zt {
class NoticeSink;
}

namespace zt::forms {
class Form;
}

namespace app {

// Set by the main frame's first activation; then a box without an owner
// belongs to the main frame's window (the start-up windows' MainWindow).
extern bool MainFrameActivated;
// User setting "LargeMessageBoxes" of the "User" group.
extern bool LargeMessageBoxes;

inline constexpr const char* kDefaultSpokenPrompt = "Press Enter to continue";

// What the message box and the file dialogs ask of the program they stand
// over.
class DialogPorts {
 public:
  virtual ~DialogPorts() = default;
  // The voices: a box silences them, reads its message in the message
  // voice (false when no voice could say it), and cuts it off when closed.
  virtual void ShutUpAll() = 0;
  virtual bool SpeakMessage(const std::string& text) = 0;
  // The spoken-word magnifier hides before a box or dialog stands over it
  // (nothing while it is not shown).
  virtual void HideMagnifier() = 0;
  // The main frame's window, over which a box without a shown owner
  // stands; null before the frame is made and after it goes.
  virtual zt::forms::Form* MainWindow() = 0;
};

}  // namespace app

namespace varModule {

// Shows text; returns the button pressed (1 OK, 2 Cancel, 6 Yes, 7 No).
// A text without a carriage return is wrapped, and the caller's text holds
// the wrapped form afterwards.  prompt null: no spoken hint; an empty
// prompt becomes "Press Enter to continue" (in the caller's variable too).
// buttons 0 OK, 3 Yes/No/Cancel, 4 Yes/No; a missing icon is the question
// (buttons 3 and 4) or the information icon.  Failures pass to the caller.
int16_t ZNDLBox(std::string& text, std::string* prompt = nullptr,
                std::optional<int> buttons = std::nullopt, std::optional<int> icon = std::nullopt,
                int16_t noSpeech = 0, zt::forms::Form* owner = nullptr);
// The same for a text the caller does not keep.
int16_t ZNDLBox(const std::string& text, std::string* prompt = nullptr,
                std::optional<int> buttons = std::nullopt, std::optional<int> icon = std::nullopt,
                int16_t noSpeech = 0, zt::forms::Form* owner = nullptr);

// The text cut into lines (joined by a carriage return alone): every line
// but the last ends at the first blank at or after its 40th character;
// a word longer than a line stays whole.
std::string WrapMessageText(const std::string& text);

// What the box speaks: the text, and the prompt after a separator ("  ,"
// and five blanks after a letter, else one blank).
std::string SpokenMessageText(const std::string& text, const std::string* prompt);

// While one lives, the message box and the file dialogs ask its ports; the
// ports before come back when it goes.  UI thread.
class ProgramDialogs {
 public:
  // program outlives this object.
  explicit ProgramDialogs(app::DialogPorts& program);
  ~ProgramDialogs();
  ProgramDialogs(const ProgramDialogs&) = delete;
  ProgramDialogs& operator=(const ProgramDialogs&) = delete;

 private:
  app::DialogPorts* previous_;
};

// Before a dialog stands over the program: the magnifier hides (nothing
// without a live ProgramDialogs).
void HideMagnifierForDialog();

// While one lives, ZNDLBox is the road of every notice (zt::Notice), so
// the reporter's, the core's and the preference files' messages show
// through it; the road before comes back when it goes.
class MessageBoxNotices {
 public:
  MessageBoxNotices();
  ~MessageBoxNotices();
  MessageBoxNotices(const MessageBoxNotices&) = delete;
  MessageBoxNotices& operator=(const MessageBoxNotices&) = delete;

 private:
  struct Sink;
  std::unique_ptr<Sink> sink_;
  zt::NoticeSink* previous_;
};

}  // namespace varModule

#endif  // APP_FRAMEFACE_MESSAGEBOX_H
