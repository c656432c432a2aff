// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PROGRAM_LINKWIRING_H
#define APP_PROGRAM_LINKWIRING_H

// Read the Web and the other programs read, in the program: the browser
// add-on's listener and its linked windows, the programs attached over
// the desktop's accessibility bus with their windows and selection
// mirrors, the docked app bar, and extract-and-read through the
// clipboard.  The link's ports over the document windows, the reading
// engine, the voices, the frame and the settings; the link's own form.
// The windows reach it as their online ports (what they send the add-on,
// a closed connection), the frame as its web face; the reading engine
// mirrors a lent text through the linked windows.  UI thread only; made after the windows and
// reading, used once the whole program is made.

#include <cstdint>
#include <memory>
#include <string>

#include "app/docwindow/docwindowports.h"
#include "app/online/browserlink/webface.h"
#include "app/frameface/modeactions.h"
#include "app/modes/statefacts.h"
#include "app/options/optionsports.h"
#include "app/reading/voices/voicemoduleports.h"

namespace app {
class CommandRegistry;
}
namespace docwindow {
class DocumentWindows;
class LinkedTextWindows;
class WindowLookup;
}
namespace mainframe {
class FrameSide;
}
namespace Reading {
class ProgramReading;
}

namespace vocalonModule {
class Voices;
}  // namespace vocalonModule
namespace zt::appbar {
class AppBarWindow;
}

namespace program {

class ProgramLink final : public browserlink::FrameWeb,
                          public vocalonModule::VoiceAppBar,
                          public app::BrowserSocket,
                          public Options::OptionsWeb,
                          public docwindow::WindowBrowserPorts {
 public:
  // All outlive this object; linked: the windows the link lends texts,
  // which reading mirrors its reading through.
  ProgramLink(docwindow::LinkedTextWindows& linked, docwindow::DocumentWindows& windows,
              Reading::ProgramReading& reading, mainframe::FrameSide& side,
              vocalonModule::Voices& voices);
  ~ProgramLink() override;
  ProgramLink(const ProgramLink&) = delete;
  ProgramLink& operator=(const ProgramLink&) = delete;

  // Adds Read the Web's command to the program's registry.
  void AddCommands(app::CommandRegistry& commands);

  // Extract-and-read through the clipboard, as the hot keys ask it.
  browserlink::SelectionReading& SelectionReading();

  // What the windows send the add-on; a window's closed connection.
  void MozSendData(int16_t socket, const std::string& command) override;
  void CloseMozSocket(int16_t socket) override;
  // Window tag closes: its attached program is disconnected and let go.
  void ReleaseAttachedApp(int16_t tag) override;

  bool CheckReadTheWeb() override;
  int16_t ActiveApplicationDocumentTag() override;
  void SwitchToAppBar() override;
  bool AttachToWebBrowser(const std::string& link) override;
  void StartBrowserLink() override;
  void SendToBrowser(int16_t doc, const std::string& text) override;

  // ---- Options::OptionsWeb (SwitchToAppBar above)
  std::string FirefoxPath() override;
  bool InstallFirefoxExtension() override;
  bool BrowserLinkActive() override;
  void MozRefreshPages() override;
  void CloseAppBar() override;

  // The modes' and the frame's news for the app bar: the read mode (3),
  // the reading unit (4) and the speed (5) by their members, else the
  // command sets' state pair.
  void Notify(int32_t first, int32_t second) override;
  // The app bar's speed range (member 21), words per minute.
  void AppBarSpeedRange(int32_t minimum, int32_t maximum) override;
  // The floating app bar itself.
  zt::appbar::AppBarWindow& AppBarWindow();

  struct Impl;

 private:
  std::unique_ptr<Impl> d_;
};

}  // namespace program

#endif  // APP_PROGRAM_LINKWIRING_H
