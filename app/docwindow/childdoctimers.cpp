// Zandrel Tessaly - GPL-3.0-or-later
// The window's recognition of its page again, after the user changed the
// page (its zones, a rectangle fill): the marks that hang on the page's
// words refuse it, the overrides and language marks it would lose are
// asked about, and the page's zones go before it is queued.
#include <string>

#include "app/docwindow/data/childdocdata.h"
#include "app/docwindow/docwindowports.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/modes/statemodule.h"
#include "outside/docstore/page.h"
#include "platform/core/errors.h"
#include "platform/core/notices.h"

void frmChildDoc::ReRecognizeCurrentPage() {
  constexpr const char* kName = "frmChildDoc::ReRecognizeCurrentPage()";
  const int16_t doc = DocTag();
  if (!doc_ || !doc_->CurrentPage() || !IsDisplayingPicture()) return;
  try {
    if (n_.Highlights().RefuseIfPageMarked(doc)) return;
    // A failed look at the notes still asks.
    bool overrides = true;
    zt::Guard(kName, [&] {
      overrides = false;
      for (int32_t n = 1; data_ && n <= data_->Tables().GetNumNotes() && !overrides; ++n)
        overrides = Notes().IsInvisibleNote(n);
    });
    if (overrides &&
        zt::ShowPromptedNotice("The page has OCR Overrides which will be discarded if the page is re-recognized. "
                               "Do you want to continue?",
                               zt::mb::kYesNo | zt::mb::kQuestion, "") != zt::mb::kAnswerYes)
      return;
    if (!n_.Highlights().ConfirmLoseLangTags(doc)) return;
    // Kept before the page counts as changed: only the words the user
    // corrected are offered again, not every word a fill took away.
    zt::Guard(kName, [&] { n_.Ocr().CacheOCREdits(doc); });
    doc_->bOCRPageDirty = true;
    doc_->CurrentPage()->SetContainsModifiedOCRInfo(true);
    MarkVeryDirty();
    n_.Modes().SetNoTextState();
    n_.Ocr().ClearPageZones(doc);
    if (!n_.Ocr().ReadPageForReRecognize(doc)) return;
    n_.PageView().SetImageSelection(doc, 1, 0);
    n_.ReadingAloud().ResetReadingString(true);
  } catch (const std::exception&) {
    zt::ReportCurrentException(kName);
  }
}
