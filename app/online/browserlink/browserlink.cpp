// Zandrel Tessaly - GPL-3.0-or-later
#include "app/online/browserlink/browserlink.h"

#include "app/online/browserlink/atspiintegration.h"
#include "app/online/browserlink/attacheddocuments.h"
#include "app/online/browserlink/desktopcontrols.h"
#include "app/online/browserlink/frmappintegration.h"
#include "app/online/browserlink/linksettings.h"
#include "app/online/browserlink/readtheweb.h"
#include "outside/appbar/appbarwindow.h"
#include "outside/clipboardreader/clipboardreader.h"
#include "platform/core/errors.h"

namespace browserlink {

struct BrowserLink::Impl final {
  Impl(LinkedWindows& linked, LinkReading& engine, LinkVoices& speech, LinkMainWindow& main,
       app::Dialogs& dialogs, zt::appbar::AppBarEvents& barEvents)
      : windows(linked),
        reading(engine),
        voices(speech),
        mainWindow(main),
        settings(dialogs),
        barPort(bar),
        extraction(clipboard),
        form(Ports()),
        web(Ports(), form) {
    integration.Advise(&form);
    bar.Advise(&barEvents);
  }
  ~Impl() {
    bar.Advise(nullptr);
    integration.Advise(nullptr);
    if (form.Loaded()) form.Unload();
  }
  BrowserLinkPorts Ports() {
    BrowserLinkPorts p;
    p.windows = &windows;
    p.reading = &reading;
    p.voices = &voices;
    p.mainWindow = &mainWindow;
    p.frame = &settings;
    p.integration = &integration;
    p.appBar = &barPort;
    p.extraction = &extraction;
    p.starter = &starter;
    return p;
  }
  LinkedWindows& windows;
  LinkReading& reading;
  LinkVoices& voices;
  LinkMainWindow& mainWindow;
  LinkSettings settings;
  AtspiIntegration integration;
  zt::appbar::AppBarWindow bar;
  AppBarControl barPort;
  zt::clipboardreader::ClipboardReader clipboard;
  ClipboardExtractionControl extraction;
  ShellProgramStarter starter;
  frmAppIntegration form;
  ReadTheWeb web;
};

BrowserLink::BrowserLink(LinkedWindows& windows, LinkReading& reading, LinkVoices& voices,
                         LinkMainWindow& mainWindow, app::Dialogs& dialogs,
                         zt::appbar::AppBarEvents& barEvents)
    : d_(std::make_unique<Impl>(windows, reading, voices, mainWindow, dialogs, barEvents)) {}

BrowserLink::~BrowserLink() = default;

BrowserLinkPorts BrowserLink::Ports() { return d_->Ports(); }
frmAppIntegration& BrowserLink::Form() { return d_->form; }
AppBar& BrowserLink::Bar() { return d_->barPort; }
zt::appbar::AppBarWindow& BrowserLink::AppBarWindow() { return d_->bar; }
SelectionReading& BrowserLink::SelectionReading() { return d_->form.Documents(); }

bool BrowserLink::CheckReadTheWeb() { return d_->web.CheckReadTheWeb(); }
int16_t BrowserLink::ActiveApplicationDocumentTag() {
  return d_->form.Documents().ActiveApplicationDocumentTag();
}
void BrowserLink::SwitchToAppBar() { d_->form.Documents().SwitchToAppBar(); }
bool BrowserLink::AttachToWebBrowser(const std::string& link) {
  return d_->web.AttachToWebBrowser(link);
}

void BrowserLink::StartBrowserLink() {
  d_->mainWindow.SetBrowserAddOnMode(true);
  d_->form.StartMozillaListener();
  d_->form.AcknowledgeZTessalyStartup();
}

void BrowserLink::SendToBrowser(int16_t doc, const std::string& text) {
  const int16_t socket = doc > 0 ? d_->windows.MozillaSocket(doc) : 0;
  if (socket > 0) d_->form.mozSendData(socket, text);
}

void BrowserLink::MozSendData(int16_t socket, const std::string& command) {
  d_->form.mozSendData(socket, command);
}

void BrowserLink::Notify(int32_t first, int32_t second) {
  zt::Guard("AppBar", [&] { d_->barPort.Notify(first, second); });
}

void BrowserLink::AppBarSpeedRange(int32_t minimum, int32_t maximum) {
  zt::Guard("AppBar", [&] { d_->bar.SetSpeedRange(minimum, maximum); });
}

std::string BrowserLink::FirefoxPath() { return d_->web.GetFirefoxPath(); }
bool BrowserLink::InstallFirefoxExtension() { return d_->web.InstallFirefoxExtension(false); }
bool BrowserLink::BrowserLinkActive() { return d_->mainWindow.BrowserAddOnMode(); }
void BrowserLink::MozRefreshPages() { d_->form.MozRefreshPages(); }
void BrowserLink::CloseAppBar() {
  zt::Guard("AppBar", [&] { d_->bar.Close(); });
}

}  // namespace browserlink
