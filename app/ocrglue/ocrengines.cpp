// Zandrel Tessaly - GPL-3.0-or-later
#include "app/ocrglue/ocrengines.h"

#include "app/core/apppaths.h"
#include "app/core/errorlog.h"
#include "app/core/language.h"
#include "app/core/preffilemodule.h"
#include "app/core/registrysettings.h"
#include "app/core/startup.h"
#include "app/core/usersettings.h"
#include "app/frameface/messagebox.h"
#include "app/ocrglue/correctionlist.h"
#include "app/scanocr/ocrpagepool.h"
#include "app/scanocr/scanocrports.h"
#include "outside/ocr/glyphor.h"
#include "outside/ocr/ocrpage.h"
#include "platform/core/errors.h"
#include "platform/core/notices.h"
#include "platform/core/text.h"

namespace ocrglue {
namespace {

// Matches engine codes 0 to 3 to the OCR control's engine list by wildcards on the engine names,
// and switches the control's engine and languages to suit. Selecting an engine runs the language
// change again for the name in force, so the new selection has that language enabled. The choices
// live in app::Settings and app::ScanLanguageName and are written to the preference files only
// when they change. The mismatch warning compares the scanning language with the reading language;
// this flag and the language id below keep it to one box until one of them changes.
bool gWarned = false;
// Reading language id at the last warning; it only matters while gWarned is true.
int32_t gWarnedReading = 0;

// Wildcard match, '*' any run of characters, case ignored.
bool Like(std::string_view text, std::string_view pattern) {
  const std::string t = zt::text::LCase(text), p = zt::text::LCase(pattern);
  std::size_t ti = 0, pi = 0, star = std::string::npos, mark = 0;
  // Greedy match with one step back: star is the last '*' met and mark the text position its run
  // has reached. On a mismatch the star takes one more character and the pattern resumes behind
  // it. For "my rtk" against "*RTK*", mark moves from 0 to 3, where "rtk" matches, and the closing
  // '*' is skipped after the loop.
  while (ti < t.size()) {
    if (pi < p.size() && p[pi] == '*') {
      star = pi++;
      mark = ti;
    } else if (pi < p.size() && p[pi] == t[ti]) {
      ++pi, ++ti;
    } else if (star != std::string::npos) {
      pi = star + 1;
      ti = ++mark;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == '*') ++pi;
  return pi == p.size();
}

// The names an engine of each code is known by.  Code 1, the default, is
// the engine this program ships: tesseract answers it.
std::vector<const char*> Patterns(int16_t code) {
  switch (code) {
    case 0: return {"*RTK*"};
    case 1: return {"*Tesseract*", "*FineReader*", "*FineEngine*"};
    case 2: return {"*ScanSoft*Accurate*"};
    case 3: return {"*ScanSoft*Fast*"};
    // No patterns means no engine can match, so EngineIndex gives -1 for any other code.
    default: return {};
  }
}

const char* DebugLine(int16_t code) {
  switch (code) {
    case 0: return "Selecting ExperVision OCR";
    case 2: return "Selecting ScanSoftAccurate OCR";
    case 3: return "Selecting ScanSoft Fast OCR";
    // SelectOCREngine asks only after an engine was found, so this answers code 1.
    default: return "Selecting FineReader OCR";
  }
}

}  // namespace

// The engines are the outer loop, so list order beats pattern order: with "FineReader" first and
// "Tesseract" second, code 1 gives 1. The -1 is also the guard's fallback value.
int32_t EngineIndex(zt::ocr::Glyphor& control, int16_t code) {
  return zt::GuardValue("GetFineReaderIndex", -1, [&] {
    auto& engines = control.Engines();
    for (int32_t i = 1; i <= engines.Count(); ++i) {
      for (const char* p : Patterns(code)) {
        if (Like(engines.Item(i)->Name(), p)) return i;
      }
    }
    return -1;
  });
}

bool EngineAvailable(zt::ocr::Glyphor& control, int16_t code) {
  return EngineIndex(control, code) != -1;
}

std::vector<int16_t> AvailableEngines(zt::ocr::Glyphor& control) {
  std::vector<int16_t> codes;
  for (int16_t code = 0; code <= 3; ++code)
    if (EngineAvailable(control, code)) codes.push_back(code);
  return codes;
}

bool SelectOCREngine(zt::ocr::Glyphor& control, PrefFileModule::PrefFiles& prefs, int16_t code,
                     bool saveSetting) {
  return zt::GuardValue("SelectOCREngine", false, [&] {
    const int32_t index = EngineIndex(control, code);
    if (index == -1) return false;
    LexicalModule::DebugLog(DebugLine(code));
    control.Engines().SetSelected(index);
    LexicalModule::DebugLog("OCR selected");
    // The name passed is the one in force, so RecordScanLanguage returns at once: only the
    // control's languages change and nothing is saved.
    ChangeScanLanguage(control, prefs, app::ScanLanguageName);
    if (code != app::Settings.OCREngineCode) {
      app::Settings.OCREngineCode = code;
      if (saveSetting)
        prefs.SaveToPrefFile(varModule::SettingsKey("Scan"), "OCREngineCode", std::to_string(code));
    }
    return true;
  });
}

std::string GetOCREngineName(zt::ocr::Glyphor& control) {
  return zt::GuardValue("OCR::GetOCREngineName()", std::string("Tesseract"), [&] {
    // More than a getter: a stored code 0 without its engine becomes 1 in the settings in memory,
    // but is not saved here.
    if (app::Settings.OCREngineCode == 0 && !EngineAvailable(control, 0))
      app::Settings.OCREngineCode = 1;
    // The engine's own name: the code's old display names would name an
    // engine this program does not have.
    const int32_t index = EngineIndex(control, app::Settings.OCREngineCode);
    auto& engines = control.Engines();
    // With no engine for the code, the control's selected one is named; an index outside 1 to
    // Count gives "Tesseract".
    const int32_t i = index != -1 ? index : engines.Selected();
    return i >= 1 && i <= engines.Count() ? engines.Item(i)->Name() : std::string("Tesseract");
  });
}

bool ChangeScanLanguage(zt::ocr::Glyphor& control, PrefFileModule::PrefFiles& prefs,
                        const std::string& name) {
  bool found = false;
  zt::Guard("ChangeScanLanguage", [&] {
    const auto& languages = control.Languages();
    for (int32_t i = 1; i <= languages.Count(); ++i) {
      // Each language has its own guard, so one that fails does not keep the rest from being
      // switched off.
      zt::Guard("ChangeScanLanguage", [&] {
        const auto& language = languages.Item(i);
        language->SetEnabled(false);
        if (zt::text::UCase(language->EnglishName()) == zt::text::UCase(name)) {
          language->SetEnabled(true);
          found = true;
        }
      });
    }
  });
  // Recorded even when the control has no such language, so a false result still leaves the name
  // in force.
  RecordScanLanguage(prefs, name);
  return found;
}

void RecordScanLanguage(PrefFileModule::PrefFiles& prefs, const std::string& name) {
  // A name differing only in case counts as unchanged: no write, and the warning is not armed
  // again.
  if (zt::text::EqualsNoCase(name, app::ScanLanguageName)) return;
  app::ScanLanguageName = name;
  gWarned = false;
  zt::Guard("ChangeScanLanguage", [&] {
    prefs.SaveToPrefFile(varModule::SettingsKey("Scan"), "ScanLanguageName", name);
  });
}

std::vector<std::string> ScanLanguageNames(zt::ocr::Glyphor& control) {
  std::vector<std::string> names;
  zt::Guard("ScanLanguageNames", [&] {
    const auto& languages = control.Languages();
    for (int32_t i = 1; i <= languages.Count(); ++i) names.push_back(languages.Item(i)->EnglishName());
  });
  return names;
}

int16_t ScanLanguageId(const std::string& name) { return Language::SupportedLangIDFromName(name); }

std::string DifferingScanLanguageName() {
  // Only primary languages are compared, so US English (1033) and UK English (2057) agree.
  return Language::SamePrimaryLanguage(ScanLanguageId(app::ScanLanguageName),
                                       app::Settings.ReadingLanguage_v8)
             ? std::string()
             : app::ScanLanguageName;
}

void RearmScanLanguageWarning() { gWarned = false; }

void WarnScanLanguageMismatch(app::Dialogs& dialogs) {
  zt::Guard("WarnScanLanguageMismatch", [&dialogs] {
    // A command-line job runs unattended.
    if (app::CommandLine.ExitAfterCommands) return;
    const int32_t reading = app::Settings.ReadingLanguage_v8;
    // A change of the reading language to another language warns again.
    if (!Language::SamePrimaryLanguage(reading, gWarnedReading)) gWarned = false;
    // Agreeing languages leave the flag unset, so a later mismatch still warns.
    if (gWarned || DifferingScanLanguageName().empty()) return;
    dialogs.ZNDLBox("Warning: Scanning (OCR) language and reading language are different.", nullptr,
                    zt::mb::kOk, zt::mb::kInformation);
    gWarned = true;
    gWarnedReading = reading;
  });
}

bool RecognisedPageStatistics(OCR::OcrPagePool& pool, int16_t doc, int32_t& characters,
                              int32_t& illegible, int32_t& suspect) {
  const auto page = pool.PoolPage(pool.Ports().NumOcrPage(doc));
  // The three figures are left untouched when there is no page.
  if (!page) return false;
  int32_t broken = 0, touched = 0;
  page->GetStatistics(characters, illegible, suspect, broken, touched);
  return true;
}

}  // namespace ocrglue
