// Zandrel Tessaly - GPL-3.0-or-later
#include "app/options/readingpane.h"

#include <algorithm>
#include <string>

#include "app/core/language.h"
#include "app/core/preffilemodule.h"
#include "app/core/registrysettings.h"
#include "app/core/usersettings.h"
#include "app/frameface/messagebox.h"
#include "app/options/scanningpane.h"
#include "platform/core/convert.h"
#include "platform/core/errors.h"
#include "platform/core/notices.h"

using namespace zt::forms;

namespace Options {

namespace {

// Builds the Reading pane of the Options dialog, loads it and writes it back. Init copies the
// program's settings into the working values v and the controls; the handlers change v and flag
// what they touch; Save writes what is flagged and compares the double-click box directly. Voice
// and speed are also kept per language in cache_, so a choice made for one language survives a
// switch to another before Save. While f_.bLoading is set, the handlers of the boxes and lists
// record nothing, which lets the pane fill its own controls. A speech test locks the speaker
// controls until SpeechTestReset.
constexpr const char* kEngineError = "Error activating speech engine!";
constexpr int32_t kDefaultSpeed = 170;
constexpr const char* kFirefoxDownload = "https://www.mozilla.org/firefox/new/";

// The pieces of one spoken sample. GetSpeechSampleText joins them as greeting, speaker name, link,
// product name, ending, a space and closing, so the spaces and full stops around the names belong
// to the pieces.
struct Sample {
  int16_t primary;
  const char* greeting;
  const char* link;
  const char* ending;
  const char* closing;
};
// The first row is also the fallback for a language with no row, so it must stay first. A hex
// escape takes in every hex digit that follows it: a letter from a to f straight after one needs
// the literal to be split there.
constexpr Sample kSamples[] = {
    {9, "Hello. My name is ", ". I'm from the ", " speech engine.",
     "Zandrel Tessaly reads your documents aloud and highlights every word as it is spoken."},
    {7, "Hallo, mein Name ist ", ". Eine Stimme der ", " Sprachausgabesoftware.",
     "Zandrel Tessaly liest Ihre Dokumente vor und hebt dabei jedes gesprochene Wort hervor."},
    {10, "Hola, mi nombre es ", " y soy una de las voces del sistema de voz ", ".",
     "Zandrel Tessaly lee sus documentos en voz alta y resalta cada palabra mientras la pronuncia."},
    {12, "Bonjour, je m'appelle ", ". Une voix des logiciels de synth\xC3\xA8se vocale de ", ".",
     "Zandrel Tessaly lit vos documents \xC3\xA0 voix haute et met en \xC3\xA9vidence chaque mot "
     "prononc\xC3\xA9."},
    {16, "Ciao. Il mio nome \xC3\xA8 ", ". Provengo dal motore di discorso di ", ".",
     "Zandrel Tessaly legge ad alta voce i vostri documenti ed evidenzia ogni parola pronunciata."},
    {19, "Hallo. Mijn naam is ", ". Een stem van de ", " spraaksoftware.",
     "Zandrel Tessaly leest uw documenten voor en markeert elk woord terwijl het wordt uitgesproken."},
};

// A "ScanSoft *_Full*" speaker is listed up to its first underscore.
std::string ListedSpeakerName(const std::string& name) {
  // The prefix has no underscore, so the first one found belongs to the speaker's part: the prefix
  // followed by "Anna_Full_22" is listed as the prefix and "Anna". A name shorter than the prefix
  // compares unequal and is returned whole.
  const std::string prefix = "ScanSoft ";
  if (name.compare(0, prefix.size(), prefix) != 0) return name;
  if (name.find("_Full", prefix.size()) == std::string::npos) return name;
  return name.substr(0, name.find('_'));
}

std::string ReadingKey(const char* group) { return varModule::SettingsKey(group); }

}  // namespace

// Makes the controls in the initialiser list, then places them, then sets their handlers. No
// setting is read here; Init does that. The handlers capture this, so the pane must stay at its
// address for as long as its controls can raise events.
ReadingPane::ReadingPane(frmOptions& form, Frame& frame)
    : ComboReadingLanguage(form.Add<ComboBox>("ComboReadingLanguage", &frame, ComboStyle::DropDownList)),
      comboSpeaker(form.Add<ComboBox>("comboSpeaker", &frame, ComboStyle::DropDownList)),
      sdrSpeakerSpeed(form.Add<Slider>("sdrSpeakerSpeed", &frame)),
      lblSpeakerSpeedMin(form.Add<Label>("lblSpeakerSpeed(0)", &frame)),
      lblSpeakerSpeedMax(form.Add<Label>("lblSpeakerSpeed(1)", &frame)),
      txtWPM(form.Add<TextBox>("txtWPM", &frame)),
      cmdDefaultSpeakerSpeed(form.Add<CommandButton>("cmdDefaultSpeakerSpeed", &frame)),
      txtTestSpeech(form.Add<TextBox>("txtTestSpeech", &frame, true)),
      cmdTestSpeech(form.Add<CommandButton>("cmdTestSpeech", &frame)),
      chkSilentWhenMinimized(form.Add<CheckBox>("chkSilentWhenMinimized", &frame)),
      chkImageScrolling(form.Add<CheckBox>("chkImageScrolling", &frame)),
      comboScrollBy(form.Add<ComboBox>("comboScrollBy", &frame, ComboStyle::DropDownList)),
      chkPauseAtBookmarks(form.Add<CheckBox>("chkPauseAtBookmarks", &frame)),
      chkPauseAtEmptyNotes(form.Add<CheckBox>("chkPauseAtEmptyNotes", &frame)),
      chkReadNoteWhenOpened(form.Add<CheckBox>("chkReadNoteWhenOpened", &frame)),
      chkReadVoiceNotes(form.Add<CheckBox>("chkReadVoiceNotes", &frame)),
      chkReadDoubleClick(form.Add<CheckBox>("chkReadDoubleClick", &frame)),
      chkHighlightSpokenWord(form.Add<CheckBox>("chkHighlightSpokenWord", &frame)),
      chkSkipHF(form.Add<CheckBox>("chkSkipHF", &frame)),
      optBrowserIE(form.Add<OptionButton>("optBrowser(0)", &frame)),
      optBrowserFirefox(form.Add<OptionButton>("optBrowser(1)", &frame)),
      picFirefox(form.Add<PictureBox>("picFirefox", &frame)),
      chkReadAltText(form.Add<CheckBox>("chkReadAltText", &frame)),
      chkAppBar(form.Add<CheckBox>("chkAppBar", &frame)),
      f_(form) {
  auto label = [&](const char* name, const char* caption, int32_t left, int32_t top, int32_t width) {
    Label& l = form.Add<Label>(name, &frame);
    l.SetCaption(caption);
    l.Move(left, top, width, 255);
  };
  // Left: speaker, speed and the sample; right: the extras and Read the Web.
  label("lblSpeakerGroup", "Speaker", 120, 60, 3600);
  label("lblLanguage", "Language:", 240, 390, 1100);
  ComboReadingLanguage.Move(1380, 360, 2700, 315);
  label("lblSpeaker", "Speaker:", 240, 780, 1100);
  comboSpeaker.Move(1380, 750, 2700, 315);
  label("lblSpeedGroup", "Speed", 120, 1200, 3600);
  // A starting range only: SetSpeakerSpeedValues replaces it, and the two captions below, with the
  // limits of the voice it has activated.
  sdrSpeakerSpeed.SetRange(50, 390);
  sdrSpeakerSpeed.Move(240, 1470, 2400, 420);
  lblSpeakerSpeedMin.SetCaption("50");
  lblSpeakerSpeedMin.Move(240, 1900, 500, 255);
  lblSpeakerSpeedMax.SetCaption("390");
  lblSpeakerSpeedMax.Move(2240, 1900, 400, 255);
  // The user can't type here. The slider's Scroll writes the number, and this box's Change handler
  // is where the new speed is taken over.
  txtWPM.SetLocked(true);
  txtWPM.Move(2760, 1500, 540, 315);
  cmdDefaultSpeakerSpeed.SetCaption("Default");
  cmdDefaultSpeakerSpeed.Move(3360, 1480, 900, 375);
  label("lblSampleGroup", "Sample Text", 120, 2280, 3600);
  txtTestSpeech.SetVerticalScrollBar(true);
  txtTestSpeech.Move(240, 2580, 4020, 1500);
  cmdTestSpeech.SetCaption("Test Speech");
  cmdTestSpeech.Move(240, 4180, 1500, 375);

  label("lblExtrasGroup", "Extras", 4440, 60, 3500);
  int32_t top = 360;
  // Places a box at top and moves top down by 300, so the order of the calls is the layout: the
  // first box stands at 360, the next at 660. Anything that shares a line with a box must be
  // placed before that box's row call.
  auto row = [&](CheckBox& box, const char* caption, int32_t width = 3500) {
    box.SetCaption(caption);
    box.Move(4560, top, width, 285);
    top += 300;
  };
  row(chkSilentWhenMinimized, "Silent if Minimized");
  // Uses top before the next row call moves it on: top is 660 here, so the label stands at 690,
  // the list at 645 and the check box they belong to at 660.
  label("lblAutoScrollBy", "by:", 6440, top + 30, 300);
  comboScrollBy.Move(6740, top - 15, 1300, 315);
  row(chkImageScrolling, "Auto-Scroll Images", 2060);
  row(chkPauseAtBookmarks, "Pause at Bookmarks");
  row(chkPauseAtEmptyNotes, "Pause at Empty Notes");
  row(chkReadNoteWhenOpened, "Read Footnotes when Opened");
  row(chkReadVoiceNotes, "Read Voice Notes in place");
  row(chkReadDoubleClick, "Read Word when Double Clicked");
  row(chkHighlightSpokenWord, "Highlight Spoken Word");
  row(chkSkipHF, "Skip Reading Headers/Footers");
  label("lblWebGroup", "Read the Web", 4440, top + 120, 3500);
  // Leaves room for the group label, which was placed 120 below the old top. The option buttons
  // and the picture aren't check boxes, so they don't go through row and top is moved by hand for
  // them.
  top += 420;
  // The stored "IE": no Internet Explorer here, but the road it stands
  // for, any browser read through the desktop's accessibility bus.
  optBrowserIE.SetCaption("Any Browser (Accessibility)");
  optBrowserIE.Move(4560, top, 3000, 285);
  top += 300;
  optBrowserFirefox.SetCaption("Mozilla Firefox");
  optBrowserFirefox.Move(4560, top, 2200, 285);
  // Shares the line of the Firefox option, 30 higher. Init shows it only while that option is
  // disabled.
  picFirefox.Move(6840, top - 30, 1100, 345);
  // Offers to get the browser where it is missing.
  picFirefox.Paint = [](Canvas& c) {
    c.FillRect(0, 0, c.Width(), c.Height(), 0x0060A0E0);
    c.DrawText(0, 0, c.Width(), c.Height(), "Get Firefox", Font{}, 0x00FFFFFF);
  };
  top += 300;
  row(chkReadAltText, "Read Alternate Text");
  row(chkAppBar, "Desktop Toolbar");

  ComboReadingLanguage.GotFocus = [this] {
    f_.Voices().ShutUpAll();
    f_.SayOption("reading language is " + ComboReadingLanguage.Text());
  };
  ComboReadingLanguage.Click = [this] {
    zt::Guard("comboReadingLanguage_Click", [&] {
      // Filling or selecting in the list from code must not count as the user's choice.
      if (f_.bLoading) return;
      const std::string text = ComboReadingLanguage.Text();
      const int32_t chosen = Language::GetLangIDFromName(text);
      if (chosen == language) return;
      // Must come before language, voice and speed change: they still describe the old language
      // here. With speed 200 set for one language, a switch away and back finds 200 in the cache
      // instead of the stored speed.
      OptCacheSaveSpeakerChanges();
      language = chosen;
      Changed(kLanguage);
      // LoadSpeakerForLanguage writes the speed box and the speaker list. Without the flag their
      // handlers would mark the new language's own voice and speed as changed by the user.
      f_.bLoading = true;
      LoadSpeakerForLanguage(chosen);
      f_.bLoading = false;
      ActivateTestSpeaker();
      ScanningPane& scanning = f_.PaneAs<ScanningPane>(kScanning);
      // The scanning language follows only when that pane has been loaded and is set to follow.
      // The names are compared first, so an equal language causes no change there.
      if (scanning.initialised && scanning.v.languageFollows) {
        const std::string name = Language::LangDisplayToName(text);
        if (name != scanning.v.language) scanning.FollowReadingLanguage(name);
      }
      f_.SayAndShowStatus("Default language is " + text);
    });
  };
  comboSpeaker.GotFocus = [this] { f_.Voices().ShutUpAll(); };
  comboSpeaker.Click = [this] {
    zt::Guard("comboSpeaker_Click", [&] {
      const int index = comboSpeaker.ListIndex();
      if (f_.bLoading || index < 0 || !f_.PaneActive(kReading)) return;
      // The list holds only voices of the chosen language, so a row is not a voice number;
      // speakerMap translates it. Row 0 may be voice 4, for example.
      if (index >= static_cast<int>(speakerMap.size())) return;
      f_.Voices().ShutUpAll();
      Changed(kVoice);
      voice = speakerMap[static_cast<std::size_t>(index)];
      ActivateTestSpeaker();
    });
  };
  sdrSpeakerSpeed.GotFocus = [this] { f_.Speech().SpeakButtonName("reading speed slider"); };
  sdrSpeakerSpeed.Scroll = [this] {
    if (f_.bLoading) return;
    f_.cmdOptionsApply.SetEnabled(true);
    // Setting the text raises the box's Change handler, which stores the speed, flags it and
    // passes it to the test voice.
    txtWPM.SetText(std::to_string(sdrSpeakerSpeed.Value()));
  };
  txtWPM.Change = [this] {
    zt::Guard("txtWPM_Change", [&] {
      if (f_.bLoading) return;
      flags_[kSpeed] = true;
      changed = true;
      f_.cmdOptionsApply.SetEnabled(true);
      // A box that holds no number leaves the speed as it was.
      long typed = 0;
      if (WholeNumberText(txtWPM.Text(), typed)) speed = static_cast<int32_t>(typed);
      f_.VoiceTest().SetVoiceSpeed(speed, false);
      f_.SayAndShowStatus("Reading speed set to " + std::to_string(speed) + " words per minute");
    });
  };
  // Sends the focus on to the slider, the control that really sets the speed.
  txtWPM.GotFocus = [this] {
    sdrSpeakerSpeed.SetFocus();
  };
  cmdDefaultSpeakerSpeed.GotFocus = [this] { f_.Speech().SpeakButtonName("Default reading speed"); };
  cmdDefaultSpeakerSpeed.Click = [this] {
    f_.cmdOptionsApply.SetEnabled(true);
    // With bLoading set, the text box's Change handler returns at once, so the speed flag and
    // changed are set by hand below.
    f_.bSilent = f_.bLoading = true;
    // The default is pulled into the active voice's limits: 170 stays 170 for 50 to 390 but
    // becomes 200 for 200 to 400. std::clamp needs an upper bound not below the lower one, which
    // the inner max ensures.
    speed = std::clamp(kDefaultSpeed, speedMin_, std::max(speedMin_, speedMax_));
    sdrSpeakerSpeed.SetValue(speed);
    txtWPM.SetText(std::to_string(speed));
    f_.bSilent = f_.bLoading = false;
    flags_[kSpeed] = true;
    changed = true;
    f_.Speech().SpeakButtonName("reading speed set to " + std::to_string(speed) + " words per minute");
  };
  cmdTestSpeech.GotFocus = [this] { f_.Speech().SpeakButtonName("Test speech"); };
  cmdTestSpeech.Click = [this] {
    f_.Voices().ShutUpAll();
    // A second click is Stop Speech: the speech-stopped event ends it.
    if (SpeechTestRunning) return;
    // Uses the pane's working voice, language and speed, so a choice can be heard before it is
    // saved. An emptied sample box is filled again first, so there is text to speak.
    f_.VoiceTest().ActivateVoiceWithSpeed(voice, language, speed);
    if (txtTestSpeech.Text().empty()) txtTestSpeech.SetText(GetSpeechSampleText(voice));
    SpeechTestBegin();
    // The sample is the user's own text: spoken as text, never as tags.
    f_.VoiceTest().SpeakText(txtTestSpeech.Text(), app::Speaker::Reading);
  };

  // One row for each check box that simply mirrors a bool in Values: the box, its flag, the member
  // it sets, and the texts to speak on focus, when ticked and when cleared. A null focus text
  // means no focus handler.
  struct Box {
    CheckBox* box;
    Setting setting;
    bool Values::*value;
    const char* focus;
    const char* on;
    const char* off;
  };
  const Box boxes[] = {
      {&chkSilentWhenMinimized, kSilent, &Values::silentWhenMinimized, "Silent on minimize",
       "Silent on minimize enabled", "Silent on minimize disabled"},
      {&chkPauseAtBookmarks, kPauseBookmarks, &Values::pauseAtBookmarks, "Pause at bookmarks",
       "Pause at bookmarks when reading", "Don't pause at bookmarks when reading"},
      {&chkPauseAtEmptyNotes, kPauseNotes, &Values::pauseAtEmptyNotes, "Pause at empty notes",
       "Pause at empty notes when reading", "Don't pause at empty notes when reading"},
      {&chkReadNoteWhenOpened, kNoteOpened, &Values::readNoteWhenOpened, "Read footnotes when opened",
       "Automatically read footnotes when they are opened",
       "Do not automatically read footnotes when they are opened"},
      {&chkReadVoiceNotes, kVoiceNote, &Values::readVoiceNote, "Read voice notes when reached",
       "Automatically read voice notes when they are reached",
       "Do not automatically read voice notes when they are reached"},
      {&chkReadAltText, kAltText, &Values::readAltText, "Read Alternate Text", "Alternate text will be read",
       "Alternate text will not be read"},
      {&chkAppBar, kAppBar, &Values::appBar, nullptr, "Desktop toolbar will be shown",
       "Desktop toolbar will not be shown"},
  };
  for (const Box& b : boxes) {
    if (b.focus) b.box->GotFocus = [this, focus = b.focus] { f_.SayOption(focus); };
    // Captures the row by value because boxes is a local array that ends with the constructor,
    // while the handler lives on. The copied pointers stay good: they point to the pane's controls
    // and to string literals.
    b.box->Click = [this, b] {
      if (f_.bLoading) return;
      // The member access b.value binds tighter than .*, so this reads as v.*(b.value), the Values
      // member named by the row.
      v.*b.value = b.box->Value() == 1;
      Changed(b.setting);
      f_.SayOption(v.*b.value ? b.on : b.off);
    };
  }
  chkImageScrolling.GotFocus = [this] { f_.SayOption("Auto scroll when reading images"); };
  chkImageScrolling.Click = [this] {
    // Stands before the loading test, so the list is enabled or disabled with the box even when
    // code sets it.
    comboScrollBy.SetEnabled(chkImageScrolling.Value() == 1);
    if (f_.bLoading) return;
    // The stored value is the opposite of the box: ticked means scrolling is not frozen.
    v.scrollFrozen = chkImageScrolling.Value() != 1;
    Changed(kScrolling);
    f_.SayOption(v.scrollFrozen ? "Auto scroll in image files disabled" : "Auto scroll in image files enabled");
  };
  comboScrollBy.GotFocus = [this] {
    const int i = comboScrollBy.ListIndex();
    if (i == 0) f_.SayOption("Scroll by pages");
    if (i == 1) f_.SayOption("Scroll by lines");
  };
  comboScrollBy.Click = [this] {
    if (f_.bLoading) return;
    v.scrollMode = static_cast<int16_t>(comboScrollBy.ListIndex());
    Changed(kScrollMode);
    if (v.scrollMode == 0) f_.SayOption("Scrolling by pages");
    if (v.scrollMode == 1) f_.SayOption("Scrolling by lines");
  };
  // Compared with the program's value when the pane is saved.
  chkReadDoubleClick.GotFocus = [this] { f_.SayOption("Read word when double-clicked."); };
  chkReadDoubleClick.Click = [this] {
    if (f_.bLoading) return;
    // No flag belongs to this box, so the form is told directly that the pane has changed.
    f_.RecordChange(*this);
    f_.SayOption(chkReadDoubleClick.Value() == 1 ? "Read selection when word is double-clicked."
                                                 : "Do not read selection when word is double-clicked.");
  };
  chkHighlightSpokenWord.GotFocus = [this] { f_.SayOption("Highlight spoken word"); };
  chkHighlightSpokenWord.Click = [this] {
    if (f_.bLoading) return;
    v.wordHighlight = chkHighlightSpokenWord.Value() == 1;
    // Sets the flag and changed directly rather than through Changed, so f_.RecordChange is not
    // called. Save needs only the flag to write the value.
    flags_[kWordHighlight] = true;
    changed = true;
    f_.SayOption(v.wordHighlight ? "Highlight spoken word enabled" : "Highlight spoken word disabled");
  };
  // Marks the pane changed but leaves Apply as it is.
  chkSkipHF.GotFocus = [this] { f_.SayOption("Skip header/footer"); };
  chkSkipHF.Click = [this] {
    if (f_.bLoading) return;
    v.skipHF = chkSkipHF.Value() == 1;
    flags_[kSkipHF] = true;
    changed = true;
    f_.SayOption(v.skipHF ? "Skip header/footer enabled" : "Skip header/footer disabled");
  };
  // Both buttons share one handler, which reads the Firefox button to learn which was chosen.
  optBrowserIE.Click = [this] { BrowserClicked(); };
  optBrowserFirefox.Click = [this] { BrowserClicked(); };
  picFirefox.Click = [this] { GetFirefox(); };
}

// Flags one setting, which makes the matching step of Save run, and reports the pane to the form.
// A handler that changes a value in v without setting its flag would lose the change at Save.
void ReadingPane::Changed(Setting s) {
  flags_[s] = true;
  f_.RecordChange(*this);
}

// Loads the pane afresh and may run more than once: flags, cache and working values are reset,
// while the scroll and language lists are filled only when empty. bLoading is set before the first
// control is touched and cleared after the last, so loading leaves no setting flagged by a
// handler.
void ReadingPane::Init() {
  zt::Guard("InitReadingTab", [&] {
    f_.SetControlsPointer(MousePointer::Hourglass);
    f_.bLoading = true;
    // LoadSpeakerForLanguage looks in the cache before the stored values, so entries from an
    // earlier use would win if they stayed.
    ClearSpeakerCache();
    changed = false;
    for (bool& flag : flags_) flag = false;
    const app::UserSettings& s = app::Settings;
    v.silentWhenMinimized = s.SilentWhenMinimized;
    v.wordHighlight = s.WordHighlightOn;
    v.skipHF = s.SkipHFOn;
    v.scrollMode = s.ScrollModeCode;
    v.pauseAtBookmarks = s.PauseAtBookmarks;
    v.pauseAtEmptyNotes = s.PauseAtEmptyNotes;
    v.browser = s.Browser;
    v.readAltText = s.ReadAltText;
    v.appBar = s.AppBar;
    v.readNoteWhenOpened = s.ReadNoteWhenOpened;
    v.readVoiceNote = s.ReadVoiceNote;
    // Comes from the pages and not from the settings, and Save hands it back to them.
    v.scrollFrozen = f_.Pages().ImageScrollFrozen();

    chkSilentWhenMinimized.SetValue(v.silentWhenMinimized);
    chkHighlightSpokenWord.SetValue(v.wordHighlight);
    chkSkipHF.SetValue(v.skipHF);
    chkImageScrolling.SetValue(!v.scrollFrozen);
    chkPauseAtBookmarks.SetValue(v.pauseAtBookmarks);
    chkPauseAtEmptyNotes.SetValue(v.pauseAtEmptyNotes);
    chkReadNoteWhenOpened.SetValue(v.readNoteWhenOpened);
    chkReadVoiceNotes.SetValue(v.readVoiceNote);
    chkReadDoubleClick.SetValue(s.ReadDoubleClick);

    // Any other stored name leaves both buttons unticked and is then treated like not having
    // Firefox.
    const bool ie = v.browser == "IE", firefox = v.browser == "Firefox";
    optBrowserIE.SetValue(ie);
    optBrowserFirefox.SetValue(firefox);
    optBrowserFirefox.SetEnabled(!f_.Web().FirefoxPath().empty());
    picFirefox.SetVisible(!optBrowserFirefox.Enabled());
    chkReadAltText.SetEnabled(firefox);
    // Without Firefox the two boxes show fixed states, this one cleared and the toolbar one
    // ticked. v keeps the stored values, so Save isn't misled by what the boxes show.
    chkReadAltText.SetValue(firefox && v.readAltText);
    chkAppBar.SetEnabled(firefox);
    chkAppBar.SetValue(!firefox || v.appBar);

    if (comboScrollBy.ListCount() == 0) {
      comboScrollBy.AddItem("by Pages");
      comboScrollBy.AddItem("by Lines");
    }
    // A stored mode other than 0 or 1 selects no row instead of an invalid one.
    comboScrollBy.SetListIndex(v.scrollMode >= 0 && v.scrollMode < 2 ? v.scrollMode : -1);
    comboScrollBy.SetEnabled(chkImageScrolling.Value() == 1);
  });
  LoadSpeakerForLanguage(f_.Voices().ReadingLanguage());
  InitReadingLanguage();
  SpeechTestReset();
  // Save does nothing until this is set, so a pane that was never loaded can't overwrite settings
  // with its empty values.
  initialised = true;
  f_.bLoading = false;
  f_.SetControlsPointer(MousePointer::Default);
}

// Takes the voices' reading language and selects its row. The language items count from 1 and the
// rows from 0, so a match at item 3 selects row 2. Without a match the first row is selected,
// though language keeps the real value.
void ReadingPane::InitReadingLanguage() {
  zt::Guard("InitReadingLanguage", [&] {
    language = f_.Voices().ReadingLanguage();
    ComboReadingLanguage.SetVisible(true);
    ComboReadingLanguage.SetEnabled(true);
    const bool fill = ComboReadingLanguage.ListCount() == 0;
    const std::string primary = std::to_string(Language::PrimaryLangID(language));
    int match = -1;
    for (int n = 1; n <= Language::SpeakerLanguageCount(); ++n) {
      if (fill) ComboReadingLanguage.AddItem(Language::sSpeakerLanguageListItem(n));
      if (Language::nSpeakerLanguageListItem(n) == primary) match = n - 1;
    }
    if (ComboReadingLanguage.ListCount() > 0) ComboReadingLanguage.SetListIndex(std::max(match, 0));
  });
}

// Sets voice and speed for lang, from the cache if the user has changed them in this dialog and
// from the stored values if not, and then fills the controls. The caller must have set bLoading,
// as Init and the language list do, or the text box would flag the speed as changed.
void ReadingPane::LoadSpeakerForLanguage(int32_t lang) {
  int16_t cachedVoice = 0;
  int32_t cachedSpeed = 0;
  if (FindCachedSpeaker(lang, cachedVoice, cachedSpeed)) {
    voice = cachedVoice;
    speed = cachedSpeed;
  } else {
    voice = f_.Voices().LanguageVoice(lang);
    speed = Language::GetLanguageSpeed(lang, f_.Ports().Prefs());
  }
  sdrSpeakerSpeed.SetValue(speed);
  txtWPM.SetText(std::to_string(speed));
  txtTestSpeech.SetText(GetSpeechSampleText(voice));
  InitSpeakerList(voice, lang);
}

// Lists the voices whose primary language is that of lang, and keeps speakerMap in step: each row
// added gets its voice number at the same index. If voices 1 and 3 match and 3 is wanted, the map
// is 1, 3 and row 1 is selected. With no matching voice the list stays empty and nothing is
// selected.
void ReadingPane::InitSpeakerList(int16_t wanted, int32_t lang) {
  zt::Guard("InitSpeakerList", [&] {
    OptionsVoices& voices = f_.Voices();
    comboSpeaker.Clear();
    speakerMap.clear();
    int selected = -1;
    for (int16_t n = 1, count = voices.GetVoiceCount(); n <= count; ++n) {
      if (!Language::SamePrimaryLanguage(voices.VocalonSpeakerLanguage(n), lang)) continue;
      speakerMap.push_back(n);
      comboSpeaker.AddItem(ListedSpeakerName(voices.VocalonSpeakerName(n)));
      if (n == wanted) selected = comboSpeaker.ListCount() - 1;
    }
    // The working voice stays the one asked for even when it is not listed.
    if (selected < 0 && comboSpeaker.ListCount() > 0) selected = 0;
    if (selected >= 0) comboSpeaker.SetListIndex(selected);
  });
}

// Activates the working voice, and only then reads its speed limits and description, since those
// calls answer for the active voice. If activation fails, the sample box shows the error text
// instead of a sample.
void ReadingPane::ActivateTestSpeaker() {
  zt::Guard("comboSpeaker_Click", [&] {
    f_.SetDialogBusyPointer(MousePointer::Hourglass);
    txtTestSpeech.SetText(f_.Voices().ActivateVoiceForLanguage(voice, language) ? GetSpeechSampleText(voice)
                                                                          : kEngineError);
    SetSpeakerSpeedValues(f_.Voices().ActiveVoiceMinSpeed(), f_.Voices().ActiveVoiceMaxSpeed());
    f_.MainFrame().SetStatusText(f_.VoiceTest().GetActiveVoiceDescription());
  });
  f_.RestoreDialogPointers();
}

std::string ReadingPane::GetSpeechSampleText(int16_t forVoice) {
  return zt::GuardValue("GetSpeechSampleText", std::string(kEngineError), [&] {
    const int32_t lang = f_.Voices().VocalonSpeakerLanguage(forVoice);
    const int16_t primary = Language::PrimaryLangID(lang);
    const Sample* sample = &kSamples[0];
    std::string phrase;
    const auto found = std::find_if(std::begin(kSamples), std::end(kSamples),
                                    [&](const Sample& s) { return s.primary == primary; });
    if (found != std::end(kSamples))
      sample = found;
    else
      phrase = " " + Language::GetLangDisplayNameFromID(lang) + " language";
    return std::string(sample->greeting) + f_.Voices().VocalonSpeakerName(forVoice) + sample->link +
           f_.VoiceTest().GetActiveVoiceProductName() + phrase + sample->ending + " " + sample->closing;
  });
}

// Locks the controls that could change the voice, speed or text during the test. The test button
// stays enabled because it is also the way to stop.
void ReadingPane::SpeechTestBegin() {
  SpeechTestRunning = true;
  for (Control* c : std::initializer_list<Control*>{&comboSpeaker, &ComboReadingLanguage, &sdrSpeakerSpeed,
                                                    &cmdDefaultSpeakerSpeed, &txtWPM, &txtTestSpeech})
    c->SetEnabled(false);
  // Before the text is queued: a voice that ends at once must find the
  // button already turned.
  cmdTestSpeech.SetCaption("Stop Speech");
}

// Ends a test, and also puts the controls in their resting state when Init calls it with no test
// running. SpeechTestRunning is cleared before the voices are silenced, so a speech event that
// arrives meanwhile finds no test to end.
void ReadingPane::SpeechTestReset() {
  SpeechTestRunning = false;
  f_.Voices().ShutUpAll();
  comboSpeaker.SetEnabled(true);
  ComboReadingLanguage.SetEnabled(true);
  cmdTestSpeech.SetCaption("Test Speech");
  for (Control* c : std::initializer_list<Control*>{&sdrSpeakerSpeed, &cmdDefaultSpeakerSpeed, &txtWPM,
                                                    &txtTestSpeech})
    c->SetEnabled(true);
}

// Takes over the limits of the newly active voice and brings the speed within them. With limits
// 100 to 300 and a speed of 390 in both box and working value, speed becomes 300, both controls
// show it and the speed is flagged.
void ReadingPane::SetSpeakerSpeedValues(int32_t minimum, int32_t maximum) {
  zt::Guard("SetSpeakerSpeedValues", [&] {
    const bool loading = f_.bLoading;
    // Keeps the handlers quiet while the slider and box are set. The earlier value is put back at
    // the end rather than false, so a caller that is itself loading stays so.
    f_.bLoading = true;
    speedMin_ = minimum;
    speedMax_ = maximum;
    // Read before the range changes, so what was shown is known whatever the slider does with its
    // value. The slider serves when the box holds no whole number.
    long shown = 0;
    if (!WholeNumberText(txtWPM.Text(), shown)) shown = sdrSpeakerSpeed.Value();
    sdrSpeakerSpeed.SetRange(minimum, maximum);
    bool adjusted = false;
    if (shown != speed) {
      sdrSpeakerSpeed.SetValue(speed);
      adjusted = true;
    }
    if (shown < minimum) {
      speed = minimum;
      adjusted = true;
    } else if (shown > maximum) {
      speed = maximum;
      adjusted = true;
    }
    if (adjusted) {
      sdrSpeakerSpeed.SetValue(speed);
      txtWPM.SetText(std::to_string(speed));
      // A speed moved to a limit counts as changed, so it reaches the cache and is saved with the
      // voice.
      flags_[kSpeed] = true;
      changed = true;
    }
    lblSpeakerSpeedMin.SetCaption(std::to_string(minimum));
    lblSpeakerSpeedMax.SetCaption(std::to_string(maximum));
    f_.bLoading = loading;
  });
}

// Moves a changed voice and speed into the cache, at most one entry for each primary language; a
// later choice replaces the earlier one. The entry is matched by the language of the voice itself,
// so voice must still be the one the change was made for. Clearing both flags keeps a second call
// from storing the pair again.
void ReadingPane::OptCacheSaveSpeakerChanges() {
  zt::Guard("OptCacheSaveSpeakerChanges", [&] {
    if (!flags_[kVoice] && !flags_[kSpeed]) return;
    flags_[kVoice] = flags_[kSpeed] = false;
    OptionsVoices& voices = f_.Voices();
    const int32_t lang = voices.VocalonSpeakerLanguage(voice);
    auto same = std::find_if(cache_.begin(), cache_.end(), [&](const CacheEntry& e) {
      return Language::SamePrimaryLanguage(f_.Voices().VocalonSpeakerLanguage(e.voice), lang);
    });
    // insert returns the place of the new entry, so the assignment below serves both the new and
    // the replaced case.
    if (same == cache_.end()) same = cache_.insert(cache_.end(), CacheEntry{});
    *same = CacheEntry{voice, speed};
  });
}

// Writes the two results only when it returns true; otherwise the caller's values stay as they
// were.
bool ReadingPane::FindCachedSpeaker(int32_t lang, int16_t& cachedVoice, int32_t& cachedSpeed) {
  OptionsVoices& voices = f_.Voices();
  for (const CacheEntry& e : cache_) {
    if (!Language::SamePrimaryLanguage(voices.VocalonSpeakerLanguage(e.voice), lang)) continue;
    cachedVoice = e.voice;
    cachedSpeed = e.speed;
    return true;
  }
  return false;
}

// Hands each cached pair to the voices. The entries are not removed here; Init clears them when
// the pane is loaded again.
void ReadingPane::SaveCachedSpeakers() {
  for (const CacheEntry& e : cache_) f_.Voices().SetVoiceInfo(e.voice, e.speed);
}

// Records the chosen browser. Firefox needs its extension first, so the dialog's buttons are
// disabled during the install and the choice falls back to the other option if that fails.
void ReadingPane::BrowserClicked() {
  if (f_.bLoading) return;
  const bool firefox = optBrowserFirefox.Value();
  if (firefox) {
    // Apply may have been disabled before, so its state is remembered and restored; OK and Cancel
    // are simply enabled again.
    const bool apply = f_.cmdOptionsApply.Enabled();
    for (CommandButton* b : {&f_.cmdOptionsOK, &f_.cmdOptionsCancel, &f_.cmdOptionsApply}) b->SetEnabled(false);
    f_.OptionsBusy = true;
    optBrowserIE.SetEnabled(false);
    const bool installed = zt::GuardValue("optBrowser_Click", false, [&] { return f_.Web().InstallFirefoxExtension(); });
    optBrowserIE.SetEnabled(true);
    f_.OptionsBusy = false;
    f_.cmdOptionsApply.SetEnabled(apply);
    f_.cmdOptionsOK.SetEnabled(true);
    f_.cmdOptionsCancel.SetEnabled(true);
    if (!installed) {
      // Its Click runs this again and records the accessible browser.
      optBrowserIE.SetValue(true);
      // The nested run has already recorded the other browser. Going on here would overwrite it,
      // because the local firefox is still true.
      return;
    }
  }
  Changed(kBrowser);
  // The toolbar box is set from code below. Without the flag its handler would copy the forced
  // tick into v.appBar, and a switch back to Firefox could not show the user's own choice again.
  f_.bLoading = true;
  std::string message;
  if (!firefox) {
    v.browser = "IE";
    chkReadAltText.SetEnabled(false);
    chkAppBar.SetEnabled(false);
    chkAppBar.SetValue(true);
    message = "Any browser will be used for Read the Web";
  } else {
    v.browser = "Firefox";
    chkReadAltText.SetEnabled(true);
    chkAppBar.SetEnabled(true);
    chkAppBar.SetValue(v.appBar);
    message = "Mozilla Firefox will be used for Read the Web";
  }
  f_.bLoading = false;
  f_.SayOption(message);
}

// Shows a message box only when the page could not be opened.
void ReadingPane::GetFirefox() {
  if (f_.Ports().OpenWebPage(kFirefoxDownload)) return;
  f_.Dialogs().ZNDLBox(std::string("How to get firefox."), nullptr, 0, 0, 0, &f_);
}

// Writes the pane to the running program and the preference files. The order matters: the current
// voice and speed go into the cache, the cache goes to the voices, and only then is a new reading
// language activated, so its voice and speed are looked up after the user's choices are stored.
void ReadingPane::Save() {
  PrefFileModule::PrefFiles& prefs = f_.Ports().Prefs();
  if (!initialised) return;
  app::UserSettings& s = app::Settings;
  f_.Voices().ShutUpAll();
  OptCacheSaveSpeakerChanges();
  SaveCachedSpeakers();
  if (flags_[kLanguage]) {
    f_.Voices().ActivateVoiceForLanguage(f_.Voices().LanguageVoice(language), language);
    f_.ReadMenus().SetReadLanguage(language);
    // Read again for the new language, then given to the voices and the toolbar so that both use
    // the same number.
    speed = Language::GetLanguageSpeed(language, prefs);
    f_.Voices().ChangeSpeedInternational(speed);
    f_.Voices().SetSpeedOnToolbar(speed);
    flags_[kLanguage] = false;
  }
  // Runs body only for a flagged setting and clears the flag first, so a second Save without new
  // changes writes nothing for it.
  auto step = [this](Setting setting, auto&& body) {
    if (!flags_[setting]) return;
    flags_[setting] = false;
    body();
  };
  // Changes the running setting and its preference entry together, so the two don't drift apart.
  auto store = [&prefs](bool& program, bool value, const char* group, const char* key) {
    program = value;
    prefs.SaveToPrefFile(ReadingKey(group), key, zt::vb::BoolText(value));
  };
  step(kSilent, [&] { store(s.SilentWhenMinimized, v.silentWhenMinimized, "Speech", "SilentWhenMinimized"); });
  step(kWordHighlight, [&] { store(s.WordHighlightOn, v.wordHighlight, "Speech", "WordHighlightOn"); });
  step(kSkipHF, [&] { store(s.SkipHFOn, v.skipHF, "Speech", "SkipHFOn"); });
  step(kScrollMode, [&] {
    s.ScrollModeCode = v.scrollMode;
    prefs.SaveToPrefFile(ReadingKey("View"), "ScrollModeCode", std::to_string(v.scrollMode));
  });
  step(kPauseBookmarks, [&] { store(s.PauseAtBookmarks, v.pauseAtBookmarks, "Speech", "PauseAtBookmarks"); });
  step(kPauseNotes, [&] { store(s.PauseAtEmptyNotes, v.pauseAtEmptyNotes, "Speech", "PauseAtEmptyNotes"); });
  // Must stay before the alternate text step, which reads s.Browser to decide whether pages need
  // refreshing and so has to see the new choice.
  step(kBrowser, [&] {
    s.Browser = v.browser;
    prefs.SaveToPrefFile(ReadingKey("User"), "Browser", v.browser);
  });
  step(kAltText, [&] {
    // Ticking a box and clearing it again leaves the flag set but the value as it was; this avoids
    // a needless write and page refresh.
    if (v.readAltText == s.ReadAltText) return;
    store(s.ReadAltText, v.readAltText, "User", "ReadAltText");
    if (s.Browser != "IE") f_.Web().MozRefreshPages();
  });
  step(kAppBar, [&] {
    if (v.appBar == s.AppBar) return;
    store(s.AppBar, v.appBar, "User", "AppBar");
    // The setting is stored either way, but the toolbar is switched or closed at once only while a
    // browser link is active.
    if (!f_.Web().BrowserLinkActive()) return;
    if (v.appBar)
      f_.Web().SwitchToAppBar();
    else
      f_.Web().CloseAppBar();
  });
  step(kNoteOpened, [&] { store(s.ReadNoteWhenOpened, v.readNoteWhenOpened, "Speech", "ReadNoteWhenOpened"); });
  step(kVoiceNote, [&] { store(s.ReadVoiceNote, v.readVoiceNote, "Speech", "ReadVoiceNote"); });
  step(kScrolling, [&] { f_.Pages().SetImageScrollFrozen(v.scrollFrozen); });
  // The box itself holds the working value here. The early return above matters for it: before
  // Init its state would say nothing about the setting.
  if (const bool doubleClick = chkReadDoubleClick.Value() == 1; doubleClick != s.ReadDoubleClick)
    store(s.ReadDoubleClick, doubleClick, "Speech", "ReadDoubleClick");
  // Comes last, so the main window's voice lists are built for the reading language that is now in
  // force.
  f_.MainFrame().BuildVoiceCombos(static_cast<int16_t>(f_.Voices().ReadingLanguage()));
}

}  // namespace Options
