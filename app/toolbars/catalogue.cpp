// Zandrel Tessaly - GPL-3.0-or-later
#include "app/toolbars/catalogue.h"

#include "platform/core/text.h"

namespace Toolbars {
namespace {

using enum ButtonStyle;

// The row order is the numbering: button id n is row n - 1, so "New" is 1, "BackColor" 38 and
// "HeaderFooter" 47. Inserting or moving a row renumbers those after it and breaks the ids held in
// kAlternates. The two numbers in a row are its default places on button bars one and two, with -1
// for not there: rows 1 to 14 fill bar one, rows 15 to 26 take places 1 to 12 on bar two, and the
// rest start on neither. The string before the style is null except for highlight and circle
// buttons, so test it before use.
constexpr ToolbarButton kButtons[kButtonCount] = {
    {"New", "New", "tlbNewTextFile", 1, -1, "New", "New", "Create a new empty text file", nullptr, kPlain},
    {"Open", "Open", "tlbOpen", 2, -1, "Open", "Open", "Open an existing file", nullptr, kPlain},
    {"Save", "Save", "tlbSave", 3, -1, "Save", "Save", "Save the current file", nullptr, kPlain},
    {"Print", "Print", "tlbPrint", 4, -1, "Print", "Print", "Print the current file", nullptr, kPlain},
    {"Scan/Cancel", "Scan", "tlbScanNew", 5, -1, "Scan", "Scan", "Start a scan", nullptr, kPlain},
    {"Back", "Back", "tlbReadBack", 6, -1, "Back", "Back", "Go back one reading unit", nullptr, kPlain},
    {"Read/Pause", "Read", "tlbReadStartReading", 7, -1, "Read", "Read", "", nullptr, kPlain},
    {"Forward", "Forward", "tlbReadForward", 8, -1, "Forward", "Forward", "Go forward one reading unit",
     nullptr, kPlain},
    {"Audible/Silent", "Silent", "tlbAudibleReading", 9, -1, "Audible", "Audible", "Audible reading",
     nullptr, kPlain},
    {"Definition", "Definition", "tlbGetDefinition", 10, -1, "Definition", "Definition",
     "Get definition of selected word", nullptr, kPlain},
    {"Synonyms", "Synonym", "tlbGetSynonyms", 11, -1, "Synonym", "Synonyms",
     "Get synonyms of selected word", nullptr, kPlain},
    {"Syllables", "Syllables", "tlbGetSyllables", 12, -1, "Syllables", "Syllables",
     "Get syllables of selected word", nullptr, kPlain},
    {"Spell", "Spell", "tlbSpellWords", 13, -1, "Spell", "Spell", "Spell selected word", nullptr, kPlain},
    {"Help", "Help", "tlbHelpTopics", 14, -1, "Help", "Help", "Show help topics", nullptr, kPlain},
    {"Erase", "Erase", "tlbHighlightRemove", -1, 1, "Erase", "Erase", "Highlight eraser", nullptr, kCheck},
    {"Yellow", "Yellow", "tlbHighlightYellow", -1, 2, "Yellow", "Yellow", "Yellow highlight",
     "YellowHighlightName", kCheck},
    {"Green", "Green", "tlbHighlightGreen", -1, 3, "Green", "Green", "Green highlight",
     "GreenHighlightName", kCheck},
    {"Cyan", "Cyan", "tlbHighlightCyan", -1, 4, "Cyan", "Cyan", "Cyan highlight", "CyanHighlightName",
     kCheck},
    {"Magenta", "Magenta", "tlbHighlightMagenta", -1, 5, "Magenta", "Magenta", "Magenta highlight",
     "MagentaHighlightName", kCheck},
    {"Note", "Footnote", "tlbNote", -1, 6, "Footnote", "NoteAdd", "Add a footnote", nullptr, kPlain},
    {"StickyNote", "Sticky", "tlbStickyNote", -1, 7, "Sticky", "StickyNote", "Add a sticky note", nullptr,
     kCheck},
    {"Text", "Text", "tlbTransNote", -1, 8, "Text", "StickyText", "Add a text note", nullptr, kCheck},
    {"Close", "Close", "tlbRemoveNote", -1, 9, "Close", "NoteClose", "Close the current footnote", nullptr,
     kPlain},
    {"VoiceNote", "Voice", "tlbAddSound", -1, 10, "Voice", "Sound", "Add a voice note", nullptr, kCheck},
    {"Delete", "Delete", "tlbDeleteNote", -1, 11, "Delete", "Delete", "Delete the current note", nullptr,
     kPlain},
    {"Bookmarks", "Bookmark", "tlbBookmarks", -1, 12, "Bookmark", "Bookmarks", "Add/Go to bookmarks",
     nullptr, kPlain},
    {"PageThumbnail", "Page", "tlbPageThumbnail", -1, -1, "Page", "PageThumb", "Page thumbnail", nullptr,
     kCheck},
    {"ThumbnailView", "View", "tlbThumbnailView", -1, -1, "View", "ThumbView", "Thumbnail view", nullptr,
     kCheck},
    {"SpellCheck", "Check", "tlbSpellCheck", -1, -1, "Check", "SpellCheck", "Spell check active document",
     nullptr, kPlain},
    {"WordPrediction", "Prediction", "tlbWordPrediction", -1, -1, "Predict", "WordPrediction",
     "Word prediction", nullptr, kPlain},
    {"Options", "Options", "tlbOptions", -1, -1, "Options", "Options", "Options", nullptr, kPlain},
    {"Magnify", "Magnify", "tlbMagnify", -1, -1, "Magnify", "Magnify", "Magnify Spoken Word", nullptr,
     kCheck},
    {"ReadTheWeb", "Web", "tlbReadTheWeb", -1, -1, "Web", "ReadTheWeb", "Read the web", nullptr, kPlain},
    {"FillInTheBlanks", "Blanks", "tlbFillInTheBlanks", -1, -1, "Blanks", "FillInTheBlanks",
     "Fill In the Blanks", nullptr, kPlain},
    {"NoteOptions", "Note Opts", "tlbNoteOptions", -1, -1, "Note Opts", "NoteOptions", "Note Options",
     nullptr, kPlain},
    {"EditUnderlyingText", "Edit Text", "tlbEditUnderlyingText", -1, -1, "Edit Text", "EditUnderlyingText",
     "Edit Underlying Text", nullptr, kCheck},
    {"ZoneEditor", "Zone Edit", "tlbZoneEditor", -1, -1, "Zone Edit", "ZoneEditor", "Zone Editor", nullptr,
     kCheck},
    {"BackColor", "Back Color", "tlbBackColor", -1, -1, "Back Color", "BackColorWhite", "Back Color",
     nullptr, kPlain},
    {"Picture", "Picture", "tlbGetWordPicture", -1, -1, "Picture", "Picture",
     "Get picture of selected word", nullptr, kPlain},
    {"Teacher", "Bubble", "tlbTeacherNote", -1, -1, "Bubble", "Teacher", "Add a bubble note", nullptr,
     kPlain},
    {"Peach", "Orange", "tlbHighlightPeach", -1, -1, "Orange", "Peach", "Orange highlight",
     "OrangeHighlightName", kCheck},
    {"Gray", "Gray", "tlbHighlightGray", -1, -1, "Gray", "Gray", "Gray highlight", "GrayHighlightName",
     kCheck},
    {"RedCircle", "Red Circle", "tlbCircleRed", -1, -1, "Red Circle", "RedCircle", "Red circle",
     "RedCircleName", kCheck},
    {"BlueCircle", "Blue Circle", "tlbCircleBlue", -1, -1, "Blue Circle", "BlueCircle", "Blue circle",
     "BlueCircleName", kCheck},
    {"ExtractText", "Extract Text", "tlbExtractText", -1, -1, "Extract Text", "ExtractText", "Extract Text",
     nullptr, kPlain},
    {"ExtractAnns", "Extract Anns", "tlbExtractAnns", -1, -1, "Extract Anns", "ExtractAnns",
     "Extract Annotations", nullptr, kPlain},
    {"HeaderFooter", "Header", "tlbHeaderFooter", -1, -1, "Header", "HeaderFooter", "Header/Footer Editor",
     nullptr, kPlain},
};

// Other faces of a catalogue button; the second number is the id of the button they belong to.
// 1001 to 1003 belong to 5 (Scan/Cancel), 1004 to 7 (Read/Pause), 1005 to 9 (Audible/Silent) and
// 1006 to 40 (Teacher). The ids must stay consecutive from 1001, because Alternate() turns them
// straight into an index.
constexpr AlternateButton kAlternates[6] = {
    {1001, 5, "tlbScanCancelScanning", "Cancel", "Cancel", "Cancel the scan in progress"},
    {1002, 5, "tlbScanNewColor", "Scan", "ScanColor", "Start a scan"},
    {1003, 5, "tlbScanCancelScanningColor", "Cancel", "CancelColor", "Cancel the scan in progress"},
    {1004, 7, "tlbPauseReading", "Pause", "Pause", ""},
    {1005, 9, "tlbSilentReading", "Silent", "Silent", "Silent reading"},
    {1006, 40, "tlbEditTeacherNote", "Bubble", "Teacher", "Edit bubble note"},
};

// Combo ids also follow row order, from 1 for "ReadMode" to 14 for "ReadingVoice", and are
// separate from button ids. Default places need not follow the ids: "ReadingVoice" is the last row
// but has place 1 on combo bar one, ahead of "ReadMode" at 2. "Language" starts on neither bar.
// The last two strings differ only by a trailing 2; the plain name comes first in rows that
// default to bar one and second in the others.
constexpr ComboItem kCombos[kComboItemCount] = {
    {"ReadMode", "Reading Mode", 2, -1, "comboReadMode", "comboReadMode2"},
    {"ReadUnit", "Reading Unit", 3, -1, "comboReadBy", "comboReadBy2"},
    {"WPM", "WPM", 4, -1, "pctWPM", "pctWPM2"},
    {"Zoom", "Zoom", 5, -1, "pctZoom", "pctZoom2"},
    {"Page", "Page", 6, -1, "pctPage", "pctPage2"},
    {"ReadingButtons", "Thumbnails", 7, -1, "tlbReading", "tlbReading2"},
    {"Font", "Font", -1, 1, "comboWritingFont2", "comboWritingFont"},
    {"FontSize", "Font Size", -1, 2, "comboWritingFontSize2", "comboWritingFontSize"},
    {"FontStyle", "Font Style", -1, 3, "tlbWritingFontStyle2", "tlbWritingFontStyle"},
    {"Alignment", "Alignment", -1, 4, "comboTextAlignment2", "comboTextAlignment"},
    {"Spacing", "Spacing", -1, 5, "comboLineSpacing2", "comboLineSpacing"},
    {"WritingButtons", "Writing", -1, 6, "tlbWriting2", "tlbWriting"},
    {"Language", "Language", -1, -1, "comboLanguage2", "comboLanguage"},
    {"ReadingVoice", "Speaker", 1, -1, "comboReadingVoice", "comboReadingVoice2"},
};

// One pair of the lookup in IconForImageKey. Image keys used by the button tables, and by the
// background colour button's changing picture, need an entry here, or the lookup comes back empty.
struct Icon {
  const char* imageKey;
  const char* icon;
};
// Desktop theme names where the theme has the picture, the program's own
// ("zt-...") where it has none.
constexpr Icon kIcons[] = {
    {"New", "document-new"}, {"Open", "document-open"}, {"Save", "document-save"},
    {"Print", "document-print"}, {"Scan", "scanner"}, {"ScanColor", "zt-scan-color"},
    {"Cancel", "process-stop"}, {"CancelColor", "zt-cancel-color"}, {"Back", "media-seek-backward"},
    {"Read", "media-playback-start"}, {"Pause", "media-playback-pause"}, {"Forward", "media-seek-forward"},
    {"Audible", "audio-volume-high"}, {"Silent", "audio-volume-muted"},
    {"Definition", "accessories-dictionary"}, {"Synonyms", "zt-synonyms"}, {"Syllables", "zt-syllables"},
    {"Spell", "zt-spell"}, {"Help", "help-contents"}, {"Erase", "edit-clear"},
    {"Yellow", "zt-highlight-yellow"}, {"Green", "zt-highlight-green"}, {"Cyan", "zt-highlight-cyan"},
    {"Magenta", "zt-highlight-magenta"}, {"Peach", "zt-highlight-orange"}, {"Gray", "zt-highlight-gray"},
    {"RedCircle", "zt-circle-red"}, {"BlueCircle", "zt-circle-blue"}, {"NoteAdd", "zt-note-add"},
    {"StickyNote", "zt-sticky-note"}, {"StickyText", "zt-text-note"}, {"NoteClose", "zt-note-close"},
    {"Sound", "microphone-sensitivity-high"}, {"Delete", "edit-delete"}, {"Bookmarks", "bookmark-new"},
    {"PageThumb", "view-paged-symbolic"}, {"ThumbView", "view-grid-symbolic"}, {"SpellCheck", "tools-check-spelling"},
    {"WordPrediction", "zt-word-prediction"}, {"Options", "preferences-system"}, {"Magnify", "zoom-in"},
    {"ReadTheWeb", "web-browser"}, {"FillInTheBlanks", "zt-fill-in-the-blanks"},
    {"NoteOptions", "document-properties"}, {"EditUnderlyingText", "document-edit-symbolic"},
    {"ZoneEditor", "zt-zone-editor"}, {"Picture", "image-x-generic"}, {"Teacher", "zt-bubble-note"},
    {"ExtractText", "zt-extract-text"}, {"ExtractAnns", "zt-extract-anns"},
    {"HeaderFooter", "zt-header-footer"}, {"bold", "format-text-bold"}, {"italic", "format-text-italic"},
    {"underline", "format-text-underline"},
    {"BackColorBlack", "zt-backcolor-black"}, {"BackColorDkBlue", "zt-backcolor-dkblue"},
    {"BackColorDkGreen", "zt-backcolor-dkgreen"}, {"BackColorDkCyan", "zt-backcolor-dkcyan"},
    {"BackColorDkRed", "zt-backcolor-dkred"}, {"BackColorDkMagenta", "zt-backcolor-dkmagenta"},
    {"BackColorDkYellow", "zt-backcolor-dkyellow"}, {"BackColorGray", "zt-backcolor-gray"},
    {"BackColorDkGray", "zt-backcolor-dkgray"}, {"BackColorBlue", "zt-backcolor-blue"},
    {"BackColorGreen", "zt-backcolor-green"}, {"BackColorCyan", "zt-backcolor-cyan"},
    {"BackColorRed", "zt-backcolor-red"}, {"BackColorMagenta", "zt-backcolor-magenta"},
    {"BackColorYellow", "zt-backcolor-yellow"}, {"BackColorWhite", "zt-backcolor-white"},
    {"BackColorRose", "zt-backcolor-rose"}, {"BackColorPeach", "zt-backcolor-peach"},
    {"BackColorSky", "zt-backcolor-sky"}, {"BackColorGray208", "zt-backcolor-gray208"},
    {"BackColorSlate", "zt-backcolor-slate"}, {"BackColorGranite", "zt-backcolor-granite"},
};

// Indexed by bar number, as is kDefaultNames below, so both arrays must keep the same bar order:
// the two button bars, then the two combo bars.
constexpr const char* kSections[kBarCount] = {"ButtonBarOneCustomization", "ButtonBarTwoCustomization",
                                              "ComboBarOneCustomization", "ComboBarTwoCustomization"};
constexpr const char* kDefaultNames[kBarCount] = {"Main Toolbar", "Study Skills", "Reading", "Writing"};

// ButtonBar and ComboBar decide which table an id is looked up in. The same id means different
// things in each: 5 is "Scan/Cancel" on a button bar and "Page" on a combo bar. A bar number that
// satisfies neither has no items.
bool ButtonBar(int bar) { return bar == kButtonBarOne || bar == kButtonBarTwo; }
bool ComboBar(int bar) { return bar == kComboBarOne || bar == kComboBarTwo; }

}  // namespace

// Ids start at 1, so 0, negative ids and ids past the end give null. Alternate ids from 1001 up
// are not found here and need Alternate(). The pointer leads into the constant table, so it stays
// valid for the whole run and is not to be freed.
const ToolbarButton* Button(int id) { return id >= 1 && id <= kButtonCount ? &kButtons[id - 1] : nullptr; }
// The range is written out as 1001 to 1006 and must grow along with kAlternates. Id 1004 gives
// index 3, the "tlbPauseReading" row.
const AlternateButton* Alternate(int id) { return id >= 1001 && id <= 1006 ? &kAlternates[id - 1001] : nullptr; }
const ComboItem* Combo(int id) { return id >= 1 && id <= kComboItemCount ? &kCombos[id - 1] : nullptr; }

int16_t ButtonCount() { return kButtonCount; }
int16_t ComboItemCount() { return kComboItemCount; }
// The number of catalogue items a bar can hold, not how many it shows now. An unknown bar gives 0,
// so a loop over ids 1 to ItemCount does nothing for it.
int16_t ItemCount(int bar) { return ButtonBar(bar) ? kButtonCount : ComboBar(bar) ? kComboItemCount : 0; }

// The name is the fixed identifier that GetPositionKey builds on, not the text for the user:
// button 41 is named "Peach" although its caption is "Orange". This and the three lookups below
// give an empty string for an unknown id instead of failing.
std::string GetButtonName(int id) { return Button(id) ? Button(id)->name : ""; }
std::string GetButtonCaption(int id) { return Button(id) ? Button(id)->dialogCaption : ""; }
std::string GetComboItemName(int id) { return Combo(id) ? Combo(id)->name : ""; }
std::string GetComboItemCaption(int id) { return Combo(id) ? Combo(id)->caption : ""; }

// The key holds no bar number, so both button bars give the same key for an id;
// CustomizationSection is what tells the bars apart. Button 2 gives "OpenPosition" on either
// button bar, while combo 2 gives "ReadUnitPosition". Changing a name in the tables changes its
// key as well.
std::string GetPositionKey(int bar, int id) {
  std::string name = ButtonBar(bar) ? GetButtonName(id) : ComboBar(bar) ? GetComboItemName(id) : "";
  // An empty name is returned as it is, so an unknown bar or id yields no key rather than a bare
  // "Position" shared by all of them.
  return name.empty() ? name : name + "Position";
}

// Button 26 gives 12 on button bar two and -1 on button bar one; combo 14 gives 1 on combo bar
// one. The result -1 has several causes: the item is not on that bar by default, the id is
// unknown, or the bar is. Callers that need to tell these apart must check the id first.
int16_t DefaultPosition(int bar, int id) {
  if (ButtonBar(bar)) {
    const ToolbarButton* b = Button(id);
    return b ? (bar == kButtonBarOne ? b->defaultOnBarOne : b->defaultOnBarTwo) : -1;
  }
  if (ComboBar(bar)) {
    const ComboItem* c = Combo(id);
    return c ? (bar == kComboBarOne ? c->defaultOnBarOne : c->defaultOnBarTwo) : -1;
  }
  return -1;
}

// The bar number is checked before it is used as an index, so a bad one gives an empty name. The
// same holds for CustomizationSection, whose result is therefore never null and can go straight
// into a string.
std::string DefaultToolbarName(int bar) { return bar >= 0 && bar < kBarCount ? kDefaultNames[bar] : ""; }
const char* CustomizationSection(int bar) { return bar >= 0 && bar < kBarCount ? kSections[bar] : ""; }

// Maps an image key to an icon name without regard to case, so "backcolorwhite" also finds
// "zt-backcolor-white". The view points at constant text and stays valid after the call.
std::string_view IconForImageKey(std::string_view imageKey) {
  // A plain walk through the table in which the first match wins, so a second entry for the same
  // key, even in other capitals, would never be reached.
  for (const Icon& i : kIcons) {
    if (zt::text::EqualsNoCase(i.imageKey, imageKey)) return i.icon;
  }
  // An unknown key gives an empty view whose data pointer is null, so check for empty before
  // handing it to something that expects a C string.
  return {};
}

}  // namespace Toolbars
