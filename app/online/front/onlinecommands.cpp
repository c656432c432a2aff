// Zandrel Tessaly - GPL-3.0-or-later
#include "app/online/front/onlinecommands.h"

#include "app/core/speechhook.h"
#include "app/frameface/commandregistry.h"
#include "app/online/front/onlineface.h"

namespace Online {

void AddOnlineCommands(app::CommandRegistry& commands, FrameOnline& books,
                       FrameReference& reference, OnlineCommandFrame& frame,
                       OnlineCommandDocuments& documents) {
  using Cmd = app::CommandId;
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
  for (const Row& r : rows)
    commands.Add(r.id, [&books, &frame, r](const app::CommandCall&) {
      frame.PrepareForCommand();
      (books.*r.run)();
    });
  // The reference window counts as a modal dialog while it shows, so the
  // keyboard layer leaves its keys to it (the page image would take the
  // arrows, Home and End typed into its topic).
  app::SpeechPorts& speech = commands.Speech();
  commands.Add(Cmd::mnuLexiqua, [&reference, &frame, &speech](const app::CommandCall&) {
    frame.PrepareForCommand();
    speech.SpeakButtonName("Showing Lexiqua lookup dialog");
    reference.ReferenceLookup();
  });
  // The history is the active document's.
  commands.Add(Cmd::mnuLexiquaHistory,
               [&reference, &frame, &documents, &speech](const app::CommandCall&) {
    frame.PrepareForCommand();
    if (documents.ActiveDocTag() <= 0) return;
    speech.SpeakButtonName("Showing Lexiqua history");
    reference.ReferenceHistory();
  });
}

}  // namespace Online
