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
    Cmd id;
    void (FrameOnline::*run)();
  };
  const Row rows[] = {
      {Cmd::mnuOnlSearch, &FrameOnline::OnlineSearch},
      {Cmd::mnuOnlMagSearch, &FrameOnline::MagazineSearch},
      {Cmd::mnuOnlNews, &FrameOnline::News},
      {Cmd::mnuOnlUpdates, &FrameOnline::Updates},
  };
  for (const Row& r : rows) {
    d.Fill(r.id, [&n, r](const CommandCall&) {
      if (n.online) (n.online->*r.run)();
    });
  }
  // The reference window counts as a modal dialog while it shows, so the
  // keyboard layer leaves its keys to it (the page image would take the
  // arrows, Home and End typed into its topic).
  d.Fill(Cmd::mnuLexiqua, [&frame, &n](const CommandCall&) {
    if (!n.online) return;
    frame.PrepareForCommand();
    vocalonModule::SpeakButtonName("Showing online reference lookup dialog");
    n.online->ReferenceLookup();
  });
  d.Fill(Cmd::mnuLexiquaHistory, [&frame, &n](const CommandCall&) {
    if (!n.online) return;
    frame.PrepareForCommand();
    if (n.documents.ActiveDocTag() <= 0) return;
    vocalonModule::SpeakButtonName("Showing online reference history");
    n.online->ReferenceHistory();
  });
}

}  // namespace mainframe
