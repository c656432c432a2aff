// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_OCRGLUE_OCRENGINES_H
#define APP_OCRGLUE_OCRENGINES_H

// The recognition engine and language in force: engines by their code (the
// Scan setting "OCREngineCode"; tesseract answers code 1, the default),
// the recognition language by its English name (the Scan setting
// "ScanLanguageName"), and the one warning when the scanning language and
// the reading language differ.  UI thread only.

#include <cstdint>
#include <string>
#include <vector>

namespace app {
class Dialogs;
}
namespace OCR {
class OcrPagePool;
}
namespace zt::ocr {
class Glyphor;
}
namespace PrefFileModule {
class PrefFiles;
}

namespace ocrglue {

// The 1-based index of the engine of a code (0-3) in the control's list; -1.
int32_t EngineIndex(zt::ocr::Glyphor& control, int16_t code);
bool EngineAvailable(zt::ocr::Glyphor& control, int16_t code);
// The codes of the engines the control has, in code order.
std::vector<int16_t> AvailableEngines(zt::ocr::Glyphor& control);
// OCR.SelectOCREngine: false (nothing changed) when the engine is missing;
// the setting saved among prefs when asked.
bool SelectOCREngine(zt::ocr::Glyphor& control, PrefFileModule::PrefFiles& prefs, int16_t code,
                     bool saveSetting);
// OCR.GetOCREngineName: the name of the engine in force.
std::string GetOCREngineName(zt::ocr::Glyphor& control);
// OCR.ChangeScanLanguage: enables exactly the language of that English
// name; true when the control has one.  A new language is saved among
// prefs.
bool ChangeScanLanguage(zt::ocr::Glyphor& control, PrefFileModule::PrefFiles& prefs,
                        const std::string& name);
// The scanning language in force and, when new, saved among prefs, for
// the control to take once it is made.
void RecordScanLanguage(PrefFileModule::PrefFiles& prefs, const std::string& name);
// The English names of the languages the engine in force reads.
std::vector<std::string> ScanLanguageNames(zt::ocr::Glyphor& control);
// The primary language id of an English language name (9 for the rest).
int16_t ScanLanguageId(const std::string& name);
// The recognition figures of the document's page in the pool (false
// when its window holds none).
bool RecognisedPageStatistics(OCR::OcrPagePool& pool, int16_t doc, int32_t& characters,
                              int32_t& illegible, int32_t& suspect);
// OCR.WarnScanLanguageMismatch in a box of dialogs, once until either
// language changes.
void WarnScanLanguageMismatch(app::Dialogs& dialogs);
// The next scan warns again (the reading language changed).
void RearmScanLanguageWarning();
// The scanning language's name while it differs from the reading
// language's; empty when they agree.
std::string DifferingScanLanguageName();

}  // namespace ocrglue

#endif  // APP_OCRGLUE_OCRENGINES_H
