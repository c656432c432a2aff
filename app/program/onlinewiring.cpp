// Zandrel Tessaly - GPL-3.0-or-later
#include "app/program/onlinewiring.h"

#include <string>

#include "app/core/application.h"
#include "app/documents/model/docwindows.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/docwindow/onlinereflinks.h"
#include "app/docwindow/windowlookup.h"
#include "app/docwindow/docwindowface.h"
#include "app/frame/frameside.h"
#include "app/frameface/frameface.h"
#include "app/frameface/messagebox.h"
#include "app/modes/statemodule.h"
#include "app/online/front/onlinebooks.h"
#include "app/online/front/onlinecommands.h"
#include "app/online/front/onlinecontrols.h"
#include "app/online/front/onlineface.h"
#include "app/online/front/reference.h"
#include "app/online/front/referencewindows.h"
#include "app/reading/engine/readingface.h"
#include "outside/richtext/atx45.h"
#include "platform/core/errors.h"
#include "platform/forms/mdiform.h"

namespace program {

// Joins the online books and the online reference to the program's document windows. One private
// object is at once the window lookup, the reference's windows and the program pointer, and both
// the books and the reference are built over it, so they share one hourglass. The outer class only
// forwards to those two members, or hands them out.
struct ProgramOnline::Impl final : docwindow::WindowLookup,
                                   Online::ReferenceWindows,
                                   Online::ProgramPointer {
  Impl(app::Documents& docs, docwindow::DocumentWindows& w, app::FrameFace& f,
       Online::OnlineControls& c, Reading::FrameReading& r, app::Modes& m, app::SpeechPorts& speech)
      : Online::ReferenceWindows(docs, w, *this, f),
        windows(w),
        frame(f),
        books(Online::OnlineBooksPorts{c, w, &f, &speech, this},
              m, docs.Dialogs(), docs.Prefs()),
        reference([&c]() -> lexiqua::CLexiquaCtrl& { return c.Reference(); }, *this, r, m) {}

  // The books' busy pointer is the reference windows' own.
  void SetHourglass(bool on) override { ReferenceWindows::SetHourglass(on); }

  // ---- the windows, as the reference window names them ----
  frmChildDoc* WindowOfTag(int16_t doc) override { return docwindow::Window(windows.Table(), doc); }

  // The two references are bound before books and reference, which receive this object while it is
  // still being built. Destruction runs the other way, so both are gone before the bases they were
  // given.
  docwindow::DocumentWindows& windows;
  app::FrameFace& frame;
  Online::OnlineBooks books;
  // The control is handed over as a callable, so building this object does not itself ask for it.
  // The callable refers to the controls object, which must outlive this member.
  Online::OnlineReference reference;
};

ProgramOnline::ProgramOnline(app::Documents& docs, docwindow::DocumentWindows& windows,
                             app::FrameFace& frame, Online::OnlineControls& controls,
                             Reading::FrameReading& reading, app::Modes& modes,
                             app::SpeechPorts& feedback)
    : d_(std::make_unique<Impl>(docs, windows, frame, controls, reading, modes, feedback)) {}

// Defined here because unique_ptr can delete Impl only where its full definition is visible.
ProgramOnline::~ProgramOnline() = default;

// The last argument is the same object the books and the reference were built over, so the
// commands act through the same windows and pointer.
void ProgramOnline::AddCommands(app::CommandRegistry& commands, mainframe::FrameSide& side) {
  Online::AddOnlineCommands(commands, d_->books, d_->reference, side, *d_);
}
Online::OnlineBooks& ProgramOnline::Books() { return d_->books; }
Online::OnlineReference& ProgramOnline::Reference() { return d_->reference; }

// The tag is kept by the reference and not copied here, so there is no second value to keep in
// step.
int16_t ProgramOnline::OnlineRefArticleDocTag() { return d_->reference.LastRefDocTag(); }
void ProgramOnline::SetOnlineRefArticleDocTag(int16_t doc) { d_->reference.SetLastRefDocTag(doc); }
void ProgramOnline::LoadArticleLink(int16_t doc, int32_t siteNum, const std::string& link, const std::string& desc) {
  d_->reference.LoadArticleLink(doc, siteNum, link, desc);
}

}  // namespace program
