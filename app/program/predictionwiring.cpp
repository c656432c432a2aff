// Zandrel Tessaly - GPL-3.0-or-later
#include "app/program/predictionwiring.h"

#include <memory>
#include <optional>
#include <string>

#include "app/core/application.h"
#include "app/core/apppaths.h"
#include "app/core/help.h"
#include "app/core/preffilemodule.h"
#include "app/core/registrysettings.h"
#include "app/core/startup.h"
#include "app/core/usagelog.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/getfile.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/docwindowports.h"
#include "app/docwindow/predictionwindows.h"
#include "app/frameface/frameface.h"
#include "app/frameface/messagebox.h"
#include "app/modes/statemodule.h"
#include "app/prediction/legacydatabase.h"
#include "app/prediction/predictionface.h"
#include "app/prediction/wpmodule.h"
#include "app/reading/voices/voices.h"
#include "platform/core/convert.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/forms/runtime.h"

namespace program {
namespace {

// Gives word prediction its access to the frame: message and file dialogs, settings, folders,
// screen size, usage log, help and pending events. The private object below pairs this adapter
// with one for the document windows and lists the addresses of both, with those of the other
// services, in a single PredictionPorts. The outer class hands out that list, the legacy database
// reader and the note boxes, all of them living inside the private object.
class FramePort final : public WPModule::PredictionFrame {
 public:
  // Only stores the references. The windows' documents are asked for in each call and not here,
  // since the windows may not be used until the whole program is made.
  FramePort(const docwindow::DocWindowPorts& windows, PrefFileModule::PrefFiles& prefs)
      : windows_(windows), prefs_(prefs) {}
  // The style packs two choices in its low eight bits: the low four go on as they are, the next
  // four are the icon. A style of 36 (0x24) gives icon 32 and a remaining 4.
  int MessageBox(const std::string& text, const std::string& prompt, int style, bool silent) override {
    // The dialog takes a pointer to a changeable string, so it gets this local copy and the
    // caller's prompt stays untouched. An empty prompt is passed as null instead.
    std::string spoken = prompt;
    const int icon = style & 0xF0;
    // An icon value of 0 is passed as an absent value, not as the number 0.
    return windows_.Documents().Dialogs().ZNDLBox(
        text, prompt.empty() ? nullptr : &spoken, style & 0x0F,
        icon ? std::optional<int>(icon) : std::nullopt, silent ? 1 : 0, nullptr);
  }
  // The group is turned into a key in the same way as in SaveSetting, so a value saved under a
  // group and name is looked up in the same place. Change both together.
  std::string Setting(const std::string& group, const std::string& name, const std::string& fallback) override {
    return prefs_.GetFromPrefFile(varModule::SettingsKey(group), name, zt::vb::TextValue(fallback));
  }
  void SaveSetting(const std::string& group, const std::string& name, const std::string& value) override {
    prefs_.SaveToPrefFile(varModule::SettingsKey(group), name, value);
  }
  // Filled anew from the application's paths at each call, so the result is a snapshot that does
  // not follow later changes.
  WPModule::PredictionFolders Folders() override {
    WPModule::PredictionFolders f;
    f.userFolder = app::Paths.UserDataFolder;
    f.commonFilesFolder = app::Paths.CommonFilesFolder;
    // The folder gets its closing slash only if it lacks one: "x/common" becomes "x/common/". An
    // empty folder stays empty, because adding a slash would turn it into the root.
    if (!f.commonFilesFolder.empty() && f.commonFilesFolder.back() != '/') f.commonFilesFolder += '/';
    f.tempFolder = app::Paths.TempFolder;
    f.uiLanguage = app::InterfaceLanguageId;
    return f;
  }
  // Sizes are in twips, 1440 to the inch, not pixels: at 96 dots per inch a width of 1920 pixels
  // is 28800. Fields of the area not set here keep their defaults.
  WPModule::WorkArea DesktopWorkArea() override {
    WPModule::WorkArea a;
    a.width = zt::forms::Runtime::ScreenWidthTwips();
    a.height = zt::forms::Runtime::ScreenHeightTwips();
    return a;
  }
  void LogUserEvent(int16_t code, const std::string& text1, const std::string& text2) override {
    UserLog::logUserEventError(code, text1, text2);
  }
  // The save value is narrowed to 16 bits, so it has to fit that range.
  std::string FileDialog(int save, const std::string& filter, const std::string& fileName,
                         const std::string& folder) override {
    return GetFile::FileDialog(windows_.Documents(), static_cast<int16_t>(save), filter, 1,
                               fileName, folder);
  }
  void ShowHelpTopic(const std::string& topic) override { HelpModule::ShowHelpTopic(topic); }
  // Handlers of waiting events run inside this call. Prediction can therefore be entered again
  // before it returns, and callers should not rely on state they read beforehand.
  void DoEvents() override { zt::forms::Runtime::DoEvents(); }

 private:
  const docwindow::DocWindowPorts& windows_;
  PrefFileModule::PrefFiles& prefs_;
};

}  // namespace

struct ProgramPrediction::Impl {
  Impl(const docwindow::DocWindowPorts& windows, docwindow::WindowLookup& lookup,
       docwindow::WindowWords& words, app::FrameFace& frame, app::WordCheck& check,
       WPModule::PredictionVocabulary& vocabulary, app::MousePointer& pointer,
       vocalonModule::Voices& voices, app::Modes& modes, app::UserPorts& users,
       PrefFileModule::PrefFiles& prefs)
      : documents(windows, lookup, words),
        framePort(windows, prefs),
        ports{&documents, &framePort, &voices, &vocabulary, &modes, &check, &frame, &pointer,
              &users} {}

  // Both adapters are declared before ports, which stores their addresses. Those addresses hold
  // because the object stays in one place on the heap; copying or moving it would leave the list
  // pointing at the old members.
  docwindow::PredictionDocWindows documents;
  FramePort framePort;
  WPModule::PredictionPorts ports;
  // Not part of the ports list; it is reached only through Legacy().
  WPModule::JetDatabaseReader legacy;
};

ProgramPrediction::ProgramPrediction(const docwindow::DocWindowPorts& windows,
                                     docwindow::WindowLookup& lookup,
                                     docwindow::WindowWords& words, app::FrameFace& frame,
                                     app::WordCheck& check,
                                     WPModule::PredictionVocabulary& vocabulary,
                                     app::MousePointer& pointer, vocalonModule::Voices& voices,
                                     app::Modes& modes, app::UserPorts& users,
                                     PrefFileModule::PrefFiles& prefs)
    : d_(std::make_unique<Impl>(windows, lookup, words, frame, check, vocabulary, pointer, voices,
                                modes, users, prefs)) {}

ProgramPrediction::~ProgramPrediction() = default;

const WPModule::PredictionPorts& ProgramPrediction::Ports() const { return d_->ports; }
WPModule::LegacyDatabaseReader& ProgramPrediction::Legacy() { return d_->legacy; }

// This is the same object whose address is the first entry of the ports, seen through another
// interface, so note boxes and prediction share its state.
docwindow::PredictionNoteBoxes& ProgramPrediction::NoteBoxes() { return d_->documents; }

}  // namespace program
