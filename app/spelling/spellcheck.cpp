// Zandrel Tessaly - GPL-3.0-or-later
// The SpellCheck module's services: opening the engine for a language,
// the dialect, the word test, the user dictionary, the skip-all and
// change-all lists and the usage events.
#include "app/spelling/spellcheck.h"

#include "app/common/charcodes.h"
#include "app/core/apppaths.h"
#include "app/core/errorlog.h"
#include "app/core/language.h"
#include "app/core/preffilemodule.h"
#include "app/core/registrysettings.h"
#include "app/core/usagelog.h"
#include "app/core/usersettings.h"
#include "outside/spelling/iprcontrol.h"
#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "platform/core/text.h"

namespace Spelling {

// ---- the language table

namespace {

// The primary language of engineId must equal primary. SpellCheckInit compares the open engine id
// with the language asked for, and a mismatch would reload the lexicon at every call.
struct TableRow {
  int primary;
  std::vector<const char*> lexicons;  // hunspell dictionaries, the first found wins
  const char* userDictionary;
  int16_t engineId;
};

// Built at the first call and kept until the program ends, so references and pointers to its rows
// stay valid.
const std::vector<TableRow>& Table() {
  static const std::vector<TableRow> rows = {
      {7, {"de_DE.dic", "de_AT.dic", "de_CH.dic"}, "MySpellCheckGerman.dic", 1031},
      {10, {"es_ES.dic", "es.dic"}, "MySpellCheckSpanish.dic", 1034},
      {12, {"fr_FR.dic", "fr.dic"}, "MySpellCheckFrench.dic", 1036},
      {16, {"it_IT.dic"}, "MySpellCheckItalian.dic", 1040},
      {19, {"nl_NL.dic", "nl.dic"}, "MySpellCheckDutch.dic", 1043},
      {22, {"pt_PT.dic", "pt_BR.dic"}, "MySpellCheckPortuguese.dic", 22},
      {29, {"sv_SE.dic", "sv_FI.dic"}, "MySpellCheckSwedish.dic", 29},
  };
  return rows;
}

// Kept out of the table because it is the fallback for every language without a row.
// LoadSpellCheckSettings recognises it by its address, so it must not be copied.
const TableRow kEnglish{9, {"en_US.dic"}, "MySpellCheck.dic", 1033};

const TableRow& RowFor(int32_t language) {
  const int primary = Language::PrimaryLangID(language);
  for (const TableRow& r : Table())
    if (r.primary == primary) return r;
  return kEnglish;
}

// Adds a slash only where one is missing: "/usr/share/hunspell" and "fr.dic" give
// "/usr/share/hunspell/fr.dic". Without a folder the bare file name comes back.
std::string Join(const std::string& folder, const std::string& file) {
  if (folder.empty()) return file;
  return folder.back() == '/' ? folder + file : folder + "/" + file;
}

}  // namespace

// Names the preferred lexicon without looking at the disk: German gives de_DE.dic even where
// LoadSpellCheckSettings would settle for de_AT.dic.
LexiconChoice LexiconFor(int32_t language) {
  const TableRow& r = RowFor(language);
  return {r.lexicons.front(), r.userDictionary, r.engineId};
}

// ---- construction

SpellCheck::SpellCheck(SpellingPorts ports, PrefFileModule::PrefFiles& prefs)
    : ports_(ports), prefs_(prefs), engine_(std::make_unique<IPRLib::IPRControl>()) {
  // Tested once here, so that the other methods can use the ports without testing them.
  if (!ports_.frame || !ports_.boxes || !ports_.locks || !ports_.documents || !ports_.reading ||
      !ports_.tags || !ports_.words || !ports_.speech || !ports_.voice || !ports_.search ||
      !ports_.predictionWords || !ports_.corrections || !ports_.status || !ports_.pointer ||
      !ports_.prediction || !ports_.serverLog)
    zt::Raise(zt::errnum::kInvalidCall, "SpellCheck: a neighbour is missing from its ports");
  lexiconFolders_ = {app::Paths.CommonFilesFolder, "/usr/share/hunspell"};
}

// Defined here and not in the header, where IPRControl is only declared: the unique_ptr needs the
// complete type to delete it.
SpellCheck::~SpellCheck() = default;

void SpellCheck::SetLexiconFolders(std::vector<std::string> folders) { lexiconFolders_ = std::move(folders); }
void SpellCheck::SetCorrectionView(CorrectionView* view) { view_ = view; }
IPRLib::IPRControl& SpellCheck::Engine() { return *engine_; }

int32_t SpellCheck::ReadingLanguage() const { return app::Settings.ReadingLanguage_v8; }

// ---- opening and closing

void SpellCheck::SpellCheckInit() { SpellCheckInit(ReadingLanguage()); }

void SpellCheck::SpellCheckInit(int32_t language) {
  // Only the primary language counts, so a change between two kinds of English does not reload the
  // lexicon; the dialect is set separately.
  if (Language::SamePrimaryLanguage(openLanguage_, language)) return;
  // Serves the error log only, to show which stage of the opening failed.
  int step = 10;
  try {
    SpellCheckTerminate();
    step = 20;
    LoadSpellCheckSettings(language);
    step = 30;
    if (!zt::files::IsRegularFile(lexiconPath_))
      LexicalModule::ErrorReporter(false, "SpellCheckInit: Missing dictionary data file. " + lexiconPath_);
    engine_->OpenLexicon(languageCode_, lexiconPath_);
    // Set only after the lexicon has opened. SpellCheckTerminate left it at 0, so a failure before
    // this line means no open language, and IsWordCorrect then lets every word pass.
    openLanguage_ = languageCode_;
    step = 40;
    try {
      engine_->OpenUserDictionary(userDictionaryPath_);
    } catch (...) {
      // The lexicon checks without the private words; adding reports again.
      zt::ReportCurrentException("SpellCheckInit Step: 40 Language: " + std::to_string(languageCode_));
    }
    if (Language::PrimaryLangID(openLanguage_) == 9) {
      // Must follow the setting of openLanguage_: SetEnglishSpellCheckDialect reaches the engine
      // only while English is open.
      SetEnglishSpellCheckDialect(GetEnglishSpellCheckDialect());
      // Suggestions are weighed by how common each word is; without the
      // list they keep the engine's unweighed order.
      engine_->OpenWordFrequencies(Join(app::Paths.CommonFilesFolder, kEnglishFrequencies));
    }
    // Forgets the last event, so that the same one is logged again after a new opening.
    lastEventCode_ = 0;
    lastEventText_.clear();
  } catch (...) {
    zt::ReportCurrentException("SpellCheckInit Step: " + std::to_string(step) +
                               " Language: " + std::to_string(languageCode_));
  }
}

void SpellCheck::SpellCheckTerminate() {
  if (openLanguage_ != 0) {
    try {
      engine_->Close();
    } catch (...) {
      zt::ReportCurrentException("SpellCheckTerminate");
    }
  }
  // Cleared even when Close throws, so a broken engine is not taken for an open one and a second
  // call does nothing.
  openLanguage_ = 0;
}

// Only chooses the paths and the engine id; nothing is opened until SpellCheckInit uses them.
void SpellCheck::LoadSpellCheckSettings(int32_t language) {
  languageCode_ = Language::PrimaryLangID(language);
  const TableRow* row = &RowFor(language);
  auto find = [&](const TableRow& r, std::string& path) {
    // The file is the outer loop, so the preferred file in a later folder beats a lesser one in an
    // earlier folder: de_DE.dic in the second folder wins over de_AT.dic in the first.
    for (const char* file : r.lexicons)
      for (const std::string& folder : lexiconFolders_) {
        const std::string candidate = Join(folder, file);
        if (zt::files::IsRegularFile(candidate)) {
          path = candidate;
          return true;
        }
      }
    return false;
  };
  std::string path;
  // A language whose dictionary is not installed is checked in English.
  if (!find(*row, path) && row != &kEnglish) {
    // The whole row changes, not just the path, so the user dictionary and the engine id become
    // English as well.
    row = &kEnglish;
    find(*row, path);
  }
  // With nothing found a path is still made up, so that the error report can name a file; with the
  // default folders it is "/usr/share/hunspell/en_US.dic".
  if (path.empty()) path = Join(lexiconFolders_.empty() ? std::string() : lexiconFolders_.back(), row->lexicons.front());
  lexiconPath_ = path;
  userDictionaryPath_ = Join(app::Paths.UserDataFolder, row->userDictionary);
  languageCode_ = row->engineId;
}

// ---- the dialect

bool SpellCheck::SetEnglishSpellCheckDialect(int16_t dialect) {
  if (dialect != IPRLib::kDialectAmerican && dialect != IPRLib::kDialectBritish) return false;
  // Remembered and saved even when English is not open; SpellCheckInit applies it later. A false
  // result can therefore mean no more than that the engine has not been told yet.
  dialect_ = dialect;
  try {
    prefs_.SaveToPrefFile(varModule::SettingsKey("User"), "SpellCheckEnglishDialect",
                                   std::to_string(dialect));
  } catch (...) {
    zt::ReportCurrentException("SpellCheck::SetEnglishSpellCheckDialect()");
  }
  if (Language::PrimaryLangID(openLanguage_) != 9) return false;
  return zt::GuardValue("SpellCheck::SetEnglishSpellCheckDialect()", false,
                        [&] { return engine_->SetDialect(dialect) == 1; });
}

int16_t SpellCheck::GetEnglishSpellCheckDialect() const { return dialect_; }

void SpellCheck::InitSpellCheckEnglishDialect() {
  zt::Guard("SpellCheck::InitSpellCheckEnglishDialect()", [&] {
    dialect_ = prefs_.GetIntFromPrefFile(varModule::SettingsKey("User"), "SpellCheckEnglishDialect", 128);
    if (dialect_ == 64 || dialect_ == 128) SetEnglishSpellCheckDialect(dialect_);
  });
}

// ---- words

bool SpellCheck::IsWordCorrect(const std::string& word) {
  // With no lexicon open (reported when it failed to open) every word
  // passes, as an engine failure does.
  if (openLanguage_ == 0) return true;
  // A failing engine counts the word as correct, so that an error does not flag words as
  // misspelled.
  return zt::GuardValue("IsWordCorrect", true, [&] {
    engine_->CheckWord(word);
    return engine_->CheckResult() == IPRLib::kCorrect;
  });
}

// The limit of 50 counts characters, not bytes, which is why the word is decoded first. Hyphens
// and apostrophes pass only between other characters: "don't" is legal, "-teh" and "rock-" are
// not.
bool SpellCheck::LegalWord(const std::string& word) {
  if (!zt::text::IsValidUtf8(word)) return false;
  const std::u32string chars = zt::text::Decode(word);
  if (chars.empty() || chars.size() > 50) return false;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const char32_t c = chars[i];
    // A digit is refused even where IsLetterChar would accept it.
    if (Reading::IsLetterChar(c) && !Reading::IsDigitChar(c)) continue;
    if ((c == U'-' || c == U'\'') && i > 0 && i + 1 < chars.size()) continue;
    return false;
  }
  return true;
}

bool SpellCheck::VerifyAddWord(const std::string& word, zt::forms::Form* owner) {
  if (LegalWord(word)) return true;
  ports_.boxes->MessageBox(
      {.text = "The word \"" + word + "\" is not a valid word.", .style = 64, .owner = owner});
  return false;
}

void SpellCheck::AddWordToDictionary(const std::string& word, zt::forms::Form* owner) {
  zt::Guard("AddWordToDictionary", [&] {
    if (!VerifyAddWord(word, owner)) return;
    // Caught on its own, so that the prediction words still get the word when the engine cannot
    // store it.
    try {
      engine_->AddWord(word);
    } catch (...) {
      zt::ReportCurrentException("AddWordToDictionary");
    }
    ports_.predictionWords->WPAddDictionaryWord(word);
    // Only the correction dialog's own request moves the document check on. Ranked spelling passes
    // another owner and must not disturb that check.
    if (owner && view_ && owner == view_->Window()) SkipWord();
  });
}

// Unlike AddWordToDictionary it shows no message for an illegal word and leaves the prediction
// words alone.
void SpellCheck::AddWordToDictionaryOnly(const std::string& word) {
  zt::Guard("AddWordToDictionaryOnly", [&] {
    if (LegalWord(word)) engine_->AddWord(word);
  });
}

void SpellCheck::AddWordToSkipAllList(const std::string& word, int32_t language) {
  const std::string w = zt::text::Trim(word);
  if (w.empty() || IsOnSkipAllList(w, language)) return;
  skipAll_.push_back({w, language});
}

// Both the word and the full language id must match exactly, so "Teh" and "teh" are separate
// entries.
bool SpellCheck::IsOnSkipAllList(const std::string& word, int32_t language) const {
  for (const SkipEntry& e : skipAll_)
    if (e.word == word && e.language == language) return true;
  return false;
}

void SpellCheck::ClearChangeAllList() { changeAll_.clear(); }

void SpellCheck::AddWordToChangeAllList(const std::string& replacement, const std::string& misspelled,
                                        int32_t language) {
  const std::string r = zt::text::Trim(replacement);
  const std::string m = zt::text::Trim(misspelled);
  // The first entry for a word wins: after teh -> the, a later teh -> ten is ignored until the
  // list is cleared.
  if (r.empty() || m.empty() || IsOnReplaceAllList(m, language) >= 0) return;
  changeAll_.push_back({m, r, language});
}

// Returns the index of the entry or -1. Index 0 is a hit, so callers must test for >= 0.
int16_t SpellCheck::IsOnReplaceAllList(const std::string& word, int32_t language) const {
  for (std::size_t i = 0; i < changeAll_.size(); ++i)
    if (changeAll_[i].misspelled == word && changeAll_[i].language == language)
      return static_cast<int16_t>(i);
  return -1;
}

void SpellCheck::LogSpellEvent(int16_t code, const std::string& text, const std::string& extra) {
  // Only a direct repeat is dropped: A, A, B, A is logged as A, B, A. A difference in extra alone
  // does not make a new event.
  if (code == lastEventCode_ && text == lastEventText_) return;
  ports_.serverLog->LogServerEvent(code, text);
  UserLog::logUserEventError(code, text, extra);
  lastEventCode_ = code;
  lastEventText_ = text;
}

}  // namespace Spelling
