// Zandrel Tessaly - GPL-3.0-or-later
#include "app/ocrglue/ocrqueueglue.h"

#include "app/core/usersettings.h"
#include "app/documents/model/filemodule.h"
#include "app/pageview/imaging.h"
#include "app/scanocr/ocrpagepool.h"
#include "outside/docstore/page.h"
#include "platform/core/errors.h"

namespace ocrglue {

void InstallQueue() {}
void ReleaseQueue() {}
void InstallQueueEvents(zt::ocr::Glyphor&) {}
int16_t QueueHeadDocument() { return 0; }
bool QueueBusy() { return app::bDoingOCR; }

bool ReadShownPage(int16_t doc, const std::shared_ptr<zt::docstore::Page>& page, bool firstDisplay,
                   const std::string& colourFile) {
  if (!colourFile.empty()) fileModule::SafeKill(colourFile);
  if (!page) return true;
  OCR::ReleaseOCRPage(doc);
  if (!page->ContainsOCRInfo()) return true;
  if (Imaging::PageContainsColorInfo(*page) && !app::Settings.LoadColorAsBlackAndWhite) {
    OCR::LoadDocumentOCRPage(doc, page);
    Imaging::ImgControlLoadCompressedColorPicture(doc, *page, firstDisplay);
    return true;
  }
  OCR::LoadDocumentOCRPage(doc, page);
  return true;
}

bool ReadAddedPage(int16_t, const std::shared_ptr<zt::docstore::Page>&, const std::string& colourFile) {
  if (!colourFile.empty()) fileModule::SafeKill(colourFile);
  return true;
}

}  // namespace ocrglue
