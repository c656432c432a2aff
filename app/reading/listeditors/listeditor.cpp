// Zandrel Tessaly - GPL-3.0-or-later
#include "app/reading/listeditors/listeditor.h"

#include <algorithm>

#include "app/frameface/messagebox.h"
#include "app/reading/listeditors/listeditors.h"
#include "controls/replacelist/replacementlistexport.h"
#include "controls/replacelist/swaplexerrors.h"
#include "platform/core/errors.h"
#include "platform/core/notices.h"
#include "platform/core/roots.h"
#include "platform/core/text.h"

using namespace zt::forms;

namespace listeditors {
namespace {

// Runs the dialog shared by the pronunciation and correction editors. entries_ mirrors the rows of
// lvwWord, with entry 0 behind row 1, and LoadList rebuilds both from a list control. Changes go
// straight into the open list control, but only OK saves it; Cancel or closing the window discards
// them. changePending_ marks an edited text or check box not yet written to the list, and
// updating_ keeps refills made by the code from setting it.
constexpr int kHourglass = 11;
constexpr int kDeleteKey = 46;

// The rows' order: the line "word A replacement" (case-sensitive) or
// "word B replacement", without regard to case.
std::vector<ListEditorEntry> SortedEntries(swaplex::CSwaplexCtrl& list) {
  struct Row {
    std::string key;
    ListEditorEntry entry;
  };
  std::vector<Row> rows;
  std::optional<swaplex::ReplItem> item;
  swaplex::RaiseIfFailed(list.FirstReplItem(item));
  while (item) {
    // For the same word, the marker puts the case-sensitive entry before the other one, whatever
    // their replacements.
    rows.push_back({zt::text::Fold(item->StrToFind + (item->CaseSensitive ? " A " : " B ") +
                                   item->Replacement),
                    {item->StrToFind, item->Replacement, item->CaseSensitive}});
    swaplex::RaiseIfFailed(list.NextReplItem(item));
  }
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    // Folded keys can be equal for words that differ only in case; the unfolded word then decides,
    // so the order does not depend on the order in the list.
    if (a.key != b.key) return a.key < b.key;
    return a.entry.word < b.entry.word;
  });
  std::vector<ListEditorEntry> out;
  out.reserve(rows.size());
  for (Row& r : rows) out.push_back(std::move(r.entry));
  return out;
}

}  // namespace

ListEditor::ListEditor(std::string name, Kind kind, ListEditors& editors, EditedList& list)
    : Form(std::move(name)),
      lblWord(Add<Label>("lblWord")),
      lvwWord(Add<ListView>("lvwWord")),
      lblReplacement(Add<Label>("lblReplacement")),
      txtReplacement(
          Add<TextBox>(kind == Kind::kPronunciations ? "txtPronounce" : "txtCorrection")),
      boxCase(Add<CheckBox>("boxCase")),
      cmdDelete(Add<CommandButton>("cmdDelete")),
      cmdOK(Add<CommandButton>("cmdOK")),
      cmdCancel(Add<CommandButton>("cmdCancel")),
      cmdHelp(Add<CommandButton>("cmdHelp")),
      cmdAdvanced(Add<CommandButton>("cmdAdvanced")),
      cmdDeleteAll(Add<CommandButton>("cmdDeleteAll")),
      cmdImport(Add<CommandButton>("cmdImport")),
      cmdExport(Add<CommandButton>("cmdExport")),
      cmdDefaults(Add<CommandButton>("cmdDefaults")),
      LabelLangProd(Add<Label>("LabelLangProd")),
      editors_(editors),
      list_(list),
      kind_(kind) {
  const bool pron = kind == Kind::kPronunciations;
  SetBorderStyle(BorderStyle::FixedDialog);
  SetMinMaxButtons(false);
  SetShowInTaskbar(false);
  SetStartUpPosition(StartUpPosition::CenterOwner);
  SetCaption(pron ? "Pronunciations" : "Corrections");
  Resize(6540, 4860);

  lblWord.SetCaption(pron ? "&Word to be Spoken:" : "&Find Word:");
  lblWord.Move(120, 120, 2700, 255);
  lvwWord.Move(120, 400, 2700, 3780);
  lvwWord.AddColumn("", "WORD", 2400);
  lvwWord.SetColumnHeadersVisible(false);
  lblReplacement.SetCaption(pron ? "&Pronunciation:" : "&Replace With:");
  lblReplacement.Move(3000, 120, 3400, 255);
  txtReplacement.Move(3000, 400, 3360, 315);
  boxCase.SetCaption("Case &Sensitive");
  boxCase.Move(3000, 840, 2400, 300);

  struct Place {
    CommandButton* button;
    const char* caption;
    int32_t left, top;
  };
  const Place places[] = {
      {&cmdDelete, "&Delete", 4680, 1320},        {&cmdOK, "&OK", 3000, 1800},
      {&cmdCancel, "&Cancel", 4680, 1800},        {&cmdHelp, "&Help", 3000, 2280},
      {&cmdAdvanced, "Ad&vanced >>", 4680, 2280},
  };
  for (const Place& p : places) {
    p.button->SetCaption(p.caption);
    p.button->Move(p.left, p.top, 1560, 375);
  }
  // These four get only captions here; the derived constructors place them and put them in
  // advancedButtons_.
  cmdDeleteAll.SetCaption(pron ? "De&lete All" : "&Delete All");
  cmdImport.SetCaption("&Import...");
  cmdExport.SetCaption("&Export...");
  cmdDefaults.SetCaption("De&faults");
  cmdOK.SetDefault(true);
  cmdCancel.SetCancel(true);
  LabelLangProd.Move(120, 4260, 6300, 480);
  LabelLangProd.SetWordWrap(true);

  txtReplacement.Change = [this] {
    if (!updating_) changePending_ = true;
  };
  boxCase.Click = [this] {
    if (!updating_) changePending_ = true;
  };
  lvwWord.ItemClick = [this](int) { ShowSelectedEntry(); };
  // Any key or press on the rows puts a pending change in first; Delete
  // deletes the row.
  lvwWord.KeyDown = [this](int& key, int) {
    // Tested before the commit below, so a pending change to a row about to be deleted is not
    // written first. Key 0 keeps the control from acting on it as well.
    if (key == kDeleteKey) {
      DeleteEntry();
      key = 0;
      return;
    }
    // CommitChange writes to the selected row, so it must run before the key moves the selection;
    // later, the text would land on another entry.
    if (changePending_) CommitChange();
  };
  lvwWord.MouseDown = [this](int, int) {
    if (changePending_) CommitChange();
  };
  cmdDelete.Click = [this] {
    DeleteEntry();
    lvwWord.SetFocus();
  };
  cmdDeleteAll.Click = [this] { DeleteAll(); };
  cmdDefaults.Click = [this] { Defaults(); };
  cmdImport.Click = [this] { ImportList(); };
  cmdExport.Click = [this] { ExportList(); };
  cmdAdvanced.Click = [this] { ToggleAdvanced(); };
  cmdHelp.Click = [this] { editors_.Ports().frame->ShowHelpTopic(HelpTopic()); };
  cmdOK.Click = [this] {
    // A refused change keeps the dialog open with the user's text still in it.
    if (changePending_ && !CommitChange()) return;
    list_.SaveAndReopen();
    // Tells OnUnload that the list is already settled; otherwise it would discard and reopen it
    // once more.
    closing_ = true;
    Unload();
  };
  cmdCancel.Click = [this] {
    // During a test the first Cancel only stops it; the next one closes the dialog.
    if (StopRunningTest()) return;
    list_.DiscardAndReopen();
    closing_ = true;
    Unload();
  };
}

swaplex::CSwaplexCtrl& ListEditor::EditedControl() { return list_.List(); }

void ListEditor::Message(const std::string& text) {
  editors_.Ports().boxes->MessageBox({text, zt::mb::kInformation, this, ""});
}

void ListEditor::Tell(std::string message, int32_t count) {
  const std::size_t at = message.find("%%");
  if (at != std::string::npos) message.replace(at, 2, std::to_string(count));
  editors_.Ports().boxes->MessageBox({message, zt::mb::kInformation, nullptr, ""});
}

void ListEditor::ExportList() {
  zt::Guard("ReplacementListExport", [&] {
    const ListEditorPorts& ports = editors_.Ports();
    const std::string path = ports.documents->ListFileName(true);
    if (path.empty()) return;
    const bool corrections = kind_ == Kind::kCorrections;
    const std::string header = corrections
                                   ? swaplex::CorrectionExportHeader(ports.scan->ScanLanguageDisplayName())
                                   : swaplex::PronunciationExportHeader(
                                         ports.voice->LanguageDisplayName(ports.voice->GetActiveVoiceLanguage()),
                                         ports.voice->GetActiveVoiceEngineName());
    const int32_t written = swaplex::ExportReplacementList(EditedControl(), header, path);
    Tell(corrections ? "Export complete. %% corrections written."
                     : "Export complete. %% pronunciations written.",
         written);
  });
}

void ListEditor::ImportList() {
  zt::Guard("ReplacementListImport", [&] {
    const std::string path = editors_.Ports().documents->ListFileName(false);
    if (path.empty()) return;
    swaplex::ImportResult result;
    // Entries added before a failure stay, as Cancel can still throw them
    // away.
    try {
      result = swaplex::ImportReplacementList(EditedControl(), path);
    } catch (...) {
      AfterImport();
      throw;
    }
    AfterImport();
    Tell(kind_ == Kind::kCorrections ? "Import Complete. %% corrections added."
                                     : "Import Complete. %% pronunciations added.",
         result.linesTaken);
  });
}

void ListEditor::OnLoad() {
  updating_ = true;
  closing_ = false;
  LoadList(list_.List());
  ShowStatus();
  if (!entries_.empty()) SelectRow(1);
  // May move the selection, so the entry is shown only after it.
  AfterOpening();
  ShowSelectedEntry();
  updating_ = false;
  // Reset last, so a freshly opened dialog starts with nothing to commit.
  changePending_ = false;
  EnableButtons();
  ShowAdvancedButtons(false);
}

void ListEditor::EnableButtons() {
  // The lock leaves Cancel, Help and Advanced usable; CommitChange and DeleteEntry test it again,
  // since keys on the rows reach them without these buttons.
  const bool on = !Locked();
  for (CommandButton* b : {&cmdOK, &cmdDelete, &cmdDeleteAll, &cmdImport, &cmdExport, &cmdDefaults})
    b->SetEnabled(on);
}

void ListEditor::ShowAdvancedButtons(bool show) {
  advancedView_ = show;
  for (CommandButton* b : advancedButtons_) b->SetVisible(show);
  cmdAdvanced.SetCaption(show ? "Ad&vanced <<" : "Ad&vanced >>");
}

void ListEditor::ToggleAdvanced() { ShowAdvancedButtons(!advancedView_); }

// Takes the list as a parameter because Defaults shows the scratch list through it. No row is
// selected here; callers do that, and set updating_ around it.
void ListEditor::LoadList(swaplex::CSwaplexCtrl& from) {
  lvwWord.Clear();
  entries_ = SortedEntries(from);
  for (const ListEditorEntry& e : entries_) lvwWord.AddItem(e.word);
}

void ListEditor::ShowStatus() { LabelLangProd.SetCaption(StatusText()); }

void ListEditor::SelectRow(int row) {
  lvwWord.SelectItem(row);
  lvwWord.EnsureVisible(row);
}

void ListEditor::ShowSelectedEntry() {
  // The former value is put back at the end, so a caller in the middle of its own update keeps its
  // protection.
  const bool was = updating_;
  updating_ = true;
  const int row = lvwWord.SelectedIndex();
  if (row >= 1 && row <= static_cast<int>(entries_.size())) {
    txtReplacement.SetText(entries_[row - 1].replacement);
    boxCase.SetValue(entries_[row - 1].caseSensitive ? 1 : 0);
  } else if (entries_.empty()) {
    // Only an empty list clears the text; with rows but no selection, the box keeps what it shows.
    txtReplacement.SetText("");
  }
  updating_ = was;
}

void ListEditor::AfterImport() {
  changePending_ = true;
  updating_ = true;
  LoadList(list_.List());
  if (!entries_.empty()) SelectRow(1);
  ShowStatus();
  ShowSelectedEntry();
  updating_ = false;
}

bool ListEditor::CommitChange() {
  // True means the caller may go on, so it is also the answer when the list is locked or empty or
  // no row is selected.
  if (Locked() || entries_.empty()) return true;
  const int row = lvwWord.SelectedIndex();
  if (row < 1 || row > static_cast<int>(entries_.size())) return true;
  swaplex::CSwaplexCtrl& list = list_.List();
  ListEditorEntry& entry = entries_[row - 1];
  std::string replacement = txtReplacement.Text();
  if (replacement.empty()) replacement.push_back(' ');
  const bool caseSensitive = boxCase.Value() == 1;
  // A copy, because entry refers to the element itself and is changed below; a refusal needs the
  // old values.
  const ListEditorEntry before = entry;
  if (caseSensitive != entry.caseSensitive) {
    // An entry is removed by word and case flag together, so the old flag must be used. Switching
    // Polish to case-sensitive removes it with false and adds it with true; if that is refused, it
    // is added again with false and its old replacement.
    swaplex::RaiseIfFailed(list.Remove(entry.word, entry.caseSensitive));
    entry.caseSensitive = caseSensitive;
  }
  int32_t result = swaplex::kAdded;
  swaplex::RaiseIfFailed(list.Add(entry.word, replacement, caseSensitive, result));
  if (result == swaplex::kAdded) {
    entry.replacement = replacement;
    changePending_ = false;
    return true;
  }
  // Refused: the entry stays in the list as it was.
  if (before.caseSensitive != caseSensitive) {
    int32_t ignored = 0;
    swaplex::RaiseIfFailed(
        list.Add(before.word, before.replacement, before.caseSensitive, ignored));
    entry = before;
  }
  // changePending_ stays set after a refusal, so the next attempt to leave the row or press OK
  // tries again.
  Message(swaplex::AddResultText(result));
  return false;
}

void ListEditor::DeleteEntry() {
  if (entries_.empty() || Locked()) return;
  const int row = lvwWord.SelectedIndex();
  if (row < 1) return;
  updating_ = true;
  const ListEditorEntry entry = entries_[row - 1];
  zt::Guard(Name() + ".DeleteEntry",
            [&] { swaplex::RaiseIfFailed(list_.List().Remove(entry.word, entry.caseSensitive)); });
  entries_.erase(entries_.begin() + (row - 1));
  lvwWord.RemoveItem(row);
  const int next = std::min(row, static_cast<int>(entries_.size()));
  if (next > 0) SelectRow(next);
  ShowSelectedEntry();
  if (next > 0) editors_.Ports().speech->SpeakControlText(entries_[next - 1].word);
  updating_ = false;
  ShowStatus();
}

void ListEditor::DeleteAll() {
  swaplex::CSwaplexCtrl& list = list_.List();
  updating_ = true;
  if (list.Count() > 0) {
    std::optional<swaplex::ReplItem> item, next;
    swaplex::RaiseIfFailed(list.FirstReplItem(item));
    while (item) {
      // The following item is fetched before the current one is removed, so the walk never has to
      // go on from a deleted item.
      swaplex::RaiseIfFailed(list.NextReplItem(next));
      swaplex::RaiseIfFailed(list.Remove(item->StrToFind, item->CaseSensitive));
      item = std::move(next);
    }
    lvwWord.Clear();
    entries_.clear();
    txtReplacement.SetText("");
    changePending_ = true;
  }
  updating_ = false;
  ShowStatus();
}

void ListEditor::Defaults() {
  DeleteAll();
  // The factory file is only read: CreateReplList without deleting, and
  // the scratch list is closed unsaved.  Without one, an empty list under
  // a name that is never written.
  std::string factory = list_.FactoryFile();
  if (factory.empty()) factory = zt::roots::TempDir() + "/no factory list.srp";
  int32_t count = 0;
  swaplex::RaiseIfFailed(scratch_.CreateReplList(factory, false, count));
  // The built-in entries are used only when the factory list is empty, and they go into the
  // scratch list so that they take the same way as the others.
  if (scratch_.Count() == 0) AddBuiltInDefaults(scratch_);
  updating_ = true;
  LoadList(scratch_);
  if (!entries_.empty()) SelectRow(1);
  ShowStatus();
  updating_ = false;
  changePending_ = true;
  ShowSelectedEntry();
  // entries_ carries the defaults across: it was filled from the scratch list and is now added to
  // the edited list, which DeleteAll emptied.
  for (const ListEditorEntry& e : entries_) {
    int32_t result = 0;
    swaplex::RaiseIfFailed(list_.List().Add(e.word, e.replacement, e.caseSensitive, result));
  }
  int32_t closed = 0;
  scratch_.Close(closed);
  // The status counts the edited list, which was still empty at the earlier call, so it has to be
  // shown again.
  ShowStatus();
}

void ListEditor::OnQueryUnload(bool& cancel, int unloadMode) {
  // Closing from the window's menu first stops a running test, as Cancel does. Other ways of
  // unloading are not held up, so the Unload calls of OK and Cancel go through.
  if (unloadMode == kUnloadFromControlMenu && StopRunningTest()) cancel = true;
}

void ListEditor::OnUnload() {
  // Reached without OK or Cancel, as when the window itself is closed, unloading throws the
  // changes away. Setting closing_ afterwards keeps a second unload from doing it again until
  // OnLoad resets it.
  if (!closing_) list_.DiscardAndReopen();
  closing_ = true;
}

}  // namespace listeditors
