// Zandrel Tessaly - GPL-3.0-or-later
#include "app/program/networkwiring.h"

#include <string>
#include <vector>

#include "app/core/application.h"
#include "app/docwindow/docwindowface.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/filemodule.h"
#include "app/frameface/messagebox.h"
#include "app/frameface/commandregistry.h"
#include "app/network/frmmapi.h"
#include "app/network/networkcommands.h"
#include "app/network/networkface.h"
#include "app/network/networkmodule.h"
#include "app/network/serverstore.h"
#include "app/program/toolbarswiring.h"
#include "app/reading/engine/programreading.h"
#include "app/reading/engine/reading.h"
#include "app/reading/engine/readingface.h"
#include "app/toolbars/toolbarports.h"
#include "app/toolbars/toolbarsface.h"
#include "outside/richtext/atx45.h"
#include "platform/core/text.h"
#include "platform/forms/runtime.h"

namespace program {
namespace {

// The program's message box for a style of buttons + icon; an empty
// prompt is the default spoken one.
class BoxPort final : public NetworkModule::NetworkFrame {
 public:
  explicit BoxPort(app::Dialogs& dialogs) : dialogs_(dialogs) {}
  int MessageBox(const std::string& text, int style, const std::string& prompt) override {
    // The box takes a pointer to a string it may change, so it gets a copy and the caller's prompt
    // stays as it was.
    std::string spoken = prompt;
    // Splits the style into its two fields: the low three bits are the buttons, bits 4 to 6 the
    // icon. A style of 36 gives buttons 4 and icon 32; other bits are dropped.
    return dialogs_.ZNDLBox(text, &spoken, style & 7, style & 0x70);
  }

 private:
  app::Dialogs& dialogs_;
};

// Lets the network client apply a toolbar set by name while knowing only its own small interface.
class ToolbarsPort final : public NetworkModule::NetworkToolbars {
 public:
  explicit ToolbarsPort(ProgramToolbars& toolbars) : toolbars_(toolbars) {}
  void ApplyToolbarSet(const std::string& setName) override {
    toolbars_.Face().ApplyToolbarSet(setName);
  }

 private:
  ProgramToolbars& toolbars_;
};

// The active document's text as mail sends it.
class MailText final : public NetworkModule::MailText {
 public:
  MailText(app::Documents& docs, docwindow::FrameDocuments& documents,
           Reading::ProgramReading& reading)
      : docs_(docs), documents_(documents), reading_(reading) {}
  // A plain document gives its text box's content at once. A page document is walked page by page
  // in its own window, so the view moves during the call and events are run in between.
  std::string ActiveDocumentText() override {
    const int16_t tag = documents_.ActiveDocTag();
    // With no active document the mail text is empty.
    if (tag <= 0) return {};
    if (!documents_.FormFileIsZNDLFile(tag) && !documents_.IsDisplayingPicture(tag)) {
      frmChildDoc* w = docwindow::Window(docs_, tag);
      // A tag without a window also yields empty text.
      return w ? w->Text().TextBox().Text() : std::string();
    }
    // A page document: the recognised text of every page, as reading
    // finds it, and back to the page shown.
    const int32_t offset = documents_.PageOffset(tag);
    // Must be read before the loop, because PageText turns the pages and the number would be lost.
    const int32_t shown = documents_.CurrentPageNumber(tag);
    const int32_t count = fileModule::GetNumPages(docs_, tag);
    std::string text;
    // Page numbers here include the document's offset: with offset 4 and 3 pages the loop visits
    // 5, 6 and 7.
    for (int32_t page = 1 + offset; page <= count + offset; ++page) {
      // Separates pages only once there is text, so empty leading pages add no lines. Pages "",
      // "A", "", "B" give A, an empty line, then B.
      if (!text.empty()) text += "\n";
      text += PageText(tag, page);
    }
    documents_.GoToPage(tag, shown);
    // Lets the return to the first page take effect before the caller goes on.
    zt::forms::Runtime::DoEvents();
    return text;
  }

 private:
  // Shows the page, lets pending events run, then has the reading engine build its text. The
  // engine is the one the program reads with, so its reading string is replaced by this page's.
  std::string PageText(int16_t tag, int32_t page) {
    documents_.GoToPage(tag, page);
    zt::forms::Runtime::DoEvents();
    Reading::ReadingEngine& engine = reading_.Engine();
    engine.ResetReadingString(false);
    engine.SetupReadingString(tag, false);
    // Decoded to whole characters, because the cut below counts characters and not UTF-8 bytes.
    std::u32string text = zt::text::Decode(engine.ReadingText());
    // Only the page's own text: the secondary text behind its mark stays.
    const int32_t end = engine.State().MajorTextEnd;
    // The end counts from 1 and stands on the mark, which is cut off too: an end of 6 in 10
    // characters keeps the first 5. An end of 0, or one not below the length, leaves the text
    // whole.
    if (end > 0 && end < static_cast<int32_t>(text.size())) text.resize(end - 1);
    return zt::text::Encode(text);
  }

  app::Documents& docs_;
  docwindow::FrameDocuments& documents_;
  Reading::ProgramReading& reading_;
};

}  // namespace

// Holds the network client, the mail form and the adapters they work through, and answers the
// toolbars' questions about the server's button sets from the client's store.
struct ProgramNetwork::Impl final : Toolbars::ToolbarSetServer {
  // The client and the mail form receive the addresses of the adapters, so the adapters are
  // declared before them, made first and destroyed last.
  Impl(app::Documents& docs, docwindow::DocumentWindows& windows, Reading::ProgramReading& program,
       ProgramToolbars& programToolbars, app::Modes& modes)
      : reading(program.Face()),
        frame(docs.Ports().Dialogs()),
        toolbars(programToolbars),
        mailDocuments(windows),
        mailText(docs, windows, program),
        client(NetworkModule::NetworkPorts{&frame, &toolbars, &reading, {}}, modes),
        mail(NetworkModule::MailPorts{&frame, &mailDocuments, &mailText, {}, {}}) {}

  // Toolbars::ToolbarSetServer
  bool IsConnected() override { return client.IsConnectedToServer(); }
  bool SetExists(const std::string& name) override {
    return client.Store().NetworkButtonSetExists(name);
  }
  // The store's list is returned without its first entry, so three entries give two names. An
  // empty list is left alone, as there would be nothing to erase.
  std::vector<std::string> SetNames() override {
    std::vector<std::string> sets;
    client.Store().GetNetworkButtonSetList(sets);
    if (!sets.empty()) sets.erase(sets.begin());  // index 0 holds nothing
    return sets;
  }

  Reading::EngineReading& reading;
  BoxPort frame;
  ToolbarsPort toolbars;
  docwindow::DocumentWindows& mailDocuments;
  MailText mailText;
  NetworkModule::Client client;
  frmMAPI mail;
};

ProgramNetwork::ProgramNetwork(app::Documents& docs, docwindow::DocumentWindows& documents,
                               Reading::ProgramReading& reading, ProgramToolbars& toolbars,
                               app::Modes& modes)
    : d_(std::make_unique<Impl>(docs, documents, reading, toolbars, modes)) {}

// Defined where Impl is complete, as unique_ptr needs for deleting it.
ProgramNetwork::~ProgramNetwork() = default;

NetworkModule::Client& ProgramNetwork::Client() { return d_->client; }
// Belongs to the same client that Client() returns, so both share one server connection.
app::UserPorts& ProgramNetwork::Users() { return d_->client.UserPorts(); }
void ProgramNetwork::GetServerLockFeatures(varModule::PendingMachineWrites* pending) {
  d_->client.Store().GetServerLockFeatures(pending);
}
// Impl itself is the server the toolbars ask, so the reference lives only as long as this object.
Toolbars::ToolbarSetServer& ProgramNetwork::ToolbarServer() { return *d_; }
NetworkModule::FrameMail& ProgramNetwork::Mail() { return d_->mail; }
void ProgramNetwork::AddCommands(app::CommandRegistry& commands) {
  // The commands work on the same mail form that Mail() hands out.
  NetworkModule::AddNetworkCommands(commands, d_->mail, d_->reading, d_->mailDocuments);
}

}  // namespace program
