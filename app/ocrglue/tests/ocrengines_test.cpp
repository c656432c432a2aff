// Zandrel Tessaly - GPL-3.0-or-later
// The engine chosen by its code and the recognition language by its name,
// over a control with a tesseract-named engine and a scripted one.
#include "app/ocrglue/ocrengines.h"

#include <gtest/gtest.h>

#include "app/core/apppaths.h"
#include "app/core/startup.h"
#include "app/core/usersettings.h"
#include "app/frameface/messagebox.h"
#include "outside/ocr/glyphor.h"
#include "outside/ocr/tests/scriptedbackend.h"
#include "platform/forms/dialogscript.h"
#include "platform/testing/testroots.h"

namespace ocrglue {
namespace {

struct NamedBackend : zt::ocr::testing::ScriptedBackend {
  explicit NamedBackend(std::string name) : name_(std::move(name)) {}
  std::string Name() const override { return name_; }
  std::string name_;
};

class OcrEngines : public ::testing::Test {
 protected:
  void SetUp() override {
    app::Settings.OCREngineCode = 1;
    app::ScanLanguageName = "English";
  }
  void TearDown() override {
    app::Settings.OCREngineCode = 1;
    app::ScanLanguageName = "English";
  }
  zt::testing::ScopedRoots roots_;
  PrefFileModule::PrefFiles prefs_;
  zt::ocr::Glyphor control_{std::vector<std::shared_ptr<zt::ocr::RecognitionBackend>>{
      std::make_shared<NamedBackend>("ScanSoft OmniPage Fast"),
      std::make_shared<NamedBackend>("Tesseract 5.3")}};
};

TEST_F(OcrEngines, TesseractAnswersTheDefaultCodeAndMissingEnginesChangeNothing) {
  EXPECT_EQ(EngineIndex(control_, 1), 2);
  EXPECT_EQ(EngineIndex(control_, 3), 1);
  EXPECT_FALSE(EngineAvailable(control_, 0));
  EXPECT_FALSE(EngineAvailable(control_, 2));
  EXPECT_EQ(AvailableEngines(control_), (std::vector<int16_t>{1, 3}));

  EXPECT_FALSE(SelectOCREngine(control_, prefs_, 0, true));
  EXPECT_EQ(app::Settings.OCREngineCode, 1);
  EXPECT_TRUE(SelectOCREngine(control_, prefs_, 3, false));
  EXPECT_EQ(control_.Engines().Selected(), 1);
  EXPECT_EQ(app::Settings.OCREngineCode, 3);
  EXPECT_TRUE(SelectOCREngine(control_, prefs_, 1, true));
  EXPECT_EQ(control_.Engines().Selected(), 2);
  EXPECT_EQ(GetOCREngineName(control_), "Tesseract 5.3");
  // A stored code of an engine that is not there names the default one.
  app::Settings.OCREngineCode = 0;
  EXPECT_EQ(GetOCREngineName(control_), "Tesseract 5.3");
  EXPECT_EQ(app::Settings.OCREngineCode, 1);
}

TEST_F(OcrEngines, TheScanningLanguageEnablesExactlyItsLanguage) {
  SelectOCREngine(control_, prefs_, 1, false);
  EXPECT_EQ(ScanLanguageNames(control_), (std::vector<std::string>{"English", "French"}));
  EXPECT_TRUE(ChangeScanLanguage(control_, prefs_, "french"));
  EXPECT_EQ(app::ScanLanguageName, "french");
  const auto& languages = control_.Languages();
  EXPECT_FALSE(languages.Item(1)->Enabled());
  EXPECT_TRUE(languages.Item(2)->Enabled());
  EXPECT_EQ(ScanLanguageId(app::ScanLanguageName), 12);
  // A language the engine lacks leaves none enabled.
  EXPECT_FALSE(ChangeScanLanguage(control_, prefs_, "Klingon"));
  EXPECT_FALSE(languages.Item(1)->Enabled());
  EXPECT_FALSE(languages.Item(2)->Enabled());
}

}  // namespace
}  // namespace ocrglue

namespace ocrglue {
namespace {

// While the scanning and reading languages differ the warning comes once;
// a command-line job, which runs unattended, never shows it.
TEST_F(OcrEngines, TheScanLanguageWarningComesOnceAndNeverInACommandLineJob) {
  const int32_t reading = app::Settings.ReadingLanguage_v8;
  app::Settings.ReadingLanguage_v8 = 1033;  // English
  app::ScanLanguageName = "French";
  app::Dialogs dialogs;
  zt::forms::DialogScript script;
  app::CommandLine.ExitAfterCommands = true;
  RearmScanLanguageWarning();
  WarnScanLanguageMismatch(dialogs);
  EXPECT_TRUE(script.Messages().empty());
  app::CommandLine.ExitAfterCommands = false;
  WarnScanLanguageMismatch(dialogs);
  WarnScanLanguageMismatch(dialogs);
  ASSERT_EQ(script.Messages().size(), 1u);
  EXPECT_EQ(script.Messages()[0].text.rfind("Warning: Scanning (OCR) language", 0), 0u) << script.Messages()[0].text;
  RearmScanLanguageWarning();
  app::Settings.ReadingLanguage_v8 = reading;
}

}  // namespace
}  // namespace ocrglue
