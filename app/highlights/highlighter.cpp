// Zandrel Tessaly - GPL-3.0-or-later
#include "app/highlights/highlighter.h"

#include <algorithm>
#include <utility>

#include "app/docwindow/data/annotationtables.h"
#include "app/textedit/textcolours.h"
#include "outside/richtext/textdocument.h"
#include "platform/core/errors.h"

namespace Highlight {
namespace {

using Cmd = app::CommandId;

// Holds the highlighter's state and puts its strokes on the selection. SelectHighlighter shows the
// choice on the bar, records it and at once strokes a selection that is already there; DoHighlight
// does the same for a given colour, going to TextStroke or ImageStroke by what the window
// displays. This table ties a choice to its button and command.
constexpr HighlighterChoice kChoices[] = {
    {15, Cmd::mnuHighlightRemove, "Erase"},
    {16, Cmd::mnuHighlightYellow, "Yellow"},
    {17, Cmd::mnuHighlightGreen, "Green"},
    {18, Cmd::mnuHighlightCyan, "Cyan"},
    {19, Cmd::mnuHighlightMagenta, "Magenta"},
    {41, Cmd::mnuHighlightColorX, "Orange"},
    {42, Cmd::mnuHighlightColorY, "Gray"},
    {44, Cmd::mnuHighlightCircleBlue, "Blue circle"},
    {43, Cmd::mnuHighlightCircleRed, "Red circle"},
};

}  // namespace

// Rows are taken by position, so the order of kChoices must not change: blue circle is row 7 and
// red circle row 8. A pair without a row gives an empty choice, with button 0 and no command.
HighlighterChoice ChoiceOf(int32_t c, bool circle) {
  if (circle) {
    if (c == colour::kBlue) return kChoices[7];
    if (c == colour::kRed) return kChoices[8];
    return {};
  }
  switch (c) {
    case colour::kEraser: return kChoices[0];
    case colour::kYellow: return kChoices[1];
    case colour::kGreen: return kChoices[2];
    case colour::kCyan: return kChoices[3];
    case colour::kMagenta: return kChoices[4];
    case colour::kOrange: return kChoices[5];
    case colour::kGray: return kChoices[6];
    default: return {};
  }
}

Highlighter::Highlighter(HighlighterSettings settings, std::function<uint32_t(int16_t)> toRgb,
                         Confirm confirm)
    : settings_(settings), toRgb_(std::move(toRgb)), confirm_(std::move(confirm)) {
  // Red has a row in ChoiceOf just as a circle, so it is replaced before the state takes its
  // starting colour.
  if (settings_.HighlightColorNumber == colour::kRed) settings_.HighlightColorNumber = colour::kYellow;
  state_.Color = RecordColour(settings_.HighlightColorNumber, colour::kYellow);
}

void Highlighter::SelectHighlighter(HighlightWindow* window, HighlighterBar& bar, int32_t c,
                                    bool circle) {
  // All the checks are cleared first, so that at most the new choice is left checked; each call
  // has its own Guard, apart from the others.
  for (const HighlighterChoice& choice : kChoices) {
    zt::Guard("SelectHighlighter", [&] { bar.CheckToolbarButton(choice.button, false); });
    zt::Guard("SelectHighlighter", [&] { bar.CheckTool(*choice.command, false); });
  }
  // Leaving keeps Color and Circle as they were; Active alone tells that the mode is off.
  if (c == colour::kLeave) {
    state_.Active = false;
    if (window) window->NormalPointers();
    return;
  }
  const HighlighterChoice choice = ChoiceOf(c, circle);
  if (choice.command) {
    zt::Guard("SelectHighlighter", [&] { bar.CheckToolbarButton(choice.button, true); });
    zt::Guard("SelectHighlighter", [&] { bar.CheckTool(*choice.command, true); });
  }
  // Set before the window test, so a pen chosen with no document open is still remembered.
  state_.Active = true;
  state_.Color = c;
  state_.Circle = circle;
  state_.ImageMousePointer = 99;
  if (!window) return;
  // A selection that exists already takes the stroke at once.
  DoHighlight(*window, state_.Color, circle);
  window->HighlightPointers(circle);
}

void Highlighter::DoHighlight(HighlightWindow& window, int32_t c, bool circle) {
  zt::Guard("DoHighlight", [&] {
    if (window.IsDisplayingText()) {
      if (ATX45Lib::TextDocument* box = window.TextBox()) TextStroke(window, *box, c);
    } else {
      ImageStroke(window, c, circle);
    }
  });
}

void Highlighter::TextStroke(HighlightWindow& window, ATX45Lib::TextDocument& box, int32_t c) {
  // SelectHighlighter strokes without looking for a selection first, so an empty one must end
  // here.
  if (box.SelLength() <= 0) return;
  const bool background = settings_.TextHighlightMode != 0;
  const int32_t now = background ? box.FontBackColor() : box.FontColor();
  // A selection of several colours needs a Yes; with no confirm function set the stroke is
  // dropped. This comes before the write protection is changed, so there is nothing to put back.
  if (now == ATX45Lib::kMixed && !(confirm_ && confirm_(kChangeManyText))) return;
  const int16_t protect = box.WriteProtect();
  box.SetWriteProtect(ATX45Lib::kProgramWrites);
  // Puts the old write protection back however the method is left, an exception included.
  struct Restore {
    ATX45Lib::TextDocument& box;
    int16_t protect;
    ~Restore() { box.SetWriteProtect(protect); }
  } restore{box, protect};
  // The eraser paints with the configured plain colour: by the default settings 15 in background
  // mode and 0 in text colour mode.
  if (c == colour::kEraser) c = background ? settings_.BackgroundColorNumber : settings_.TextColorNumber;
  const int32_t rgb = static_cast<int32_t>(toRgb_(static_cast<int16_t>(c)));
  const int32_t start = box.SelStart();
  const int32_t end = start + box.SelLength();
  if (background) {
    box.SetFontBackColor(rgb);
  } else {
    // Blue and red characters (anchors, corrections) keep their colour;
    // uniform stretches cost one colour read each.
    TextBoxModule::SetTextColorExceptBlueRed(box, start, end - start, rgb, toRgb_);
  }
  box.SetSelect(false);
  box.SetSelStart(start);
  window.SetContainsComplexText();
  window.MarkDirty();
}

void Highlighter::ImageStroke(HighlightWindow& window, int32_t c, bool circle) {
  app::AnnotationTables* tables = window.Tables();
  if (!tables) return;
  const int32_t first = window.SelectStartWord();
  const int32_t length = window.SelectLength();
  if (length <= 0) return;
  // The range was read above, before the selection is taken down, and the rest of the stroke works
  // from those two numbers.
  window.RemoveImageSelection();
  ImageHighlights table(*tables, window.Words());
  // A pen first removes the highlights in its range, so the new colour replaces them; a circle
  // skips this and is added to what is there. A false result ends the stroke before the page is
  // redrawn or marked dirty.
  if (!circle && !table.RemoveImageHighlights(first, length, c == colour::kEraser, confirm_)) return;
  if (c != colour::kEraser) {
    if (circle) {
      table.AddImageEllipse(first, length, c);
    } else {
      table.AddImageHighlights(first, length, c);
    }
  }
  // Caching and redrawing follow the last change to the table, so both work from the finished
  // stroke.
  window.CacheHSN();
  window.RedrawHighlights();
  window.CollapseImageSelection();
  window.MarkDirty();
}

}  // namespace Highlight
