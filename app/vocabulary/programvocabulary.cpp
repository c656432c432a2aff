// Zandrel Tessaly - GPL-3.0-or-later
#include "app/vocabulary/programvocabulary.h"

#include <optional>
#include <string>

#include "app/core/application.h"
#include "app/core/apppaths.h"
#include "app/core/errorlog.h"
#include "app/core/help.h"
#include "app/core/language.h"
#include "app/core/preffilemodule.h"
#include "app/core/programstate.h"
#include "app/core/registrysettings.h"
#include "app/core/usagelog.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/getfile.h"
#include "app/frameface/messagebox.h"
#include "app/reading/voices/readinglanguage.h"
#include "app/vocabulary/vocabularylists.h"
#include "platform/core/errors.h"
#include "platform/forms/runtime.h"

namespace Vocabulary {
namespace {

// Strips every trailing slash but never the last remaining character: "/data/lists//" becomes
// "/data/lists", "/" stays "/", and an empty path comes back empty.
std::string WithoutFinalSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// Keeps the vocabulary settings in the local preference file, all under one section. It holds no
// state of its own, so each read, save or delete goes straight to PrefFileModule.
class LocalRegistry final : public RegistryStore {
 public:
  std::string Get(const std::string& key, const std::string& fallback) override {
    return PrefFileModule::GetFromLocalPrefFile(Key(), key, zt::vb::TextValue(fallback));
  }
  void Save(const std::string& key, const std::string& value) override {
    PrefFileModule::SaveToLocalPrefFile(Key(), key, value);
  }
  void Delete(const std::string& key) override { PrefFileModule::DelFromLocalPrefFile(Key(), key); }

 private:
  // Built afresh on each call, and shared by Get, Save and Delete so that all three address the
  // same section.
  static std::string Key() { return varModule::SettingsKey("VocabularyLists"); }
};

// Answers what the lists ask of the surrounding program by forwarding to its modules, converting
// arguments and results where the two sides differ. It keeps references only, so the documents,
// user ports and preference files must outlive it.
class ProgramFrame final : public VocabularyFrame {
 public:
  ProgramFrame(app::Documents& docs, app::UserPorts& users, PrefFileModule::PrefFiles& prefs)
      : docs_(docs), users_(users), prefs_(prefs) {}
  int MessageBox(const std::string& text, const std::string& prompt, int style) override {
    // ZNDLBox takes the spoken text through a non-const pointer, so it gets a local copy and the
    // caller's prompt cannot be altered.
    std::string spoken = prompt;
    // The style packs two values: bits 4 to 7 are the icon, the low four bits are passed on
    // separately. A style of 0x24 gives icon 0x20 and 4; a style of 4 has no icon bits, so nullopt
    // is passed instead of 0. Higher bits are dropped.
    const int icon = style & 0xF0;
    return docs_.Dialogs().ZNDLBox(text, &spoken, style & 0x0F,
                                   icon ? std::optional<int>(icon) : std::nullopt, 0, nullptr);
  }
  // Only the text reaches the error reporter; the procedure name is accepted for the interface and
  // discarded.
  void LogError(const std::string& procedure, const std::string& text) override {
    (void)procedure;
    LexicalModule::ErrorReporter(false, text);
  }
  // Each event is recorded twice, once in the user log and once through the user ports as a server
  // event.
  void LogUsage(int16_t code, const std::string& text) override {
    UserLog::logUserEventError(code, text, "");
    users_.LogServerEvent(code, text);
  }
  void DoEvents() override { zt::forms::Runtime::DoEvents(); }
  bool StudySkill(const std::string& name, bool fallback) override {
    return prefs_.GetBoolFromPrefFile(varModule::SettingsKey("StudySkills"), name, fallback);
  }
  // The folders are returned in the order user data, common files, user documents, each without a
  // trailing slash, so code that joins a name on must add its own separator.
  ListFolders Folders() override {
    return {WithoutFinalSlash(app::Paths.UserDataFolder),
            WithoutFinalSlash(app::Paths.CommonFilesFolder),
            WithoutFinalSlash(app::Paths.UserDocumentFolder)};
  }
  // Reduces the reading language to 1 for Dutch, 2 for French and 0 for everything else.
  int ReadingLanguageFamily() override {
    const int32_t language = app::ReadingLanguage();
    return Language::LangIsDutch(language) ? 1 : Language::LangIsFrench(language) ? 2 : 0;
  }
  std::string FileDialog(int save, const std::string& filter, const std::string& fileName,
                         const std::string& folder) override {
    return GetFile::FileDialog(docs_, static_cast<int16_t>(save), filter, 1, fileName, folder);
  }
  void ShowHelpTopic(const std::string& topic) override { HelpModule::ShowHelpTopic(topic); }
  // Tests bit 0 of the shift state the program last recorded with a key, not the keyboard as it is
  // at the moment of the call.
  bool ShiftWasDown() override { return (app::State.LastKeyShiftState & 1) != 0; }

 private:
  app::Documents& docs_;
  app::UserPorts& users_;
  PrefFileModule::PrefFiles& prefs_;
};

}  // namespace

// Owns the registry and frame together with the lists that use them. The lists receive plain
// pointers to these two and to the caller's objects, so nothing passed in by reference is owned
// here.
struct ProgramVocabulary::Impl final {
  Impl(ListEngine& engine, app::PredictionWindowSwitch& predictionWindow,
       app::HeldStatusLine& status, VocabularyDocuments& documents, ImageHighlights& images,
       app::WordCheck& spelling, app::MousePointer& pointer, app::Voice& voice,
       app::BarTools& menus, app::Documents& docs, app::UserPorts& users,
       PrefFileModule::PrefFiles& prefs)
      : frame(docs, users, prefs),
        lists(VocabularyPorts{&registry, &engine, &menus, &frame, &documents, &voice, &spelling,
                              &pointer, &predictionWindow, &status, &images}) {}

  LocalRegistry registry;
  // Each made after what it is handed.
  ProgramFrame frame;
  // Must stay the last member: members are destroyed in reverse order, so the lists go first,
  // while the registry and frame they point to still exist.
  VocabularyLists lists;
};

ProgramVocabulary::ProgramVocabulary(ListEngine& engine,
                                     app::PredictionWindowSwitch& predictionWindow,
                                     app::HeldStatusLine& status, VocabularyDocuments& documents,
                                     ImageHighlights& images, app::WordCheck& spelling,
                                     app::MousePointer& pointer, app::Voice& voice,
                                     app::BarTools& menus, app::Documents& docs,
                                     app::UserPorts& users, PrefFileModule::PrefFiles& prefs)
    : d_(std::make_unique<Impl>(engine, predictionWindow, status, documents, images, spelling,
                                pointer, voice, menus, docs, users, prefs)) {}

// Defined here, where Impl is a complete type, because destroying the unique_ptr needs its full
// definition.
ProgramVocabulary::~ProgramVocabulary() = default;

// The reference is to a member of Impl, so it is valid only while this ProgramVocabulary lives.
VocabularyLists& ProgramVocabulary::Lists() { return d_->lists; }

}  // namespace Vocabulary
