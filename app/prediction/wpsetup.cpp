// Zandrel Tessaly - GPL-3.0-or-later
// Word prediction's switch and databases: the files of the interface
// language, the user database made from the factory one or converted from
// the legacy one, the phonetic map, saving.

#include <sys/stat.h>  // chmod

#include <filesystem>
#include <system_error>

#include "app/core/preffilemodule.h"
#include "app/prediction/wpmodule.h"
#include "outside/prediction/foresel.h"
#include "platform/core/errors.h"
#include "platform/core/files.h"

namespace WPModule {

namespace {

// An empty path counts as missing. The error_code overload keeps an unreadable folder from
// throwing; the answer is then false, as for a file that is not there.
bool Exists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::exists(path, ec);
}

}  // namespace

WordPrediction::WordPrediction(PredictionPorts ports, LegacyDatabaseReader* legacy)
    : ports_(ports),
      legacy_(legacy),
      life_(std::make_unique<FORESELLibCtl::Predictor>()),
      day_(std::make_unique<FORESELLibCtl::Predictor>()) {
  // Checked once here because Docs(), Frame() and the other accessors dereference their port
  // pointers without a test. legacy is not part of this check: it may be null, and WPConvertDB
  // then answers false.
  if (!ports_.Complete())
    zt::Raise(zt::errnum::kInvalidCall, "WordPrediction: a neighbour is missing from its ports");
}

WordPrediction::~WordPrediction() = default;

// Null is accepted: ToggleWordPrediction tests window_ before each use.
void WordPrediction::AttachWindow(PredictionWindow* window) { window_ = window; }

FORESELLibCtl::Predictor& WordPrediction::WordPredictor() { return *life_; }
FORESELLibCtl::Predictor& WordPrediction::WordPredictor2() { return *day_; }

PredictionDocuments& WordPrediction::Docs() { return *ports_.documents; }
PredictionFrame& WordPrediction::Frame() { return *ports_.frame; }
app::StatusLine& WordPrediction::Status() { return *ports_.status; }
app::Voice& WordPrediction::Speech() { return *ports_.speech; }
app::WordCheck& WordPrediction::Check() { return *ports_.check; }
PredictionVocabulary& WordPrediction::Vocabulary() { return *ports_.vocabulary; }

// Reads a yes/no setting kept as text. A spelling that is in neither list, such as "TRUE" or
// "yes", gives fallback, not false.
bool WordPrediction::Setting(const char* name, bool fallback) {
  const std::string group = std::string(name) == "SpeakTypedWords" ? "Speech" : "StudySkills";
  const std::string value = ports_.settings->Setting(group, name, fallback ? "True" : "False");
  // "-1" is the number Visual Basic gives True, so a setting stored as a number still reads as on.
  if (value == "True" || value == "true" || value == "-1" || value == "1") return true;
  if (value == "False" || value == "false" || value == "0") return false;
  return fallback;
}

// Works out the names afresh from the frame's folders and interface language. The methods here
// that look for, copy or hand out these files call it first, so they don't depend on an earlier
// call having filled files_.
void WordPrediction::WPSetFileNames() {
  const PredictionFolders f = Frame().Folders();
  // The low ten bits of a Windows language identifier are the primary language, so regional
  // variants share files: 1036 (France) and 3084 (Canada) both give 12, French.
  const int32_t primary = f.uiLanguage & 0x3FF;
  const char* language = primary == 12 ? "French" : primary == 19 ? "Dutch" : "English";
  // English user files carry no suffix while the factory ones name the language: "Foresel.zwp" is
  // made from "PredictionEnglish.zwp", "ForeselDutch.zwp" from "PredictionDutch.zwp".
  const std::string suffix = primary == 12 ? "French" : primary == 19 ? "Dutch" : "";
  // Without a user folder there are no user files (never the root's).
  const std::string user = f.userFolder.empty() ? std::string() : f.userFolder + "/";
  auto inUser = [&](const std::string& name) { return user.empty() ? std::string() : user + name; };
  files_.userDatabase = inUser("Foresel" + suffix + ".zwp");
  files_.legacyDatabase = inUser("Foresel" + suffix + ".mdb");
  files_.userPhoneticMap = inUser("PhoneticMap" + suffix + ".zpm");
  // Unlike userFolder, this folder gets no "/" added, so its text must already end with a
  // separator.
  const std::string common = f.commonFilesFolder;
  files_.factoryDatabase = common + "Prediction" + language + ".zwp";
  files_.factoryMedium = common + "Prediction" + language + "Medium.zwp";
  files_.factoryLarge = common + "Prediction" + language + "Large.zwp";
  // The medium and large databases are optional, and an empty name means absent. The standard name
  // is kept even when the file is missing, because WPCopyDB puts it in its error text.
  if (!Exists(files_.factoryMedium)) files_.factoryMedium.clear();
  if (!Exists(files_.factoryLarge)) files_.factoryLarge.clear();
  files_.factoryPhoneticMap = common + "PhoneticMap" + language + ".zpm";
}

// Gives the name whether or not the file exists yet; it is empty when there is no user folder.
std::string WordPrediction::WPUserDatabasePath() {
  WPSetFileNames();
  return files_.userDatabase;
}

void WordPrediction::WPFactoryDatabasePaths(std::string& standard, std::string& medium,
                                            std::string& large) {
  WPSetFileNames();
  standard = Exists(files_.factoryDatabase) ? files_.factoryDatabase : std::string();
  medium = files_.factoryMedium;
  large = files_.factoryLarge;
}

// Loads the user database once, first making it if need be. With loaded_ set, a call still resets
// the word context and insert position but leaves the database alone.
void WordPrediction::InitWordPrediction() {
  bool busy = false;
  // Can run twice in one call, after a load and again at the end. Resetting busy makes sure the
  // pointer is restored once.
  auto finish = [&] {
    Status().SetStatusText("");
    if (busy) ports_.pointer->RestoreMousePointer();
    busy = false;
  };
  zt::Guard("InitWordPrediction", [&] {
    WPClearWordContext();
    insertPosition_ = 0;
    WPSetFileNames();
    if (loaded_) return;
    const bool fail = [&] {
      // The legacy file is tried before the factory copy. The other way round, the copy would make
      // the user database exist and the user's old words would never be converted.
      if (!Exists(files_.userDatabase)) {
        if (Exists(files_.legacyDatabase)) {
          // A converted database is saved; what goes with it waits for its
          // next load.
          return !WPConvertDB(files_.legacyDatabase, files_.userDatabase);
        }
        WPCopyDB();
        // WPCopyDB returns nothing, so the file itself tells whether the copy worked.
        if (!Exists(files_.userDatabase)) return true;
      }
      // A database without the owner's write bit could be loaded but not saved later. The bit is
      // added to the others: mode 0444 becomes 0644.
      struct stat st {};
      if (::stat(files_.userDatabase.c_str(), &st) == 0 && !(st.st_mode & S_IWUSR))
        ::chmod(files_.userDatabase.c_str(), st.st_mode | S_IWUSR);
      life_->Clear();
      // When the hourglass is already up, busy stays false, so finish() leaves the pointer to
      // whoever set it.
      if (!ports_.pointer->IsMouseHourglass()) {
        ports_.pointer->SetMousePointer(app::kHourglassPointer);
        busy = true;
      }
      Status().SetStatusText("Loading Word Prediction list...");
      if (life_->LoadDatabase(files_.userDatabase) != 1) return true;
      finish();
      changed_ = false;
      // Copied even with phonetic spelling off, so the map is there when SetPhoneticSpelling turns
      // it on later.
      if (!Exists(files_.userPhoneticMap)) WPCopyPhoneticMap();
      if (Setting("WPPhoneticSpelling", false)) WPLoadPhoneticMap();
      Vocabulary().VLLoadLists(false);
      // Set last, so a step above that raises leaves loaded_ false and the next call tries again.
      loaded_ = true;
      return false;
    }();
    if (loaded_ || !fail) return;
    // The file on disk is left as it is: nothing is saved while no
    // database is loaded.
    finish();
    // Fetched before Clear, so the message is in hand whatever Clear does to the predictor's
    // state.
    const std::string problem = life_->LastProblem();
    life_->Clear();
    zt::Raise(zt::errnum::kPathFileAccess,
              problem.empty() ? "no word prediction database" : problem);
  });
  finish();
}

// An existing user database is left alone, since it holds the words the user has trained.
void WordPrediction::WPCopyDB() {
  zt::Guard("WPCopyDB", [&] {
    WPSetFileNames();
    if (files_.userDatabase.empty() || Exists(files_.userDatabase)) return;
    int error = 0;
    if (!zt::files::CopyFile(files_.factoryDatabase, files_.userDatabase, &error))
      zt::Raise(zt::errnum::kPathFileAccess,
                files_.factoryDatabase + ": " + zt::files::ErrorText(error));
  });
}

void WordPrediction::WPCopyPhoneticMap() {
  zt::Guard("WPCopyPhoneticMap", [&] {
    WPSetFileNames();
    if (files_.userPhoneticMap.empty() || Exists(files_.userPhoneticMap)) return;
    int error = 0;
    if (!zt::files::CopyFile(files_.factoryPhoneticMap, files_.userPhoneticMap, &error))
      zt::Raise(zt::errnum::kPathFileAccess,
                files_.factoryPhoneticMap + ": " + zt::files::ErrorText(error));
  });
}

// Fills life_ from the legacy file and saves it at userPath. Without a reader, a file or a
// successful read it returns false before life_ is touched.
bool WordPrediction::WPConvertDB(const std::string& legacyPath, const std::string& userPath) {
  return zt::GuardValue("WPConvertDB", false, [&] {
    if (!legacy_ || !Exists(legacyPath)) return false;
    std::vector<LegacyDatabaseReader::Word> words;
    std::vector<LegacyDatabaseReader::Pair> pairs;
    if (!legacy_->Read(legacyPath, words, pairs)) return false;
    life_->Clear();
    for (const auto& w : words) {
      if (w.probability > 0) life_->AddWord(w.word, w.probability);
    }
    for (const auto& p : pairs) {
      if (!p.word2.empty()) life_->AddPair(p.word1, p.word2, p.probability);
    }
    // SaveWordPrediction returns at once unless both flags are set, and it writes to
    // files_.userDatabase, so all three are set before the call.
    changed_ = true;
    loaded_ = true;
    files_.userDatabase = userPath;
    SaveWordPrediction();
    return true;
  });
}

// changed_ is cleared only when the write succeeds, so after a failure the next call tries again.
void WordPrediction::SaveWordPrediction() {
  zt::Guard("SaveWordPrediction", [&] {
    if (!loaded_ || !changed_) return;
    if (life_->SaveDatabase(files_.userDatabase) == 1)
      changed_ = false;
    else
      zt::Raise(zt::errnum::kPathFileAccess, life_->LastProblem());
  });
}

// InitWordPrediction returns early while loaded_ is true; clearing it is what makes the database
// and the vocabulary lists load again.
void WordPrediction::WPReloadWordPrediction() {
  loaded_ = false;
  Vocabulary().VLUnloadAll();
  InitWordPrediction();
}

void WordPrediction::WPLoadPhoneticMap() {
  WPSetFileNames();
  life_->LoadPhoneticMap(files_.userPhoneticMap);
  day_->LoadPhoneticMap(files_.userPhoneticMap);
}

void WordPrediction::WPUnloadPhoneticMap() {
  life_->DropPhoneticMap();
  day_->DropPhoneticMap();
}

// Both predictors get or lose the map. With prediction on, the caret is then reported again, so
// the word being typed is looked up under the new setting.
void WordPrediction::SetPhoneticSpelling(bool on) {
  if (on)
    WPLoadPhoneticMap();
  else
    WPUnloadPhoneticMap();
  if (!WordPredictionOn()) return;
  WPClearWordContext();
  const int16_t doc = Docs().ActiveDocTag();
  if (doc == 0) return;
  if (Docs().IsDisplayingPicture(doc))
    WPNoteCaretMoved(nullptr);
  else
    WPCaretMoved();
}

// on_ is flipped first because the menu and toolbar marks show its new value. Turning off saves
// but keeps the database loaded, so turning on again skips the load.
void WordPrediction::ToggleWordPrediction() {
  zt::Guard("ToggleWordPrediction", [&] {
    on_ = !on_;
    ports_.bar->CheckTool(kCommandWordPrediction, on_);
    ports_.bar->CheckToolbarButton(kToolbarButtonWordPrediction, on_);
    if (on_) {
      Frame().LogUserEvent(kEventPredictionOn, "", "");
      ports_.serverLog->LogServerEvent(kEventPredictionOn, "");
      Check().SpellCheckInit();
      InitWordPrediction();
      const int16_t doc = Docs().ActiveDocTag();
      if (doc > 0 && !Docs().IsDisplayingPicture(doc)) {
        WPCaretMoved();
      } else if (doc > 0 && window_ && Setting("WPTrackCursor", false)) {
        window_->TrackCursorNote(Docs().SelectedNote(doc));
      }
      if (window_) window_->ShowTopmost();
      if (doc > 0) Docs().FocusWindow(doc);
    } else {
      Frame().LogUserEvent(kEventPredictionOff, "", "");
      ports_.serverLog->LogServerEvent(kEventPredictionOff, "");
      if (window_) window_->HideWindow();
      SaveWordPrediction();
    }
  });
}

void WordPrediction::TurnOffWordPrediction() {
  if (on_) ToggleWordPrediction();
}

// Turning off comes first because it saves; after Clear there would be no words left to write.
void WordPrediction::UnloadWordPrediction() {
  zt::Guard("UnloadWordPrediction", [&] {
    TurnOffWordPrediction();
    if (loaded_) {
      life_->Clear();
      day_->Clear();
      loaded_ = false;
      changed_ = false;
      WPUnloadPhoneticMap();
    }
    Vocabulary().VLUnloadAll();
  });
}

}  // namespace WPModule
