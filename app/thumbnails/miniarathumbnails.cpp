// Zandrel Tessaly - GPL-3.0-or-later
#include "app/thumbnails/miniarathumbnails.h"

#include "app/documents/model/docwindows.h"
#include "app/thumbnails/thumbnailmodule.h"
#include "outside/docstore/section.h"
#include "outside/thumbnails/miniara.h"
#include "platform/forms/form.h"

namespace ThumbnailModule {

// The handlers capture the window's events object rather than this control, so that object has to
// stay alive until the destructor clears them. The view is held by reference because the form made
// it and keeps it.
MiniaraThumbnails::MiniaraThumbnails(app::Documents& documents, zt::forms::Form& form,
                                     const std::string& name, docwindow::ThumbnailEvents& events)
    : docs_(documents), view_(form.Add<zt::thumbnails::Miniara>(name)) {
  // The view raises its events on a later turn of the loop, after the
  // window event; each goes on to the window.
  view_.PageChosen = [&events](int32_t page) { events.ThumbnailPageChosen(page); };
  view_.PageSelected = [&events](int32_t page) { events.ThumbnailPageSelected(page); };
  view_.PageDeletionAsked = [&events](int32_t page) { events.ThumbnailPageDeletionAsked(page); };
}

MiniaraThumbnails::~MiniaraThumbnails() {
  // The form owns the view and may outlive this object for a turn.
  view_.PageChosen = nullptr;
  view_.PageSelected = nullptr;
  view_.PageDeletionAsked = nullptr;
}

void MiniaraThumbnails::SetLabelText(const std::string& text) { view_.SetCaption(text); }

// Shows what the pages already hold and makes nothing; ShowThumbnails is the path that creates
// missing thumbnails. With no open document, section or page collection it returns early, and the
// view keeps its earlier content.
void MiniaraThumbnails::FillPages(int16_t doc, int32_t currentPage) {
  app::DocModel* model = docs_.Doc(doc);
  if (!model || !model->CurrentSection) return;
  auto pages = model->CurrentSection->Pages();
  if (!pages) return;
  view_.ShowPages(*pages, currentPage);
  // Marking comes after the fill because it works on the entries by page number. This overload
  // takes the view itself, so the site is not asked for the window's control.
  MarkLowConfidencePages(docs_, doc, view_);
}

void MiniaraThumbnails::Move(int32_t left, int32_t top, int32_t width, int32_t height) {
  view_.Move(left, top, width, height);
}

void MiniaraThumbnails::SetVisible(bool visible) { view_.SetVisible(visible); }
bool MiniaraThumbnails::Visible() const { return view_.Visible(); }
void MiniaraThumbnails::SetFocus() { view_.SetFocus(); }

// The cast lets callers pass a control from any factory: one of another class gives null, not an
// error.
zt::thumbnails::Miniara* ViewOf(docwindow::ThumbnailControl& control) {
  auto* made = dynamic_cast<MiniaraThumbnails*>(&control);
  return made ? &made->View() : nullptr;
}

// The factory keeps a reference to the table, not a copy, and each call makes a new control with
// its own view on the given form.
docwindow::ThumbnailFactory ThumbnailControls(app::Documents& documents) {
  return [&documents](zt::forms::Form& form, const std::string& name, docwindow::ThumbnailEvents& events) {
    return std::unique_ptr<docwindow::ThumbnailControl>(
        std::make_unique<MiniaraThumbnails>(documents, form, name, events));
  };
}

}  // namespace ThumbnailModule
