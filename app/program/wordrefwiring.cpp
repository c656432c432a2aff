// Zandrel Tessaly - GPL-3.0-or-later
#include "app/program/wordrefwiring.h"

#include <memory>
#include <optional>
#include <string>

#include "app/core/application.h"
#include "app/core/help.h"
#include "app/core/speechhook.h"
#include "app/core/startup.h"
#include "app/core/usersettings.h"
#include "app/documents/model/docwindows.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/docwindowports.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/docwindow/wordrefwindows.h"
#include "app/frameface/frameface.h"
#include "app/frameface/messagebox.h"
#include "app/modes/featurelocks.h"
#include "app/modes/statemodule.h"
#include "app/pageview/frmhighlightdisplay.h"
#include "app/reading/engine/readingface.h"
#include "app/reading/voices/readinglanguage.h"
#include "app/reading/voices/voices.h"
#include "app/frameface/wordspelling.h"
#include "app/wordref/corestore.h"
#include "app/wordref/definitionreading.h"
#include "app/wordref/dictionarypagereading.h"
#include "app/wordref/lexicallookup.h"
#include "app/wordref/wordrefcommands.h"
#include "app/wordref/wordrefface.h"
#include "app/wordref/wordreference.h"
#include "platform/core/errors.h"
#include "platform/forms/mdiform.h"
#include "platform/forms/runtime.h"
#include "platform/forms/windowshortcuts.h"
#include "platform/shell/launch.h"

namespace program {
namespace {

// Builds the word reference and its dictionary page reading from the program's parts. One Impl
// holds the outside parts by reference and owns the dictionary store, the adapters for windows,
// frame and speech, the two readings and the word reference itself. Calls from outside enter
// through the word reference, the page reading or the commands, and go out again through the
// adapters. All of them share one store, so the order in which the members are declared is also
// the order in which they must be built.
constexpr int kEscape = 27;

}  // namespace

// The adapters keep a reference to this object, so it must stay at one address; it is made once on
// the heap and not moved.
struct ProgramWordRef::Impl {
  // Takes over the references and builds the store, which asks the documents for their preferences
  // at once. The other owned members build themselves from the initialisers at their declarations.
  Impl(app::Documents& t, docwindow::DocumentWindows& w,
       const docwindow::DocWindowPorts& n, app::FrameFace& f, LexicalModule::LookupReading& r,
       LexicalModule::LookupVoiceCommands& v, vocalonModule::Voices& sv, pageview::MagnifierWindow& m,
       app::WordSpelling& sp, app::Modes& md, app::UserPorts& u)
      : docs(t),
        documents(w),
        windowNeighbours(n),
        frameFace(f),
        reading(r),
        voiceCommands(v),
        spoken(sv),
        magnifier(m),
        spelling(sp),
        modes(md),
        store(u, t.Prefs()) {}

  // ---- the main frame and the teacher's locks the commands ask too ---------------------
  class Frame final : public LexicalModule::LookupFrame, public LexicalModule::WordRefCommandPorts {
   public:
    // Runs while Impl is still being built, with the word reference not yet made, so it may store
    // the reference but not use what lies behind it.
    explicit Frame(Impl& p) : p_(p) {}
    int MessageBox(const std::string& text, const std::string& spokenPrompt, int style,
                   zt::forms::Form* owner) override {
      // The box takes a pointer to a string it could change, so it gets a copy and the caller's
      // prompt stays as it was.
      std::string prompt = spokenPrompt;
      // The style packs two values: the low four bits are the buttons, the next four the icon.
      // Style 0x24 gives icon 0x20 and buttons 4; style 4 has no icon, which is passed on as an
      // empty optional and not as 0.
      const int icon = style & 0xF0;
      return p_.docs.Dialogs().ZNDLBox(
          text, &prompt, style & 0x0F, icon ? std::optional<int>(icon) : std::nullopt, 0, owner);
    }
    void ShowHelpTopic(const std::string& topic) override { HelpModule::ShowHelpTopic(topic); }
    bool DictionaryEnabled() override { return app::FeatureLocks.DictionaryEnabled; }
    bool SynonymsEnabled() override { return app::FeatureLocks.SynonymsEnabled; }
    // One pass of the window events; Escape, pressed anywhere in the main
    // window meanwhile, stops a running picture look-up.
    void LetEventsRun() override {
      // The events let through below can lead back here; such a nested call returns at once, so
      // passes do not stack up and Escape is not registered a second time.
      if (running_) return;
      running_ = true;
      zt::Guard("LetEventsRun", [&] {
        // Lives only inside this block, so Escape is taken over for this one pass and released
        // after it. With no main window it stays empty and the events still run.
        std::optional<zt::forms::WindowShortcuts> escape;
        if (zt::forms::MdiForm* main = p_.frameFace.MdiParent()) {
          escape.emplace(*main);
          // Set before the key is registered, so that Escape finds its handler in place.
          escape->Pressed = [this](int, int) { p_.reference.InterruptPictureLookup(); };
          escape->Set(kEscape, 0, true);
        }
        zt::forms::Runtime::DoEvents();
      });
      // If this stayed true, every later call would return at the check above and no events would
      // run.
      running_ = false;
    }
    // True says that the launch started, not that the page was shown.
    bool OpenAddress(const std::string& url) override { return zt::shell::OpenWebAddress(url).Started(); }

   private:
    Impl& p_;
    bool running_ = false;
  };

  // ---- the languages, the speech settings and the windows' feedback ----------------
  class Speech final : public LexicalModule::LookupSpeech {
   public:
    explicit Speech(Impl& p) : p_(p) {}
    // The languages and settings are asked afresh on each call, so a change made between two
    // look-ups is followed.
    int32_t ReadingLanguage() override { return app::ReadingLanguage(); }
    int32_t InterfaceLanguage() override { return app::InterfaceLanguageId; }
    bool SilentReading() override { return app::SilentReading; }
    int32_t VolumeSetting() override { return app::Settings.Volume; }

   private:
    Impl& p_;
  };

  app::Documents& docs;
  docwindow::DocumentWindows& documents;
  const docwindow::DocWindowPorts& windowNeighbours;
  app::FrameFace& frameFace;
  // The documents' reading aloud.
  LexicalModule::LookupReading& reading;
  LexicalModule::LookupVoiceCommands& voiceCommands;
  // The voices themselves, for the look-up's own speech.
  vocalonModule::Voices& spoken;
  pageview::MagnifierWindow& magnifier;
  app::WordSpelling& spelling;
  app::Modes& modes;

  // Used by the windows, the definition reading and the word reference, so it stands before them
  // and is destroyed after them.
  LexicalModule::CoreStore store;
  docwindow::WordRefWindows windows{documents, windowNeighbours, store};
  Frame frame{*this};
  Speech speech{*this};
  LexicalModule::DefinitionReading definitionReading{speech, spoken, store};
  // Built on the definition reading and the windows above, so it must follow both.
  LexicalModule::DictionaryPageReading pageReading{definitionReading, windows, reading};
  // Declared last because it takes nearly all the members above; being destroyed first, it never
  // holds a part that is already gone. The modes fill two of its parameters.
  LexicalModule::WordReference reference{windows, frame,  frameFace, magnifier,     modes, speech,
                                         reading, spoken, store,     voiceCommands, modes, spelling};
};

ProgramWordRef::ProgramWordRef(app::Documents& docs, docwindow::DocumentWindows& windows,
                               const docwindow::DocWindowPorts& windowNeighbours, app::FrameFace& frame,
                               LexicalModule::LookupReading& reading, LexicalModule::LookupVoiceCommands& voiceCommands,
                               vocalonModule::Voices& spoken, pageview::MagnifierWindow& magnifier,
                               app::WordSpelling& spelling, app::Modes& modes,
                               app::UserPorts& users)
    : d_(std::make_unique<Impl>(docs, windows, windowNeighbours, frame, reading, voiceCommands,
                                spoken, magnifier, spelling, modes, users)) {}

// Stands where Impl is complete, as deleting it requires.
ProgramWordRef::~ProgramWordRef() = default;

LexicalModule::WordReference& ProgramWordRef::Face() { return d_->reference; }
LexicalModule::DictionaryPageReading& ProgramWordRef::PageReading() { return d_->pageReading; }
LexicalModule::Lookup& ProgramWordRef::Lookup() { return d_->reference.Lookup(); }
void ProgramWordRef::AddCommands(app::CommandRegistry& commands) {
  // The frame adapter is the one the look-up uses, here in its second role as the commands' ports.
  LexicalModule::AddWordRefCommands(commands, d_->reference, d_->frame, d_->documents,
                                    d_->reading);
  LexicalModule::AddDictionaryPageCommands(commands, d_->pageReading);
}

}  // namespace program
