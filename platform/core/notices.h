// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_CORE_NOTICES_H
#define PLATFORM_CORE_NOTICES_H

// The one road for messages to the user.  Whoever has something to tell
// the user - the reporter, a control, a worker thread - calls ShowNotice;
// the program's message box (installed as the NoticeSink) shows it, always
// on the UI thread: a notice raised on any other thread is handed to the
// UI loop and shown there, and the caller does not wait for it.  Without
// a sink, notices go to standard error.
//
// Styles and answers are the message box's: buttons plus icon; 1 OK,
// 2 Cancel, 6 Yes, 7 No.  A question names the key that answers it in its
// prompt, which the box reads after the text when messages are spoken.

#include <optional>
#include <string>
#include <utility>

namespace zt {

namespace mb {
inline constexpr int kOk = 0;
inline constexpr int kYesNoCancel = 3;
inline constexpr int kYesNo = 4;
inline constexpr int kCritical = 16;
inline constexpr int kQuestion = 32;
inline constexpr int kExclamation = 48;
inline constexpr int kInformation = 64;

inline constexpr int kNotShown = 0;  // handed to the UI thread, no answer
inline constexpr int kAnswerOk = 1;
inline constexpr int kAnswerCancel = 2;
inline constexpr int kAnswerYes = 6;
inline constexpr int kAnswerNo = 7;
}  // namespace mb

struct Notice {
  std::string text;
  std::string caption;  // empty: the program's title
  int style = mb::kOk;
  // Read after the text when messages are spoken ("Press Enter to save");
  // none: the text alone; empty: the box's own hint.
  std::optional<std::string> prompt;
};

class NoticeSink {
 public:
  virtual ~NoticeSink() = default;
  // UI thread only; returns the answer.
  virtual int Show(const Notice& notice) = 0;
};

// Not owned; null for none.  Thread-safe.
void SetNoticeSink(NoticeSink* sink);
NoticeSink* GetNoticeSink();

// On the UI thread: shows the notice and returns the answer.  On any other
// thread: posts it to the UI loop and returns mb::kNotShown.  Without a
// sink: writes it to standard error and returns mb::kAnswerOk.
int ShowNotice(const Notice& notice);
inline int ShowNotice(const std::string& text, int style = mb::kOk,
                      const std::string& caption = std::string()) {
  return ShowNotice(Notice{text, caption, style});
}
// With its spoken prompt ("" for the box's own hint).
inline int ShowPromptedNotice(const std::string& text, int style, std::string prompt) {
  return ShowNotice(Notice{text, std::string(), style, std::move(prompt)});
}

}  // namespace zt

#endif  // PLATFORM_CORE_NOTICES_H
