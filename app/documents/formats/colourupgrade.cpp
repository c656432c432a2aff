// Zandrel Tessaly - GPL-3.0-or-later
#include "app/documents/formats/colourupgrade.h"

#include "app/core/registrysettings.h"
#include "app/documents/formats/formatsports.h"
#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/filemodule.h"
#include "app/documents/model/filemodule_p.h"
#include "app/frameface/messagebox.h"
#include "outside/docstore/page.h"
#include "outside/docstore/section.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace fileFormats {

// Recompresses the pages that still carry the old colour data and marks them as converted. Nothing
// is changed if the setting forbids it, the document is missing or not editable, no page has such
// data, or the user declines.
void ConvertV6ColorToV7Color(FormatsPorts& ports, int16_t tag) {
  constexpr const char* kProc = "Imaging::ConvertV6ColorToV7Color()";
  // Three outcomes: "no" ends here, "yes" converts without asking, and anything else, the default
  // "False" included, leads to the question.
  const std::string setting = zt::text::Fold(varModule::GetRegistrySettingQuiet(
      varModule::SettingsKey("User"), "ColorConvert", "False", true));
  if (setting == "no") return;
  app::Documents& docs = ports.documents;
  app::DocModel* doc = docs.Doc(tag);
  if (!doc || !doc->CurrentSection) return;
  const bool editable = doc->DocEditingEnabled && !doc->FileReadOnly() &&
                        !doc->FormFileIsHelpFile && !doc->IsDictionaryWindow;
  if (!editable) return;
  const int32_t current = doc->CurrentPage() ? doc->CurrentPage()->PageNumber() : 1;
  auto pages = doc->CurrentSection->Pages();
  const int32_t count = pages->Count();
  bool any = false;
  // The search stops at the first page found, and a file without old colour data never raises the
  // question.
  for (int32_t i = 1; i <= count && !any; ++i) any = pages->Item(i)->ContainsColorInfo();
  if (!any) return;
  if (setting != "yes") {
    std::string prompt = "Press Enter to update this file";
    const int16_t answer = ports.documents.Dialogs().ZNDLBox(
        "This ZNDL file was saved in an earlier version of Zandrel Tessaly.  If you update this "
        "file it will open quicker next time you want to use it, but it will display as Black "
        "and White in Zandrel Tessaly 6.0 or earlier.  Would you like to update this ZNDL file?",
        &prompt, 4, 32);
    if (answer != 6) return;
  }
  // The text stays while the pages turn one by one; the busy pointer
  // shows; the text is painted before the work starts.
  docs.Frame().SetStatusText("Updating file, please wait...");
  // The earlier state is kept and put back at the end, so a freeze that was already on outlasts
  // this call.
  const bool wasFrozen = docs.StatusTextFrozen;
  docs.StatusTextFrozen = true;
  const fileModule::HourglassWhile busy(docs);
  docs.Frame().PaintStatusText();
  for (int32_t i = 1; i <= count; ++i) {
    auto page = pages->Item(i);
    if (!page->ContainsColorInfo()) continue;
    zt::Guard(kProc, [&] {
      fileModule::GoToPage(docs, tag, i);
      // This return leaves only the lambda: the loop goes on with the next page, and this one
      // keeps its flags and still counts as unconverted.
      if (!ports.pageView.RecompressColourPage(tag, page)) return;
      page->SetContainsColorInfo(false);
      page->SetContainsColorJPEG(true);
      fileModule::StampPageVersion(docs, tag, i);
      ports.windows.HalveNotePlaces(tag);
    });
  }
  zt::Guard(kProc, [&] {
    // The loop has turned to each page it worked on, so the page shown at the start is brought
    // back, or page 1 if there was none.
    fileModule::GoToPage(docs, tag, current, true);
    doc->MarkDirty();
    fileModule::StampFileVersion(docs, tag);
  });
  docs.StatusTextFrozen = wasFrozen;
  docs.Frame().SetStatusText("");
}

}  // namespace fileFormats
