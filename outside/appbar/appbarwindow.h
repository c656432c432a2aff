// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_APPBAR_APPBARWINDOW_H
#define OUTSIDE_APPBAR_APPBARWINDOW_H

// The floating app bar: a bar docked along the top of the screen while
// the program reads another program's text, with the reading buttons, the
// read mode, the reading unit and the speed.  On X11 it is a dock window
// that reserves its strip of the screen (_NET_WM_STRUT_PARTIAL), so other
// windows make room for it; elsewhere it is a frameless window kept on
// top.  The members are those the program calls, by their dispatch ids;
// the buttons and boxes raise the bar's events in the advised sink.
//
// One per program, on the UI thread.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace zt::appbar {

class AppBarEvents {
 public:
  virtual ~AppBarEvents() = default;
  virtual void ExitEvent() {}
  virtual void ReadEvent() {}
  virtual void PauseEvent() {}
  virtual void BackEvent() {}
  virtual void ForwardEvent() {}
  virtual void DictionaryEvent() {}
  virtual void SyllablesEvent() {}
  virtual void ReturnEvent() {}
  // The read mode's position: 0 Continuous, 1 Self-Paced, 2 Word by Word.
  virtual void ReadModeEvent(int32_t index) { (void)index; }
  // The reading unit: 0 word, 1 phrase, 2 line, 3 sentence, 4 paragraph,
  // 5 heading.
  virtual void ReadUnitEvent(int32_t unit) { (void)unit; }
  virtual void SpeedEvent(int32_t wordsPerMinute) { (void)wordsPerMinute; }
  virtual void ReloadEvent() {}
  virtual void MagnifierEvent() {}
};

enum class AppBarButton { kRead, kPause, kBack, kForward, kDictionary, kSyllables, kReload, kMagnifier,
                          kReturn, kExit };

// _NET_WM_STRUT_PARTIAL for a bar of height pixels along the top of a
// screen at (x, y) of width pixels, in the root window's pixels.
std::array<long, 12> TopStrut(int x, int y, int width, int height);

class AppBarWindow {
 public:
  AppBarWindow();  // hidden until member 1
  ~AppBarWindow();
  AppBarWindow(const AppBarWindow&) = delete;
  AppBarWindow& operator=(const AppBarWindow&) = delete;

  void Advise(AppBarEvents* sink);

  // 1: the user (shown in the bar) and the user's settings key; shows the
  // bar.
  void SetUser(const std::string& text, const std::string& settingsKey);
  // 2: a state pair of the command sets; the bar keeps the last one.
  void SetState(int32_t first, int32_t second);
  void SetReadMode(int32_t index);  // 3
  void SetReadUnit(int32_t unit);   // 4
  void SetSpeed(int32_t wordsPerMinute);  // 5
  void Close();                     // 6
  // 7 "Read Mode", 8-10 the modes, 11 "Read By", 12-17 the units (an
  // empty text takes the unit off the list), 18 the speed's label.
  void SetLabel(int32_t member, const std::string& text);
  void SetEnglish(bool english);   // 19
  void SetLanguage(int32_t languageId);  // 20
  void SetSpeedRange(int32_t minimum, int32_t maximum);  // 21
  void EnableVoiceCommands();      // 22

  bool Shown() const;
  // The bar's strip reserved on the screen (top edge), 0 while none.
  int ReservedHeight() const;
  // As the user would: a button, a read mode, a unit, a speed.
  void Press(AppBarButton button);
  void ChooseReadMode(int32_t index);
  void ChooseReadUnit(int32_t unit);
  void ChooseSpeed(int32_t wordsPerMinute);
  // The texts the bar shows, for tests and tools: the user, the mode's
  // and the unit's choices, in order.
  std::string UserText() const;
  std::string ReadUnitChoices() const;
  int32_t Speed() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace zt::appbar

#endif  // OUTSIDE_APPBAR_APPBARWINDOW_H
