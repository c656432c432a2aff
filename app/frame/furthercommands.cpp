// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/furthercommands.h"

#include <charconv>
#include <climits>
#include <cstdint>
#include <optional>
#include <string>

#include "app/core/registrysettings.h"
#include "app/core/speechhook.h"
#include "app/docwindow/docwindowface.h"
#include "app/frame/commanddispatch.h"
#include "app/frame/frameports.h"
#include "app/frame/frmmdi.h"
#include "app/frame/keylayer.h"
#include "app/modes/commandsets.h"
#include "app/modes/statemodule.h"
#include "app/pageview/pageviewface.h"
#include "app/frameface/messagebox.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/forms/msgbox.h"

namespace mainframe {
namespace {

void SayTool(const std::string& text) { vocalonModule::SpeakButtonName(text); }

// A whole number of the answer; nothing for an empty or cancelled one,
// or one that is not a number.
std::optional<int64_t> AskNumber(const std::string& prompt) {
  const std::optional<std::string> answer = zt::forms::InputBox(prompt, "Zandrel Tessaly");
  if (!answer || answer->empty()) return std::nullopt;
  const std::string text = zt::text::Trim(*answer);
  int64_t v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

// The hidden tag of a hypertext link or destination: file and tag ids of
// ten bits each.  Any answer out of range ends the command.
std::optional<int32_t> AskHypertextTag(bool& link) {
  const auto v = AskNumber("Enter Help File ID:\r(0 for 'previous')\r(-1 for tags.)");
  if (!v || *v > 1048575 || *v < INT32_MIN) return std::nullopt;
  int64_t high = 0, low = 0;
  if (*v >= 0) {
    high = *v / 1024;
    low = *v - high * 1024;
  } else {
    const auto tag = AskNumber("Enter Tag ID:");
    if (!tag || *tag < 1 || *tag > 1023) return std::nullopt;
    const auto file = AskNumber("Enter Help File ID:\r(0 for 'same file')\r(1023 for destination tag)");
    if (!file || *file < 0 || *file > 1023) return std::nullopt;
    high = *tag;
    low = *file;
  }
  link = low < 1023;
  return static_cast<int32_t>(high * 1024 + low + 0x10000000);
}

}  // namespace

void FillFurtherCommands(frmMDI& frame) {
  CommandDispatcher& d = frame.Dispatcher();
  FramePorts& n = d.Ports();
  d.Fill(Cmd::mnuIncreaseWordSpacing, [&n](const CommandCall&) {
    zt::Guard("frmMDI::mnuIncreaseWordSpacing_Click()", [&n] {
      SayTool("Increasing word spacing");
      n.documents.ChangeWordSpacing(true);
    });
  });
  d.Fill(Cmd::mnuDecreaseWordSpacing, [&n](const CommandCall&) {
    zt::Guard("frmMDI::mnuDecreaseWordSpacing_Click()", [&n] {
      SayTool("Deecreasing word spacing");
      n.documents.ChangeWordSpacing(false);
    });
  });
  d.Fill(Cmd::mnuHyperlink, [&n](const CommandCall&) {
    zt::Guard("frmMDI::mnuHyperlink_Click()", [&n] {
      if (n.documents.NoActiveDoc()) return;
      bool link = false;
      if (const auto tag = AskHypertextTag(link)) n.documents.MarkHypertext(*tag, link);
    });
  });
  d.Fill(Cmd::mnuImageSelector, [&n](const CommandCall&) {
    zt::Guard("frmMDI::mnuImageSelector_Click()", [&n] {
      const int16_t t = n.documents.ActiveDocTag();
      if (t < 1 || !n.view.ImageControlVisible(t)) return;
      if (n.keys && n.keys->HighlighterOn()) n.keys->CancelHighlighter(t);
      const bool on = n.view.ImageSelectorOn();
      n.modes.CheckTool("mnuImageSelector", !on);
      n.modes.CheckTool("mnuImageSelectorPopup", !on);
      if (on) {
        SayTool("Image selection mode off");
        n.view.ImageViewChanged(t);
      } else {
        SayTool("Image selection mode on");
        n.modes.EnableHighlighterButtons(false);
        n.view.SetImageSelectorMode(true);
      }
    });
  });
}

}  // namespace mainframe
