// Zandrel Tessaly - GPL-3.0-or-later
#include "app/extraction/documentextraction.h"
#include "app/program/vocabularywiring.h"

#include <optional>

#include "app/core/application.h"
#include "app/core/apppaths.h"
#include "app/core/errorlog.h"
#include "app/core/help.h"
#include "app/core/language.h"
#include "app/core/preffilemodule.h"
#include "app/core/programstate.h"
#include "app/core/registrysettings.h"
#include "app/core/speechhook.h"
#include "app/core/usagelog.h"
#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/filemodule.h"
#include "app/documents/model/getfile.h"
#include "app/documents/wordlayer/virlayer.h"
#include "app/docwindow/data/childdocdata.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/docwindowports.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/docwindow/vocabularywindows.h"
#include "app/frame/speechroute.h"
#include "app/frameface/messagebox.h"
#include "app/modes/commandstate.h"
#include "app/modes/statemodule.h"
#include "app/pageview/imaging.h"
#include "app/pageview/pageviewports.h"
#include "app/pageview/tagviews.h"
#include "app/pageview/viewermodule.h"
#include "app/pageview/viewstate.h"
#include "app/prediction/predictionface.h"
#include "app/prediction/predictionports.h"
#include "app/prediction/wpmodule.h"
#include "app/program/highlightswiring.h"
#include "app/program/spellingwiring.h"
#include "app/program/windowwords.h"
#include "app/reading/voices/readinglanguage.h"
#include "app/reading/voices/spokenfeedback.h"
#include "app/reading/voices/voices.h"
#include "app/scanocr/ocrpagepool.h"
#include "app/spelling/spellcheck.h"
#include "app/textedit/textboxmodule.h"
#include "app/vocabulary/frmvocabularylists.h"
#include "app/vocabulary/frmvocabularysearch.h"
#include "app/vocabulary/listdialogs.h"
#include "app/vocabulary/vocabularycommands.h"
#include "app/vocabulary/vocabularylists.h"
#include "outside/commandbar/bar.h"
#include "outside/commandbar/tavrix.h"
#include "outside/commandbar/tool.h"
#include "outside/docstore/page.h"
#include "outside/docstore/section.h"
#include "outside/richtext/atx45.h"
#include "platform/core/errors.h"
#include "platform/forms/runtime.h"

namespace program {
namespace {

// Connects the vocabulary lists to the program's settings, frame, document windows, highlighter,
// page view and voices. The list code calls out through three adapters, RegistryPort, FramePort
// and WindowPorts, the last of them by way of VocabularyWindows. Calls from the program come in
// through ProgramVocabulary, which passes them to the lists, to the list dialogs or to a search
// dialog made for that one call. Some of the objects behind the references are made later than the
// vocabulary, so the adapters only store them when built and use them when a call arrives.
std::string WithoutFinalSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  // The size test keeps a lone slash, so the root folder survives: "/data/lists//" becomes
  // "/data/lists", "/" stays "/", and an empty path stays empty because back() is never reached.
  return path;
}

// Keeps the vocabulary's settings in the local preference file, where all three operations work
// under the one section that Key() names.
class RegistryPort final : public Vocabulary::RegistryStore {
 public:
  // The fallback is wrapped as a text value because the preference call takes a value of that
  // kind, not a plain string.
  std::string Get(const std::string& key, const std::string& fallback) override {
    return PrefFileModule::GetFromLocalPrefFile(Key(), key, zt::vb::TextValue(fallback));
  }
  void Save(const std::string& key, const std::string& value) override {
    PrefFileModule::SaveToLocalPrefFile(Key(), key, value);
  }
  void Delete(const std::string& key) override { PrefFileModule::DelFromLocalPrefFile(Key(), key); }

 private:
  // Get, Save and Delete must agree on the section, or a saved value would not be found again;
  // that is why the name is built in this one place.
  static std::string Key() { return varModule::SettingsKey("VocabularyLists"); }
};

// Answers what the lists ask of the application around them: messages, logs, settings, folders,
// language and file dialogs. It holds no state of its own beyond three references.
class FramePort final : public Vocabulary::VocabularyFrame {
 public:
  FramePort(const docwindow::DocWindowPorts& windows, app::UserPorts& users,
            PrefFileModule::PrefFiles& prefs)
      : windows_(windows), users_(users), prefs_(prefs) {}
  // Splits style into its two low hex digits: 0x24 gives 0x04 for the buttons and 0x20 for the
  // icon, while 0x04 gives icon 0, which is passed as no icon at all. Higher bits are dropped, so
  // 0x124 acts like 0x24. The prompt is copied because the box takes a pointer to a string that it
  // may write to, and prompt is const.
  int MessageBox(const std::string& text, const std::string& prompt, int style) override {
    std::string spoken = prompt;
    const int icon = style & 0xF0;
    return windows_.Documents().Dialogs().ZNDLBox(
        text, &spoken, style & 0x0F, icon ? std::optional<int>(icon) : std::nullopt, 0, nullptr);
  }
  // Only the text reaches the error reporter; the procedure name is not recorded.
  void LogError(const std::string& procedure, const std::string& text) override {
    (void)procedure;
    LexicalModule::ErrorReporter(false, text);
  }
  // Each event is recorded twice with the same code and text, in the user log and as a server
  // event.
  void LogUsage(int16_t code, const std::string& text) override {
    UserLog::logUserEventError(code, text, "");
    users_.LogServerEvent(code, text);
  }
  void DoEvents() override { zt::forms::Runtime::DoEvents(); }
  bool StudySkill(const std::string& name, bool fallback) override {
    return prefs_.GetBoolFromPrefFile(varModule::SettingsKey("StudySkills"), name, fallback);
  }
  // Paths are read at each call, so a folder changed in app::Paths shows up the next time. They
  // are given without a final slash, so a caller joining a file name has to add one.
  Vocabulary::ListFolders Folders() override {
    return {WithoutFinalSlash(app::Paths.UserDataFolder), WithoutFinalSlash(app::Paths.CommonFilesFolder),
            WithoutFinalSlash(app::Paths.UserDocumentFolder)};
  }
  // The result is a small code of its own, not a language id: 1 for Dutch, 2 for French and 0 for
  // every other language.
  int ReadingLanguageFamily() override {
    const int32_t language = app::ReadingLanguage();
    return Language::LangIsDutch(language) ? 1 : Language::LangIsFrench(language) ? 2 : 0;
  }
  // save is narrowed to 16 bits for GetFile, so it has to fit in an int16_t to arrive unchanged.
  std::string FileDialog(int save, const std::string& filter, const std::string& fileName,
                         const std::string& folder) override {
    return GetFile::FileDialog(windows_.Documents(), static_cast<int16_t>(save), filter, 1,
                               fileName, folder);
  }
  void ShowHelpTopic(const std::string& topic) override { HelpModule::ShowHelpTopic(topic); }
  // Tests the lowest bit of the state stored with the last key, not the keyboard as it is now. A
  // stored 3 gives true, a stored 2 gives false.
  bool ShiftWasDown() override { return (app::State.LastKeyShiftState & 1) != 0; }

 private:
  const docwindow::DocWindowPorts& windows_;
  app::UserPorts& users_;
  PrefFileModule::PrefFiles& prefs_;
};

// What the vocabulary's windows ask of the highlighter, the page view and
// the OCR glue's page texts.
class WindowPorts final : public docwindow::VocabularyWindows::Ports {
 public:
  // windows is made after the vocabulary: its table is asked for when used.
  // extraction is made after the vocabulary and asked only once the
  // program is made.
  WindowPorts(pageview::PageViewSite& site, ProgramHighlights& highlights,
              const docwindow::DocWindowPorts& windows, Extraction::DocumentExtraction& extraction)
      : highlights_(highlights), site_(site), windows_(windows), extraction_(extraction) {}
  // Guards the table lookup: a tag of 0 or below gives null without asking for the documents.
  frmChildDoc* WindowOfTag(int16_t doc) override {
    return doc > 0 ? docwindow::Window(windows_.Documents(), doc) : nullptr;
  }
  void Highlight(int16_t doc, int16_t colour) override {
    highlights_.DoHighlight(doc, colour, false);
  }
  void SelectAndScrollImageWords(int16_t doc, int32_t start, int32_t length) override {
    pageview::SelectAndScrollWords(site_, doc, start, length);
  }
  int32_t YScroll(int16_t doc) override { return pageview::YScrollOf(site_, doc); }
  void SetYScroll(int16_t doc, int32_t y) override { pageview::SetYScrollOf(site_, doc, y); }
  // The program:: prefix is needed here and in the next two methods. Inside the class the bare
  // name finds the member function, which hides the free function of the same name and does not
  // take the documents table.
  bool PageHasRecognisedText(int16_t doc, int32_t page) override {
    return program::PageHasRecognisedText(windows_.Documents(), doc, page);
  }
  std::string RecognisedTextOfPage(int16_t doc, int32_t page) override {
    return program::RecognisedTextOfPage(windows_.Documents(), doc, page);
  }
  void RestoreShownPage(int16_t doc) override {
    program::RestoreShownPage(windows_.Documents(), doc);
  }
  // The one place where extraction is used, and so the one call that must wait until the whole
  // program is made.
  std::string ImageHighlightText(int16_t doc) override { return extraction_.ImageHighlightText(doc); }

 private:
  ProgramHighlights& highlights_;
  pageview::PageViewSite& site_;
  const docwindow::DocWindowPorts& windows_;
  Extraction::DocumentExtraction& extraction_;
};

}  // namespace

// Declaration order is build order: the adapters come first, then the lists that are given
// pointers to them, then the dialogs over the lists. Reordering the members could hand out objects
// not yet built.
struct ProgramVocabulary::Impl final {
  pageview::PageViewSite& site;
  // spelling.Check() is called during construction, so spelling must be fully made by now, unlike
  // windows and extraction. The ports are filled by position, so a new one has to go in at the
  // place VocabularyPorts gives it. The addresses of registry, framePort and documents point into
  // this Impl, which therefore has to stay where it is; the unique_ptr holding it sees to that.
  Impl(pageview::PageViewSite& pv, Vocabulary::ListEngine& engine,
       app::PredictionWindowSwitch& predictionWindow, app::HeldStatusLine& status,
       const docwindow::DocWindowPorts& windows, ProgramHighlights& highlights,
       ProgramSpelling& spelling, TextBoxModule::TextWindows& text, vocalonModule::Voices& voices,
       app::Modes& modes, app::UserPorts& users, PrefFileModule::PrefFiles& prefs,
       Extraction::DocumentExtraction& extraction)
      : site(pv),
        windowPorts(pv, highlights, windows, extraction),
        documents(windows, windowPorts),
        framePort(windows, users, prefs),
        lists(Vocabulary::VocabularyPorts{&registry, &engine, &modes, &framePort, &documents, &voices,
                                          &spelling.Check(), &text, &predictionWindow, &status}),
        editing(lists) {}

  // Needs nothing from the constructor, and is built before lists takes its address.
  RegistryPort registry;
  // Each made after what it is handed.
  WindowPorts windowPorts;
  // Stands between the lists and windowPorts, and is handed to the lists as their documents port.
  docwindow::VocabularyWindows documents;
  FramePort framePort;
  // The shared list state: the dialogs, the menus and the search all work on this one object.
  Vocabulary::VocabularyLists lists;
  // Built on lists, so it must stay below it and is destroyed first.
  Vocabulary::ListDialogs editing;
};

ProgramVocabulary::ProgramVocabulary(pageview::PageViewSite& site, Vocabulary::ListEngine& engine,
                                     app::PredictionWindowSwitch& predictionWindow,
                                     app::HeldStatusLine& status,
                                     const docwindow::DocWindowPorts& windows,
                                     ProgramHighlights& highlights, ProgramSpelling& spelling,
                                     TextBoxModule::TextWindows& text,
                                     vocalonModule::Voices& voices, app::Modes& modes,
                                     app::UserPorts& users, PrefFileModule::PrefFiles& prefs,
                                     Extraction::DocumentExtraction& extraction)
    : d_(std::make_unique<Impl>(site, engine, predictionWindow, status, windows, highlights, spelling, text, voices,
                                modes, users, prefs, extraction)) {}

// Defined here, where Impl is complete and can be deleted.
ProgramVocabulary::~ProgramVocabulary() = default;

Vocabulary::VocabularyLists& ProgramVocabulary::Lists() { return d_->lists; }
bool ProgramVocabulary::HighlightRunning() { return d_->lists.HighlightRunning(); }

void ProgramVocabulary::LoadListMenus() { d_->lists.VLLoadLists(true); }

// Showing the lists goes through the dialogs object, while the menu loading and highlight clicks
// go to the lists directly.
void ProgramVocabulary::ShowVocabularyLists() { d_->editing.ShowLists(); }

void ProgramVocabulary::HighlightMenuClick(const std::string& id) { d_->lists.VLHighlightMenuClick(id); }

// The search dialog is a local object, made afresh for each click and destroyed when
// searchMenuClick returns, so nothing may keep a reference to it. What has to last between
// searches belongs in the lists, which it is built on.
void ProgramVocabulary::SearchMenuClick(const std::string& id) {
  zt::Guard("frmVocabularySearch.searchMenuClick", [&] {
    Vocabulary::frmVocabularySearch dialog(d_->lists);
    dialog.searchMenuClick(id);
  });
}

// The commands are handed this object rather than the lists, so they go through the same public
// methods as other callers.
void ProgramVocabulary::AddCommands(app::CommandRegistry& commands) {
  Vocabulary::AddVocabularyCommands(commands, *this);
}

}  // namespace program
