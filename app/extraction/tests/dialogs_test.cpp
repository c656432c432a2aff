// Zandrel Tessaly - GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/core/apppaths.h"
#include "app/core/preffilemodule.h"
#include "app/core/registrysettings.h"
#include "app/core/usersettings.h"
#include "app/extraction/frmextract.h"
#include "app/extraction/frmextracttext.h"
#include "app/extraction/frmstickyoptions.h"
#include "app/extraction/notedefaults.h"
#include "app/extraction/tests/nullports.h"
#include "app/frameface/messagebox.h"
#include "outside/prefs/preferencefile.h"
#include "platform/forms/dialogscript.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/userinput.h"
#include "platform/testing/testroots.h"

namespace Extraction {
namespace {

namespace user = zt::forms::user;

// Drives the extraction dialogs and the note options dialog by pressing their controls in code,
// then checks the messages raised, the settings saved and the port calls made. One FakePorts
// object stands behind the dialogs of a test: results are set in its fields before a press, and
// what the dialog asks for is added to one list of strings in call order. The fixture gives each
// test its own folders and resets the global settings, while messages pile up in one script for
// the whole test. The message, width and preference loading functions are also called directly,
// without a dialog.
std::string Unwrapped(std::string text) {
  // Carriage returns become blanks before the trimming, so one at the end goes as well: "any
  // notes.\r" ends as "any notes.". Line feeds are left alone.
  for (char& ch : text)
    if (ch == '\r') ch = ' ';
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// One object serves both port interfaces, so calls made through either land in the same list and
// their order can be compared.
struct FakePorts : NullExtractPorts, StickyOptionsPorts {
  // The fake opens no document, so the tag stays 3 through an extraction, and both "focus 3" and
  // "spell 3" carry it.
  int16_t active = 3;
  // Seen first, then extracted: {4, 0} is a document with four notes, none of a wanted kind.
  NoteCounts notes;
  // Left at 0, these make an extraction come back empty, which leads to the dialog's "does not
  // contain" message.
  int32_t highlights = 0, text = 0;
  bool bookmarks = false;
  std::vector<std::string> calls;
  std::vector<app::NoteOptionValues> offered;
  int16_t units = 0;

  int16_t ActiveDocTag() override { return active; }
  std::string Caption(int16_t) override { return "Rocks.znd"; }
  void FocusDocument(int16_t doc) override { calls.push_back("focus " + std::to_string(doc)); }
  NoteCounts ExtractNotes(NoteKinds k) override {
    // The letters stand in the fixed order b, f, s, t, whatever order the boxes were ticked in;
    // footnotes alone give "notes f" and all four kinds "notes bfst".
    calls.push_back(std::string("notes ") + (k.bubble ? "b" : "") + (k.foot ? "f" : "") + (k.sticky ? "s" : "") +
                    (k.text ? "t" : ""));
    return notes;
  }
  bool HasBookmarks(int16_t) override { return bookmarks; }
  void ExtractBookmarks() override { calls.push_back("bookmarks"); }
  int32_t ExtractHighlights() override {
    calls.push_back("highlights");
    return highlights;
  }
  int32_t ExtractText(bool n, bool s, bool p) override {
    // The flags arrive as notes, secondary, primary, so "text np" means notes and primary text
    // without secondary.
    calls.push_back(std::string("text ") + (n ? "n" : "") + (s ? "s" : "") + (p ? "p" : ""));
    return text;
  }
  void StartAutoSpell(int16_t doc) override { calls.push_back("spell " + std::to_string(doc)); }
  void SetStatusText(const std::string&) override {}
  void ClearStatusText() override {}
  void ShowHelpTopic(const std::string& topic) override { calls.push_back("help " + topic); }
  // StickyOptionsPorts
  std::vector<std::string> WritingFonts() override { return fonts; }
  // Holds "Times New Roman", the default note font, so the combo boxes can show the model's font
  // unless a test replaces this list.
  std::vector<std::string> fonts = {"Arial", "Times New Roman", "Verdana"};
  bool WritingSizesListed() override { return true; }
  void SpeakButtonName(const std::string& t) override { calls.push_back("say " + t); }
  app::Dialogs& Dialogs() override { return dialogs; }
  void DisplayWarning(const std::string&, const std::string& name, const std::string&) override {
    // Only the warning's name is kept; its other two strings are not checked by these tests.
    calls.push_back("warn " + name);
  }
  void OfferToWindows(const app::NoteOptionValues& v) override { offered.push_back(v); }
  uint32_t Rgb(int16_t n) override { return static_cast<uint32_t>(n); }
  // No test here moves units from 0, at which the options dialog labels its widths "inches".
  int16_t RulerUnits() override { return units; }
  // The store is an inherited member. Tests write to it through ports.prefs before a dialog loads
  // and read it back afterwards, so test and dialog see the same values.
  PrefFileModule::PrefFiles& Prefs() override { return prefs; }
};

class ExtractDialogTest : public ::testing::Test {
 protected:
  // The defaults are set first and the folders under the test's own root put over them. The cached
  // preference files are dropped once the new master file is written, so a test does not start
  // from what an earlier one read.
  void SetUp() override {
    app::InitDefaultPaths();
    app::CurrentUserName = "ANN";
    app::SharedFolderLayout = true;
    app::Paths.SettingsFolder = roots.Base() + "/data/ANN";
    app::Paths.UserDataFolder = app::Paths.SettingsFolder;
    app::Paths.MasterSettingsFolder = roots.Base() + "/program/Settings";
    std::filesystem::create_directories(app::Paths.SettingsFolder);
    std::filesystem::create_directories(app::Paths.MasterSettingsFolder);
    zt::testing::WriteFile(app::Paths.MasterSettingsFolder + "/ZTessalySettings.zqs", "[User]\n");
    zt::prefs::PreferenceFile::ForgetCache();
    // The settings are a global, so changes made by one test would otherwise reach the next.
    // Several checks rely on the fresh values, such as HighlightEnable[2] still being 1 after
    // Cancel.
    app::Settings = app::UserSettings{};
  }
  void TearDown() override { app::CurrentUserName.clear(); }
  // Turns the plain group name into a key with the same SettingsKey call the tests use for
  // writing, then reads the value back as text, so flags compare as "True" or "False".
  std::string Saved(const char* group, const std::string& name) {
    return ports.prefs.GetFromPrefFile(varModule::SettingsKey(group), name);
  }
  std::string Message(std::size_t i = 0) const {
    return i < script.Messages().size() ? Unwrapped(script.Messages()[i].text) : std::string("<none>");
  }
  // Declared first and so destroyed last: the folders outlive the script and the ports.
  zt::testing::ScopedRoots roots;
  zt::forms::DialogScript script;
  FakePorts ports;
};

// With no notes seen, the kinds do not matter and the text says "any notes". Otherwise the kinds
// looked for are named, except that looking for everything but sticky notes and finding nothing
// proves the rest are sticky. With all four kinds and notes seen there is nothing to report, so
// the text is empty.
TEST(NoNotesMessageTest, NamesTheKindsThatWereLookedFor) {
  struct Case {
    int32_t seen;
    // In the order bubble, foot, sticky, text, so {true, false, false, true} asks for bubble notes
    // and text notes.
    NoteKinds kinds;
    const char* want;
  } cases[] = {
      {0, {true, true, true, true}, "\"Rocks\" does not contain any notes."},
      {0, {false, true, false, false}, "\"Rocks\" does not contain any notes."},
      {2, {false, true, false, false}, "\"Rocks\" does not contain any footnotes."},
      {2, {true, false, false, true}, "\"Rocks\" does not contain any bubble notes or text notes."},
      {2, {true, true, false, true}, "\"Rocks\" contains only sticky notes."},
      {2, {true, true, true, true}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(NoNotesMessage("Rocks", c.seen, c.kinds), c.want);
}

TEST_F(ExtractDialogTest, AnnotationsNeedAKindAndRememberTheChoice) {
  frmExtract dialog(ports);
  dialog.Load();
  EXPECT_TRUE(dialog.optHighlights.Value());  // nothing stored: Highlights
  user::Press(dialog.optAnnotations);
  EXPECT_TRUE(dialog.CheckAnnoFoot.Enabled());
  EXPECT_FALSE(dialog.colourCheck[0]->Enabled());
  // All four boxes start ticked, so one press on each leaves none and the next OK is refused.
  for (zt::forms::CheckBox* c : {&dialog.CheckAnnoBubble, &dialog.CheckAnnoFoot, &dialog.CheckAnnoSticky,
                                 &dialog.CheckAnnoText})
    user::Press(*c);
  user::Press(dialog.OKButton);
  EXPECT_EQ(Message(), "To extract annotations, select one or more note types.");
  EXPECT_TRUE(dialog.Loaded());
  // A refused OK still stores which kind of extraction was chosen, but not the note boxes.
  EXPECT_EQ(Saved("StudySkills", "LastExtract"), "Notes");
  EXPECT_EQ(Saved("StudySkills", "ExtractFootnotes"), "True");  // not saved while refused
  // Footnotes only, none found although the document has notes.
  user::Press(dialog.CheckAnnoFoot);
  ports.notes = {4, 0};
  user::Press(dialog.OKButton);
  EXPECT_FALSE(dialog.Loaded());
  EXPECT_EQ(Message(1), "\"Rocks.znd\" does not contain any footnotes.");
  // An empty result puts the focus back on the document and starts no spelling.
  EXPECT_EQ(ports.calls, (std::vector<std::string>{"notes f", "focus 3"}));
  EXPECT_EQ(Saved("StudySkills", "ExtractFootnotes"), "True");
  EXPECT_EQ(Saved("StudySkills", "ExtractStickynotes"), "False");
  // The next opening starts on Annotations with the kinds kept.
  frmExtract again(ports);
  // A second dialog object has nothing from the first, so what it shows must come from the stored
  // preferences.
  again.Load();
  EXPECT_TRUE(again.optAnnotations.Value());
  EXPECT_EQ(again.CheckAnnoSticky.Value(), 0);
  EXPECT_EQ(again.CheckAnnoFoot.Value(), 1);
}

// The choice is stored here as "notes" while the dialog itself saves "Notes", so the value is read
// without regard to case.
TEST_F(ExtractDialogTest, ExtractedNotesStartSpellingOnTheNewDocument) {
  ports.prefs.SaveToPrefFile(varModule::SettingsKey("StudySkills"), "LastExtract", "notes");
  frmExtract dialog(ports);
  dialog.Load();
  EXPECT_TRUE(dialog.optAnnotations.Value());
  ports.notes = {3, 3};
  ports.active = 3;
  user::Press(dialog.OKButton);
  // With nothing stored about the kinds, all four are asked for. A successful extraction starts
  // spelling and makes no focus call.
  EXPECT_EQ(ports.calls, (std::vector<std::string>{"notes bfst", "spell 3"}));
  EXPECT_TRUE(script.Messages().empty());
}

// The dialog asks HasBookmarks first: while it answers false, "bookmarks" never enters the calls,
// only the focus does. Once it answers true, the extraction runs and spelling follows.
TEST_F(ExtractDialogTest, BookmarksOfADocumentWithoutAny) {
  ports.prefs.SaveToPrefFile(varModule::SettingsKey("StudySkills"), "LastExtract", "Bookmarks");
  frmExtract dialog(ports);
  dialog.Load();
  user::Press(dialog.OKButton);
  EXPECT_EQ(Message(), "\"Rocks.znd\" does not contain any bookmarks.");
  EXPECT_EQ(ports.calls, (std::vector<std::string>{"focus 3"}));
  ports.calls.clear();
  ports.bookmarks = true;
  frmExtract again(ports);
  again.Load();
  user::Press(again.OKButton);
  EXPECT_EQ(ports.calls, (std::vector<std::string>{"bookmarks", "spell 3"}));
}

// Both ends of the range are allowed: 0 to 20 in inches, 0 to 50 in centimetres. The setting is
// kept in inches whatever the unit, so 25 cm is stored as 25 / 2.54, about 9.84. Empty text and
// text that is no number are refused like a value out of range.
TEST_F(ExtractDialogTest, IndentsAreCheckedInTheRulerUnit) {
  struct Case {
    int16_t units;
    const char* typed;
    bool accepted;
    double inches;
  } cases[] = {
      {0, "abc", false, 0}, {0, "", false, 0},  {0, "21", false, 0},   {0, "-1", false, 0},
      {0, ".5", true, 0.5}, {0, "20", true, 20}, {1, "25", true, 25 / 2.54}, {1, "51", false, 0},
  };
  for (const Case& c : cases) {
    // Each case needs the indent back at 0, since a refused entry is checked by its staying 0.
    app::Settings = app::UserSettings{};
    app::Settings.RulerUnits = c.units;
    // Messages of earlier cases stay in the script, so the count taken here is the index of this
    // case's first message.
    const std::size_t before = script.Messages().size();
    frmExtract dialog(ports);
    dialog.Load();
    EXPECT_EQ(dialog.unitLabel[1]->Caption(), c.units ? "cm." : "in.");
    dialog.indentBox[1]->SetText(c.typed);
    user::Press(dialog.OKButton);
    if (c.accepted) {
      EXPECT_TRUE(script.Messages().size() <= before + 1) << c.typed;  // the empty result's message
      EXPECT_DOUBLE_EQ(app::Settings.HighlightIndent[1], c.inches) << c.typed;
    } else {
      ASSERT_GT(script.Messages().size(), before) << c.typed;
      EXPECT_EQ(Message(before),
                std::string("Please enter a number between 0 and ") + (c.units ? "50" : "20"));
      EXPECT_TRUE(dialog.Loaded());
      EXPECT_EQ(app::Settings.HighlightIndent[1], 0.0);
      // A refused dialog is still loaded, so it is unloaded before the next case makes its own.
      dialog.Unload();
    }
  }
}

// The wording depends on how many colours are on: all of them and nothing found gives "any
// highlights", one switched off gives "any of the selected highlights", and none at all is refused
// before extracting.
TEST_F(ExtractDialogTest, EmptyHighlightResultsAndNoColour) {
  frmExtract dialog(ports);
  dialog.Load();
  user::Press(dialog.OKButton);
  EXPECT_EQ(Message(), "\"Rocks.znd\" does not contain any highlights.");
  frmExtract fewer(ports);
  fewer.Load();
  user::Press(*fewer.colourCheck[3]);
  user::Press(fewer.OKButton);
  EXPECT_EQ(Message(1), "\"Rocks.znd\" does not contain any of the selected highlights.");
  EXPECT_EQ(app::Settings.HighlightEnable[3], 0);
  // The colour flags are stored as "0" or "1", unlike the note kinds, which are "True" or "False".
  EXPECT_EQ(Saved("StudySkills", "MagentaHighlightEnable"), "0");
  frmExtract none(ports);
  none.Load();
  // Colour 3 is already off, saved by the dialog before. A press toggles, so pressing every box
  // blindly would turn it on again.
  for (zt::forms::CheckBox* c : none.colourCheck)
    if (c->Value()) user::Press(*c);
  user::Press(none.OKButton);
  EXPECT_EQ(Message(2), "To extract highlights, select one or more highlight colors.");
  EXPECT_TRUE(none.Loaded());
}

TEST_F(ExtractDialogTest, HighlightOptionsForPrintingSaveAndExtractNothing) {
  ports.active = 0;  // also without a document
  // The handler must be in place before showHighlightOptions is called, since it does the pressing
  // while the dialog is up.
  script.OnModal([&](zt::forms::Form& form) {
    auto& d = static_cast<frmExtract&>(form);
    EXPECT_EQ(d.Caption(), "Print Highlighted Text");
    EXPECT_FALSE(d.optAnnotations.Visible());
    EXPECT_FALSE(d.CheckAnnoBubble.Visible());
    EXPECT_TRUE(d.colourCheck[0]->Enabled());
    d.prefixBox[0]->SetText("%I. ");
    user::Press(d.CheckBlanks);
    user::Press(d.HelpButton);
    user::Press(d.OKButton);
  });
  frmExtract dialog(ports);
  dialog.showHighlightOptions(1);
  // The help request is the only call: OK in this mode saves the options but neither extracts nor
  // moves the focus.
  EXPECT_EQ(ports.calls, (std::vector<std::string>{"help dboxes/file_menu/db_print_highlighted_text"}));
  EXPECT_EQ(app::Settings.HighlightInsert[0], "%I. ");
  EXPECT_EQ(app::Settings.HighlightLineBreaksEnable, 1);
  EXPECT_EQ(Saved("StudySkills", "YellowHighlightInsert"), "\"%I. \"");  // quoted: the blank survives
}

// Edits live in the controls until OK, so Cancel leaves both the prefix and the enabled flag of
// colour 2 as they were and calls no port.
TEST_F(ExtractDialogTest, CancelKeepsEverything) {
  frmExtract dialog(ports);
  dialog.Load();
  dialog.prefixBox[2]->SetText("%a ");
  user::Press(*dialog.colourCheck[2]);
  user::Press(dialog.CancelButton);
  EXPECT_EQ(app::Settings.HighlightInsert[2], "");
  EXPECT_EQ(app::Settings.HighlightEnable[2], 1);
  EXPECT_TRUE(ports.calls.empty());
}

TEST_F(ExtractDialogTest, ExtractTextAsksForPrimaryOrSecondary) {
  frmExtractText dialog(ports);
  dialog.Load();
  EXPECT_EQ(dialog.CheckTextIncludeNotes.Value(), 1);
  // Both boxes start ticked, so these two presses leave neither chosen and OK is refused with
  // nothing saved.
  user::Press(dialog.CheckTextIncludePrimary);
  user::Press(dialog.CheckTextIncludeSecondary);
  user::Press(dialog.OKButton);
  EXPECT_EQ(Message(), "To extract text, select \"Primary Text\" or \"Secondary Text\", or both.");
  EXPECT_TRUE(dialog.Loaded());
  EXPECT_EQ(Saved("StudySkills", "ExtractPrimaryText"), "True");
  user::Press(dialog.CheckTextIncludePrimary);
  user::Press(dialog.OKButton);
  EXPECT_EQ(Message(1), "\"Rocks.znd\" does not contain any primary text.");
  // Unlike the notes and bookmarks dialog, an empty text result makes no focus call; the
  // extraction itself is the only entry.
  EXPECT_EQ(ports.calls, (std::vector<std::string>{"text np"}));
  EXPECT_EQ(Saved("StudySkills", "ExtractSecondaryText"), "False");
  ports.text = 120;
  ports.calls.clear();
  frmExtractText again(ports);
  again.Load();
  EXPECT_EQ(again.CheckTextIncludeSecondary.Value(), 0);
  user::Press(again.OKButton);
  EXPECT_EQ(ports.calls, (std::vector<std::string>{"text np", "spell 3"}));
}

// ---- default note options ---------------------------------------------------------

TEST(NoteOptionsWidthTest, WidthsFromText) {
  // Widths are in 300ths of an inch: 2.5 inches is 750, and 3 cm is 3 / 2.54 * 300, or 354. Text
  // that is no number falls back to 2 of the unit, which is 600 for inches and 236 for
  // centimetres. Results below 1 are raised to 1, and 60 inches, which would be 18000, stops at
  // 16382, yet "1e9" takes the fallback.
  struct Case {
    const char* text;
    int16_t units;
    int16_t width;
  } cases[] = {{"2.5", 0, 750}, {"3", 1, 354}, {"abc", 0, 600}, {"abc", 1, 236}, {"0", 0, 1},
               {"-4", 0, 1},    {"60", 0, 16382}, {"1e9", 0, 600}, {"2", 0, 600}};
  for (const Case& c : cases) EXPECT_EQ(WidthFromText(c.text, c.units), c.width) << c.text;
}

TEST_F(ExtractDialogTest, NoteDefaultsLoadWithDefaultsAndSurviveBadValues) {
  NoteDefaultOptions m;
  // Set away from the default so that the 12 below shows that loading replaces a value even when
  // nothing is stored.
  m.values.stickyFontSize = 30;
  LoadNoteOptionsFromUserPrefs(m, ports.prefs);
  EXPECT_EQ(m.values.stickyFontName, "Times New Roman");
  EXPECT_EQ(m.values.stickyFontSize, 12);
  EXPECT_TRUE(m.values.stickyFontBold);
  EXPECT_EQ(m.values.stickyBackColor, 14);
  EXPECT_EQ(m.values.textForeColor, 9);
  EXPECT_EQ(m.values.stickyReadingOrder, "After Secondary Text");
  EXPECT_EQ(m.StickyAnnInitialWidth, 600);
  // The sign carries the width mode and the amount the width, so a negative value still remembers
  // 600.
  EXPECT_EQ(m.TextAnnInitialWidth, -600);
  EXPECT_EQ(Saved("StickyNotes", "InitialWidth"), "600");  // the defaults are written back
  const std::string s = varModule::SettingsKey("StickyNotes");
  // Numbers and flags that cannot be used fall back to their defaults, while the reading order is
  // taken as any text and a width of 0 is kept as 0.
  ports.prefs.SaveToPrefFile(s, "FontSize", "40000");
  ports.prefs.SaveToPrefFile(s, "FontBold", "maybe");
  ports.prefs.SaveToPrefFile(s, "ReadingOrder", "never read");
  ports.prefs.SaveToPrefFile(varModule::SettingsKey("TextNotes"), "InitialWidth", "0");
  LoadNoteOptionsFromUserPrefs(m, ports.prefs);
  EXPECT_EQ(m.values.stickyFontSize, 12);
  EXPECT_TRUE(m.values.stickyFontBold);
  EXPECT_EQ(m.values.stickyReadingOrder, "never read");
  EXPECT_EQ(m.TextAnnInitialWidth, 0);
}

TEST_F(ExtractDialogTest, NoteOptionsDialogShowsTheModelAndSavesWidthsWithTheirMode) {
  NoteDefaultOptions m;
  // Not one of the offered reading orders, so the list shows "In Place", and OK then writes that
  // to the model.
  m.values.textReadingOrder = "Manual";
  m.values.stickyFontSize = 11;
  frmStickyOptions dialog(m, ports);
  dialog.Load();
  EXPECT_EQ(dialog.comboStickyFont.Text(), "Times New Roman");
  EXPECT_EQ(dialog.comboStickyFontSize.Text(), "5");  // 11 is not offered
  EXPECT_EQ(dialog.comboStickyForeColor.Text(), "Black");
  EXPECT_EQ(dialog.comboStickyBackColor.Text(), "Yellow");
  EXPECT_EQ(dialog.comboTextForeColor.Text(), "Blue");
  EXPECT_EQ(dialog.comboStickyReadingOrder.Text(), "After Secondary Text");
  EXPECT_EQ(dialog.comboTextReadingOrder.Text(), "In Place");
  EXPECT_TRUE(dialog.optInitStickyWid1.Value());
  EXPECT_TRUE(dialog.optInitTxtWid0.Value());
  EXPECT_FALSE(dialog.txtTextWid.Enabled());
  // 600 at 300 to the inch, shown although the negative width leaves the box disabled.
  EXPECT_EQ(dialog.txtTextWid.Text(), "2.00");
  EXPECT_EQ(dialog.lblStickyWidUnits.Caption(), "inches");
  EXPECT_FALSE(dialog.cmdApply.Enabled());
  EXPECT_EQ(ports.calls, (std::vector<std::string>{"warn DefaultNoteOptionsWarningDisabled"}));
  dialog.txtStickyWid.SetText("2.5");
  EXPECT_TRUE(dialog.cmdApply.Enabled());
  // The box is disabled and its text is no number, so the amount falls back to 600 and the
  // unchanged mode makes it -600 again.
  dialog.txtTextWid.SetText("abc");
  user::Press(dialog.chkTextFontItalic);
  EXPECT_EQ(ports.calls.back(), "say Text note font changed to italicized");
  user::Press(dialog.cmdOK);
  EXPECT_FALSE(dialog.Loaded());
  EXPECT_EQ(m.StickyAnnInitialWidth, 750);
  EXPECT_EQ(m.TextAnnInitialWidth, -600);
  EXPECT_EQ(m.values.stickyFontSize, 5);
  EXPECT_EQ(m.values.textReadingOrder, "In Place");
  EXPECT_TRUE(m.values.textFontItalic);
  // OK offers the new options to the windows once, after the controls' values have been taken
  // over.
  ASSERT_EQ(ports.offered.size(), 1u);
  EXPECT_TRUE(ports.offered[0].textFontItalic);
  EXPECT_EQ(Saved("TextNotes", "InitialWidth"), "-600");
  EXPECT_EQ(Saved("StickyNotes", "InitialWidth"), "750");
  EXPECT_EQ(Saved("TextNotes", "FontItalic"), "True");
}

// The fonts as the writing row lists them, its blank entry for a selection
// of mixed fonts first; the model's font is not installed.  The first font
// stands in for it, and saving keeps it unless another is chosen.
TEST_F(ExtractDialogTest, NoteOptionsShowTheFirstFontForOneNotInstalled) {
  ports.fonts = {"", "Arial", "Verdana"};
  NoteDefaultOptions m;
  frmStickyOptions dialog(m, ports);
  dialog.Load();
  for (const zt::forms::ComboBox* list : {&dialog.comboStickyFont, &dialog.comboTextFont}) {
    EXPECT_EQ(list->Text(), "Arial");
    // The blank entry is dropped from the list, so two fonts remain and index 1 below is
    // "Verdana".
    EXPECT_EQ(list->ListCount(), 2);
  }
  EXPECT_EQ(dialog.txtStickySample.GetFont().name, "Arial");
  EXPECT_EQ(dialog.txtTextSample.GetFont().name, "Arial");
  dialog.comboTextFont.SetListIndex(1);
  EXPECT_EQ(dialog.txtTextSample.GetFont().name, "Verdana");
  user::Press(dialog.cmdOK);
  EXPECT_EQ(m.values.stickyFontName, "Times New Roman");
  EXPECT_EQ(Saved("StickyNotes", "FontName"), "Times New Roman");
  EXPECT_EQ(Saved("TextNotes", "FontName"), "Verdana");
}

TEST_F(ExtractDialogTest, SameStickyColoursAskFirst) {
  NoteDefaultOptions m;
  frmStickyOptions dialog(m, ports);
  dialog.Load();
  // Index 14 is colour number 14, the same as the default sticky background, so saving has to ask
  // first.
  dialog.comboStickyForeColor.SetListIndex(14);
  // The answer is queued before the press because the question comes up inside it. With No, the
  // dialog stays open and neither the model nor the windows change.
  script.AnswerMessage(zt::forms::kAnswerNo);
  user::Press(dialog.cmdOK);
  EXPECT_TRUE(dialog.Loaded());
  EXPECT_TRUE(ports.offered.empty());
  EXPECT_EQ(m.values.stickyForeColor, 0);
  script.AnswerMessage(zt::forms::kAnswerYes);
  // Apply saves and offers just as OK does but leaves the dialog open.
  user::Press(dialog.cmdApply);
  EXPECT_TRUE(dialog.Loaded());
  EXPECT_EQ(m.values.stickyForeColor, 14);
  EXPECT_EQ(Saved("StickyNotes", "TextColor"), "14");
  EXPECT_EQ(ports.offered.size(), 1u);
}

}  // namespace
}  // namespace Extraction
