// Zandrel Tessaly - GPL-3.0-or-later
#include "app/documents/model/docwindows.h"

#include <unistd.h>

#include <cmath>

#include "app/core/apppaths.h"
#include "app/core/preffilemodule.h"
#include "app/core/registrysettings.h"
#include "app/documents/model/filemodule.h"
#include "app/documents/model/filemodule_p.h"
#include "app/documents/model/frmopenfilepassword.h"
#include "app/documents/model/getfile.h"
#include "app/documents/model/headlessview.h"
#include "app/core/application.h"
#include "app/network/networkface.h"
#include "app/toolbars/toolbarsface.h"
#include "outside/docstore/document.h"
#include "outside/docstore/pagivane.h"
#include "platform/core/errors.h"
#include "platform/core/notices.h"
#include "platform/core/secrets.h"
#include "platform/core/text.h"

namespace app {

namespace {

// Keeps the open windows in a table of slots addressed by tag, and runs the opening limit, mass
// closing and menu captions over it. A tag is the slot index plus one, and Doc answers null for a
// closed or out-of-range tag, so callers test the model before using it. GetNewDocumentIndex fills
// a slot and makes it active; Unload empties it and picks another active window. The constructor
// gives the store a password handler that reads openingTag, reopenPassword and the join flags, so
// these must be set before the store opens a file.
std::string FirstOf(const std::string& a, const std::string& b) { return a.empty() ? b : a; }

}  // namespace

// The password handler captures this, which holds because the table owns the store. Since slots_
// is declared after store_, the document models are destroyed before the store.
Documents::Documents(const DocNeighbours& neighbours)
    : answers_(neighbours.answers),
      dialogs_(neighbours.dialogs),
      prefs_(neighbours.prefs),
      textPages_(neighbours.textPages),
      recognition_(neighbours.recognition),
      editors_(neighbours.editors),
      frame_(neighbours.frame),
      pageView_(neighbours.pageView),
      modes_(neighbours.modes),
      highlights_(neighbours.highlights),
      self_(this, [](Documents*) {}),
      store_(std::make_unique<zt::docstore::Pagivane>()) {
  // The folders are copied here and can be replaced after construction, as ScopedDocuments does.
  userFolder = FirstOf(Paths.UserDocumentFolder, Paths.MyDocumentsFolder);
  tempFolder = Paths.TempFolder;
  programFolder = Paths.ProgramFolder;
  settingsFolder = Paths.SettingsFolder;
  // Windows get a headless view until another factory is assigned; one already made keeps the view
  // it was given.
  makeView = [](int16_t) { return std::make_unique<HeadlessDocView>(); };
  // The open-mode prompt answers for the window being opened; its password
  // is also the one a later save keeps.
  store_->SetRequestPasswordHandler([this](int16_t attempt, std::string& password,
                                           int16_t& cancel) {
    // Returning without touching cancel leaves the store's default, so the encrypted file is not
    // opened and the flag tells the joining code why.
    if (JoinInProgress) {
      JoinRefused = true;
      return;
    }
    if (reopenPassword) {
      // The known password is offered once. A second attempt means it did not fit, and leaving
      // cancel alone then ends the request instead of offering it again.
      if (attempt == 1) {
        password = *reopenPassword;
        cancel = 0;
      }
      return;
    }
    DocModel* doc = Doc(openingTag);
    if (!doc) return;  // the store's default: cancel
    const std::optional<std::string> answer = Answers().AskOpenPassword(attempt);
    if (!answer) return;
    zt::secrets::Register(*answer);
    password = *answer;
    cancel = 0;
    doc->FileOpenPassword = *answer;
    doc->FileSavePassword = *answer;
  });
}

Documents::~Documents() {
  if (!emptyDocument.empty()) ::unlink(emptyDocument.c_str());
  if (spareWorkingCopy) {
    // The name has to be read while the document still exists, because the unlink after the reset
    // needs it.
    const std::string spare = spareWorkingCopy->FileName();
    spareWorkingCopy.reset();  // the store closes the file
    ::unlink(spare.c_str());
  }
  if (!spareTemplate.empty()) ::unlink(spareTemplate.c_str());
}

// Footnotes and text or sticky notes do not count here. The questions stop at the first kind
// found.
bool HasPageMarks(DocAnswers& answers, int16_t tag) {
  for (DocContent what : {DocContent::kHighlights, DocContent::kVisibleNotes, DocContent::kVoiceNotes,
                          DocContent::kBookmarks})
    if (answers.DocumentHas(tag, what)) return true;
  return false;
}

bool StoredDocAnswers::DocumentHas(int16_t tag, DocContent what) {
  return StoredDocumentHas(docs_, tag, what);
}
std::optional<std::string> StoredDocAnswers::AskOpenPassword(int attempt) {
  return fileModule::AskOpenPassword(attempt);
}
std::string StoredDocAnswers::FileDialog(int mode, const std::string& filter, int index,
                                         const std::string& defaultPath,
                                         const std::string& firstFolder) {
  return GetFile::FileDialog(docs_, static_cast<int16_t>(mode), filter,
                             static_cast<int16_t>(index), defaultPath, firstFolder);
}

void Documents::AddRecentFile(const std::string& path) {
  if (later.recentFiles) later.recentFiles->AddQuickPick(path);
}
bool Documents::IsServerLost() { return later.server && later.server->IsServerLost(); }
void Documents::LogServerEvent(int code, const std::string& text) {
  if (later.usageLog) later.usageLog->LogServerEvent(code, text);
}

std::string StoredDocAnswers::ReadSetting(const std::string& name) {
  return docs_.Prefs().GetFromPrefFile(varModule::SettingsKey("User"), name);
}
void StoredDocAnswers::WriteSetting(const std::string& name, const std::string& value) {
  docs_.Prefs().SaveToPrefFile(varModule::SettingsKey("User"), name, value);
}

int16_t Documents::GetNewDocumentIndex() {
  std::size_t index = 0;
  while (index < slots_.size() && !slots_[index].free) ++index;
  if (index == slots_.size()) slots_.emplace_back();
  const auto tag = static_cast<int16_t>(index + 1);
  Slot& slot = slots_[index];
  // The slot stays marked free until the view and model exist, so an exception here leaves it for
  // the next caller. With tags 1 and 3 open and 2 closed, index is 1 and the new window gets tag
  // 2.
  slot.doc =
      std::make_unique<DocModel>(tag, makeView(tag), [this] { return NextUntitledNumber(); });
  slot.free = false;
  active_ = tag;
  // Binding comes last, when Doc(tag) and ActiveDocTag already answer for the new window.
  slot.doc->View().Bind();
  return tag;
}

DocModel* Documents::Doc(int16_t tag) {
  if (!IsOpenDocTag(tag)) return nullptr;
  return slots_[static_cast<std::size_t>(tag - 1)].doc.get();
}

bool Documents::IsOpenDocTag(int tag) const {
  // The range test must come first: tag 0 would otherwise turn into a huge unsigned index.
  return tag >= 1 && tag <= static_cast<int>(slots_.size()) &&
         !slots_[static_cast<std::size_t>(tag - 1)].free;
}

int16_t Documents::CountOpenDocs() const {
  int16_t n = 0;
  for (const Slot& s : slots_) n += s.free ? 0 : 1;
  return n;
}

int16_t Documents::ActiveDocTag() const { return IsOpenDocTag(active_) ? active_ : 0; }

void Documents::SetActiveDocTag(int16_t tag) {
  if (!IsOpenDocTag(tag)) return;
  // Set before the notice, so that whoever receives it already reads the new active tag.
  active_ = tag;
  Doc(tag)->Notify(docchange::kFocus);
  Doc(tag)->View().Focus();
}

void Documents::Unload(int16_t tag) {
  DocModel* doc = Doc(tag);
  if (!doc) return;
  // Guarded so that a failed release does not stop the window from closing. It runs first because
  // it finds the document by its tag, which no longer resolves once the slot is free.
  zt::Guard("Unload", [&] { fileModule::ReleaseDocFile(*this, tag); });
  doc->Notify(docchange::kClosed);
  Slot& slot = slots_[static_cast<std::size_t>(tag - 1)];
  slot.free = true;
  slot.doc.reset();
  if (active_ == tag) {
    active_ = 0;
    // The highest open tag takes over, not the window used last: with 1, 2 and 4 open, closing an
    // active 4 activates 2. No focus notice is sent, and with nothing left open active_ stays 0.
    for (int16_t t = UpperBound(); t >= 1; --t)
      if (IsOpenDocTag(t)) {
        active_ = t;
        break;
      }
  }
}

ScopedDocuments::ScopedDocuments(const DocNeighbours& neighbours, const std::string& userFolder,
                                 const std::string& tempFolder)
    : docs_(std::make_unique<Documents>(neighbours)) {
  docs_->userFolder = userFolder;
  docs_->tempFolder = tempFolder;
  // Settings go to the given folder too, in place of the one the constructor took from Paths.
  docs_->settingsFolder = userFolder;
}

ScopedDocuments::~ScopedDocuments() {
  // Windows release their working files before the table goes.
  for (int16_t t = 1; t <= docs_->UpperBound(); ++t) docs_->Unload(t);
}

}  // namespace app

namespace Reading {

bool AllowAnotherDoc(app::Documents& docs) {
  // Starts as true so that a failure while counting is treated as the limit reached. With nine
  // windows open a tenth is allowed; with ten open the next one is held back unless the override
  // is set.
  bool limited = true;
  zt::Guard("AllowAnotherDoc",
            [&] { limited = docs.NumOpenDocs() > 9 && !docs.OpenLimitOverride; });
  if (!limited) return true;
  bool haveDictionary = false;
  for (int16_t t = 1; t <= docs.UpperBound(); ++t)
    if (app::DocModel* d = docs.Doc(t); d && d->IsDictionaryWindow) haveDictionary = true;
  if (haveDictionary) {
    const int answer = zt::ShowPromptedNotice(
        "The maximum number of open files has been reached.  Would you like to close all "
        "dictionary windows and continue?",
        zt::mb::kYesNo | zt::mb::kQuestion, "Press Enter to close all dictionary windows");
    if (answer != zt::mb::kAnswerYes) return false;
    CloseAllDocs(docs, true);
    return true;
  }
  zt::ShowNotice(
      "The maximum number of open files has been reached.  Please close one or more files and "
      "try again",
      zt::mb::kOk | zt::mb::kInformation);
  return false;
}

void CloseAllDocs(app::Documents& docs, bool dictionaryOnly) {
  if (docs.NoActiveDoc()) return;
  const fileModule::HourglassWhile busy(docs);
  docs.StateUpdatesSuspended = true;
  // Slots are not erased on closing, so the tags still to be visited keep their meaning.
  for (int16_t t = 1; t <= docs.UpperBound(); ++t) {
    app::DocModel* d = docs.Doc(t);
    if (!d || (dictionaryOnly && !d->IsDictionaryWindow)) continue;
    // A refused close keeps its window; the loop goes on.
    zt::Guard("CloseAllDocs", [&] { fileModule::CloseDoc(docs, t); });
  }
  docs.StateUpdatesSuspended = false;
}

int32_t ScaleDown(app::Documents& docs, int16_t tag, int32_t value) {
  app::DocModel* d = docs.Doc(tag);
  if (!d || !d->bDisplaying150DPIColor) return value;
  // Dividing by 2.0 keeps the half for the rounding: 301 gives 150.5 and then 150, while 303 gives
  // 151.5 and then 152.
  return static_cast<int32_t>(std::nearbyint(value / 2.0));  // ties to even
}

}  // namespace Reading

namespace fileModule {

// Any failure yields the trimmed path unshortened. The dots come on top of the 30 characters, so a
// result can reach 37.
std::string MangleFileName(const app::Documents& docs, const std::string& pathIn) {
  constexpr std::size_t kLimit = 30;
  const std::string path = zt::text::Trim(pathIn);
  return zt::GuardValue("MangleFileName", path, [&]() -> std::string {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos || zt::text::Length(path) <= kLimit) return path;
    const std::string folder = path.substr(0, slash + 1);
    const std::string name = path.substr(slash + 1);
    const std::size_t nameLength = zt::text::Length(name);
    // The trailing slash is cut off for the comparison, so only files directly in the user folder
    // match; those in its subfolders are shortened like any other path.
    if (zt::text::EqualsNoCase(folder.substr(0, folder.size() - 1), docs.userFolder))
      return nameLength >= kLimit ? zt::text::Left(name, kLimit) + "..." : name;
    if (nameLength >= kLimit) return ".../" + zt::text::Left(name, kLimit) + "...";
    // What the name leaves of the limit goes to the end of the folder, at least one character
    // here. For "/srv/library/shelf/novels/" and a name of 16 characters, k is 14 and the result
    // starts "/shelf/novels/" after three dots. With 17 characters the cut falls just behind a
    // slash, giving ".../shelf/novels/". With 11 it falls inside a folder name, giving
    // ".../...brary/shelf/novels/".
    const std::size_t k = kLimit - nameLength;
    const std::string tail = zt::text::Right(folder, k);
    if (!tail.empty() && tail[0] == '/') return "..." + tail + name;
    const std::size_t folderLength = zt::text::Length(folder);
    if (folderLength > k && zt::text::Mid(folder, folderLength - k, 1) == "/")
      return ".../" + tail + name;
    return ".../..." + tail + name;
  });
}

}  // namespace fileModule
