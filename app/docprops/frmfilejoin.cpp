// Zandrel Tessaly - GPL-3.0-or-later
#include "app/docprops/frmfilejoin.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

#include "app/core/folderhelpers.h"
#include "app/core/speechhook.h"
#include "app/core/zipfile.h"
#include "app/documents/formats/joining.h"
#include "app/documents/model/getfile.h"
#include "app/frameface/messagebox.h"
#include "platform/core/errors.h"
#include "platform/registry/registry.h"

using namespace zt::forms;

namespace {

// Lets the user pick two files of the same kind and appends the second to the first. Browse stores
// a path and a display name for each side, and uses the other side's extension as its filter.
// JoinClick then checks both choices, asks before overwriting and passes the paths to the
// page-wise or the text join. The "No Warning" choice lives in the current user's registry, not in
// the dialog, so it carries over to the next time. The outcome stays in joined_ for the caller to
// read after the dialog has closed.
constexpr const char* kJoinKey = "Software\\ZNDL\\FileJoin";
constexpr const char* kNoWarning = "No Warning";
constexpr int kJoinInfo = 64, kJoinQuestion = 32, kJoinYesNo = 4;
constexpr int16_t kJoinYes = 6;

std::string NameOf(const std::string& path) {
  std::string folder, name;
  varModule::SplitPath(path, folder, name);
  return name;
}

// The lambda takes an unsigned char because std::toupper is undefined for negative values, which
// bytes above 127 become where plain char is signed. Lower does the same.
std::string Upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// The dot counts only after the last slash: "/a/x.txt" gives ".txt", while "/a.b/notes" gives an
// empty string although its folder has a dot.
std::string Extension(const std::string& path) {
  const std::size_t dot = path.rfind('.');
  const std::size_t slash = path.rfind('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return path.substr(dot);
}

// Read-only for this user: the file cannot be written.
bool ReadOnly(const std::string& path) { return ::access(path.c_str(), W_OK) != 0; }

// Fills the first "%%" only, so a message with two markers needs two nested calls, the inner one
// for the first name. A message without a marker comes back unchanged.
std::string WithName(const std::string& message, const std::string& name) {
  std::string out = message;
  const std::size_t at = out.find("%%");
  if (at != std::string::npos) out.replace(at, 2, name);
  return out;
}

}  // namespace

frmFileJoin::frmFileJoin(DocProps::DocPropsPorts& ports, app::SpeechPorts& speech)
    : Form("frmFileJoin"),
      lblFileTo(Add<Label>("lblFileTo")),
      txtFileTo(Add<TextBox>("txtFileTo")),
      cmdBrowseTo(Add<CommandButton>("cmdBrowseTo")),
      lblFileFrom(Add<Label>("lblFileFrom")),
      txtFileFrom(Add<TextBox>("txtFileFrom")),
      cmdBrowseFrom(Add<CommandButton>("cmdBrowseFrom")),
      lblInstruction(Add<Label>("lblInstruction")),
      cmdJoin(Add<CommandButton>("cmdJoin")),
      cmdCancel(Add<CommandButton>("cmdCancel")),
      cmdHelp(Add<CommandButton>("cmdHelp")),
      NoWarningCheckBox(Add<CheckBox>("NoWarningCheckBox")),
      ports_(ports),
      speech_(speech) {
  SetFont({"MS Sans Serif", 8.25});
  SetBorderStyle(BorderStyle::FixedDialog);
  SetMinMaxButtons(false);
  SetShowInTaskbar(false);
  SetStartUpPosition(StartUpPosition::CenterOwner);
  SetCaption("File Join");
  Resize(6180, 3360);
  lblFileTo.Move(120, 120, 1000, 255);
  lblFileTo.SetCaption("File &1:");
  txtFileTo.Move(120, 400, 3615, 315);
  txtFileTo.SetLocked(true);
  cmdBrowseTo.Move(3855, 360, 2175, 375);
  cmdBrowseTo.SetCaption("B&rowse for File 1...");
  cmdBrowseTo.SetToolTipText("Browse for the destination file.");
  lblFileFrom.Move(120, 840, 1000, 255);
  lblFileFrom.SetCaption("File &2:");
  txtFileFrom.Move(120, 1120, 3615, 315);
  txtFileFrom.SetLocked(true);
  cmdBrowseFrom.Move(3855, 1080, 2175, 375);
  cmdBrowseFrom.SetCaption("&Browse for File 2...");
  cmdBrowseFrom.SetToolTipText("Browse for the source file.");
  lblInstruction.Move(120, 1620, 5910, 495);
  lblInstruction.SetAlignment(Alignment::Center);
  lblInstruction.SetWordWrap(true);
  lblInstruction.SetCaption("File 2 will be joined to the end of File 1 with the results in File 1.");
  cmdJoin.Move(1320, 2280, 1455, 435);
  cmdJoin.SetCaption("&Join");
  cmdJoin.SetDefault(true);
  cmdJoin.SetToolTipText("Join File 1 to File 2.");
  cmdCancel.Move(2895, 2280, 1455, 435);
  cmdCancel.SetCaption("&Cancel");
  cmdCancel.SetCancel(true);
  cmdCancel.SetToolTipText("Exit dialog");
  cmdHelp.Move(4470, 2280, 1455, 435);
  cmdHelp.SetCaption("&Help");
  cmdHelp.SetToolTipText("Help");
  NoWarningCheckBox.Move(120, 2880, 5910, 315);
  NoWarningCheckBox.SetCaption("Do not show warning message.");

  // The name boxes only show the choice: the focus goes on to the button
  // that makes it.
  txtFileTo.SetTabStop(false);
  txtFileFrom.SetTabStop(false);
  txtFileTo.GotFocus = [this] { cmdBrowseTo.SetFocus(); };
  txtFileFrom.GotFocus = [this] { cmdBrowseFrom.SetFocus(); };
  cmdBrowseTo.Click = [this] { Browse(true); };
  cmdBrowseFrom.Click = [this] { Browse(false); };
  cmdJoin.Click = [this] { JoinClick(); };
  cmdCancel.Click = [this] { Unload(); };
  cmdHelp.Click = [this] { ports_.ShowHelpTopic("dboxes/file_menu/db_join"); };
  // OnLoad sets the box under loading_, so showing the stored choice does not write it back to the
  // registry.
  NoWarningCheckBox.Click = [this] {
    if (!loading_) SetNoWarning(NoWarningCheckBox.Value() == 1);
  };
}

frmFileJoin::~frmFileJoin() = default;

// False is also the fallback handed to GuardValue, so a registry that cannot be read leads to the
// overwrite question, not to a silent overwrite.
bool frmFileJoin::NoWarning() {
  return zt::GuardValue("frmFileJoin::NoWarning", false, [] {
    // No key or no value yet (a fresh account): no choice made, which
    // reads as zero.
    auto& r = zt::registry::RegistryControl::Instance();
    const zt::registry::Root root = r.CurrentUserRoot();
    if (!r.KeyExists(root, kJoinKey)) return false;
    const zt::registry::RegistryKey key = r.OpenKey(root, kJoinKey);
    return key.HasValue(kNoWarning) && key.intValue(kNoWarning) != 0;
  });
}

// Runs at the click on the check box, not at Join, so Cancel does not undo it. CreateKey stands
// here where NoWarning uses OpenKey because the key may not exist before the first choice.
void frmFileJoin::SetNoWarning(bool on) {
  zt::Guard("frmFileJoin::NoWarningCheckBox_Click", [on] {
    auto& r = zt::registry::RegistryControl::Instance();
    r.CreateKey(r.CurrentUserRoot(), kJoinKey).SetDword(kNoWarning, on ? 1 : 0);
  });
}

void frmFileJoin::OnLoad() {
  loading_ = true;
  pathTo_.clear();
  pathFrom_.clear();
  nameTo_.clear();
  nameFrom_.clear();
  NoWarningCheckBox.SetValue(NoWarning() ? 1 : 0);
  loading_ = false;
}

// The label part is upper case and the pattern lower case: "/a/Notes.Txt" gives " *.TXT|*.txt".
// With nothing chosen on the other side, or a name without an extension, both document and text
// files are offered.
std::string frmFileJoin::FilterFor(const std::string& other) {
  const std::string ext = Extension(other);
  if (ext.empty()) return "*.ZND;*.TXT|*.znd;*.txt|";
  return " *" + Upper(ext) + "|*" + Lower(ext);
}

void frmFileJoin::Browse(bool destination) {
  // Browsing for one side filters by the file on the other, so the second choice is steered to the
  // kind of the first.
  const std::string filter = FilterFor(destination ? pathFrom_ : pathTo_);
  const std::string chosen =
      GetFile::FileDialog(ports_.Documents(), GetFile::kOpen, filter, 1, "", "");
  // An empty result keeps the earlier choice of this side.
  if (chosen.empty()) return;
  if (destination) {
    pathTo_ = chosen;
    nameTo_ = NameOf(chosen);
    txtFileTo.SetText(nameTo_);
  } else {
    pathFrom_ = chosen;
    nameFrom_ = NameOf(chosen);
    txtFileFrom.SetText(nameFrom_);
  }
}

// Each refused check returns with the dialog still open and both paths kept, so the user can
// change one file and try again.
void frmFileJoin::JoinClick() {
  speech_.ShutUpAll();
  std::string prompt;
  if (pathTo_.empty() || pathFrom_.empty()) {
    ports_.Dialogs().ZNDLBox("You must select both files.", &prompt, 0, kJoinInfo, 0, this);
    return;
  }
  // A page document given a text file's bytes (or the other way round)
  // would be damaged: only files of one kind are joined.
  if (Lower(Extension(pathTo_)) != Lower(Extension(pathFrom_))) {
    ports_.Dialogs().ZNDLBox(
        WithName(
            WithName("%% and %% are files of different kinds. They cannot be joined.", nameTo_),
            nameFrom_),
        &prompt, 0, kJoinInfo, 0, this);
    return;
  }
  // File 1 alone is tested, since the result is written there.
  if (ReadOnly(pathTo_)) {
    ports_.Dialogs().ZNDLBox(WithName("%% is read-only. It cannot be joined.", nameTo_), &prompt, 0,
                             kJoinInfo, 0, this);
    return;
  }
  if (!NoWarning()) {
    const std::string question = WithName("The original %% will be overwritten.", nameTo_) + "\r" +
                                 WithName("Bookmarks or footnotes in %% will not be joined.", nameFrom_) +
                                 "\r" + "Are you sure you want to proceed? ";
    // Any answer but Yes goes back to the dialog with nothing changed.
    if (ports_.Dialogs().ZNDLBox(question, &prompt, kJoinYesNo, kJoinQuestion, 0, this) != kJoinYes)
      return;
  }
  SetMousePointer(MousePointer::Hourglass);
  const fileModule::JoinNames names{nameFrom_, nameTo_};
  joined_ = zt::GuardValue("frmFileJoin::cmdJoin_Click", false, [&] {
    app::Documents& docs = ports_.Documents();
    // Testing File 2's extension is enough here, as the check above has made sure both are equal.
    return ZipFile::HasExtension(pathFrom_, "znd")
               ? fileModule::JoinZndFiles(docs, pathFrom_, pathTo_, names)
               : fileModule::JoinTextFiles(docs, pathFrom_, pathTo_, names);
  });
  SetMousePointer(MousePointer::Default);
  // Closes after a failed join as well; Joined() tells the two outcomes apart.
  Unload();
}
