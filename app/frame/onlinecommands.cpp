// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/onlinecommands.h"

#include <string>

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
      {"mnuLexiqua", &FrameOnline::ReferenceLookup},
      {"mnuLexiquaHistory", &FrameOnline::ReferenceHistory},
  };
  for (const Row& r : rows) {
    d.Fill(std::string("frmMDI.") + r.id + "_Click", [&n, r](const CommandCall&) {
      if (n.online) (n.online->*r.run)();
    });
  }
}

}  // namespace mainframe
