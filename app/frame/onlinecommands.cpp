// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/onlinecommands.h"

#include <string>

#include "app/core/speechhook.h"
#include "app/docwindow/docwindowface.h"
#include "app/frame/commanddispatch.h"
#include "app/frame/frameneighbours.h"
#include "app/frame/frmmdi.h"

namespace mainframe {

void FillOnlineCommands(frmMDI& frame) {
  CommandDispatcher& d = frame.Dispatcher();
  FrameNeighbours& n = d.Neighbours();
  struct Row {
    const char* id;
    void (FrameOnline::*run)();
  };
  const Row rows[] = {
      {"mnuOnlSearch", &FrameOnline::OnlineSearch},
      {"mnuOnlMagSearch", &FrameOnline::MagazineSearch},
      {"mnuOnlNews", &FrameOnline::News},
      {"mnuOnlUpdates", &FrameOnline::Updates},
  };
  for (const Row& r : rows) {
    d.Fill(std::string("frmMDI.") + r.id + "_Click", [&n, r](const CommandCall&) {
      if (n.online) (n.online->*r.run)();
    });
  }
  // The reference window counts as a modal dialog while it shows, so the
  // keyboard layer leaves its keys to it (the page image would take the
  // arrows, Home and End typed into its topic).
  d.Fill("frmMDI.mnuLexiqua_Click", [&frame, &n](const CommandCall&) {
    if (!n.online) return;
    frame.PrepareForCommand();
    vocalonModule::SpeakButtonName("Showing online reference lookup dialog");
    n.online->ReferenceLookup();
  });
  d.Fill("frmMDI.mnuLexiquaHistory_Click", [&frame, &n](const CommandCall&) {
    if (!n.online) return;
    frame.PrepareForCommand();
    if (n.documents.ActiveDocTag() <= 0) return;
    vocalonModule::SpeakButtonName("Showing online reference history");
    n.online->ReferenceHistory();
  });
}

}  // namespace mainframe
