// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAMEFACE_MESSAGEBOX_H
#define APP_FRAMEFACE_MESSAGEBOX_H

// The program's one message box.  Every message, warning and question of
// the main program goes through varModule::ZNDLBox: it logs the text in
// debug mode, wraps long texts into short lines, reads the text and a
// keyboard hint aloud when spoken messages are on, shows the large box when
// large message boxes are on, and counts itself as an open modal dialog.
// The box is the system one, captioned with the product name.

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
