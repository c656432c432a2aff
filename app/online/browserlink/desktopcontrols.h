// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_ONLINE_BROWSERLINK_DESKTOPCONTROLS_H
#define APP_ONLINE_BROWSERLINK_DESKTOPCONTROLS_H

// The outside controls of the desktop behind the browser link's ports:
// the floating app bar, the clipboard extraction control, and starting a
// browser.  The controls belong to the program's start-up controls; these
// only pass the calls on.

#include "app/online/browserlink/browserlinkports.h"
#include "outside/appbar/appbarwindow.h"
#include "outside/clipboardreader/clipboardreader.h"
#include "platform/shell/launch.h"

class AppBarControl final : public browserlink::AppBar {
 public:
  explicit AppBarControl(zt::appbar::AppBarWindow& bar) : bar_(bar) {}
  void SetUser(const std::string& text, const std::string& key) override { bar_.SetUser(text, key); }
  void SetReadMode(int32_t index) override { bar_.SetReadMode(index); }
  void SetReadUnit(int32_t unit) override { bar_.SetReadUnit(unit); }
  void SetSpeed(int32_t wpm) override { bar_.SetSpeed(wpm); }
  void Close() override { bar_.Close(); }
  void SetLabel(int32_t member, const std::string& text) override { bar_.SetLabel(member, text); }
  void SetEnglish(bool english) override { bar_.SetEnglish(english); }
  void SetLanguage(int32_t id) override { bar_.SetLanguage(id); }
  void EnableVoiceCommands() override { bar_.EnableVoiceCommands(); }
  // The program's notice to the bar: 3 its read mode, 4 its read unit, 5
  // its speed, any other a button's state.
  void Notify(int32_t first, int32_t second) {
    switch (first) {
      case 3: bar_.SetReadMode(second); break;
      case 4: bar_.SetReadUnit(second); break;
      case 5: bar_.SetSpeed(second); break;
      default: bar_.SetState(first, second); break;
    }
  }

 private:
  zt::appbar::AppBarWindow& bar_;
};

class ClipboardExtractionControl final : public browserlink::ClipboardExtraction {
 public:
  explicit ClipboardExtractionControl(zt::clipboardreader::ClipboardReader& reader) : reader_(reader) {}
  void Begin() override { reader_.Begin(); }
  bool ReadSettings(const std::string& key) override { return reader_.ReadSettings(key); }
  bool TakeSelection(bool& flag) override { return reader_.TakeSelection(flag); }
  bool HasText() override { return reader_.HasText(); }
  void End() override { reader_.End(); }

 private:
  zt::clipboardreader::ClipboardReader& reader_;
};

// A browser started by its argument list, never through a shell.
class ShellProgramStarter final : public browserlink::ProgramStarter {
 public:
  bool Start(const std::vector<std::string>& args) override {
    return zt::shell::StartProgram(args).Started();
  }
};

#endif  // APP_ONLINE_BROWSERLINK_DESKTOPCONTROLS_H
