// Zandrel Tessaly - GPL-3.0-or-later
// Page changes of a window, with the fall-back from a page that cannot be
// shown, and taking pages out of an image document.

#include <algorithm>
#include <limits>
#include <string>

#include "app/documents/model/docwindows.h"
#include "app/documents/model/filemodule.h"
#include "app/documents/model/filemodule_p.h"
#include "outside/docstore/document.h"
#include "outside/docstore/page.h"
#include "outside/docstore/section.h"
#include "outside/richtext/atx45.h"
#include "platform/core/errors.h"
#include "platform/core/eventloop.h"
#include "platform/core/notices.h"

namespace fileModule {

namespace {

using app::DocModel;

bool IsTextDocument(const DocModel& doc) { return !doc.FormFileIsZNDLFile && doc.IsDisplayingText(); }

int32_t PageCount(const DocModel& doc) {
  return doc.CurrentSection ? doc.CurrentSection->Pages()->Count() : 0;
}

// A text document's pages count from 0 in its box.
int32_t TextPageIndex(DocModel& doc) { return doc.View().TextBox().PageNumber(); }

}  // namespace

void GoToPage(app::Documents& docs, int16_t tag, int32_t p, bool force) {
  DocModel* doc = docs.Doc(tag);
  if (!doc) return;
  if (IsTextDocument(*doc)) {
    // The box lays its pages out; it puts the caret at the page's start,
    // which the page boxes show.
    zt::Guard("GoToPage", [&] { docs.TextPages().TextBoxGoTopage(tag, std::max<int32_t>(p, 1)); });
    zt::Guard("GoToPage", [&] { docs.TextPages().UpdateTextPageCount(tag); });
    return;
  }
  if (!doc->CurrentSection) return;
  int32_t count = PageCount(*doc);
  if (count == 0) return;
  if (p < 1) p = 1;
  // A page of a file still being added, asked for before its turn, is
  // brought in to be shown now rather than the last page in; one that comes
  // only in its turn is shown then, the page in view staying meanwhile,
  // rather than one the user did not ask for.
  using Queued = app::DocRecognition::QueuedPage;
  const Queued queued =
      p > count ? zt::GuardValue("GoToPage", Queued::kNone,
                                 [&] { return docs.Recognition().AskQueuedPage(tag, p); })
                : Queued::kNone;
  const auto waitForTurn = [&] {
    SetStatus(docs, "Loading page " + std::to_string(p) + ", please wait...");
  };
  if (queued == Queued::kInItsTurn) return waitForTurn();
  if (queued == Queued::kNone && p > count) p = count;
  int32_t fallback = 0;
  const auto current = doc->CurrentPage();
  if (current) {
    const int32_t at = current->PageNumber();
    if (!force && p == at) return;
    if (!zt::GuardValue("GoToPage", true, [&] { return docs.Editors().EditorPageChanging(tag, p); }))
      return;
    zt::Guard("GoToPage", [&] { doc->StoreMarks(); });
    zt::Guard("GoToPage", [&] { FlushUserChanges(docs, tag); });
    // The user's changes on the page left reach the disk before the next
    // page, which may be damaged, is decoded; the page shown alone waits
    // for the next save, as a durable write would cost the turn its speed.
    // Pages brought in come after it: they are copies of a file still on
    // the disk, which their adding writes once the page is shown.
    zt::Guard("GoToPage", [&] {
      if (ChangedBeyondViewState(docs, tag)) doc->ZNDLFile()->Flush();
    });
    fallback = at;
  }
  if (queued == Queued::kBroughtIn) {
    bool later = false;
    zt::Guard("GoToPage", [&] { later = docs.Recognition().BringInQueuedPages(tag, p); });
    count = PageCount(*doc);
    if (later && p > count) {
      // The file stopped short of the page: the page left stays in view.
      if (current) zt::Guard("GoToPage", [&] { docs.Editors().EditorPageChanged(tag); });
      return waitForTurn();
    }
    if (p > count) p = count;
  }
  if (!current) fallback = p > 1 ? p - 1 : (p < count ? p + 1 : 0);
  SetStatus(docs, "Loading page " + std::to_string(p) + ", please wait...");
  bool shown = false;
  zt::Guard("GoToPage", [&] {
    doc->SetCurrentPage(doc->CurrentSection->Pages()->Item(p));
    // The page's words come in after its picture: the turn decides the
    // zoom once, below, rather than as the picture is set and again.
    DocModel::ZoomAfterWords later(*doc);
    shown = DisplayZNDLFilePage(docs, tag, false);
  });
  SetStatus(docs, "");
  // Every page turned to gets its saved view or the default fit, the fits
  // to its text allowed, as an opened page does: not the zoom the page
  // left was at.
  if (shown) zt::Guard("GoToPage", [&] { docs.PageView().FitOpenedPage(tag); });
  zt::Guard("GoToPage", [&] { docs.Editors().EditorPageChanged(tag); });
  // The navigator follows the active window, at the zoom just decided.
  if (docs.ActiveDocTag() == tag)
    zt::Guard("GoToPage", [&] { docs.PageView().UpdateThumbnail(tag); });
  if (shown || fallback == 0 || fallback == p) return;
  const std::string ps = std::to_string(p);
  const int answer = zt::ShowPromptedNotice(
      "There is a problem with page " + ps + " in this file.  Reverting to page " +
          std::to_string(fallback) + ".  Would you like to delete page " + ps + " from this file?",
      zt::mb::kYesNoCancel | zt::mb::kCritical, "Press Enter to delete page " + ps);
  if (answer == zt::mb::kAnswerYes) {
    zt::Guard("GoToPage", [&] {
      doc->SetCurrentPage(nullptr);
      doc->CurrentSection->Pages()->Remove(p);
      doc->Notify(app::docchange::kPages);
      doc->MarkExtraDirty();
    });
    // The page the message named moved down one when it came after p.
    GoToPage(docs, tag, fallback > p ? fallback - 1 : fallback, true);
  } else if (answer == zt::mb::kAnswerNo) {
    GoToPage(docs, tag, fallback, true);
  }
}

void GoToFirstPage(app::Documents& docs, int16_t tag) { GoToPage(docs, tag, 1); }

void GoToLastPage(app::Documents& docs, int16_t tag) {
  DocModel* doc = docs.Doc(tag);
  if (!doc) return;
  if (IsTextDocument(*doc)) {
    // The caret stays at the end of the text, whose page the boxes show.
    zt::Guard("GoToPage", [&] {
      docs.TextPages().TextBoxSelect(tag, doc->View().TextBox().TextLength(), 0);
      docs.TextPages().UpdateTextPageCount(tag);
    });
    return;
  }
  // The last page of a file still being added too, as the page boxes count.
  GoToPage(docs, tag, std::numeric_limits<int32_t>::max());
}

void GoToPreviousPage(app::Documents& docs, int16_t tag) {
  try {
    DocModel* doc = docs.Doc(tag);
    if (doc && IsTextDocument(*doc)) {
      if (const int32_t at = TextPageIndex(*doc); at > 0) GoToPage(docs, tag, at);
    } else if (doc && doc->CurrentPage()) {
      GoToPage(docs, tag, doc->CurrentPage()->PageNumber() - 1);
    }
  } catch (...) {
    // A page that cannot be left for the one before stays; nothing to say.
  }
}

void GoToNextPage(app::Documents& docs, int16_t tag) {
  try {
    DocModel* doc = docs.Doc(tag);
    if (doc && IsTextDocument(*doc)) {
      const int32_t at = TextPageIndex(*doc);
      if (docs.TextPages().TextBoxPageCount(tag) > at + 1) GoToPage(docs, tag, at + 2);
    } else if (doc && doc->CurrentPage()) {
      GoToPage(docs, tag, doc->CurrentPage()->PageNumber() + 1);
    }
  } catch (...) {
    // A page that cannot be left for the next stays; nothing to say.
  }
}

int16_t GetNumPages(app::Documents& docs, int16_t tag) {
  return zt::GuardValue<int16_t>("GetNumPages", 1, [&]() -> int16_t {
    DocModel* doc = docs.Doc(tag);
    if (!doc) return 1;
    if (IsTextDocument(*doc)) return static_cast<int16_t>(docs.TextPages().TextBoxPageCount(tag));
    return static_cast<int16_t>(doc->CurrentSection->Pages()->Count());
  });
}

void DeleteCurrentPage(app::Documents& docs, bool skipChecks) {
  const int16_t tag = docs.ActiveDocTag();
  DocModel* doc = docs.Doc(tag);
  if (!doc || !doc->CurrentSection || !doc->CurrentPage()) return;
  if (!skipChecks) {
    if (PageCount(*doc) <= 1) {
      zt::ShowNotice("Cannot delete the only page in a ZNDL file!",
                     zt::mb::kOk | zt::mb::kExclamation);
      return;
    }
    if (docs.Highlights().RefuseIfPageAnnotated(tag)) return;
    if (zt::ShowNotice("This will delete the current page!  Are you sure this is what you want "
                       "to do?",
                       zt::mb::kYesNo | zt::mb::kExclamation) != zt::mb::kAnswerYes)
      return;
  }
  int32_t n = 0;
  zt::Guard("DeleteCurrentPage", [&] {
    n = doc->CurrentPage()->PageNumber();
    doc->SetCurrentPage(nullptr);
    doc->CurrentSection->Pages()->Remove(n);
    doc->Notify(app::docchange::kPages);
  });
  // No page is left for the next turn to commit: the working copy, which a
  // crash leaves to be restored, loses the page now.
  zt::Guard("DeleteCurrentPage", [&] { doc->ZNDLFile()->Flush(); });
  const int32_t count = PageCount(*doc);
  if (n > count) n = count;
  if (n > 0)
    GoToPage(docs, tag, n, true);
  else
    DisplayTextPicture(docs, tag, {}, {}, 1, false);
  doc->MarkExtraDirty();
}

void RemoveCurrentPage(app::Documents& docs, int16_t tag) {
  zt::Guard("RemoveCurrentPage", [&] {
    DocModel* doc = docs.Doc(tag);
    if (!doc || !doc->CurrentPage()) return;
    const int32_t n = doc->CurrentPage()->PageNumber();
    doc->CurrentSection->Pages()->Remove(n);
    doc->SetCurrentPage(nullptr);
    doc->Notify(app::docchange::kPages);
  });
}

}  // namespace fileModule
