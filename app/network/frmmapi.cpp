// Zandrel Tessaly - GPL-3.0-or-later
#include "app/network/frmmapi.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

#include "app/core/errorlog.h"
#include "app/core/messagehook.h"
#include "app/frameface/messagebox.h"
#include "platform/core/errors.h"
#include "platform/forms/runtime.h"
#include "platform/shell/launch.h"
#include "platform/shell/process.h"

namespace {

constexpr int kOkCancel = 1;
constexpr const char* kSendProcedure = "frmMAPI.SendMail Error";
// What the mail stub answered when the message could not be handed over.
constexpr uint32_t kMailFailure = 2;

// Uppercase digits with no prefix or leading zeros: 255 gives "FF" and 2 gives "2". A 32-bit value
// needs at most eight digits and the terminator, so 16 bytes are enough.
std::string Hex(uint32_t n) {
  char out[16];
  std::snprintf(out, sizeof out, "%X", n);
  return out;
}

// The desktop's writer of new messages: the MAILER variable, or the
// application (a desktop file) that opens "mailto:" addresses.
bool DesktopMailClient() {
  // An empty MAILER counts as unset. A filled one settles the answer without starting a program.
  if (const char* mailer = std::getenv("MAILER"); mailer && *mailer) return true;
  zt::shell::ProcessOptions query;
  query.args = {"xdg-mime", "query", "default", "x-scheme-handler/mailto"};
  query.timeoutMs = 10000;
  const zt::shell::ProcessResult r = zt::shell::RunProcess(query);
  if (!r.Succeeded()) return false;
  // Its output holds the desktop file's name; the rest is noise of the
  // tools it runs.
  for (std::size_t at = 0; at < r.output.size();) {
    // A last line without "\n" still counts: it ends where the output ends, and the step to end +
    // 1 then leaves the loop.
    std::size_t end = r.output.find('\n', at);
    if (end == std::string::npos) end = r.output.size();
    std::string_view line(r.output.data() + at, end - at);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.remove_suffix(1);
    // Something must stand before the eight characters of the suffix: "mail.desktop" passes,
    // ".desktop" alone does not. A line with a blank in it is taken for a tool's message.
    if (line.size() > 8 && line.substr(line.size() - 8) == ".desktop" &&
        line.find(' ') == std::string_view::npos)
      return true;
    at = end + 1;
  }
  return false;
}

// The text box ends its paragraphs with "\r\n"; the desktop's mail
// program takes lines ended by "\n" and ends them as mail does itself
// (handed "\r\n", the message had "\r\r\n").
std::string MailLines(const std::string& text) {
  // The result is never longer than the input, so one reservation is enough. A "\r" before "\n" is
  // skipped because the "\n" is copied on its own turn: "a\r\nb\rc" becomes "a\nb\nc".
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r') {
      out += text[i];
    } else if (i + 1 >= text.size() || text[i + 1] != '\n') {
      out += '\n';  // a lone carriage return ends a line too
    }
  }
  return out;
}

// The file-name part of a path.
std::string FileNamePart(const std::string& path) {
  // Slashes at the end go first, or the last part would be empty: "/docs/note.rtf/" gives
  // "note.rtf". The path "/" keeps its slash in the loop and yields "".
  std::string p = path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  const std::size_t slash = p.rfind('/');
  return slash == std::string::npos ? p : p.substr(slash + 1);
}

}  // namespace

// The quiet defaults of ports left null: no document is active.
class frmMAPI::Defaults : public NetworkModule::MailDocuments,
                          public NetworkModule::MailReading,
                          public app::MessageBoxes {
 public:
  // Tag 0 ends SendMail at its first test, so with no documents port the answers below are not
  // reached from there.
  int16_t ActiveDocTag() override { return 0; }
  bool CopyProtected(int16_t) override { return true; }
  bool IsUntitled(int16_t) override { return true; }
  bool IsDirty(int16_t) override { return false; }
  std::string FileName(int16_t) override { return {}; }
  // SendMail takes only 1 as saved, so this answer counts as a save that did not happen.
  int SaveFile(int16_t) override { return 2; }
  bool FormFileIsZNDLFile(int16_t) override { return false; }
  bool IsDisplayingPicture(int16_t) override { return false; }
  int32_t PageOffset(int16_t) override { return 0; }
  int32_t PageCount(int16_t) override { return 0; }
  int32_t CurrentPageNumber(int16_t) override { return 1; }
  void GoToPage(int16_t, int32_t) override {}
  std::string TextBoxText(int16_t) override { return {}; }
  // With only the reading port null, a page document's body is nothing but the line breaks between
  // its pages.
  std::string ShownPageText(int16_t) override { return {}; }
  int MessageBox(const app::BoxMessage& message) override {
    return app::ShowCoreMessage(message.text, message.style, message.prompt);
  }
};

// Each port is filled separately, so a caller may supply some and leave others null. The pointers
// into defaults_ hold as long as this object does, and copying is deleted, so no second object can
// share them.
frmMAPI::frmMAPI(NetworkModule::MailPorts ports)
    : ports_(std::move(ports)), defaults_(std::make_unique<Defaults>()) {
  if (!ports_.documents) ports_.documents = defaults_.get();
  if (!ports_.reading) ports_.reading = defaults_.get();
  if (!ports_.frame) ports_.frame = defaults_.get();
  if (ports_.mailProgram.empty()) ports_.mailProgram = "xdg-email";
  if (!ports_.mailClient) ports_.mailClient = DesktopMailClient;
  if (!ports_.start) {
    // An empty string means started. A failure without a text of its own must therefore be given
    // one, or SendToMailProgram would take it for success.
    ports_.start = [](const std::vector<std::string>& args) {
      const zt::shell::StartResult started = zt::shell::StartProgram(args);
      return started.Started()       ? std::string()
             : started.error.empty() ? "not started"
                                     : started.error;
    };
  }
}

// Defined here because Defaults is complete only in this file, and unique_ptr needs the whole type
// to delete it.
frmMAPI::~frmMAPI() = default;

bool frmMAPI::AskMailAvailable() const {
  return zt::GuardValue("frmMAPI.MAPIInit", false, [&] {
    return !zt::shell::FindProgram(ports_.mailProgram).empty() && ports_.mailClient();
  });
}

bool frmMAPI::MailAvailable() { return AskMailAvailable(); }

// Each value is an argument of its own, so blanks in a subject need no quoting here. For
// "/d/a.rtf" attached, the list ends with "--body", "File a.rtf is attached.", "--attach",
// "/d/a.rtf".
std::vector<std::string> frmMAPI::MailCommand(const MailMessage& message) const {
  std::vector<std::string> args = {ports_.mailProgram, "--utf8", "--subject",
                                   message.subject,    "--body", message.noteText};
  if (!message.attachmentPath.empty()) {
    args.push_back("--attach");
    args.push_back(message.attachmentPath);
  }
  return args;
}

uint32_t frmMAPI::SendToMailProgram(const MailMessage& message, std::string& why) {
  why = ports_.start(MailCommand(message));
  return why.empty() ? 0 : kMailFailure;
}

std::string frmMAPI::DocumentText(int16_t tag) {
  NetworkModule::MailDocuments& docs = *ports_.documents;
  if (!docs.FormFileIsZNDLFile(tag) && !docs.IsDisplayingPicture(tag)) return docs.TextBoxText(tag);
  // A page document: the recognised text of every page, one a line, and
  // back to the page shown.
  const int32_t offset = docs.PageOffset(tag);
  // Read before the loop turns the pages, so that the last GoToPage can put the user back.
  const int32_t shown = docs.CurrentPageNumber(tag);
  const int32_t count = docs.PageCount(tag);
  std::string text;
  // Page numbers are shifted by the offset: offset 4 with 3 pages visits 5, 6 and 7. With no pages
  // the text stays empty.
  for (int32_t page = 1 + offset; page <= count + offset; ++page) {
    if (page > 1 + offset) text += "\n";
    docs.GoToPage(tag, page);
    // Pending events run so that the page is on display before its shown text is read. Handlers of
    // other events can run here too.
    zt::forms::Runtime::DoEvents();
    text += ports_.reading->ShownPageText(tag);
  }
  docs.GoToPage(tag, shown);
  zt::forms::Runtime::DoEvents();
  return text;
}

void frmMAPI::SendMail(bool asAttachment) {
  NetworkModule::MailDocuments& docs = *ports_.documents;
  int16_t tag = 0;
  // The presets, tag 0 and forbidden true, are the values that send nothing, so they stand if the
  // guarded call does not finish.
  zt::Guard(kSendProcedure, [&] { tag = docs.ActiveDocTag(); });
  if (tag <= 0) return;
  bool forbidden = true;
  zt::Guard(kSendProcedure, [&] { forbidden = docs.CopyProtected(tag); });
  if (forbidden) return;

  if (asAttachment) {
    bool goOn = true;
    zt::Guard(kSendProcedure, [&] {
      auto ask = [&](const char* text, int buttons) {
        return ports_.frame->MessageBox(
            {.text = text, .style = buttons | app::kMbQuestion, .prompt = "Press Enter to accept"});
      };
      if (docs.IsUntitled(tag)) {
        goOn =
            ask("The file is untitled. Do you want to save it?", kOkCancel) == zt::mb::kAnswerOk &&
            docs.SaveFile(tag) == 1;
      } else if (docs.IsDirty(tag)) {
        const int answer =
            ask("The file has been changed. Do you want to save it?", app::kMbYesNoCancel);
        if (answer == zt::mb::kAnswerYes)
          goOn = docs.SaveFile(tag) == 1;
        else
          goOn = answer == zt::mb::kAnswerNo;  // No: the file as last saved
      }
    });
    if (!goOn) return;
  }

  MailMessage message;
  zt::Guard(kSendProcedure, [&] {
    // Asked again, since the save above may have given the document a name. Text can be mailed
    // from a document that still has none.
    if (docs.IsUntitled(tag)) {
      message.subject = "Untitled.rtf";
    } else {
      const std::string path = docs.FileName(tag);
      message.subject = FileNamePart(path);
      if (asAttachment) message.attachmentPath = path;
    }
  });
  zt::Guard(kSendProcedure, [&] {
    // The sentence uses the subject, so the step that fills it must come first.
    message.noteText = asAttachment ? "File " + message.subject + " is attached."
                                    : MailLines(DocumentText(tag));
  });
  zt::Guard(kSendProcedure, [&] {
    std::string why;
    const uint32_t result = SendToMailProgram(message, why);
    // The text is built for a success too; the first argument tells the reporter which it is. A
    // failed start reads like "frmMAPI.SendMail: 2 (not started)".
    LexicalModule::ErrorReporter(
        result == 0, "frmMAPI.SendMail: " + Hex(result) + (why.empty() ? "" : " (" + why + ")"));
  });
}
