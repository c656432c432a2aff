// Zandrel Tessaly - GPL-3.0-or-later
#include "app/wordref/programwordref.h"

#include <optional>
#include <string>

#include "app/core/help.h"
#include "app/frameface/frameface.h"
#include "app/frameface/messagebox.h"
#include "app/wordref/definitionreading.h"
#include "app/wordref/dictionarypagereading.h"
#include "app/wordref/wordrefcommands.h"
#include "app/wordref/wordreference.h"
#include "app/wordref/wordrefports.h"
#include "platform/core/errors.h"
#include "platform/forms/mdiform.h"
#include "platform/forms/runtime.h"
#include "platform/forms/windowshortcuts.h"
#include "platform/shell/launch.h"

namespace LexicalModule {
namespace {

// Builds the word reference's objects from the ports and keeps them together in one Impl, so the
// public class just hands out references to them. The look-up reaches the user through Frame,
// which passes its calls on to the message box, help, the event loop and the browser. The reading
// of pages runs beside it on the same speech, voice and store ports.
constexpr int kEscape = 27;

}  // namespace

struct ProgramWordRef::Impl {
  explicit Impl(const ProgramWordRefPorts& ports) : p(ports) {}

  // ---- the main frame as the look-up asks it ------------------------------------------
  class Frame final : public LookupFrame {
   public:
    explicit Frame(Impl& p) : p_(p) {}
    // The look-up's style is its buttons plus its icon; the message box
    // takes them apart.
    int MessageBox(const std::string& text, const std::string& spokenPrompt, int style,
                   zt::forms::Form* owner) override {
      std::string prompt = spokenPrompt;
      // A style of 0x34 splits into icon 0x30 and buttons 4; an icon of 0 is passed as nullopt.
      const int icon = style & 0xF0;
      return p_.p.dialogs.ZNDLBox(text, &prompt, style & 0x0F,
                                  icon ? std::optional<int>(icon) : std::nullopt, 0, owner);
    }
    void ShowHelpTopic(const std::string& topic) override { HelpModule::ShowHelpTopic(topic); }
    // One pass of the window events; Escape, pressed anywhere in the main
    // window meanwhile, stops a running picture look-up.
    void LetEventsRun() override {
      // An event handled by DoEvents may lead back here; the nested call returns at once instead
      // of starting a second pass.
      if (running_) return;
      running_ = true;
      zt::Guard("LetEventsRun", [&] {
        std::optional<zt::forms::WindowShortcuts> escape;
        // Without a main window the events still run, but Escape is not hooked.
        if (zt::forms::MdiForm* main = p_.p.frame.MdiParent()) {
          escape.emplace(*main);
          escape->Pressed = [this](int, int) { p_.reference.InterruptPictureLookup(); };
          escape->Set(kEscape, 0, true);
        }
        zt::forms::Runtime::DoEvents();
      });
      running_ = false;
    }
    bool OpenAddress(const std::string& url) override {
      return zt::shell::OpenWebAddress(url).Started();
    }

   private:
    Impl& p_;
    bool running_ = false;
  };

  // Members are built in this order: the ports come first because the rest bind to them, and the
  // frame and definitionReading precede the objects that take them.
  ProgramWordRefPorts p;
  Frame frame{*this};
  DefinitionReading definitionReading{p.speech, p.voice, p.store};
  DictionaryPageReading pageReading{definitionReading, p.pages, p.reading};
  WordReference reference{p.windows,      frame,      p.frame, p.magnifier, p.bar,
                          p.speech,       p.reading,  p.voice, p.store,     p.voiceCommands,
                          p.commandState, p.spelling, p.locks};
};

ProgramWordRef::ProgramWordRef(const ProgramWordRefPorts& ports)
    : d_(std::make_unique<Impl>(ports)) {}

// Defined here because unique_ptr can delete Impl only where the type is complete.
ProgramWordRef::~ProgramWordRef() = default;

WordReference& ProgramWordRef::Face() { return d_->reference; }
DictionaryPageReading& ProgramWordRef::PageReading() { return d_->pageReading; }
void ProgramWordRef::AddCommands(app::CommandRegistry& commands) {
  AddWordRefCommands(commands, d_->reference, d_->p.locks, d_->p.documents, d_->p.reading);
  AddDictionaryPageCommands(commands, d_->pageReading);
}

}  // namespace LexicalModule
