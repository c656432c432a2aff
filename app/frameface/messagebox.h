// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAMEFACE_MESSAGEBOX_H
#define APP_FRAMEFACE_MESSAGEBOX_H

// The program's one message box and its file dialog.  Every message,
// warning and question of the main program goes through an app::Dialogs'
// ZNDLBox: it logs the text in debug mode, wraps long texts into short
// lines, reads the text and a keyboard hint aloud when spoken messages are
// on, shows the large box when large message boxes are on, and counts
// itself as an open modal dialog.  The box is the system one, captioned
// with the product name.
//
// The composition root makes the one Dialogs and hands it to every part
// that shows a box or a file dialog; what they ask of the program
// (app::DialogPorts: the voices, the magnifier, the frame's window) they
// ask of the ports the Dialogs is over.  Standing alone (a core or a
// subsystem alone, as in most tests, and the root's before its parts are
// made) nothing is said, no magnifier hides, and a box without an owner
// stands by itself.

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
struct FileDialogRequest;
}

namespace app {

class MainWindowSource;
class SpeechPorts;

// Set by the main frame's first activation; then a box without an owner
// belongs to the main frame's window (the start-up windows' MainWindow).
extern bool MainFrameActivated;
// User setting "LargeMessageBoxes" of the "User" group.
extern bool LargeMessageBoxes;

inline constexpr const char* kDefaultSpokenPrompt = "Press Enter to continue";

// The spoken-word magnifier as a box or dialog meets it: hidden before the
// box stands over it (nothing while it is not shown).  The magnifier
// window implements it.
class DialogMagnifier {
 public:
  virtual ~DialogMagnifier() = default;
  virtual void HideMagnifier() = 0;
};

// What the message box and the file dialogs ask of the program they stand
// over: the voices (a box silences them, reads its message in the message
// voice, and cuts it off when closed), the magnifier, and the main frame's
// window, over which a box without a shown owner stands.  All outlive the
// Dialogs' use of them.
struct DialogPorts {
  SpeechPorts& voices;
  DialogMagnifier& magnifier;
  MainWindowSource& window;
};

// One message of a part: the text, its buttons and icon in one style
// (zt::mb::kYesNo | zt::mb::kQuestion), the form it stands over (null: the
// one the user is in), the hint spoken after it (none: the text alone;
// empty: "Press Enter to continue") and whether it is kept silent.
struct BoxMessage {
  std::string text;
  int style = 0;
  zt::forms::Form* owner = nullptr;
  std::optional<std::string> prompt;
  bool silent = false;
};

// The program's message box as the parts ask it; app::Dialogs answers, a
// test's fake records the messages and answers them.
class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  // The button pressed (zt::mb::kAnswerOk ...).
  virtual int MessageBox(const BoxMessage& message) = 0;
};

// The program's file dialog as the parts ask it, which remembers the
// folder chosen last: the documents' own answers give it.
class FileChooser {
 public:
  virtual ~FileChooser() = default;
  // mode 0 open, 1 save; filter pairs joined by "|", the filter index,
  // the default path and the first folder (empty: the folder chosen
  // last); "" when cancelled.
  virtual std::string FileDialog(int mode, const std::string& filter, int index,
                                 const std::string& defaultPath,
                                 const std::string& firstFolder) = 0;
};

// The message box and the file dialog over what they ask of the program.
// UI thread.
class Dialogs final : public MessageBoxes {
 public:
  // Standing alone until an Over is made on it.
  Dialogs() = default;
  // Over program for its whole life; program outlives this object.
  explicit Dialogs(const DialogPorts& program) : program_(&program) {}
  Dialogs(const Dialogs&) = delete;
  Dialogs& operator=(const Dialogs&) = delete;

  // Shows text; returns the button pressed (1 OK, 2 Cancel, 6 Yes, 7 No).
  // A text without a carriage return is wrapped, and the caller's text
  // holds the wrapped form afterwards.  prompt null: no spoken hint; an
  // empty prompt becomes "Press Enter to continue" (in the caller's
  // variable too).  buttons 0 OK, 3 Yes/No/Cancel, 4 Yes/No; a missing
  // icon is the question (buttons 3 and 4) or the information icon.
  // Failures pass to the caller.
  int16_t ZNDLBox(std::string& text, std::string* prompt = nullptr,
                  std::optional<int> buttons = std::nullopt, std::optional<int> icon = std::nullopt,
                  int16_t noSpeech = 0, zt::forms::Form* owner = nullptr);
  // The same for a text the caller does not keep.
  int16_t ZNDLBox(const std::string& text, std::string* prompt = nullptr,
                  std::optional<int> buttons = std::nullopt, std::optional<int> icon = std::nullopt,
                  int16_t noSpeech = 0, zt::forms::Form* owner = nullptr);
  // The same for a message whose style holds its buttons and icon; no
  // icon is the default icon of its buttons.
  int MessageBox(const BoxMessage& message) override;

  // The file dialog of request, counted as an open modal dialog, once the
  // magnifier has hidden; nullopt when cancelled.  A failure of the
  // dialog is reported and counts as cancelled.
  std::optional<std::string> FileDialog(const zt::forms::FileDialogRequest& request);

  // Before a dialog stands over the program: the magnifier hides.
  void HideMagnifier();

  // While one lives, the dialogs ask program's ports; before it is made
  // and once it goes they ask those before (none: they stand alone).  The
  // root holds one over its parts once they are all made.
  class Over {
   public:
    // dialogs and program outlive this object.
    Over(Dialogs& dialogs, const DialogPorts& program);
    ~Over();
    Over(const Over&) = delete;
    Over& operator=(const Over&) = delete;

   private:
    Dialogs& dialogs_;
    const DialogPorts* previous_;
  };

 private:
  const DialogPorts* program_ = nullptr;
};

}  // namespace app

namespace varModule {

// The text cut into lines (joined by a carriage return alone): every line
// but the last ends at the first blank at or after its 40th character;
// a word longer than a line stays whole.
std::string WrapMessageText(const std::string& text);

// What the box speaks: the text, and the prompt after a separator ("  ,"
// and five blanks after a letter, else one blank).
std::string SpokenMessageText(const std::string& text, const std::string* prompt);

// While one lives, the box of dialogs is the road of every notice
// (zt::Notice), so the reporter's, the core's and the preference files'
// messages show through it; the road before comes back when it goes.
class MessageBoxNotices {
 public:
  // dialogs outlives this object.
  explicit MessageBoxNotices(app::Dialogs& dialogs);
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
