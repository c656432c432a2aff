// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/dispatchtable.h"

#include <array>
#include <unordered_map>

#include "app/frame/commandbarevents.h"
#include "platform/core/text.h"

namespace mainframe {
namespace {

// Ids that run the main frame's procedure of their own name.
constexpr const char* kOwnProcedure[] = {
    // files, editing, windows, help
    "mnuNewImageFile", "mnuNewTextFile", "mnuOpen", "mnuOpenFromLibrary", "mnuSaveToLibrary",
    "mnuConfigureLibrary", "mnuClose", "mnuSave", "mnuSaveAs", "mnuImportFile", "mnuExportFile",
    "mnuExtractAnnotations", "mnuExtractText", "mnuPrint", "mnuCreateMP3", "mnuAudioMonitor",
    "mnuUndo", "mnuCut", "mnuCopy", "mnuPaste", "mnuPageBreak", "mnuEnableEditing",
    "mnuInsertExistingPage", "mnuSearch", "mnuSearchObject", "mnuReplace", "mnuHyperlink",
    "mnuLineSpacingSingle", "mnuLineSpacingDouble", "mnuLineSpacingTriple", "mnuAlignmentLeft",
    "mnuAlignmentRight", "mnuAlignmentCenter", "mnuCascade", "mnuTileHorizontal",
    "mnuTileVertical", "mnuArrangeIcons", "mnuCloseAll", "mnuCloseAllLexical", "mnuHelpTopics",
    "mnuHelpTutorial", "mnuAbout", "mnuChangeUser", "mnuCustomizeToolbars",
    // view, reading, look-ups
    "mnuReadBack", "mnuReadForward", "mnuReadContinuous", "mnuReadSelfPaced", "mnuReadWordbyWord",
    "mnuReadBackMode", "mnuReadBackAfter", "mnuReadByWord", "mnuReadByPhrase", "mnuReadByLine",
    "mnuReadBySentence", "mnuReadByParagraph", "mnuReadByHeading", "mnuReadByHighlight",
    "mnuViewMagnifySpokenWord", "mnuSavePageSettings", "mnuViewFitToTextWidth",
    "mnuViewFitToTextHeight", "mnuViewFitToWidth", "mnuViewFitToHeight", "mnuFormatFitToPage",
    "mnuZoomIn", "mnuZoomOut", "mnuZoom100", "mnuZoomToMyZoom", "mnuRotateRight", "mnuRotateLeft",
    "mnuRotate180", "mnuFirstPage", "mnuLastPage", "mnuNextPage", "mnuPreviousPage", "mnuGoToPage",
    "mnuSetNumber", "mnuShowAnnotationsNotes", "mnuShowAnnotationsSounds",
    "mnuShowAnnotationsHighlighting", "mnuShowAnnotationsCircles", "mnuShowAnnotationsBookmarks",
    "mnuThumbnailView", "mnuThumbnailSize1", "mnuThumbnailSize2", "mnuThumbnailSize3",
    "mnuThumbnailSize4", "mnuThumbnailSize5", "mnuThumbnailSize6", "mnuPageThumbnail",
    "mnuGetDefinition", "mnuGetDefinitionPopUp", "mnuSpecificLexical", "mnuLexiqua",
    "mnuLexiquaHistory", "mnuLookupInEncarta", "mnuRightButtonZoomIn10", "mnuRightButtonZoomOut10",
    "mnuRightButtonZoomMyZoom", "mnuRightButtonZoom75", "mnuRightButtonZoom100",
    "mnuRightButtonZoom200", "mnuRightButtonZoom300", "mnuRightButtonZoom400",
    "mnuRightButtonZoom500", "mnuPictDictSetup",
    // scanning and tools
    "mnuScanReplacePage", "mnuScanInsertScan", "mnuScanOptimization", "mnuEditDeletePage",
    "mnuReRecognize", "mnuUseColor", "mnuBatchMode", "mnuSetScanArea", "mnuSelectScanner",
    "mnuTeacherNote", "mnuStickyOptions", "mnuRMBWPTrain", "mnuBookmarks", "mnuCustomizeRMB",
    "mnuOptions", "mnuMachineOptions", "mnuRankedSpelling", "mnuWordPrediction",
    "mnuVocabularyLists", "mnuZoneProps", "mnuZoneAdd", "mnuZoneAdjust", "mnuHFApplyAll",
    "mnuHFAdd", "mnuHFAdjust", "mnuMarkupTest", "mnuUsageLogOptions",
    // editors, clipboard pop-ups, highlighters
    "mnuDeleteZone", "mnuDeleteZoneAll", "mnuHFDelete", "mnuHFDeleteAll", "mnuCutPopup",
    "mnuCopyPopup", "mnuPastePopup", "mnuForgetPageView", "mnuOpenWithWord", "mnuOpenWithWordPad",
    "mnuSelectAll", "mnuHighlightRemove", "mnuHighlightYellow", "mnuHighlightGreen",
    "mnuHighlightCyan", "mnuHighlightMagenta", "mnuHighlightColorX", "mnuHighlightColorY",
    "mnuHighlightCircleRed", "mnuHighlightCircleBlue",
    // tips, spacing and page modes, the note pop-up, toolbar pop-up, online and insert
    "mnuTipOfTheDay", "mnuTipOfTheDayPrev", "mnuIncreaseWordSpacing", "mnuDecreaseWordSpacing",
    "mnuTwoPageMode", "mnuDuplex", "mnuAnnPopupSticky", "mnuAnnPopupFixedWidth",
    "mnuAnnPopupAutoWidth", "mnuAnnPopupText", "mnuAnnPopupDelete", "mnuAnnPopupCut",
    "mnuAnnPopupCopy", "mnuAnnPopupPaste", "mnuToolbarPopupTB0Large", "mnuToolbarPopupTB0LargeNC",
    "mnuToolbarPopupTB0Small", "mnuToolbarPopupTB0None", "mnuToolbarPopupTB1Large",
    "mnuToolbarPopupTB1LargeNC", "mnuToolbarPopupTB1Small", "mnuToolbarPopupTB1None",
    "mnuToolbarPopupTB2", "mnuToolbarPopupTB3", "mnuMainMenu", "mnuSavePartial", "mnuFileJoin",
    "mnuOnlSearch", "mnuOnlMagSearch", "mnuOnlUpdates", "mnuOnlNews", "mnuFileProps",
    "mnuInsertPic", "mnuPictureProps"};

// Ids that share a procedure, take an argument or carry a rule.
struct Shared {
  const char* id;
  const char* target;
  bool readingSafe = false;
  EditRule edit = EditRule::kAny;
  int32_t argument = 0;
};
const Shared kShared[] = {
    {"mnuToolbarPopupCustomize", "frmMDI.mnuCustomizeToolbars_Click"},
    {"mnuImageSelector", "frmMDI.mnuImageSelector_Click"},
    {"mnuImageSelectorPopup", "frmMDI.mnuImageSelector_Click"},
    {"mnuEditReplaceWord", "frmMDI.mnuEditReplaceWord_Click"},
    {"mnuRMBEditReplaceWord", "frmMDI.mnuEditReplaceWord_Click"},
    {"mnuEditUnderlyingText", "frmMDI.mnuEditUnderlyingText_Click"},
    {"mnuEditUnderlyingTextPopup", "frmMDI.mnuEditUnderlyingText_Click"},
    {"mnuMailRecipText", "frmMDI.mnuMailRecip_Click", false, EditRule::kAny, 0},
    {"mnuMailRecipAttach", "frmMDI.mnuMailRecip_Click", false, EditRule::kAny, 1},
    {"mnuReadStartReading", "frmMDI.mnuReadStartReading_Click", true},
    {"mnuPauseReading", "frmMDI.mnuReadStartReading_Click", true},
    {"mnuReadPausePopup", "frmMDI.mnuReadStartReading_Click", true},
    {"mnuPauseReadingPopup", "frmMDI.mnuReadStartReading_Click", true},
    {"mnuReadIncreaseReadingSpeed", "frmMDI.mnuReadIncreaseReadingSpeed_Click", false,
     EditRule::kOnlyWhileEditingOff},
    {"mnuReadDecreaseReadingSpeed", "frmMDI.mnuReadDecreaseReadingSpeed_Click", false,
     EditRule::kOnlyWhileEditingOff},
    {"mnuSpellWords", "frmMDI.mnuSpellWords_Click"},
    {"mnuSpellWordsPopup", "frmMDI.mnuSpellWords_Click"},
    {"mnuGetWordPicture", "frmMDI.mnuGetWordPicture_Click"},
    {"mnuGetWordPicturePopup", "frmMDI.mnuGetWordPicture_Click"},
    {"mnuGetSynonyms", "frmMDI.mnuGetSynonyms_Click"},
    {"mnuGetSynonymsPopup", "frmMDI.mnuGetSynonyms_Click"},
    {"mnuGetSyllables", "frmMDI.mnuGetSyllables_Click"},
    {"mnuGetSyllablesPopup", "frmMDI.mnuGetSyllables_Click"},
    {"mnuInsertTiff", "frmMDI.InsertTiff"},
    {"mnuScanNew", "frmMDI.mnuScanNew_Click", false, EditRule::kOnlyWhileEditingOff},
    {"mnuScanNewColor", "frmMDI.mnuScanNew_Click", false, EditRule::kOnlyWhileEditingOff},
    {"mnuScanCancelScanning", "frmMDI.mnuScanCancelScanning_Click", false,
     EditRule::kOnlyWhileEditingOff},
    {"mnuScanCancelScanningColor", "frmMDI.mnuScanCancelScanning_Click", false,
     EditRule::kOnlyWhileEditingOff},
    {"mnuNote", "frmMDI.mnuNote_Click"},
    {"mnuRMBNote", "frmMDI.mnuNote_Click"},
    {"mnuStickyNote", "frmMDI.mnuStickyNote_Click"},
    {"mnuRMBStickyNote", "frmMDI.mnuStickyNote_Click"},
    {"mnuTransNote", "frmMDI.mnuTransNote_Click"},
    {"mnuRMBStickyText", "frmMDI.mnuTransNote_Click"},
    {"mnuRemoveNote", "frmMDI.mnuRemoveNote_Click"},
    {"mnuRMBNoteClose", "frmMDI.mnuRemoveNote_Click"},
    {"mnuDeleteNote", "frmMDI.mnuDeleteNote_Click"},
    {"mnuRMBNoteDelete", "frmMDI.mnuDeleteNote_Click"},
    {"mnuAddSound", "frmMDI.mnuAddSound_Click"},
    {"mnuRMBSound", "frmMDI.mnuAddSound_Click"},
    {"mnuSpellCheck", "frmMDI.mnuSpellCheck_Click"},
    {"mnuSpellCheckPopup", "frmMDI.mnuSpellCheck_Click"},
    {"mnuZoneEditor", "frmMDI.mnuZoneEditor_Click"},
    {"mnuZoneEditorPopup", "frmMDI.mnuZoneEditor_Click"},
    {"mnuZoneEditorExit", "frmMDI.mnuZoneEditor_Click"},
    {"mnuHFEditor", "frmMDI.mnuHFEditor_Click"},
    {"mnuHFEditorPopup", "frmMDI.mnuHFEditor_Click"},
    {"mnuHFEditorExit", "frmMDI.mnuHFEditor_Click"},
    {"mnuReadTheWeb", "frmMDI.mnuReadTheWeb_Click"},  // with an empty web address
    {"mnuEditPronounce", "frmMDI.EditPronounceDialog"},
    {"mnuEditCorrections", "frmMDI.EditCorrectionsDialog"},
    {"mnuAnnPopupMove", "frmMDI.mnuAnnPopupMoveResize_Click", false, EditRule::kAny, 1},
    {"mnuAnnPopupSize", "frmMDI.mnuAnnPopupMoveResize_Click", false, EditRule::kAny, 0},
    {"mnuImageFillPick", "frmMDI.mnuImageFillPick_Click"},
    {"mnuImageFillPickPopup", "frmMDI.mnuImageFillPick_Click"},
    {"mnuZoneEditorHelp", "ZoneEditor.ZoneShowHelp"},
    {"mnuZoneResetPage", "ZoneEditor.ZoneRestoreAll"},
    {"mnuHFEditorHelp", "HFEditor.HFShowHelp"},
    {"mnuSilentReading", "varModule.ToggleSilentReading", true},
    // The hidden "Count TLS Slots": the limit makes the count always show.
    {"mnuCreateHyperlink", "varModule.CheckFreeTLSSlots", false, EditRule::kAny, 99999},
};

// The image-fill colours and their colour numbers.
struct Fill {
  const char* colour;
  int32_t number;
};
constexpr Fill kFills[] = {{"Black", 0},     {"DarkBlue", 1},    {"DarkGreen", 2}, {"DarkCyan", 3},
                           {"DarkRed", 4},   {"DarkMagenta", 5}, {"DarkYellow", 6}, {"Gray", 7},
                           {"DarkGray", 8},  {"Blue", 9},        {"Green", 10},    {"Cyan", 11},
                           {"Red", 12},      {"Magenta", 13},    {"Yellow", 14},   {"White", 15}};

// Toolbar keys in the order of the comparisons, with the menu command of
// the same procedure.
struct Button {
  const char* key;
  const char* target;
  bool readingSafe;
  const char* menuId;
};
constexpr Button kButtons[] = {
    {"tlbNewTextFile", "frmMDI.mnuNewTextFile_Click", false, "mnuNewTextFile"},
    {"tlbOpen", "frmMDI.mnuOpen_Click", false, "mnuOpen"},
    {"tlbSave", "frmMDI.mnuSave_Click", false, "mnuSave"},
    {"tlbPrint", "frmMDI.mnuPrint_Click", false, "mnuPrint"},
    {"tlbScanNew", "frmMDI.mnuScanNew_Click", true, "mnuScanNew"},
    {"tlbScanNewColor", "frmMDI.mnuScanNew_Click", true, "mnuScanNewColor"},
    {"tlbScanCancelScanning", "frmMDI.mnuScanCancelScanning_Click", true, "mnuScanCancelScanning"},
    {"tlbScanCancelScanningColor", "frmMDI.mnuScanCancelScanning_Click", true,
     "mnuScanCancelScanningColor"},
    {"tlbReadBack", "frmMDI.mnuReadBack_Click", false, "mnuReadBack"},
    {"tlbReadStartReading", "frmMDI.mnuReadStartReading_Click", true, "mnuReadStartReading"},
    {"tlbPauseReading", "frmMDI.mnuReadStartReading_Click", true, "mnuPauseReading"},
    {"tlbReadForward", "frmMDI.mnuReadForward_Click", false, "mnuReadForward"},
    {"tlbSilentReading", "varModule.ToggleSilentReading", true, "mnuSilentReading"},
    {"tlbAudibleReading", "varModule.ToggleSilentReading", true, "mnuSilentReading"},
    {"tlbGetDefinition", "frmMDI.mnuGetDefinition_Click", false, "mnuGetDefinition"},
    {"tlbGetWordPicture", "frmMDI.mnuGetWordPicture_Click", false, "mnuGetWordPicture"},
    {"tlbGetSynonyms", "frmMDI.mnuGetSynonyms_Click", false, "mnuGetSynonyms"},
    {"tlbGetSyllables", "frmMDI.mnuGetSyllables_Click", false, "mnuGetSyllables"},
    {"tlbSpellWords", "frmMDI.mnuSpellWords_Click", false, "mnuSpellWords"},
    {"tlbHelpTopics", "frmMDI.mnuHelpTopics_Click", false, "mnuHelpTopics"},
    {"tlbHighlightRemove", "frmMDI.mnuHighlightRemove_Click", false, "mnuHighlightRemove"},
    {"tlbHighlightYellow", "frmMDI.mnuHighlightYellow_Click", false, "mnuHighlightYellow"},
    {"tlbHighlightGreen", "frmMDI.mnuHighlightGreen_Click", false, "mnuHighlightGreen"},
    {"tlbHighlightCyan", "frmMDI.mnuHighlightCyan_Click", false, "mnuHighlightCyan"},
    {"tlbHighlightMagenta", "frmMDI.mnuHighlightMagenta_Click", false, "mnuHighlightMagenta"},
    {"tlbNote", "frmMDI.mnuNote_Click", false, "mnuNote"},
    {"tlbTeacherNote", "frmMDI.mnuTeacherNote_Click", false, "mnuTeacherNote"},
    {"tlbEditTeacherNote", "frmMDI.mnuTeacherNote_Click", false, "mnuTeacherNote"},
    {"tlbStickyNote", "frmMDI.mnuStickyNote_Click", false, "mnuStickyNote"},
    {"tlbTransNote", "frmMDI.mnuTransNote_Click", false, "mnuTransNote"},
    {"tlbRemoveNote", "frmMDI.mnuRemoveNote_Click", false, "mnuRemoveNote"},
    {"tlbDeleteNote", "frmMDI.mnuDeleteNote_Click", false, "mnuDeleteNote"},
    {"tlbAddSound", "frmMDI.mnuAddSound_Click", false, "mnuAddSound"},
    {"tlbBookmarks", "frmMDI.mnuBookmarks_Click", false, "mnuBookmarks"},
    {"tlbPageThumbnail", "frmMDI.mnuPageThumbnail_Click", true, "mnuPageThumbnail"},
    {"tlbThumbnailView", "frmMDI.mnuThumbnailView_Click", false, "mnuThumbnailView"},
    {"tlbSpellCheck", "frmMDI.mnuSpellCheck_Click", false, "mnuSpellCheck"},
    {"tlbWordPrediction", "frmMDI.mnuWordPrediction_Click", false, "mnuWordPrediction"},
    {"tlbOptions", "frmMDI.mnuOptions_Click", false, "mnuOptions"},
    {"tlbMagnify", "frmMDI.mnuViewMagnifySpokenWord_Click", false, "mnuViewMagnifySpokenWord"},
    {"tlbReadTheWeb", "frmMDI.mnuReadTheWeb_Click", false, "mnuReadTheWeb"},
    {"tlbFillInTheBlanks", "frmMDI.mnuMarkupTest_Click", false, "mnuMarkupTest"},
    {"tlbNoteOptions", "frmMDI.mnuStickyOptions_Click", false, "mnuStickyOptions"},
    {"tlbEditUnderlyingText", "frmMDI.mnuEditUnderlyingText_Click", false, "mnuEditUnderlyingText"},
    {"tlbZoneEditor", "frmMDI.mnuZoneEditor_Click", false, "mnuZoneEditor"},
    {"tlbBackColor", "frmMDI.tlbBackColor_Click", false, ""},
    {"tlbHighlightPeach", "frmMDI.mnuHighlightColorX_Click", false, "mnuHighlightColorX"},
    {"tlbHighlightGray", "frmMDI.mnuHighlightColorY_Click", false, "mnuHighlightColorY"},
    {"tlbCircleRed", "frmMDI.mnuHighlightCircleRed_Click", false, "mnuHighlightCircleRed"},
    {"tlbCircleBlue", "frmMDI.mnuHighlightCircleBlue_Click", false, "mnuHighlightCircleBlue"},
    {"tlbExtractText", "frmMDI.mnuExtractText_Click", false, "mnuExtractText"},
    {"tlbExtractAnns", "frmMDI.mnuExtractAnnotations_Click", false, "mnuExtractAnnotations"},
    {"tlbHeaderFooter", "frmMDI.mnuHFEditor_Click", false, "mnuHFEditor"},
};

// The targets whose procedures the program does not have: their rows say
// "<caption>: not available yet".  The dispatch tests hold this list to the
// procedures the frame fills, both ways.
constexpr std::array<const char*, 0> kNotBuilt{};

struct Table {
  std::vector<CommandRow> menu;
  std::vector<CommandRow> toolbar;
  std::vector<CommandRow> families;  // in Family order; the toolbar sets take two
  std::unordered_map<std::string, std::size_t> menuIndex;     // folded key
  std::unordered_map<std::string, std::size_t> toolbarIndex;  // folded key, first wins

  Table() {
    for (const char* id : kOwnProcedure) {
      menu.push_back({id, std::string("frmMDI.") + id + "_Click"});
    }
    for (const Shared& s : kShared) menu.push_back({s.id, s.target, s.readingSafe, s.edit, s.argument});
    for (const Fill& f : kFills) {
      for (const char* ending : {"", "Popup"}) {
        menu.push_back({std::string("mnuImageFill") + f.colour + ending, "frmMDI.mnuImageFill_Click",
                        false, EditRule::kAny, f.number});
      }
    }
    for (const char* id : {"mnuExit", "mnuLessonExit"}) {
      CommandRow exit{id, kExitCommand};
      exit.exits = true;
      menu.push_back(exit);
    }
    for (std::size_t i = 0; i < menu.size(); ++i) menuIndex.emplace(zt::text::Fold(menu[i].key), i);
    for (CommandRow& row : menu) row.built = TargetBuilt(row.target);

    for (const Button& b : kButtons) {
      CommandRow row{b.key, b.target, b.readingSafe};
      row.menuId = b.menuId;
      toolbar.push_back(row);
    }
    for (std::size_t i = 0; i < toolbar.size(); ++i) {
      toolbarIndex.emplace(zt::text::Fold(toolbar[i].key), i);
    }
    for (CommandRow& row : toolbar) row.built = TargetBuilt(row.target);

    families = {
        {"mnuDictChoice*", "frmMDI.mnuDictChoice_Click"},
        {"mnuPictDictChoice_*", "pictureDictionary.TogglePictureDictionary"},
        {"mnuLangChoice*", "frmMDI.mnuLangChoice_Click"},
        {"mnuQuickPick*", "frmMDI.mnuQuickPick_Click"},
        {"mnuButtonSet*", "frmMDI.ApplyToolbarSet"},
        {"mnuToolbarPopupApplySet*", "frmMDI.ApplyToolbarSet"},
        {"mnuWindow*", ""},  // the dispatcher's own: focuses the window
        {"VLSearch_*", "frmVocabularySearch.searchMenuClick"},
        {"VLHighlight_*", "frmVocabularyLists.VLHighlightMenuClick"},
    };
    for (CommandRow& row : families) row.built = row.target.empty() || TargetBuilt(row.target);
  }
};

const Table& TheTable() {
  static const Table table;
  return table;
}

}  // namespace

const CommandRow* FindMenuRow(std::string_view id) {
  const Table& t = TheTable();
  auto it = t.menuIndex.find(zt::text::Fold(id));
  return it == t.menuIndex.end() ? nullptr : &t.menu[it->second];
}

const CommandRow* FindToolbarRow(std::string_view key) {
  const Table& t = TheTable();
  auto it = t.toolbarIndex.find(zt::text::Fold(key));
  return it == t.toolbarIndex.end() ? nullptr : &t.toolbar[it->second];
}

std::vector<const CommandRow*> FamilyRows(Family family) {
  const std::vector<CommandRow>& rows = TheTable().families;
  const auto i = static_cast<std::size_t>(family);
  if (family < Family::kToolbarSet) return {&rows[i]};
  if (family == Family::kToolbarSet) return {&rows[i], &rows[i + 1]};
  return {&rows[i + 1]};
}

const std::vector<CommandRow>& MenuRows() { return TheTable().menu; }
const std::vector<CommandRow>& ToolbarRows() { return TheTable().toolbar; }
const std::vector<CommandRow>& FamilyRowTable() { return TheTable().families; }

bool TargetBuilt(std::string_view target) {
  for (const char* t : kNotBuilt)
    if (target == t) return false;
  return true;
}

}  // namespace mainframe
