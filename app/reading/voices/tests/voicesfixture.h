// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_READING_VOICES_TESTS_VOICESFIXTURE_H
#define APP_READING_VOICES_TESTS_VOICESFIXTURE_H

// What the voice tests share: a UI loop on a hand-moved clock, the scripted
// engine offering the voices a test lists, the speech services installed,
// a user with preference files, and a frame that records what it is told.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/core/application.h"
#include "app/core/apppaths.h"
#include "app/core/language.h"
#include "app/core/preffilemodule.h"
#include "app/core/registrysettings.h"
#include "app/core/speechhook.h"
#include "app/core/tests/nullcore.h"
#include "app/core/usagelog.h"
#include "app/core/usersettings.h"
#include "app/modes/commandstate.h"
#include "app/modes/tests/nullmodes.h"
#include "app/reading/voices/programvoices.h"
#include "app/reading/voices/readinglanguage.h"
#include "app/reading/voices/readmenus.h"
#include "app/reading/voices/speechcontrol.h"
#include "app/reading/voices/spokenfeedback.h"
#include "app/reading/voices/tests/nullvoicemoduleports.h"
#include "app/reading/voices/voicechoice.h"
#include "app/reading/voices/voicemoduleports.h"
#include "app/reading/voices/voices.h"
#include "controls/speech/engineregistry.h"
#include "controls/speech/scriptedengine.h"
#include "controls/speech/vocalonctrl.h"
#include "controls/speech/voice.h"
#include "outside/commandbar/catalogue.h"
#include "outside/commandbar/tavrix.h"
#include "outside/prefs/preferencefile.h"
#include "platform/core/errors.h"
#include "platform/core/eventloop.h"
#include "platform/testing/notices.h"
#include "platform/testing/testroots.h"
#include "platform/testing/uiloop.h"
#include "platform/testing/treepaths.h"

namespace voicetests {

// The frame, the reading engine, the documents, the app bar and the user's
// preference files as the services see them.
struct FakeFrame : NullVoiceModulePorts, vocalonModule::VoiceReading, vocalonModule::VoiceAppBar {
  // Kept in the order of the calls. Tests compare the whole vector, so a call too many shows up as
  // well as a missing one.
  std::vector<std::string> status, wpm, boxes, browser;
  std::vector<bool> boxSpeechFlags;  // SpeakMessagesOn while each box showed
  // SetWpmText writes here as well as to wpm: this is what the box shows now, wpm is the history.
  // A test can thus set a speed, step it and read the result from the same field.
  std::string wpmText = "170";
  std::string readBy = "Sentence";
  int selectedReadBy = -1, selectedReadMode = -1;
  bool reading = false, speechTest = false, addOn = false;
  // Zero means no document, the same answer the null ports give.
  int32_t doc = 0;
  std::string docList;
  int clearedReading = 0;
  int readingHandedOn = 0;  // texts of reading's route that reached a voice
  // Runs inside MessageBox after the text and the flag are recorded, so a test that throws from it
  // still finds both.
  std::function<void()> onBox;
  int32_t appBarSpeed = 0;

  void SetStatusText(const std::string& t) override { status.push_back(t); }
  int16_t MessageBox(const std::string& t, int, int, bool) override {
    boxes.push_back(t);
    boxSpeechFlags.push_back(app::SpeakMessagesOn);
    if (onBox) onBox();
    return 1;
  }
  std::string WpmText() override { return wpmText; }
  void SetWpmText(const std::string& t) override {
    wpm.push_back(t);
    wpmText = t;
  }
  std::string ReadByText() override { return readBy; }
  void SelectReadBy(int p) override { selectedReadBy = p; }
  void SelectReadMode(int p) override { selectedReadMode = p; }
  bool IsReading() override { return reading; }
  bool DocumentReading() override { return false; }
  void StopReadingIfActive() override {}
  void ClearReadingActive() override { ++clearedReading; }
  void ReadingSpeechHandedOn() override { ++readingHandedOn; }
  int32_t ActiveDocTag() override { return doc; }
  // Only the tag in doc gets the list; other tags get an empty path, which means that the document
  // has none.
  std::string LocalPronFile(int32_t d) override { return d == doc ? docList : std::string(); }
  bool SpeechTestRunning() override { return speechTest; }
  bool BrowserAddOn() override { return addOn; }
  void SendToBrowser(int32_t, const std::string& t) override { browser.push_back(t); }
  void Notify(int32_t member, int32_t s) override {
    // Just member 5 is taken as a speed; a call for another member leaves appBarSpeed as it was.
    if (member == 5) appBarSpeed = s;
  }
  void AppBarSpeedRange(int32_t, int32_t) override {}
  PrefFileModule::PrefFiles prefs;
};

// One voice for the scripted engine to offer. The defaults make {"Ann"} alone a complete entry
// with language 0x0409, so a test names only what differs.
struct VoiceSpec {
  std::string speaker, maker = "Zandrel", product = "Scripted";
  uint16_t language = 0x0409;
};

// SetUp and TearDown mirror each other: what is put into process-wide places (the engine registry,
// the reporter, the settings, the command bar pointer) is taken out again, because several of
// these refer to members of this object, which is gone after the test. A derived fixture that
// changes voices may do so before calling this SetUp, as nothing copies the list here.
class VoicesFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // Made before everything else and reset last in TearDown, so the program's voices live wholly
    // within the loop's installation.
    ui = std::make_unique<zt::testing::ScopedUiLoop>(&loop);
    // The defaults go in first and the folders of this test over them; the other way round the
    // defaults would win and tests would work outside the temporary roots.
    app::InitDefaultPaths();
    app::Paths.MasterSettingsFolder = roots.Base() + "/program/Settings";
    app::Paths.SettingsFolder = roots.Base() + "/data/ANN";
    app::Paths.UserDataFolder = roots.Base() + "/user";
    app::Paths.CommonFilesFolder = roots.Base() + "/common";
    for (const auto& f : {app::Paths.MasterSettingsFolder, app::Paths.UserDataFolder,
                          app::Paths.CommonFilesFolder})
      std::filesystem::create_directories(f);
    // The section is there but empty, so a user starts without a stored speech value.
    zt::testing::WriteFile(app::Paths.MasterSettingsFolder + "/ZTessalySettings.zqs",
                           "[Speech]\n");
    zt::testing::WriteFile(app::Paths.MasterSettingsFolder + "/ZTessalyLocalSettings.zqs", "");
    app::CurrentUserName = "ANN";
    app::SharedFolderLayout = false;
    // The cache outlives a single test, and without this it could answer with values read for an
    // earlier one.
    zt::prefs::PreferenceFile::ForgetCache();
    app::Settings = app::UserSettings();
    app::LanguageVoiceChoice = app::LanguageVoiceChoiceTable();
    // The callback reads voices when it is called, not now, so changes a test makes before the
    // voices are listed still count. It holds this object's address, which is why TearDown
    // unregisters the engine.
    vocalon::RegisterEngine(vocalon::EngineKind::kScripted, {},
                            [this](std::vector<vocalon::CVocalonInfo>& list) {
                              for (const auto& v : voices) list.push_back(Record(v));
                            });
    zt::SetReporter([this](bool, std::string_view text) { reports.emplace_back(text); });
    modeState.commandBar.bar = &bar;
    program = std::make_unique<vocalonModule::ProgramVoices>(frame, parts, modeState.modes, frame.prefs);
  }
  // The order matters: the pronunciation lists and the speech control are released through V(), so
  // program must still exist, and the engine is unregistered only after program is gone.
  void TearDown() override {
    V().ResetPronunciationLists();
    V().ReleaseSpeechControl();
    // A speaker that never stopped leaves the referee after its time.
    loop.AdvanceTime(4000);
    program.reset();
    vocalon::UnregisterEngine(vocalon::EngineKind::kScripted);
    app::SpeakMessagesOn = app::SpeakButtonsOn = app::SilentReading = false;
    app::ProgramClosing = false;
    app::CurrentUserName.clear();
    modeState.commandBar.bar = nullptr;
    zt::SetReporter(nullptr);
    ui.reset();
  }

  // All records share the one script, so enginesMade and the spoken texts cover all the voices of
  // a test together, in order.
  vocalon::CVocalonInfo Record(const VoiceSpec& v) {
    auto info = vocalon::ScriptedVoiceInfo(v.speaker, script);
    info.ModeInfo.szMfgName = v.maker;
    info.ModeInfo.szProductName = v.product;
    info.ModeInfo.languageId = v.language;
    return info;
  }
  void Pump() {
    // Work run in one round may queue more, so one round is not enough; the fixed number ends the
    // loop even if work keeps coming. The clock isn't moved here.
    for (int i = 0; i < 30; ++i) loop.RunPending();
  }
  std::vector<std::string> Spoken() {
    // Pumps first, because speaking goes on in the loop; without it a text just handed over might
    // still be missing.
    Pump();
    return script->Spoken();
  }
  // A stored "Speech" value, "~" when there is none (read without the
  // readers' write-back).
  std::string Pref(const std::string& name) {
    // Reads the file's text line by line. A missing file, a missing name and an empty value all
    // give "~", so a test can't tell an emptied value from one never stored.
    const std::string path = frame.prefs.FindPrefFile();
    if (!std::filesystem::exists(path)) return "~";
    const std::string text = zt::testing::ReadFile(path);
    bool inSpeech = false;
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find('\n', start);
      // A last line without a line break is still read; start then lies past the end and the loop
      // stops.
      if (end == std::string::npos) end = text.size();
      const std::string line = text.substr(start, end - start);
      start = end + 1;
      if (!line.empty() && line[0] == '[') {
        // Any other section heading switches this off again, so the same name in another section
        // isn't taken. The "=" in the comparison below keeps "ReadMode" from matching a longer
        // name that begins with it.
        inSpeech = line == "[Speech]";
      } else if (inSpeech && line.rfind(name + "=", 0) == 0) {
        const std::string value = line.substr(name.size() + 1);
        return value.empty() ? "~" : value;
      }
    }
    return "~";
  }
  // The voices the program's voices hold, their speech control, and their
  // state.
  vocalonModule::Voices& V() { return program->Engine(); }
  vocalonModule::SpeechControl& Speech() { return program->Speech(); }
  // The control is made by the first use, so a test that checks Made() must not call this
  // beforehand.
  vocalon::CVocalonCtrl& Control() { return Speech().Control(); }
  vocalonModule::ActiveVoiceState& State() { return V().State(); }

  // Whether a command of the command bar is checked.
  bool Checked(const std::string& id) { return bar.Tools(id)->State() == 1; }

  zt::testing::ScopedRoots roots;
  zt::testing::RecordedNotices notices;
  zt::commandbar::Tavrix bar{zt::commandbar::ReadCatalogue(zt::testing::SourcePath("data/commandbars/catalogue.tsv"))};
  std::vector<std::string> reports;
  zt::ManualClock clock;
  // Holds the clock's address, so the clock is declared before it. Members are destroyed in
  // reverse order, which keeps the clock alive longer than the loop.
  zt::EventLoop loop{&clock};
  std::unique_ptr<zt::testing::ScopedUiLoop> ui;
  std::shared_ptr<vocalon::ScriptedEngineScript> script =
      std::make_shared<vocalon::ScriptedEngineScript>();
  // Voices 1, 2 and 3 are English, French and German, of the same maker and product. Tests refer
  // to them by these numbers, so a new entry belongs at the end.
  std::vector<VoiceSpec> voices = {{"Ann"}, {"Zoe", "Zandrel", "Scripted", 0x040C},
                                   {"Dirk", "Zandrel", "Scripted", 0x0407}};
  FakeFrame frame;
  // The frame plays the reading engine and the app bar too, so what reaches either is recorded in
  // the same object.
  vocalonModule::VoiceParts parts{.reading = &frame, .appBar = &frame};
  // The commands' check marks go to the bar through the mode state.
  modes_test::NullModes modeState;
  // Declared last, since it is built from the frame, the parts and the mode state above, and would
  // be destroyed before them if TearDown had not already reset it.
  std::unique_ptr<vocalonModule::ProgramVoices> program;
};

}  // namespace voicetests

#endif  // APP_READING_VOICES_TESTS_VOICESFIXTURE_H
