// Zandrel Tessaly - GPL-3.0-or-later
#include "app/highlights/highlightcommands.h"

#include <cstdint>
#include <string>

#include "app/core/application.h"
#include "app/core/speechhook.h"
#include "app/core/usagelog.h"
#include "app/frameface/commandregistry.h"
#include "app/frameface/modalneighbours.h"
#include "app/highlights/highlightsface.h"
#include "platform/core/errors.h"

namespace Highlight {
namespace {

using Cmd = app::CommandId;

// Registers one command for each highlighter pen and one for the Find Object window. The pens
// share a single handler, which finds the active document, switches the pen off if it is already
// chosen, and otherwise speaks its name, selects it and logs it. The handlers run long after
// registration, through the references they captured.
struct Pen {
  Cmd id;
  int32_t colour;
  bool circle;
  const char* name;  // spoken when the call brings no caption
};

constexpr Pen kPens[] = {
    {Cmd::mnuHighlightRemove, 15, false, " Erase"},
    {Cmd::mnuHighlightYellow, 14, false, " Yellow Highlighter"},
    {Cmd::mnuHighlightGreen, 10, false, " Green Highlighter"},
    {Cmd::mnuHighlightCyan, 11, false, " Cyan Highlighter"},
    {Cmd::mnuHighlightMagenta, 13, false, " Magenta Highlighter"},
    {Cmd::mnuHighlightColorX, 17, false, " Orange highlighter"},
    {Cmd::mnuHighlightColorY, 19, false, " Gray highlighter"},
    {Cmd::mnuHighlightCircleRed, 12, true, " Red circle"},
    {Cmd::mnuHighlightCircleBlue, 9, true, " Blue circle"},
};

// The menu caption without its first two characters ("&1"); the eraser
// says its own name.
std::string SpokenName(const Pen& pen, const app::CommandCall& call) {
  // The size test keeps substr(2) from throwing on a caption shorter than two characters. "&1
  // Yellow" gives " Yellow", which is why the table's names begin with a blank too.
  if (pen.colour == 15 || call.caption.size() < 2) return pen.name;
  return call.caption.substr(2);
}

}  // namespace

void AddHighlightCommands(app::CommandRegistry& commands, FrameHighlights& highlights,
                          const HighlightCommandNeighbours& neighbours) {
  app::SpeechPorts& speech = commands.Speech();
  for (const Pen& pen : kPens) {
    // The pen and the neighbours struct are copied into the handler, since the loop variable and
    // possibly the caller's struct are gone when it runs; the copy still refers to the caller's
    // objects.
    commands.Add(pen.id, [&highlights, n = neighbours, &speech, pen](const app::CommandCall& call) {
      const int16_t doc = n.active.ActiveDocTag();
      if (doc <= 0) return;
      // Tested before selecting, so the same command works as a switch; colour and circle must
      // both match.
      if (highlights.PenChosen(pen.colour, pen.circle)) {
        speech.SpeakButtonName("Highlight off");
        highlights.CancelHighlighter(doc);
        return;
      }
      const std::string name = SpokenName(pen, call);
      speech.SpeakButtonName("Highlight mode set to " + name);
      highlights.SelectHighlighter(doc, pen.colour, pen.circle);
      // Logging comes last, when the pen is already set, and under its own Guard.
      if (pen.colour != 15) {
        zt::Guard("SetHighlighterPen", [&] {
          const std::string caption = n.documents.GetMyCaptionName(doc);
          UserLog::logUserEventError(333, name, caption);
          n.users.LogServerEvent(333, name + " " + caption);
        });
      }
    });
  }
  commands.Add(Cmd::mnuSearchObject, [&highlights, &speech](const app::CommandCall&) {
    speech.SpeakButtonName("Showing find object dialog");
    highlights.ShowFindObject();
  });
}

}  // namespace Highlight
