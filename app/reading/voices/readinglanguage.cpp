// Zandrel Tessaly - GPL-3.0-or-later
#include "app/reading/voices/readinglanguage.h"

#include <filesystem>

#include "app/core/apppaths.h"
#include "app/core/errorlog.h"
#include "app/core/language.h"
#include "app/core/preffilemodule.h"
#include "app/core/registrysettings.h"
#include "app/core/speechhook.h"
#include "app/core/usersettings.h"
#include "app/frameface/modeactions.h"
#include "app/frameface/messagebox.h"
#include "app/modes/commandsets.h"
#include "app/modes/statemodule.h"
#include "app/reading/voices/pronunciationlists.h"
#include "app/reading/voices/voicemoduleports.h"
#include "app/reading/voices/voices.h"
#include "controls/speech/voice.h"
#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "platform/core/text.h"

namespace app {
int32_t ReadingLanguage() { return Settings.ReadingLanguage_v8; }
}  // namespace app

namespace vocalonModule {

namespace {

// The byte position n characters after pos in UTF-8 text.
std::size_t AdvanceChars(std::string_view text, std::size_t pos, int64_t n) {
  // Steps over whole characters: after each first byte it skips the continuation bytes (bit
  // pattern 10xxxxxx). In "né!" the é takes two bytes, so two characters from position 0 end at
  // byte 3. An n of zero or less returns pos unchanged, and a count past the end stops at
  // text.size().
  while (n > 0 && pos < text.size()) {
    ++pos;
    while (pos < text.size() && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80) ++pos;
    --n;
  }
  return pos;
}

// A zero result returns before the pending error is touched. Otherwise the error is set just
// before the reporter runs and cleared just after, so it does not linger for later error handling.
void ReportListError(const char* proc, swaplex::HResult hr) {
  if (hr == 0) return;
  zt::SetPendingError(hr, swaplex::ErrorText(hr));
  LexicalModule::ErrorReporter(false, proc);
  zt::ClearPendingError();
}

bool Exists(const std::string& path) {
  // The overload with an error code does not throw: a path that cannot be examined counts as
  // missing, and so does a folder.
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

PronunciationListState& Voices::PronState() { return lists_->state; }
swaplex::CSwaplexCtrl& Voices::srPronounce() { return lists_->voice; }
swaplex::CSwaplexCtrl& Voices::srPronounceLocal() { return lists_->local; }

// Closes both lists without a Save and forgets which files they held, so the next InitSrPronounce
// and InitSrPronounceLocal open them afresh.
void Voices::ResetPronunciationLists() {
  int32_t r = 0;
  lists_->voice.Close(r);
  lists_->local.Close(r);
  lists_->state = PronunciationListState();
}

// --- Reading language ---------------------------------------------------------

int32_t MapReadingLanguage(int32_t language) {
  // The choice is made on the primary language, so regional variants fall together: Mexican
  // Spanish, 2058, has primary language 10 and becomes 1034, and British English, 2057, becomes 9.
  switch (Language::PrimaryLangID(language)) {
    case 9: return 9;
    case 7: return 1031;
    case 10: return 1034;
    case 12: return 1036;
    case 16: return 1040;
    case 19: return 1043;
    case 29: return 1053;
    default: return language;
  }
}

void Voices::ChangeReadingLanguage(int32_t language) {
  zt::Guard("vocalonModule.ChangeReadingLanguage", [&] {
    const int32_t id = MapReadingLanguage(language);
    ShutUpAll();
    auto& n = neighbours_;
    // A change of region alone does not count as a change: the setting, the preference file and
    // the scan language then stay as they are. The setting is assigned first because the steps
    // after this block read it back through app::ReadingLanguage().
    if (!Language::SamePrimaryLanguage(id, app::ReadingLanguage())) {
      app::Settings.ReadingLanguage_v8 = static_cast<int16_t>(id);
      if (parts_.scanning) parts_.scanning->RearmScanLanguageWarning();
      prefs_.SaveToPrefFile(varModule::SettingsKey("Speech"), "ReadingLanguage_v8",
                               std::to_string(id));
      if (app::Settings.ScanLanguageFollowsReadingLanguage && parts_.scanning)
        parts_.scanning->ChangeScanLanguage(Language::GetLangNameFromID(id));
      if (parts_.language) parts_.language->UpdateLanguageControl(static_cast<int16_t>(n.ActiveDocTag()));
    }
    // These steps run even when the language stayed the same. The phrase check must follow the
    // assignment above, since it tests the new reading language.
    n.DictionaryMenusFollow(app::ReadingLanguage());
    CheckPhraseUnitForLanguage();
    EnableSpeedControls(modes_);
  });
}

bool Voices::SwitchSpeakerLanguage(int32_t language) {
  return zt::GuardValue("vocalonModule.SwitchSpeakerLanguage", false, [&] {
    // A negative 16-bit value stands for the reading language.
    if (language < 0 || (language & 0x8000)) language = app::ReadingLanguage();
    // A voice that already speaks the language, in whatever region, is kept and the current speech
    // is not interrupted. The cast keeps the low 16 bits, so a sign-extended id compares by its
    // unsigned value.
    const auto& active = state_.ActiveVoice;
    if (active && Language::SamePrimaryLanguage(static_cast<uint16_t>(active->Language()), language))
      return true;
    // Speech stops just when a switch is really needed. The new voice then starts with the speed
    // stored for its language, not the speed of the voice it replaces.
    ShutUpAll();
    PrefFileModule::PrefFiles& prefs = prefs_;
    return ActivateVoiceWithSpeed(Language::GetLanguageVoice(language, Languages(), prefs),
                                  language, Language::GetLanguageSpeed(language, prefs));
  });
}

// True means that the unit was Phrase and has been changed; false means that nothing needed
// changing.
bool Voices::CheckPhraseUnitForLanguage() {
  return zt::GuardValue("vocalonModule.CheckPhraseUnitForLanguage", false, [this] {
    if (Language::LangIsEnglish(app::ReadingLanguage())) return false;
    if (neighbours_.ReadByText() != "Phrase") return false;
    neighbours_.MessageBox(
        "Cannot read by Phrase in languages other than English.  The reading unit will be "
        "changed to Sentence.",
        0, 64, false);
    modes_.SetReadByMenu(3);
    return true;
  });
}

int32_t LanguageIdFromName(const std::string& name) {
  return Language::SupportedLangIDFromName(name);
}

std::string GetLanguageName(int32_t id) { return Language::GetLangNameFromID(id); }
std::string GetLanguageDisplayName(int32_t id) { return Language::GetLangDisplayNameFromID(id); }

// --- Pronunciation lists ---------------------------------------------------

std::string RewriteWithList(const swaplex::CSwaplexCtrl& list, const std::string& text) {
  // The list counts in characters from the start of the tail, while the splicing works in bytes,
  // hence AdvanceChars. With "cat" to "dog" in "a cat sat", the match has offset 2 and length 3:
  // "a " and "dog" go to out, rest becomes 5, and " sat" is appended when nothing more is found.
  // Replacements go to out alone, so they are not searched again.
  std::string out;
  std::size_t rest = 0;  // byte where the rest of the text starts
  while (rest < text.size()) {
    const std::string_view tail = std::string_view(text).substr(rest);
    const auto m = list.MultiFind(tail);
    if (!m) {
      out.append(tail);
      break;
    }
    const std::size_t matchStart = AdvanceChars(text, rest, m->Offset);
    out.append(text, rest, matchStart - rest);
    out.append(m->Replacement);
    rest = AdvanceChars(text, matchStart, m->Length);
    if (m->Length <= 0 && rest == matchStart) rest = AdvanceChars(text, rest, 1);  // never loops
  }
  return out;
}

std::string Voices::ChangePronunciation(const std::string& text, bool listMode,
                                        bool skipDocumentList) {
  // The lists work in a chain: the voice's list searches what the document's list produced, so a
  // document replacement can itself be replaced. With no usable list the text comes back
  // unchanged.
  std::string result = text;
  zt::Guard("vocalonModule.ChangePronunciation", [&] {
    auto& s = PronState();
    const int32_t doc = neighbours_.ActiveDocTag();
    if (doc > 0 && !skipDocumentList) {
      InitSrPronounceLocal(doc);
      if (s.LocalPronListOpen && srPronounceLocal().Count() > 0) {
        // The mode is set before each rewrite because the same list serves both kinds of caller:
        // SpeakText passes true for escaped text, CurrentPronunciation false for a plain word.
        srPronounceLocal().SAPIString(listMode);
        result = RewriteWithList(srPronounceLocal(), result);
      }
    }
    InitSrPronounce();
    if (s.PronListOpen && srPronounce().Count() > 0) {
      srPronounce().SAPIString(listMode);
      result = RewriteWithList(srPronounce(), result);
    }
  });
  return result;
}

std::string Voices::ChangePronunciation(const std::string& text) {
  return ChangePronunciation(text, false);
}

std::string Voices::CurrentPronunciation(const std::string& word) {
  return ChangePronunciation(word, false, true);
}

// Asking opens the document's list as a side effect, and it stays open as the current local list.
bool Voices::DocumentListHasEntries(int16_t doc) {
  InitSrPronounceLocal(doc);
  return PronState().LocalPronListOpen && srPronounceLocal().Count() > 0;
}

swaplex::CSwaplexCtrl& Voices::List() { return srPronounce(); }

// Reopening reads the list back from its file. Without an active voice the list is saved and
// closed, and stays closed.
void Voices::SaveAndReopen() {
  ExitSrPronounce();
  InitSrPronounce();
}

// Closing without a save and reading the file again brings back the entries as last saved.
void Voices::DiscardAndReopen() {
  DiscardSrPronounce();
  InitSrPronounce();
}

std::string Voices::FactoryFile() { return GetFactoryPronunciationFile(GetActiveVoiceLanguage()); }

void Voices::InitSrPronounce() {
  zt::Guard("vocalonModule.InitSrPronounce", [this] {
    auto& s = PronState();
    // Without a voice there is no voice list: nothing is spoken anyway,
    // and no list is made under a name without an engine.
    if (!state_.ActiveVoice) {
      ExitSrPronounce();
      return;
    }
    const int32_t lang = GetActiveVoiceLanguage();
    const std::string engine = GetActiveVoiceEngineName();
    // A list belongs to one engine and one language. When either differs, the old list is saved
    // and closed first, which clears PronListOpen and lets the code below open the new one. Two
    // voices of the same engine and language share a list.
    if (s.PronListOpen && (engine != s.PronListEngine || lang != s.PronListLanguage))
      ExitSrPronounce();
    if (s.PronListOpen) return;
    int32_t count = 0;
    ReportListError("vocalonModule.InitSrPronounce",
                    srPronounce().CreateReplList(GetUserPronunciationFile(lang), false, count));
    // The entries are added just to an empty list, so one filled from the factory copy or by the
    // user is left alone.
    if (srPronounce().Count() == 0) {
      int32_t added = 0;
      // The name of the letter m in these languages.
      if (Language::LangIsSpanish(lang)) srPronounce().Add("m.", "eme", true, added);
      if (Language::LangIsFrench(lang)) srPronounce().Add("m.", ", em", true, added);
    }
    s.PronListOpen = true;
    s.PronListEngine = engine;
    s.PronListLanguage = lang;
  });
}

void Voices::InitSrPronounceLocal(int32_t docTag) {
  zt::Guard("vocalonModule.InitSrPronounceLocal", [&] {
    auto& s = PronState();
    // The flag drops first and rises again at the very end, so each early return leaves the
    // document's list unused and no earlier document's list is applied to this text.
    s.LocalPronListOpen = false;
    if (docTag <= 0) return;
    const std::string file = neighbours_.LocalPronFile(docTag);
    if (file.empty()) return;
    // The list already loaded is reused without reading its file again, which matters because this
    // runs for each text spoken from a document.
    if (file != s.LocalPronListFile) {
      int32_t r = 0;
      srPronounceLocal().Close(r);
      s.LocalPronListFile = file;
      int32_t count = 0;
      // Read only: never created here, so a missing file stays missing.
      const swaplex::HResult hr = srPronounceLocal().OpenReplList(file, count);
      if (hr != 0) {
        // Forgetting the name makes the next call try the file again instead of taking it as
        // loaded.
        s.LocalPronListFile.clear();
        ReportListError("vocalonModule.InitSrPronounceLocal", hr);
        return;
      }
    }
    s.LocalPronListOpen = true;
  });
}

void Voices::ExitSrPronounce() {
  zt::Guard("vocalonModule.ExitSrPronounce", [this] {
    auto& s = PronState();
    if (!s.PronListOpen) return;
    int32_t r = 0;
    // The save must come before Close, and an unchanged list is not written.
    if (srPronounce().IsDirty())
      ReportListError("vocalonModule.ExitSrPronounce", srPronounce().Save(r));
    srPronounce().Close(r);
    s.PronListOpen = false;
  });
}

void Voices::DiscardSrPronounce() {
  auto& s = PronState();
  if (!s.PronListOpen) return;
  int32_t r = 0;
  srPronounce().Close(r);  // Close never fails
  s.PronListOpen = false;
}

// The user's file and the factory copy share this name and differ in folder alone. The engine part
// comes from the active voice, so the name changes with the voice.
std::string Voices::PronunciationListName(int32_t language) {
  return GetActiveVoiceEngineName() + " " + Language::GetLangNameFromID(language) + ".srp";
}

std::string Voices::GetUserPronunciationFile(int32_t language) {
  const std::string name = PronunciationListName(language);
  const std::string target = app::Paths.UserDataFolder + "/" + name;
  zt::Guard("vocalonModule.GetUserPronunciationFile", [&] {
    // An existing user file is never overwritten by a copy, which keeps the user's own entries.
    // The path is returned whether or not a file is there.
    if (Exists(target)) return;
    const std::string older = app::Paths.UserDataFolder + "/IBM IBM ViaVoice Text-to-Speech " +
                              Language::GetLangNameFromID(language) + ".srp";
    // A failed copy leaves no file: the list then starts empty.
    if (IsEloquenceVoice() && Exists(older)) {
      zt::files::CopyFile(older, target);
    } else {
      const std::string factory = GetFactoryPronunciationFile(language);
      if (Exists(factory)) zt::files::CopyFile(factory, target);
    }
  });
  return target;
}

std::string Voices::GetFactoryPronunciationFile(int32_t language) {
  return app::Paths.CommonFilesFolder + "/" + PronunciationListName(language);
}

}  // namespace vocalonModule
