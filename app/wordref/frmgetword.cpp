// Zandrel Tessaly - GPL-3.0-or-later
#include "app/wordref/frmgetword.h"

#include "app/wordref/lexicallookup.h"
#include "platform/core/text.h"

using namespace zt::forms;

// Asks for one word and passes it back through the look-up's shared state. OnLoad takes the
// caption out of wordPromptText and fills the box from the store's recent words; cmdWordOK_Click
// puts the chosen word into the same field. The caption also decides which help topic
// cmdHelp_Click opens.
frmGetWord::frmGetWord(LexicalModule::Lookup& lookup)
    : Form("frmGetWord"),
      lblWord(Add<Label>("lblWord")),
      comboWord(Add<ComboBox>("comboWord")),
      cmdWordOK(Add<CommandButton>("cmdWordOK")),
      cmdWordCancel(Add<CommandButton>("cmdWordCancel")),
      cmdHelp(Add<CommandButton>("cmdHelp")),
      lookup_(lookup) {
  SetBorderStyle(BorderStyle::FixedDialog);
  SetMinMaxButtons(false);
  SetShowInTaskbar(false);
  SetStartUpPosition(StartUpPosition::CenterScreen);
  SetCaption("Lookup");
  Resize(5145, 1770);
  lblWord.Move(120, 420, 855, 255);
  lblWord.SetCaption("&Word:");
  lblWord.SetAlignment(Alignment::Right);
  comboWord.Move(1080, 360, 3735, 360);
  cmdWordOK.Move(225, 960, 1335, 615);
  cmdWordOK.SetCaption("&OK");
  cmdWordOK.SetDefault(true);
  cmdWordCancel.Move(1905, 960, 1335, 615);
  cmdWordCancel.SetCaption("&Cancel");
  cmdWordCancel.SetCancel(true);
  cmdHelp.Move(3585, 960, 1335, 615);
  cmdHelp.SetCaption("&Help");
  cmdWordOK.Click = [this] { cmdWordOK_Click(); };
  cmdWordCancel.Click = [this] { Unload(); };
  cmdHelp.Click = [this] { cmdHelp_Click(); };
}

void frmGetWord::OnLoad() {
  auto& s = lookup_.State();
  SetCaption(s.wordPromptText);
  // Emptied once the caption is taken, because Cancel only unloads: without this the caller would
  // get its own caption back as the word.
  s.wordPromptText.clear();
  comboWord.Clear();
  for (const std::string& w : lookup_.Store().RecentWords())
    if (!w.empty()) comboWord.AddItem(w);
}

void frmGetWord::cmdWordOK_Click() {
  const std::string word = comboWord.Text();
  lookup_.State().wordPromptText = word;
  // An empty box is not refused here, and OnLoad leaves empty words out when it lists the recent
  // ones.
  lookup_.Store().AddRecentWord(word);
  Unload();
}

void frmGetWord::cmdHelp_Click() {
  // Lower case lets a caption such as "Synonyms" match; one with neither word gets the definition
  // topic.
  const std::string caption = zt::text::LCase(Caption());
  std::string topic = "dboxes/reference_menu/db_get_definition";
  if (caption.find("synonyms") != std::string::npos) topic = "dboxes/reference_menu/db_get_synonyms";
  else if (caption.find("syllables") != std::string::npos) topic = "dboxes/reference_menu/db_get_syllables";
  lookup_.Frame().ShowHelpTopic(topic);
}
