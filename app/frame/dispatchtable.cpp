// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/dispatchtable.h"

#include <algorithm>
#include <array>
#include <optional>
#include <unordered_map>

#include "app/frame/commandbarevents.h"
#include "platform/core/text.h"

namespace mainframe {
namespace {

using R = app::RunTimeCommand;

// Commands that run their own procedure.
constexpr Cmd kOwnProcedure[] = {
    // files, editing, windows, help
    Cmd::mnuNewImageFile, Cmd::mnuNewTextFile, Cmd::mnuOpen, Cmd::mnuOpenFromLibrary,
    Cmd::mnuSaveToLibrary, Cmd::mnuConfigureLibrary, Cmd::mnuClose, Cmd::mnuSave, Cmd::mnuSaveAs,
    Cmd::mnuImportFile, Cmd::mnuExportFile, Cmd::mnuExtractAnnotations, Cmd::mnuExtractText,
    Cmd::mnuPrint, Cmd::mnuCreateMP3, Cmd::mnuAudioMonitor, Cmd::mnuUndo, Cmd::mnuCut, Cmd::mnuCopy,
    Cmd::mnuPaste, Cmd::mnuPageBreak, Cmd::mnuEnableEditing, Cmd::mnuInsertExistingPage,
    Cmd::mnuSearch, Cmd::mnuSearchObject, Cmd::mnuReplace, Cmd::mnuHyperlink,
    Cmd::mnuLineSpacingSingle, Cmd::mnuLineSpacingDouble, Cmd::mnuLineSpacingTriple,
    Cmd::mnuAlignmentLeft, Cmd::mnuAlignmentRight, Cmd::mnuAlignmentCenter, Cmd::mnuCascade,
    Cmd::mnuTileHorizontal, Cmd::mnuTileVertical, Cmd::mnuArrangeIcons, Cmd::mnuCloseAll,
    Cmd::mnuCloseAllLexical, Cmd::mnuHelpTopics, Cmd::mnuHelpTutorial, Cmd::mnuAbout,
    Cmd::mnuChangeUser, Cmd::mnuCustomizeToolbars,
    // view, reading, look-ups
    Cmd::mnuReadBack, Cmd::mnuReadForward, Cmd::mnuReadContinuous, Cmd::mnuReadSelfPaced,
    Cmd::mnuReadWordbyWord, Cmd::mnuReadBackMode, Cmd::mnuReadBackAfter, Cmd::mnuReadByWord,
    Cmd::mnuReadByPhrase, Cmd::mnuReadByLine, Cmd::mnuReadBySentence, Cmd::mnuReadByParagraph,
    Cmd::mnuReadByHeading, Cmd::mnuReadByHighlight, Cmd::mnuViewMagnifySpokenWord,
    Cmd::mnuSavePageSettings, Cmd::mnuViewFitToTextWidth, Cmd::mnuViewFitToTextHeight,
    Cmd::mnuViewFitToWidth, Cmd::mnuViewFitToHeight, Cmd::mnuFormatFitToPage, Cmd::mnuZoomIn,
    Cmd::mnuZoomOut, Cmd::mnuZoom100, Cmd::mnuZoomToMyZoom, Cmd::mnuRotateRight, Cmd::mnuRotateLeft,
    Cmd::mnuRotate180, Cmd::mnuFirstPage, Cmd::mnuLastPage, Cmd::mnuNextPage, Cmd::mnuPreviousPage,
    Cmd::mnuGoToPage, Cmd::mnuSetNumber, Cmd::mnuShowAnnotationsNotes,
    Cmd::mnuShowAnnotationsSounds, Cmd::mnuShowAnnotationsHighlighting,
    Cmd::mnuShowAnnotationsCircles, Cmd::mnuShowAnnotationsBookmarks, Cmd::mnuThumbnailView,
    Cmd::mnuThumbnailSize1, Cmd::mnuThumbnailSize2, Cmd::mnuThumbnailSize3, Cmd::mnuThumbnailSize4,
    Cmd::mnuThumbnailSize5, Cmd::mnuThumbnailSize6, Cmd::mnuPageThumbnail, Cmd::mnuGetDefinition,
    Cmd::mnuGetDefinitionPopUp, Cmd::mnuSpecificLexical, Cmd::mnuLexiqua, Cmd::mnuLexiquaHistory,
    Cmd::mnuLookupInEncarta, Cmd::mnuRightButtonZoomIn10, Cmd::mnuRightButtonZoomOut10,
    Cmd::mnuRightButtonZoomMyZoom, Cmd::mnuRightButtonZoom75, Cmd::mnuRightButtonZoom100,
    Cmd::mnuRightButtonZoom200, Cmd::mnuRightButtonZoom300, Cmd::mnuRightButtonZoom400,
    Cmd::mnuRightButtonZoom500, Cmd::mnuPictDictSetup,
    // scanning and tools
    Cmd::mnuScanReplacePage, Cmd::mnuScanInsertScan, Cmd::mnuScanOptimization,
    Cmd::mnuEditDeletePage, Cmd::mnuReRecognize, Cmd::mnuUseColor, Cmd::mnuBatchMode,
    Cmd::mnuSetScanArea, Cmd::mnuSelectScanner, Cmd::mnuTeacherNote, Cmd::mnuStickyOptions,
    Cmd::mnuRMBWPTrain, Cmd::mnuBookmarks, Cmd::mnuCustomizeRMB, Cmd::mnuOptions,
    Cmd::mnuMachineOptions, Cmd::mnuRankedSpelling, Cmd::mnuWordPrediction, Cmd::mnuVocabularyLists,
    Cmd::mnuZoneProps, Cmd::mnuZoneAdd, Cmd::mnuZoneAdjust, Cmd::mnuHFApplyAll, Cmd::mnuHFAdd,
    Cmd::mnuHFAdjust, Cmd::mnuMarkupTest, Cmd::mnuUsageLogOptions,
    // editors, clipboard pop-ups, highlighters
    Cmd::mnuDeleteZone, Cmd::mnuDeleteZoneAll, Cmd::mnuHFDelete, Cmd::mnuHFDeleteAll,
    Cmd::mnuCutPopup, Cmd::mnuCopyPopup, Cmd::mnuPastePopup, Cmd::mnuForgetPageView,
    Cmd::mnuOpenWithWord, Cmd::mnuOpenWithWordPad, Cmd::mnuSelectAll, Cmd::mnuHighlightRemove,
    Cmd::mnuHighlightYellow, Cmd::mnuHighlightGreen, Cmd::mnuHighlightCyan,
    Cmd::mnuHighlightMagenta, Cmd::mnuHighlightColorX, Cmd::mnuHighlightColorY,
    Cmd::mnuHighlightCircleRed, Cmd::mnuHighlightCircleBlue,
    // tips, spacing and page modes, the note pop-up, toolbar pop-up, online and insert
    Cmd::mnuTipOfTheDay, Cmd::mnuTipOfTheDayPrev, Cmd::mnuIncreaseWordSpacing,
    Cmd::mnuDecreaseWordSpacing, Cmd::mnuTwoPageMode, Cmd::mnuDuplex, Cmd::mnuAnnPopupSticky,
    Cmd::mnuAnnPopupFixedWidth, Cmd::mnuAnnPopupAutoWidth, Cmd::mnuAnnPopupText,
    Cmd::mnuAnnPopupDelete, Cmd::mnuAnnPopupCut, Cmd::mnuAnnPopupCopy, Cmd::mnuAnnPopupPaste,
    Cmd::mnuToolbarPopupTB0Large, Cmd::mnuToolbarPopupTB0LargeNC, Cmd::mnuToolbarPopupTB0Small,
    Cmd::mnuToolbarPopupTB0None, Cmd::mnuToolbarPopupTB1Large, Cmd::mnuToolbarPopupTB1LargeNC,
    Cmd::mnuToolbarPopupTB1Small, Cmd::mnuToolbarPopupTB1None, Cmd::mnuToolbarPopupTB2,
    Cmd::mnuToolbarPopupTB3, Cmd::mnuMainMenu, Cmd::mnuSavePartial, Cmd::mnuFileJoin,
    Cmd::mnuOnlSearch, Cmd::mnuOnlMagSearch, Cmd::mnuOnlUpdates, Cmd::mnuOnlNews, Cmd::mnuFileProps,
    Cmd::mnuInsertPic, Cmd::mnuPictureProps};

// Ids that share a procedure, take an argument or carry a rule.
struct Shared {
  // The id the row answers to. Each id belongs in one list only: if one is entered twice, the
  // table binds it to the row that was added first, and the later row's settings never take
  // effect.
  Cmd id;
  // The procedure that runs, which may be another command's. kPreparing and kNotBuilt are matched
  // against this and not against the id, so mnuScanNewColor prepares the document because its
  // target, mnuScanNew, is listed there.
  app::Procedure target;
  // True keeps the dispatcher from stopping the reading once the command has run. It counts for
  // the menu row alone; a toolbar button of the same procedure has its own flag in kButtons.
  bool readingSafe = false;
  // Limits the command by the state of underlying-text editing. The reading-speed and scan rows
  // use it; the toolbar's list has no such column, since buttons skip that refusal.
  EditRule edit = EditRule::kAny;
  // Handed to the target, and its meaning is the target's own. It lets one procedure serve two
  // ids: mnuMailRecipText passes 0 and mnuMailRecipAttach passes 1, both to mnuMailRecipText.
  int32_t argument = 0;
};
// An id that names itself as target heads a group of ids or carries a rule, and the rows after it
// borrow its procedure. The four start and pause ids must all stay reading-safe: the stop step
// comes after the procedure, so without the flag it would end the reading that the command had
// just started. When adding an alias, repeat the flag and the edit rule, because nothing is
// inherited from the group's first row.
const Shared kShared[] = {
    {Cmd::mnuToolbarPopupCustomize, Cmd::mnuCustomizeToolbars},
    {Cmd::mnuImageSelector, Cmd::mnuImageSelector},
    {Cmd::mnuImageSelectorPopup, Cmd::mnuImageSelector},
    {Cmd::mnuEditReplaceWord, Cmd::mnuEditReplaceWord},
    {Cmd::mnuRMBEditReplaceWord, Cmd::mnuEditReplaceWord},
    {Cmd::mnuEditUnderlyingText, Cmd::mnuEditUnderlyingText},
    {Cmd::mnuEditUnderlyingTextPopup, Cmd::mnuEditUnderlyingText},
    {Cmd::mnuMailRecipText, Cmd::mnuMailRecipText, false, EditRule::kAny, 0},
    {Cmd::mnuMailRecipAttach, Cmd::mnuMailRecipText, false, EditRule::kAny, 1},
    {Cmd::mnuReadStartReading, Cmd::mnuReadStartReading, true},
    {Cmd::mnuPauseReading, Cmd::mnuReadStartReading, true},
    {Cmd::mnuReadPausePopup, Cmd::mnuReadStartReading, true},
    {Cmd::mnuPauseReadingPopup, Cmd::mnuReadStartReading, true},
    {Cmd::mnuReadIncreaseReadingSpeed, Cmd::mnuReadIncreaseReadingSpeed, false,
     EditRule::kOnlyWhileEditingOff},
    {Cmd::mnuReadDecreaseReadingSpeed, Cmd::mnuReadDecreaseReadingSpeed, false,
     EditRule::kOnlyWhileEditingOff},
    {Cmd::mnuSpellWords, Cmd::mnuSpellWords},
    {Cmd::mnuSpellWordsPopup, Cmd::mnuSpellWords},
    {Cmd::mnuGetWordPicture, Cmd::mnuGetWordPicture},
    {Cmd::mnuGetWordPicturePopup, Cmd::mnuGetWordPicture},
    {Cmd::mnuGetSynonyms, Cmd::mnuGetSynonyms},
    {Cmd::mnuGetSynonymsPopup, Cmd::mnuGetSynonyms},
    {Cmd::mnuGetSyllables, Cmd::mnuGetSyllables},
    {Cmd::mnuGetSyllablesPopup, Cmd::mnuGetSyllables},
    {Cmd::mnuInsertTiff, Cmd::mnuInsertTiff},
    {Cmd::mnuScanNew, Cmd::mnuScanNew, false, EditRule::kOnlyWhileEditingOff},
    {Cmd::mnuScanNewColor, Cmd::mnuScanNew, false, EditRule::kOnlyWhileEditingOff},
    {Cmd::mnuScanCancelScanning, Cmd::mnuScanCancelScanning, false, EditRule::kOnlyWhileEditingOff},
    {Cmd::mnuScanCancelScanningColor, Cmd::mnuScanCancelScanning, false,
     EditRule::kOnlyWhileEditingOff},
    {Cmd::mnuNote, Cmd::mnuNote},
    {Cmd::mnuRMBNote, Cmd::mnuNote},
    {Cmd::mnuStickyNote, Cmd::mnuStickyNote},
    {Cmd::mnuRMBStickyNote, Cmd::mnuStickyNote},
    {Cmd::mnuTransNote, Cmd::mnuTransNote},
    {Cmd::mnuRMBStickyText, Cmd::mnuTransNote},
    {Cmd::mnuRemoveNote, Cmd::mnuRemoveNote},
    {Cmd::mnuRMBNoteClose, Cmd::mnuRemoveNote},
    {Cmd::mnuDeleteNote, Cmd::mnuDeleteNote},
    {Cmd::mnuRMBNoteDelete, Cmd::mnuDeleteNote},
    {Cmd::mnuAddSound, Cmd::mnuAddSound},
    {Cmd::mnuRMBSound, Cmd::mnuAddSound},
    {Cmd::mnuSpellCheck, Cmd::mnuSpellCheck},
    {Cmd::mnuSpellCheckPopup, Cmd::mnuSpellCheck},
    {Cmd::mnuZoneEditor, Cmd::mnuZoneEditor},
    {Cmd::mnuZoneEditorPopup, Cmd::mnuZoneEditor},
    {Cmd::mnuZoneEditorExit, Cmd::mnuZoneEditor},
    {Cmd::mnuHFEditor, Cmd::mnuHFEditor},
    {Cmd::mnuHFEditorPopup, Cmd::mnuHFEditor},
    {Cmd::mnuHFEditorExit, Cmd::mnuHFEditor},
    {Cmd::mnuReadTheWeb, Cmd::mnuReadTheWeb},  // with an empty web address
    {Cmd::mnuEditPronounce, Cmd::mnuEditPronounce},
    {Cmd::mnuEditCorrections, Cmd::mnuEditCorrections},
    {Cmd::mnuAnnPopupMove, Cmd::mnuAnnPopupMove, false, EditRule::kAny, 1},
    {Cmd::mnuAnnPopupSize, Cmd::mnuAnnPopupMove, false, EditRule::kAny, 0},
    {Cmd::mnuImageFillPick, Cmd::mnuImageFillPick},
    {Cmd::mnuImageFillPickPopup, Cmd::mnuImageFillPick},
    {Cmd::mnuZoneEditorHelp, Cmd::mnuZoneEditorHelp},
    {Cmd::mnuZoneResetPage, Cmd::mnuZoneResetPage},
    {Cmd::mnuHFEditorHelp, Cmd::mnuHFEditorHelp},
    {Cmd::mnuSilentReading, Cmd::mnuSilentReading, true},
    // The hidden "Count TLS Slots": the limit makes the count always show.
    {Cmd::mnuCreateHyperlink, Cmd::mnuCreateHyperlink, false, EditRule::kAny, 99999},
};

// The image-fill colours, menu and pop-up, with their colour numbers; the
// procedure is the fill menu's.
struct Fill {
  // The id in the menu bar's fill menu.
  Cmd menu;
  // The same colour's id in the pop-up. It gets a row of its own with the same number, so both
  // places give the same result.
  Cmd popup;
  // Becomes the row's argument, which is how the one shared fill procedure learns which colour was
  // picked.
  int32_t number;
};
// Sixteen colours numbered 0 to 15, which make 32 menu rows. The number is written out and not
// taken from the position, so reordering the lines changes no colour.
constexpr Fill kFills[] = {
    {Cmd::mnuImageFillBlack, Cmd::mnuImageFillBlackPopup, 0},
    {Cmd::mnuImageFillDarkBlue, Cmd::mnuImageFillDarkBluePopup, 1},
    {Cmd::mnuImageFillDarkGreen, Cmd::mnuImageFillDarkGreenPopup, 2},
    {Cmd::mnuImageFillDarkCyan, Cmd::mnuImageFillDarkCyanPopup, 3},
    {Cmd::mnuImageFillDarkRed, Cmd::mnuImageFillDarkRedPopup, 4},
    {Cmd::mnuImageFillDarkMagenta, Cmd::mnuImageFillDarkMagentaPopup, 5},
    {Cmd::mnuImageFillDarkYellow, Cmd::mnuImageFillDarkYellowPopup, 6},
    {Cmd::mnuImageFillGray, Cmd::mnuImageFillGrayPopup, 7},
    {Cmd::mnuImageFillDarkGray, Cmd::mnuImageFillDarkGrayPopup, 8},
    {Cmd::mnuImageFillBlue, Cmd::mnuImageFillBluePopup, 9},
    {Cmd::mnuImageFillGreen, Cmd::mnuImageFillGreenPopup, 10},
    {Cmd::mnuImageFillCyan, Cmd::mnuImageFillCyanPopup, 11},
    {Cmd::mnuImageFillRed, Cmd::mnuImageFillRedPopup, 12},
    {Cmd::mnuImageFillMagenta, Cmd::mnuImageFillMagentaPopup, 13},
    {Cmd::mnuImageFillYellow, Cmd::mnuImageFillYellowPopup, 14},
    {Cmd::mnuImageFillWhite, Cmd::mnuImageFillWhitePopup, 15},
};

// The procedures that leave highlighter mode, end the page image's
// passing states and repaint before they run.  Not among them: Copy and
// the image selector (they work on the selection), the pens (they test
// highlighter mode themselves), Find and Edit Underlying Text (they
// prepare after their own tests), zooming by a step, the page's zoom
// pop-up, start and pause, the look-ups a lock may forbid first, and the
// procedures that prepare themselves (the magnifier, voice notes, bubble
// notes, note options, the online and properties windows, the
// reference).
constexpr app::Procedure kPreparing[] = {
    // files
    Cmd::mnuNewImageFile, Cmd::mnuNewTextFile, Cmd::mnuOpen, Cmd::mnuOpenFromLibrary,
    Cmd::mnuSaveToLibrary, Cmd::mnuConfigureLibrary, Cmd::mnuClose, Cmd::mnuSave, Cmd::mnuSaveAs,
    Cmd::mnuImportFile, Cmd::mnuExportFile, Cmd::mnuMailRecipText, Cmd::mnuPrint,
    Cmd::mnuCreateMP3, Cmd::mnuAudioMonitor, R::kQuickPick,
    // editing
    Cmd::mnuUndo, Cmd::mnuCut, Cmd::mnuPaste, Cmd::mnuPageBreak, Cmd::mnuLineSpacingSingle,
    Cmd::mnuLineSpacingDouble, Cmd::mnuLineSpacingTriple, Cmd::mnuAlignmentLeft,
    Cmd::mnuAlignmentRight, Cmd::mnuAlignmentCenter, Cmd::mnuEnableEditing,
    Cmd::mnuInsertExistingPage, Cmd::mnuEditReplaceWord, Cmd::mnuSearchObject, Cmd::mnuReplace,
    // windows, help, toolbars
    Cmd::mnuCascade, Cmd::mnuTileHorizontal, Cmd::mnuTileVertical, Cmd::mnuArrangeIcons,
    Cmd::mnuCloseAll, Cmd::mnuCloseAllLexical, Cmd::mnuHelpTopics, Cmd::mnuHelpTutorial,
    Cmd::mnuAbout, Cmd::mnuCustomizeToolbars,
    // single tool commands
    Cmd::mnuForgetPageView, Cmd::mnuOpenWithWord, Cmd::mnuOpenWithWordPad, Cmd::mnuSelectAll,
    R::kBackColor,
    // the note pop-up
    Cmd::mnuAnnPopupSticky, Cmd::mnuAnnPopupText, Cmd::mnuAnnPopupFixedWidth,
    Cmd::mnuAnnPopupAutoWidth, Cmd::mnuAnnPopupDelete, Cmd::mnuAnnPopupMove, Cmd::mnuAnnPopupCut,
    Cmd::mnuAnnPopupCopy, Cmd::mnuAnnPopupPaste,
    // View
    Cmd::mnuViewFitToTextWidth, Cmd::mnuViewFitToTextHeight, Cmd::mnuViewFitToWidth,
    Cmd::mnuViewFitToHeight, Cmd::mnuFormatFitToPage, Cmd::mnuRotateRight, Cmd::mnuRotateLeft,
    Cmd::mnuRotate180, Cmd::mnuFirstPage, Cmd::mnuLastPage, Cmd::mnuNextPage,
    Cmd::mnuPreviousPage, Cmd::mnuGoToPage, Cmd::mnuSetNumber, Cmd::mnuSavePageSettings,
    Cmd::mnuPageThumbnail, Cmd::mnuThumbnailView, Cmd::mnuThumbnailSize1, Cmd::mnuThumbnailSize2,
    Cmd::mnuThumbnailSize3, Cmd::mnuThumbnailSize4, Cmd::mnuThumbnailSize5,
    Cmd::mnuThumbnailSize6, Cmd::mnuShowAnnotationsNotes, Cmd::mnuShowAnnotationsSounds,
    Cmd::mnuShowAnnotationsHighlighting, Cmd::mnuShowAnnotationsCircles,
    Cmd::mnuShowAnnotationsBookmarks,
    // Read
    Cmd::mnuReadBack, Cmd::mnuReadForward, Cmd::mnuReadIncreaseReadingSpeed,
    Cmd::mnuReadDecreaseReadingSpeed, Cmd::mnuReadContinuous, Cmd::mnuReadSelfPaced,
    Cmd::mnuReadWordbyWord, Cmd::mnuReadBackMode, Cmd::mnuReadBackAfter, Cmd::mnuReadByWord,
    Cmd::mnuReadByPhrase, Cmd::mnuReadByLine, Cmd::mnuReadBySentence, Cmd::mnuReadByParagraph,
    Cmd::mnuReadByHeading, Cmd::mnuReadByHighlight,
    // Reference
    Cmd::mnuGetDefinition, Cmd::mnuGetWordPicture, Cmd::mnuGetSyllables, Cmd::mnuLookupInEncarta,
    Cmd::mnuSpellWords, Cmd::mnuSpecificLexical, Cmd::mnuPictDictSetup,
    // Scan
    Cmd::mnuScanNew, Cmd::mnuScanCancelScanning, Cmd::mnuScanReplacePage, Cmd::mnuScanInsertScan,
    Cmd::mnuInsertTiff, Cmd::mnuEditDeletePage, Cmd::mnuReRecognize, Cmd::mnuUseColor,
    Cmd::mnuBatchMode, Cmd::mnuSelectScanner, Cmd::mnuSetScanArea, Cmd::mnuScanOptimization,
    Cmd::mnuTwoPageMode, Cmd::mnuDuplex,
    // Tools
    Cmd::mnuNote, Cmd::mnuStickyNote, Cmd::mnuTransNote, Cmd::mnuRemoveNote, Cmd::mnuRMBWPTrain,
    Cmd::mnuBookmarks, Cmd::mnuMarkupTest, Cmd::mnuSpellCheck, Cmd::mnuRankedSpelling,
    Cmd::mnuWordPrediction, Cmd::mnuVocabularyLists, Cmd::mnuUsageLogOptions,
    Cmd::mnuCustomizeRMB, Cmd::mnuOptions, Cmd::mnuMachineOptions, Cmd::mnuEditPronounce,
    Cmd::mnuEditCorrections,
    // Edit
    Cmd::mnuIncreaseWordSpacing, Cmd::mnuDecreaseWordSpacing,
};

// Toolbar keys in the order of the comparisons, with the menu command of
// the same procedure.
struct Button {
  // The button's key as the toolbar holds it. Case does not matter in a look-up, because both the
  // index and the query are folded.
  const char* key;
  // Two keys may share a target when a button changes its face: tlbSilentReading and
  // tlbAudibleReading both run mnuSilentReading.
  app::Procedure target;
  // Set apart from the menu's flag, and the two can differ: tlbScanNew is reading-safe while the
  // menu's mnuScanNew is not, so scanning from the button leaves the reading running.
  bool readingSafe;
  // It can differ from the target: tlbScanNewColor runs mnuScanNew but names mnuScanNewColor here.
  std::optional<Cmd> menuId;  // none: a button of the frame's own
};
// The position of a line here becomes the row number that ToolbarRowIndex gives out and a button
// may carry. Such numbers hold for the running program only, so they should not be stored:
// inserting a line shifts the ones after it.
constexpr Button kButtons[] = {
    {"tlbNewTextFile", Cmd::mnuNewTextFile, false, Cmd::mnuNewTextFile},
    {"tlbOpen", Cmd::mnuOpen, false, Cmd::mnuOpen},
    {"tlbSave", Cmd::mnuSave, false, Cmd::mnuSave},
    {"tlbPrint", Cmd::mnuPrint, false, Cmd::mnuPrint},
    {"tlbScanNew", Cmd::mnuScanNew, true, Cmd::mnuScanNew},
    {"tlbScanNewColor", Cmd::mnuScanNew, true, Cmd::mnuScanNewColor},
    {"tlbScanCancelScanning", Cmd::mnuScanCancelScanning, true, Cmd::mnuScanCancelScanning},
    {"tlbScanCancelScanningColor", Cmd::mnuScanCancelScanning, true,
     Cmd::mnuScanCancelScanningColor},
    {"tlbReadBack", Cmd::mnuReadBack, false, Cmd::mnuReadBack},
    {"tlbReadStartReading", Cmd::mnuReadStartReading, true, Cmd::mnuReadStartReading},
    {"tlbPauseReading", Cmd::mnuReadStartReading, true, Cmd::mnuPauseReading},
    {"tlbReadForward", Cmd::mnuReadForward, false, Cmd::mnuReadForward},
    {"tlbSilentReading", Cmd::mnuSilentReading, true, Cmd::mnuSilentReading},
    {"tlbAudibleReading", Cmd::mnuSilentReading, true, Cmd::mnuSilentReading},
    {"tlbGetDefinition", Cmd::mnuGetDefinition, false, Cmd::mnuGetDefinition},
    {"tlbGetWordPicture", Cmd::mnuGetWordPicture, false, Cmd::mnuGetWordPicture},
    {"tlbGetSynonyms", Cmd::mnuGetSynonyms, false, Cmd::mnuGetSynonyms},
    {"tlbGetSyllables", Cmd::mnuGetSyllables, false, Cmd::mnuGetSyllables},
    {"tlbSpellWords", Cmd::mnuSpellWords, false, Cmd::mnuSpellWords},
    {"tlbHelpTopics", Cmd::mnuHelpTopics, false, Cmd::mnuHelpTopics},
    {"tlbHighlightRemove", Cmd::mnuHighlightRemove, false, Cmd::mnuHighlightRemove},
    {"tlbHighlightYellow", Cmd::mnuHighlightYellow, false, Cmd::mnuHighlightYellow},
    {"tlbHighlightGreen", Cmd::mnuHighlightGreen, false, Cmd::mnuHighlightGreen},
    {"tlbHighlightCyan", Cmd::mnuHighlightCyan, false, Cmd::mnuHighlightCyan},
    {"tlbHighlightMagenta", Cmd::mnuHighlightMagenta, false, Cmd::mnuHighlightMagenta},
    {"tlbNote", Cmd::mnuNote, false, Cmd::mnuNote},
    {"tlbTeacherNote", Cmd::mnuTeacherNote, false, Cmd::mnuTeacherNote},
    {"tlbEditTeacherNote", Cmd::mnuTeacherNote, false, Cmd::mnuTeacherNote},
    {"tlbStickyNote", Cmd::mnuStickyNote, false, Cmd::mnuStickyNote},
    {"tlbTransNote", Cmd::mnuTransNote, false, Cmd::mnuTransNote},
    {"tlbRemoveNote", Cmd::mnuRemoveNote, false, Cmd::mnuRemoveNote},
    {"tlbDeleteNote", Cmd::mnuDeleteNote, false, Cmd::mnuDeleteNote},
    {"tlbAddSound", Cmd::mnuAddSound, false, Cmd::mnuAddSound},
    {"tlbBookmarks", Cmd::mnuBookmarks, false, Cmd::mnuBookmarks},
    {"tlbPageThumbnail", Cmd::mnuPageThumbnail, true, Cmd::mnuPageThumbnail},
    {"tlbThumbnailView", Cmd::mnuThumbnailView, false, Cmd::mnuThumbnailView},
    {"tlbSpellCheck", Cmd::mnuSpellCheck, false, Cmd::mnuSpellCheck},
    {"tlbWordPrediction", Cmd::mnuWordPrediction, false, Cmd::mnuWordPrediction},
    {"tlbOptions", Cmd::mnuOptions, false, Cmd::mnuOptions},
    {"tlbMagnify", Cmd::mnuViewMagnifySpokenWord, false, Cmd::mnuViewMagnifySpokenWord},
    {"tlbReadTheWeb", Cmd::mnuReadTheWeb, false, Cmd::mnuReadTheWeb},
    {"tlbFillInTheBlanks", Cmd::mnuMarkupTest, false, Cmd::mnuMarkupTest},
    {"tlbNoteOptions", Cmd::mnuStickyOptions, false, Cmd::mnuStickyOptions},
    {"tlbEditUnderlyingText", Cmd::mnuEditUnderlyingText, false, Cmd::mnuEditUnderlyingText},
    {"tlbZoneEditor", Cmd::mnuZoneEditor, false, Cmd::mnuZoneEditor},
    {"tlbBackColor", R::kBackColor, false, std::nullopt},
    {"tlbHighlightPeach", Cmd::mnuHighlightColorX, false, Cmd::mnuHighlightColorX},
    {"tlbHighlightGray", Cmd::mnuHighlightColorY, false, Cmd::mnuHighlightColorY},
    {"tlbCircleRed", Cmd::mnuHighlightCircleRed, false, Cmd::mnuHighlightCircleRed},
    {"tlbCircleBlue", Cmd::mnuHighlightCircleBlue, false, Cmd::mnuHighlightCircleBlue},
    {"tlbExtractText", Cmd::mnuExtractText, false, Cmd::mnuExtractText},
    {"tlbExtractAnns", Cmd::mnuExtractAnnotations, false, Cmd::mnuExtractAnnotations},
    {"tlbHeaderFooter", Cmd::mnuHFEditor, false, Cmd::mnuHFEditor},
};

// The targets whose procedures the program does not have: their rows say
// "<caption>: not available yet".  The dispatch tests hold this list to the
// procedures the frame fills, both ways.
constexpr std::array<app::Procedure, 0> kNotBuilt{};

// Joins the static lists above into rows and the indexes over them. Everything is filled in the
// constructor and read only afterwards. rowOf points into the menu and families vectors, so
// neither may grow, shrink or be reordered once those pointers are taken, and a copy of the table
// would still point at the rows of the first.
struct Table {
  // One row for each id, in the order own procedures, shared ids, fill colours, exits.
  std::vector<CommandRow> menu;
  // In the order of kButtons, so a place in one is a place in the other.
  std::vector<CommandRow> toolbar;
  std::vector<CommandRow> families;  // in Family order; the toolbar sets take two
  // Indexed by command id, holding a place in menu. The 16-bit entry is ample for a few hundred
  // rows.
  std::array<int16_t, app::kCommandCount> menuIndex;          // -1: the command runs nothing
  std::unordered_map<std::string, std::size_t> toolbarIndex;  // folded key, first wins
  // Command ids take the first kCommandCount places and the run-time procedures come after them.
  // Null marks a procedure that no row stands for.
  std::array<const CommandRow*, app::kProcedureCount> rowOf{};  // by procedure place
  // ReadId's answer for each catalogued command, worked out once so that a command given by its
  // typed id needs no text comparison.
  std::array<CommandBinding, app::kCommandCount> commandBindings;

  // Makes a menu row whose key is the command's catalogue name. It also sets the command field,
  // which the index loop reads without a test, so any new kind of menu row has to be made through
  // here.
  static CommandRow Row(Cmd id, app::Procedure target) {
    CommandRow row{std::string(app::CommandName(id)), target};
    row.command = id;
    return row;
  }

  // The steps depend on their order: the rows of a vector are complete before its index or flags
  // are worked out, and the pointers of rowOf are taken last, when no vector changes size any
  // more.
  Table() {
    // These commands need no settings, so the id serves as its own target and the flags keep their
    // defaults.
    for (Cmd id : kOwnProcedure) menu.push_back(Row(id, id));
    for (const Shared& s : kShared) {
      CommandRow row = Row(s.id, s.target);
      row.readingSafe = s.readingSafe;
      row.edit = s.edit;
      row.argument = s.argument;
      menu.push_back(row);
    }
    // Each colour gives two rows. The dark red line, for example, makes one for
    // mnuImageFillDarkRed and one for mnuImageFillDarkRedPopup, both aimed at mnuImageFill with
    // argument 4.
    for (const Fill& f : kFills) {
      for (Cmd id : {f.menu, f.popup}) {
        CommandRow row = Row(id, Cmd::mnuImageFill);
        row.argument = f.number;
        menu.push_back(row);
      }
    }
    // Both ids share the exit target. The exits flag marks them as the commands after which
    // dispatch ends without the step that stops reading.
    for (Cmd id : {Cmd::mnuExit, Cmd::mnuLessonExit}) {
      CommandRow exit = Row(id, kExitCommand);
      exit.exits = true;
      menu.push_back(exit);
    }
    // The fill has to come first: 0 is a valid place, so an entry left at zero would send an
    // unlisted command to the first menu row.
    menuIndex.fill(-1);
    for (std::size_t i = 0; i < menu.size(); ++i) {
      auto& at = menuIndex[static_cast<std::size_t>(*menu[i].command)];
      // Written only while the entry is still -1, so the first row of an id wins.
      if (at < 0) at = static_cast<int16_t>(i);
    }
    // Looked up by target, so ids that share a procedure are all marked alike.
    for (CommandRow& row : menu) row.built = TargetBuilt(*row.target);

    for (const Button& b : kButtons) {
      CommandRow row{b.key, b.target, b.readingSafe};
      // A button without a menu command, such as tlbBackColor, keeps the field as the row was
      // made.
      if (b.menuId) row.menuId = app::CommandName(*b.menuId);
      toolbar.push_back(row);
    }
    for (std::size_t i = 0; i < toolbar.size(); ++i) {
      // emplace leaves an existing entry alone, which is what makes the first of two equal keys
      // win. The key is folded here and again in ToolbarRowIndex; the two must fold the same way
      // or no button would be found.
      toolbarIndex.emplace(zt::text::Fold(toolbar[i].key), i);
    }
    for (CommandRow& row : toolbar) row.built = TargetBuilt(*row.target);

    // The order is fixed by the Family enumeration, and the code below counts on it: the menu
    // bar's toolbar sets are row 4, the pop-up's are row 5 and the windows are row 6. A new family
    // has to be added to the enumeration at the matching place, and one put in before the sets
    // also moves the 5 in the loop that numbers the families.
    families = {
        {"mnuDictChoice*", R::kDictChoice},     {"mnuPictDictChoice_*", R::kPictDictChoice},
        {"mnuLangChoice*", R::kLangChoice},     {"mnuQuickPick*", R::kQuickPick},
        {"mnuButtonSet*", R::kApplyToolbarSet}, {"mnuToolbarPopupApplySet*", R::kApplyToolbarSet},
        {"mnuWindow*", std::nullopt},  // the dispatcher's own: focuses the window
        {"VLSearch_*", R::kVocabularySearch},   {"VLHighlight_*", R::kVocabularyHighlight},
    };
    // The window family has no target to look up. The dispatcher handles it itself, so it counts
    // as built.
    for (CommandRow& row : families) row.built = !row.target || TargetBuilt(*row.target);
    // Covers all three vectors in one pass. A row without a target gets false, so choosing a
    // window does not prepare the document by way of this flag.
    for (auto* rows : {&menu, &toolbar, &families}) {
      for (CommandRow& row : *rows) row.prepares = row.target && TargetPrepares(*row.target);
    }
    // Rows 0 to 4 take their own place as family; from row 5 on it is one less. So rows 4 and 5
    // are both family 4, the windows in row 6 are family 5, and the last row, 8, is family 7.
    for (std::size_t i = 0; i < families.size(); ++i) {
      // The toolbar sets' two rows are one family.
      families[i].family = static_cast<Family>(i < 5 ? i : i - 1);
    }

    // The families after the toolbar sets sit one further on.
    const CommandRow& windows = families[static_cast<std::size_t>(Family::kWindow) + 1];
    // A command's id is also its procedure's place, so the menu index carries over directly.
    // Commands without a menu row stay null for now.
    for (std::size_t i = 0; i < app::kCommandCount; ++i) {
      if (menuIndex[i] >= 0) rowOf[i] = &menu[static_cast<std::size_t>(menuIndex[i])];
    }
    // The window entries are bound as plain commands, each with its own id, so each place has to
    // lead to the one family row. The loop below cannot do this, because that row has no target.
    for (Cmd id : app::numbered::mnuWindow) rowOf[static_cast<std::size_t>(id)] = &windows;
    // Fills empty places only. Both toolbar-set rows target kApplyToolbarSet; the mnuButtonSet*
    // row comes first and takes the place, and the pop-up's row then finds it taken.
    for (const CommandRow& row : families) {
      // The first row of a procedure stands for it (the menu bar's sets).
      if (row.target && !rowOf[row.target->Index()]) rowOf[row.target->Index()] = &row;
    }
    // ReadId runs here while the table is still being built, so it must never call TheTable():
    // entering the initialisation of a static a second time is undefined behaviour.
    for (std::size_t i = 0; i < app::kCommandCount; ++i) {
      commandBindings[i] = ReadId(app::CommandName(static_cast<Cmd>(i)));
    }
  }

  // The number after the first prefixChars characters; none unless the
  // rest is all digits (and fits).
  static int32_t SuffixNumber(std::string_view id, std::size_t prefixChars) {
    // The min keeps substr from throwing when the id is shorter than the prefix; the rest is then
    // empty and there is no number.
    const std::string_view rest = id.substr(std::min(prefixChars, id.size()));
    // Nine digits at most, as 999999999 still fits in 32 bits. Leading zeros count towards the
    // nine, and a longer suffix is refused before any arithmetic can overflow.
    if (rest.empty() || rest.size() > 9) return kNoNumber;
    int32_t n = 0;
    // For "mnuDictChoice12" with a prefix of 13 the rest is "12": n goes from 0 to 1 and then to
    // 12. A sign, a space or a letter anywhere refuses the whole suffix, so a result is never a
    // partly read number.
    for (char c : rest) {
      if (c < '0' || c > '9') return kNoNumber;
      n = n * 10 + (c - '0');
    }
    return n;
  }

  // The families in their order, then the catalogue.
  static CommandBinding ReadId(std::string_view id) {
    using zt::text::EqualsNoCase;
    using zt::text::StartsWithNoCase;
    // The prefix length passed on must equal the length of the literal, 13 here. The bare
    // "mnuDictChoice" is still taken as the family, but without a number.
    if (StartsWithNoCase(id, "mnuDictChoice")) return {R::kDictChoice, SuffixNumber(id, 13)};
    // The suffix is not read as a number for this family. The binding carries 0, and whatever
    // tells the entries apart has to come from the id, caption or tag.
    if (StartsWithNoCase(id, "mnuPictDictChoice_")) return {R::kPictDictChoice, 0};
    if (StartsWithNoCase(id, "mnuLangChoice")) return {R::kLangChoice, SuffixNumber(id, 13)};
    // The bare id is the menu itself and not an entry, so it is let through to the catalogue
    // look-up. "mnuQuickPick3" gives 3.
    if (StartsWithNoCase(id, "mnuQuickPick") && !EqualsNoCase(id, "mnuQuickPick")) {
      return {R::kQuickPick, SuffixNumber(id, 12)};
    }
    // The sets' entries are the family and a number; the "<empty>"
    // placeholders ("mnuButtonSetEmpty") apply nothing.
    if (StartsWithNoCase(id, "mnuButtonSet") && !EqualsNoCase(id, "mnuButtonSet")) {
      return {R::kApplyToolbarSet, SuffixNumber(id, 12)};
    }
    // The pop-up's entries bind to the same procedure as the menu bar's, so
    // "mnuToolbarPopupApplySet2" and "mnuButtonSet2" yield equal bindings.
    if (StartsWithNoCase(id, "mnuToolbarPopupApplySet") &&
        !EqualsNoCase(id, "mnuToolbarPopupApplySet")) {
      return {R::kApplyToolbarSet, SuffixNumber(id, 23)};
    }
    const std::optional<Cmd> command = app::FindCommand(id);
    // A window entry keeps its own command as the target, with 0 as the number; which window is
    // meant follows from the command, and rowOf leads it to the mnuWindow* row.
    if (command && app::NumberIn(app::numbered::mnuWindow, *command) > 0) return {*command, 0};
    if (StartsWithNoCase(id, "VLSearch_")) return {R::kVocabularySearch, 0};
    if (StartsWithNoCase(id, "VLHighlight_")) return {R::kVocabularyHighlight, 0};
    if (command) return {*command, 0};
    // An id that is neither a family's entry nor in the catalogue gives an empty binding, without
    // a target to run.
    return {};
  }
};

// Built at the first call, and the language guarantees that this happens once. The table then
// lives until the program ends, so the row pointers and references handed out below may be kept.
const Table& TheTable() {
  static const Table table;
  return table;
}

}  // namespace

// Reads the text afresh on each call and does not need the table. Callers that run a command often
// keep the binding.
CommandBinding BindCommand(std::string_view id) { return Table::ReadId(id); }

// Gives the same result as reading the command's name, from the prepared array. The id is used as
// an index without a range check, so it must be a catalogued one.
CommandBinding BindCommand(app::CommandId id) {
  return TheTable().commandBindings[static_cast<std::size_t>(id)];
}

// Null when no row stands for the procedure. That is so for mnuImageFill, which is the target of
// the colour rows but has no row of its own, so callers have to test the result.
const CommandRow* FindRow(app::Procedure procedure) { return TheTable().rowOf[procedure.Index()]; }

// Goes by the catalogue alone and knows nothing of the family prefixes. An unknown id gives null,
// and so does a known command without a menu row, such as a window entry.
const CommandRow* FindMenuRow(std::string_view id) {
  const std::optional<app::CommandId> command = app::FindCommand(id);
  return command ? FindMenuRow(*command) : nullptr;
}

const CommandRow* FindMenuRow(app::CommandId id) {
  const Table& t = TheTable();
  const int16_t at = t.menuIndex[static_cast<std::size_t>(id)];
  return at < 0 ? nullptr : &t.menu[static_cast<std::size_t>(at)];
}

// An unknown key becomes -1, which ToolbarRowAt turns into null, so no test is needed in between.
const CommandRow* FindToolbarRow(std::string_view key) { return ToolbarRowAt(ToolbarRowIndex(key)); }

// Meant to be asked once, as a button is made; the place can then be used with ToolbarRowAt
// without folding and hashing the key at each click.
int32_t ToolbarRowIndex(std::string_view key) {
  const Table& t = TheTable();
  auto it = t.toolbarIndex.find(zt::text::Fold(key));
  return it == t.toolbarIndex.end() ? -1 : static_cast<int32_t>(it->second);
}

const CommandRow* ToolbarRowAt(int32_t index) {
  const std::vector<CommandRow>& rows = TheTable().toolbar;
  // Accepts any number, including the -1 of a failed look-up, and answers null outside the rows.
  if (index < 0 || static_cast<std::size_t>(index) >= rows.size()) return nullptr;
  return &rows[static_cast<std::size_t>(index)];
}

// Undoes the shift caused by the double row of the toolbar sets. Families before the sets sit at
// their own number, the sets give rows 4 and 5, and a later one sits one further on: the windows,
// family 5, are row 6. The pointers lead into the table and are not the caller's to free.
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

// A plain search through kPreparing. The table asks it once for each row and keeps the answer in
// the prepares flag. A procedure that is not listed gives false, so a new command that needs the
// active document readied has to be added there.
bool TargetPrepares(app::Procedure target) {
  for (app::Procedure t : kPreparing)
    if (target == t) return true;
  return false;
}

// With kNotBuilt empty the loop has nothing to compare and each target counts as built. Listing a
// target there marks all its rows at once, in the menu, the toolbar and the families.
bool TargetBuilt(app::Procedure target) {
  for (app::Procedure t : kNotBuilt)
    if (target == t) return false;
  return true;
}

}  // namespace mainframe
