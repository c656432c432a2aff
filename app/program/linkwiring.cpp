// Zandrel Tessaly - GPL-3.0-or-later
#include "app/program/linkwiring.h"

#include <string>

#include "app/docwindow/documentwindows.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/docwindow/linkedwindows.h"
#include "app/docwindow/windowlookup.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/filemodule.h"
#include "app/frameface/framestate.h"
#include "app/frameface/messagebox.h"
#include "app/modes/commandsets.h"
#include "app/modes/featurelocks.h"
#include "app/frame/appbarcommands.h"
#include "app/frame/combobars.h"
#include "app/frame/commanddispatch.h"
#include "app/frame/frameside.h"
#include "app/online/browserlink/appselection.h"
#include "app/online/browserlink/atspiintegration.h"
#include "app/online/browserlink/attacheddocuments.h"
#include "app/online/browserlink/desktopcontrols.h"
#include "app/online/browserlink/webcommands.h"
#include "app/online/browserlink/frmappintegration.h"
#include "app/online/browserlink/linksettings.h"
#include "app/online/browserlink/readtheweb.h"
#include "app/reading/engine/programreading.h"
#include "app/reading/engine/reading.h"
#include "app/reading/engine/readingface.h"
#include "app/reading/engine/windowdocuments.h"
#include "app/reading/voices/readinglanguage.h"
#include "app/reading/voices/readmenus.h"
#include "app/reading/voices/voicemoduleports.h"
#include "app/reading/voices/voices.h"
#include "outside/clipboardreader/clipboardreader.h"
#include "outside/richtext/atx45.h"
#include "platform/core/errors.h"
#include "platform/forms/form.h"
#include "platform/forms/lists.h"

namespace program {

// Builds the browser link, the attached programs, the app bar and the clipboard extraction as one
// set of parts and answers the program's calls through them. Impl owns the parts, and Ports()
// gives the form, the web commands and the linked windows the same pointers to them. Events from
// the accessibility integration go to the form, those from the bar to barEvents. ProgramLink's
// methods mostly pass straight to the form, the web part, the linked windows or the bar.
// Construction order matters, since later parts keep pointers to earlier ones.
struct ProgramLink::Impl final {
  Impl(docwindow::LinkedTextWindows& windows, mainframe::FrameSide& side,
       Reading::ProgramReading& program, vocalonModule::Voices& speech, app::Dialogs& dialogs)
      : frameSide(side),
        linked(windows),
        reading(program.Face()),
        voices(speech),
        frame(dialogs),
        barPort(bar),
        extraction(clipboard),
        form(Ports()),
        web(Ports(), form),
        barEvents(side, form, linked, barPort, speech) {
    // The linked windows are made before this object, so they get their ports and the form here,
    // once both exist.
    linked.Bind(Ports(), form);
    // Listeners are attached last, when the form and barEvents are fully made, so no event can
    // reach a half-built one.
    integration.Advise(&form);
    bar.Advise(&barEvents);
  }
  ~Impl() {
    // Both listeners are detached before any member goes. barEvents is destroyed first, being
    // declared last, and the bar would otherwise still point to it.
    bar.Advise(nullptr);
    integration.Advise(nullptr);
    // Unloading here, in the destructor's body, lets the form still use its ports; after the body
    // the members start to go.
    if (form.Loaded()) form.Unload();
  }
  // Builds a new table of plain pointers at each call, with no ownership. The constructor calls it
  // while making form and web, so it may point to nothing declared below starter.
  browserlink::BrowserLinkPorts Ports() {
    browserlink::BrowserLinkPorts p;
    p.windows = &linked;
    p.reading = &reading;
    p.voices = &voices;
    p.mainWindow = &frameSide;
    p.frame = &frame;
    p.integration = &integration;
    p.appBar = &barPort;
    p.extraction = &extraction;
    p.starter = &starter;
    return p;
  }
  mainframe::FrameSide& frameSide;
  docwindow::LinkedTextWindows& linked;
  Reading::EngineReading& reading;
  vocalonModule::Voices& voices;
  browserlink::LinkSettings frame;
  AtspiIntegration integration;
  zt::appbar::AppBarWindow bar;
  AppBarControl barPort;
  zt::clipboardreader::ClipboardReader clipboard;
  ClipboardExtractionControl extraction;
  ShellProgramStarter starter;
  // Must stay below every member that Ports() points to: members are made in the order declared,
  // whatever the order of the constructor's list.
  frmAppIntegration form;
  ReadTheWeb web;
  mainframe::AppBarCommands barEvents;

};

// The document windows serve here to find the dialogs through their table; Impl keeps no reference
// to the windows themselves.
ProgramLink::ProgramLink(docwindow::LinkedTextWindows& linked, docwindow::DocumentWindows& windows,
                         Reading::ProgramReading& reading, mainframe::FrameSide& side,
                         vocalonModule::Voices& voices)
    : d_(std::make_unique<Impl>(linked, side, reading, voices, windows.Table().Dialogs())) {}

ProgramLink::~ProgramLink() = default;

void ProgramLink::AddCommands(app::CommandRegistry& commands) {
  // The commands are given this object as their web face, so it must live as long as they can run.
  browserlink::AddWebCommands(commands, *this, d_->frameSide);
}

browserlink::SelectionReading& ProgramLink::SelectionReading() { return d_->form.Documents(); }

void ProgramLink::MozSendData(int16_t socket, const std::string& command) { d_->form.mozSendData(socket, command); }

void ProgramLink::CloseMozSocket(int16_t socket) {
  // The windows forget the socket before the form closes it, so that a window isn't left naming a
  // connection that is gone.
  d_->linked.ForgetSocket(socket);
  d_->form.CloseMozSocket(socket);
}

void ProgramLink::ReleaseAttachedApp(int16_t tag) { d_->linked.Release(tag); }

bool ProgramLink::CheckReadTheWeb() { return d_->web.CheckReadTheWeb(); }

int16_t ProgramLink::ActiveApplicationDocumentTag() { return d_->form.Documents().ActiveApplicationDocumentTag(); }

zt::appbar::AppBarWindow& ProgramLink::AppBarWindow() { return d_->bar; }

void ProgramLink::SwitchToAppBar() { d_->form.Documents().SwitchToAppBar(); }

bool ProgramLink::AttachToWebBrowser(const std::string& link) { return d_->web.AttachToWebBrowser(link); }

void ProgramLink::StartBrowserLink() {
  // The mode is set before the listener starts, and the start-up is acknowledged after the
  // listener has been asked to run.
  d_->frameSide.SetBrowserAddOnMode(true);
  d_->form.StartMozillaListener();
  d_->form.AcknowledgeZTessalyStartup();
}

void ProgramLink::Notify(int32_t first, int32_t second) {
  // Calls on the bar made from here, from AppBarSpeedRange and from CloseAppBar run inside
  // zt::Guard under one name. This one goes through barPort; the other two go to the bar itself.
  zt::Guard("AppBar", [&] { d_->barPort.Notify(first, second); });
}

void ProgramLink::AppBarSpeedRange(int32_t minimum, int32_t maximum) {
  zt::Guard("AppBar", [&] { d_->bar.SetSpeedRange(minimum, maximum); });
}

void ProgramLink::SendToBrowser(int16_t doc, const std::string& text) {
  // A document number of zero or less counts as having no socket. For doc 0 the socket is 0 and
  // the text is dropped without notice; for a document whose socket is 5 the text goes out on 5.
  const int16_t socket = doc > 0 ? d_->linked.MozillaSocket(doc) : 0;
  if (socket > 0) d_->form.mozSendData(socket, text);
}

std::string ProgramLink::FirefoxPath() { return d_->web.GetFirefoxPath(); }
bool ProgramLink::InstallFirefoxExtension() { return d_->web.InstallFirefoxExtension(false); }
// Answers from the frame's mode flag, not from the state of the listener or of a connection.
bool ProgramLink::BrowserLinkActive() { return mainframe::BrowserAddOnMode; }
void ProgramLink::MozRefreshPages() { d_->form.MozRefreshPages(); }
void ProgramLink::CloseAppBar() {
  zt::Guard("AppBar", [&] { d_->bar.Close(); });
}

}  // namespace program
