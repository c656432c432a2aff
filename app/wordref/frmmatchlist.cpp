// Zandrel Tessaly - GPL-3.0-or-later
#include "app/wordref/frmmatchlist.h"

#include "app/wordref/lexicallookup.h"

using namespace zt::forms;

// Lets the user pick one of several matched words and looks that word up again. OnLoad copies the
// shared matchList into the list box, and cmdOK_Click, reached by the button or a double click,
// reads the chosen row and the shared matchListForSynonyms to choose the command.
frmMatchList::frmMatchList(LexicalModule::Lookup& lookup)
    : Form("frmMatchList"),
      lblResult(Add<Label>("lblResult")),
      txtResult(Add<TextBox>("txtResult", nullptr, true)),
      lvwMatch(Add<ListBox>("lvwMatch")),
      cmdOK(Add<CommandButton>("cmdOK")),
      cmdCancel(Add<CommandButton>("cmdCancel")),
      lookup_(lookup) {
  SetBorderStyle(BorderStyle::FixedDialog);
  SetMinMaxButtons(false);
  SetShowInTaskbar(false);
  SetCaption("Match List");
  Resize(7305, 4950);
  lblResult.Move(120, 120, 7065, 255);
  lblResult.SetCaption("&Result");
  lblResult.SetAlignment(Alignment::Center);
  txtResult.Move(120, 420, 7065, 600);
  txtResult.SetLocked(true);
  lvwMatch.Move(120, 1100, 7065, 3060);
  cmdOK.Move(2040, 4260, 1455, 495);
  cmdOK.SetCaption("&OK");
  cmdOK.SetDefault(true);
  cmdCancel.Move(3810, 4260, 1455, 495);
  cmdCancel.SetCaption("&Cancel");
  cmdCancel.SetCancel(true);
  cmdOK.Click = [this] { cmdOK_Click(); };
  cmdCancel.Click = [this] { Unload(); };
  lvwMatch.DblClick = [this] { cmdOK_Click(); };
}

void frmMatchList::OnLoad() {
  const auto& list = lookup_.State().matchList;
  lvwMatch.Clear();
  for (const std::string& m : list) lvwMatch.AddItem(m);
  // One entry has its own sentence; three entries give "3 were found. Please select the word you
  // wish to look up."
  txtResult.SetText(list.size() == 1 ? "One match was found."
                                     : std::to_string(list.size()) +
                                           " were found. Please select the word you wish to look up.");
  // Row 0 exists only in a list that is not empty.
  if (!list.empty()) lvwMatch.SetListIndex(0);
}

void frmMatchList::cmdOK_Click() {
  // Without a chosen word OK does nothing; the first one is chosen at the start.
  const std::string word = lvwMatch.Text();
  if (word.empty()) return;
  const bool synonyms = lookup_.State().matchListForSynonyms;
  // The dialog is not hidden first, unlike frmLexOptions; it unloads once the look-up returns.
  lookup_.LookupWord(word, synonyms ? "Synonyms" : "Definition", -1, -1, nullptr);
  Unload();
}
