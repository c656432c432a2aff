// Zandrel Tessaly - GPL-3.0-or-later
// The command sets as data: one row a step, in the order the steps are
// applied (a later step wins over an earlier one on the same target).
#include "app/modes/commandsets.h"

namespace app::sets {
namespace {

// Decides, for each state of the program, which commands, toolbar buttons and frame controls are
// enabled, shown or checked. Each array is one set; kSets gives it a name and a failure rule, and
// AllSets hands the table to the interpreter, which looks a set up by name and runs its rows from
// top to bottom. A row holds a verb or a procedure, then targets or numbers, then a condition. The
// string macros are pasted into targets and conditions, so a change to one reaches each row that
// uses it. Sets that read Arg take their value from the caller of RunSet.
constexpr Verb E = Verb::kEnable;
constexpr Verb S = Verb::kShow;
constexpr Verb C = Verb::kCheck;
// On an N row the third column is the new caption, so the caption is written whenever the row is
// reached. Choosing between two captions takes an IF around them, as in kNoteTools.
constexpr Verb N = Verb::kName;
// The condition stands in the third column and the second has no effect. Blocks may nest; each IF
// needs an END of its own and has at most one ELSE before it.
constexpr Verb IF = Verb::kIf;
constexpr Verb ELSE = Verb::kElse;
constexpr Verb END = Verb::kEnd;
// Ends the set when its condition holds. Rows that need a document can then stand below it without
// an IF of their own, as at the end of kImageFile.
constexpr Verb STOP = Verb::kStopIf;
// A call: {P::kAppBar, "1 12", cond} calls AppBar with 1 and 12.
using P = Proc;

// The frame's zoom and page controls of both combo-bar layouts.
#define ZOOM_PAGE                                                                       \
  "spnZoomIn spnZoomIn2 spnZoomOut spnZoomOut2 comboZoom comboZoom2 cmdFirstPage "       \
  "cmdFirstPage2 spnPageUp spnPageUp2 spnPageDown spnPageDown2 txtPage txtPage2 "       \
  "cmdLastPage cmdLastPage2"
// Lists like this are joined to their neighbours by pasting string literals, so the neighbour must
// bring the space, as in ROTATE " mnuReplace". Without it the two ids at the seam become one word.
// For "mnu" ids that fails the catalogue check, but a frame control's name is not checked there.
#define SHOW_ANNOTATIONS                                                                \
  "mnuShowAnnotationsNotes mnuShowAnnotationsSounds mnuShowAnnotationsHighlighting "    \
  "mnuShowAnnotationsCircles mnuShowAnnotationsBookmarks"
// The layout commands of text. kEditable turns them on when text is shown and otherwise leaves
// them to "not Pic"; kReadOnly and kNoFile turn them off.
#define LINES_ALIGN                                                                     \
  "mnuLineSpacingSingle mnuLineSpacingDouble mnuLineSpacingTriple mnuAlignmentLeft "    \
  "mnuAlignmentRight mnuAlignmentCenter"
// The rows that can switch rotation on ask for Edit or, in kEditable, for a picture outside
// thumbnail view. Text files, read-only documents and the state without a file switch it off.
#define ROTATE "mnuRotateRight mnuRotateLeft mnuRotate180"
// kTextFile does not use this list, because it turns the five fit commands off and leaves the four
// zoom commands on outside Web. A command added here has to be placed there by hand.
#define FIT_ZOOM                                                                        \
  "mnuViewFitToTextWidth mnuViewFitToTextHeight mnuViewFitToWidth mnuViewFitToHeight "  \
  "mnuFormatFitToPage mnuZoomIn mnuZoomOut mnuZoom100 mnuZoomToMyZoom"
// A target list may mix kinds: 36 is a toolbar button among menu commands, and the interpreter
// sorts them word by word. mnuRMBWPTrain often stands beside this list but not in it, since most
// of its rows also ask for PredLock.
#define UNDERLYING                                                                      \
  "mnuEditReplaceWord mnuRMBEditReplaceWord mnuEditUnderlyingText 36 "                  \
  "mnuEditUnderlyingTextPopup"
// Black, white and pick are left out because they have the weaker condition FILL_BLACK, while
// these fourteen colours need FILL_COLOUR.
#define FILL_COLOURS                                                                    \
  "mnuImageFillDarkBlue mnuImageFillDarkGreen mnuImageFillDarkCyan mnuImageFillDarkRed " \
  "mnuImageFillDarkMagenta mnuImageFillDarkYellow mnuImageFillGray mnuImageFillDarkGray " \
  "mnuImageFillBlue mnuImageFillGreen mnuImageFillCyan mnuImageFillRed "                \
  "mnuImageFillMagenta mnuImageFillYellow"
// The same fourteen colours under the pop-up menu's own ids. Nothing compares the two lists, so a
// colour added to one must be added to the other.
#define FILL_COLOURS_POPUP                                                              \
  "mnuImageFillDarkBluePopup mnuImageFillDarkGreenPopup mnuImageFillDarkCyanPopup "     \
  "mnuImageFillDarkRedPopup mnuImageFillDarkMagentaPopup mnuImageFillDarkYellowPopup "  \
  "mnuImageFillGrayPopup mnuImageFillDarkGrayPopup mnuImageFillBluePopup "              \
  "mnuImageFillGreenPopup mnuImageFillCyanPopup mnuImageFillRedPopup "                  \
  "mnuImageFillMagentaPopup mnuImageFillYellowPopup"

// The note commands' facts.
#define BUSY "not Scanning and not NoText"
// BUSY, despite its name, holds while neither scanning nor the no-text mode is on. The outer
// parentheses make the whole text one operand, so a row can put " and Pic" after it or "BubbleSel
// and " before such a text without changing its sense. Adding asks for an editable page with
// nothing selected and no pane open: as soon as a note is selected AnyNoteSel is true and the add
// commands go off.
#define ADD_NOTE                                                                        \
  "(not Editors and ShowNotes and Edit and Page and not AnyNoteSel and not VoiceSel "   \
  "and not PaneOpen and not Reading and " BUSY " and not Thumb and not UnderlyingEdit)"
// Differs from ADD_NOTE in one label, ShowSounds in place of ShowNotes, so hiding the sounds turns
// off the sound commands and leaves the note commands alone. A change to the shared part belongs
// in both.
#define ADD_SOUND                                                                       \
  "(not Editors and ShowSounds and Edit and Page and not AnyNoteSel and not VoiceSel "  \
  "and not PaneOpen and not Reading and " BUSY " and not Thumb and not UnderlyingEdit)"
// Neither Edit nor Reading is asked for, so the condition can hold in a read-only document and
// during reading. It needs PaneOpen where ADD_NOTE needs the opposite, so closing and adding are
// not on together.
#define CLOSE_NOTE                                                                      \
  "(not Editors and ShowNotes and Page and PaneOpen and " BUSY                          \
  " and not Thumb and not UnderlyingEdit)"
// The inner parentheses matter because "and" binds tighter than "or". Without those round "ImgOp
// or NoteObject", an image operation in progress would make the whole text true whatever the other
// facts said. Either shown notes or shown sounds will do, since the command serves both kinds.
#define DELETE_NOTE                                                                     \
  "((ImgOp or NoteObject) and not Editors and (ShowNotes or ShowSounds) and Edit and "  \
  "Page and not Reading and " BUSY " and not Thumb and not UnderlyingEdit)"

// A fill works on the marked area of a visible image, so without a rubber band the black, white
// and pick commands are off. DocActive is read live; the other two facts are held for the run.
#define FILL_BLACK "(DocActive and ImageShown and RubberBand)"
// This is FILL_BLACK with ColorShown added, so whenever it holds FILL_BLACK holds too. With an
// area marked and ColorShown false, black is offered and the colours are not.
#define FILL_COLOUR "(DocActive and ImageShown and RubberBand and ColorShown)"
// Close > Reference Windows has something to close only beside a reference
// window; the Window menu makes it exact as it opens.
#define CLOSE_REFERENCE {E, "mnuCloseAllLexical", "DictWindow"}

// For a document shown as images. The scan rows sit inside "not Scanning", so a scan in progress
// keeps the scan commands as they are. STOP leaves before the calls that need a document when
// there is none. An editable document in thumbnail view fails "Edit and not Thumb" and gets the
// read-only call. The two combo calls are repeated after that block to have the last word on the
// combos, and kTextLayerCheck must stay last, because it puts the no-text refusals over all the
// rows above.
constexpr Step kImageFile[] = {
    CLOSE_REFERENCE,
    {P::kEnableFormatCombos, "", "Off"},
    {P::kEnableLanguageCombos, "", "On"},
    {P::kSetImageFillUI, "", ""},
    {P::kBuildZoomCombos, "", "On"},
    {S, "7", "not Thumb"},
    {E, "7", "ReadOK and not Thumb"},
    {S, "1004", "Off"},
    {E, "1 2 6 8 11", "not Thumb"},
    {E, "4", "not Thumb and PrintOK"},
    {E, "10", "not Thumb"},
    {E, "12", "not Thumb and SylDict"},
    {E, "39", "not Thumb"},
    {E, "mnuThumbnailView 28", "Page"},
    {P::kEnablePageThumbnail, "", "Page"},
    {E, "mnuIncreaseWordSpacing mnuDecreaseWordSpacing", "Off"},
    {P::kAppBar, "1 12", ""},
    {P::kAppBar, "2 1", ""},
    {E, "mnuPauseReadingPopup", "Off"},
    {S, "mnuPauseReadingPopup", "Off"},
    {E, "mnuNewTextFile mnuTipOfTheDay mnuTipOfTheDayPrev", "not Thumb"},
    {E, "mnuImportFile", "not Thumb and Import"},
    {E, "mnuOpen mnuOpenFromLibrary mnuSaveToLibrary mnuReadBack", "not Thumb"},
    {S, "mnuReadStartReading", "not Thumb"},
    {E, "mnuReadStartReading", "ReadOK and not Thumb"},
    {E, "mnuPauseReading", "Off"},
    {S, "mnuPauseReading", "Off"},
    {E, "mnuReadForward", "not Thumb"},
    {E, "mnuOptions mnuConfigureLibrary", "On"},
    {E, "mnuUndo", "Off"},
    {E, "31", "On"},
    {P::kEnableQuickPicks, "", "not Thumb"},
    {E, "mnuAnnPopupProps", "On"},
    {E, "mnuAnnPopupDelete", "Edit"},
    {E, "mnuFileJoin mnuHelpTutorial", "not Thumb"},
    {E, "mnuImageSelector mnuImageSelectorPopup", "not Thumb and CopyOK"},
    {IF, "", "not Scanning"},
    {P::kSetScanButtons, "", "Off"},
    {E, "mnuUseColor", "ScanOK"},
    {E, "mnuScanNew", "not Thumb and ScanOK"},
    {E, "mnuScanCancelScanning", "Off"},
    {E, "mnuBatchMode mnuUseADF", "not Thumb and ScanOK"},
    {E, "mnuSetScanArea", "ScanOK"},
    {E, "mnuScanOptimization mnuSelectScanner", "SetupOK"},
    {E, "mnuTwoPageMode", "ScanOK and not Colour"},
    {E, "mnuDuplex", "ScanOK"},
    {END, "", ""},
    {E, "mnuNewImageFile", "not Thumb and ScanOK"},
    {E, "mnuExportFile", "Off"},
    {E, "mnuClose", "On"},
    {E, "mnuInsertPic mnuPictureProps", "Off"},
    {E, "mnuSave mnuSaveAs", "not Thumb"},
    {E, "mnuSavePartial", "not Thumb and CopyOK"},
    {E, "3", "not Thumb"},
    {E, "mnuMailRecipAttach mnuMailRecipText", "not Thumb and CopyOK"},
    {E, "mnuPrint", "not Thumb and PrintOK"},
    {E, "mnuCreateMP3 mnuExtractAnnotations mnuExtractText 45 46", "not Thumb and CopyOK"},
    {P::kEnableCutMenus, "", "Off"},
    {P::kEnableCopyMenus, "", "CopyOK and Sel and not Thumb"},
    {P::kEnablePasteMenus, "", "Off"},
    {E, "mnuSelectAll", "not Thumb"},
    {E, "mnuPageBreak", "Off"},
    {E, "mnuEnableEditing", "not Thumb"},
    {E, "mnuSearch mnuSearchObject " UNDERLYING, "not Thumb and Page"},
    {E, "mnuRMBWPTrain", "PredLock and Page and not Thumb"},
    {E, "mnuReplace", "not Thumb and Page"},
    {E, FIT_ZOOM, "not Thumb"},
    {E, ROTATE, "not Thumb and Edit"},
    {P::kEnablePageNavigation, "", "not Thumb"},
    {E, SHOW_ANNOTATIONS, "not Thumb"},
    {E, "mnuFileProps", "not Thumb and Page"},
    {E, "mnuGetDefinition mnuGetWordPicture mnuGetSynonyms", "not Thumb"},
    {E, "mnuGetSyllables", "not Thumb and SylDict"},
    {E, "mnuReadPausePopup", "ReadOK and not Thumb"},
    {E, "mnuGetDefinitionPopUp", "not Thumb and DictLock"},
    {E, "mnuGetSynonymsPopup", "not Thumb and SynLock"},
    {P::kEnableRightButtonZoom, "", "not Thumb"},
    {P::kSetSilentReadingTools, "", ""},
    {E, ZOOM_PAGE, "not Thumb"},
    {P::kEnableBookmarkTools, "", "Page and not Thumb and not NoteSel"},
    {STOP, "", "not HaveDoc"},
    {IF, "", "Edit and not Thumb"},
    {P::kSetStateEditable, "", ""},
    {ELSE, "", ""},
    {P::kSetStateReadOnly, "", ""},
    {END, "", ""},
    {P::kEnableFormatCombos, "", "Off"},
    {P::kEnableLanguageCombos, "", "On"},
    {P::kTextLayerCheck, "", ""},
};

// For a document shown as text. The no-text mode is cleared first, since its refusals would
// otherwise meet the enables below; NoText is live, so later conditions see the change. In the
// scan block, own-format text that is not editable loses 5, 1002 and mnuScanNew, while other text
// gets them by ScanOK; both branches turn replacing, recognising again and the two editors off.
// The editable or read-only call stands midway: rows below it, such as ROTATE with Off, win over
// what it wrote, but rows above it do not.
constexpr Step kTextFile[] = {
    {IF, "", "NoText"},
    {P::kClearNoTextState, "", ""},
    {END, "", ""},
    CLOSE_REFERENCE,
    {P::kEnableFormatCombos, "", "Edit"},
    {P::kEnableLanguageCombos, "", "DictWindow or Edit"},
    {P::kBuildZoomCombos, "", "Off"},
    {P::kSetImageFillUI, "", ""},
    {E, "1 2", "On"},
    {E, "6", "not Web"},
    {S, "7", "On"},
    {E, "7", "ReadOK and not Web"},
    {S, "1004", "Off"},
    {E, "mnuThumbnailView 28", "Off"},
    {P::kEnablePageThumbnail, "", "On"},
    {P::kAppBar, "1 12", ""},
    {P::kAppBar, "2 1", ""},
    {E, "8", "not Web"},
    {E, "mnuNewTextFile mnuTipOfTheDay mnuTipOfTheDayPrev mnuOpen mnuOpenFromLibrary "
        "mnuSaveToLibrary", "On"},
    {E, "mnuImportFile", "Import"},
    {E, "mnuExtractAnnotations mnuExtractText 45 46 mnuFileJoin", "not Web"},
    {E, "mnuHelpTutorial", "On"},
    {P::kEnableQuickPicks, "", "On"},
    {E, "mnuReadBack", "not Web"},
    {E, "mnuReadStartReading", "ReadOK and not Web"},
    {E, "mnuReadForward", "not Web"},
    {E, "mnuOptions mnuConfigureLibrary 31", "On"},
    {E, "mnuImageSelector mnuImageSelectorPopup", "Off"},
    {E, "mnuUndo", "not Web"},
    {IF, "", "not Scanning"},
    {IF, "", "Own and not Edit"},
    {P::kSetScanButtons, "", "Off"},
    {E, "5 1002 mnuScanNew mnuScanCancelScanning mnuScanReplacePage mnuReRecognize "
        "mnuZoneEditor mnuZoneEditorPopup 37 mnuHFEditor mnuHFEditorPopup 47 mnuScanInsertScan",
     "Off"},
    {E, "mnuBatchMode mnuUseADF mnuSetScanArea", "ScanOK"},
    {E, "mnuScanOptimization mnuSelectScanner", "SetupOK"},
    {ELSE, "", ""},
    {P::kSetScanButtons, "", "Off"},
    {E, "5 1002", "ScanOK"},
    {E, "mnuUseColor mnuScanNew", "ScanOK"},
    {E, "mnuScanCancelScanning mnuScanReplacePage mnuReRecognize mnuZoneEditor "
        "mnuZoneEditorPopup 37 mnuHFEditor mnuHFEditorPopup 47 mnuScanInsertScan",
     "Off"},
    {E, "mnuBatchMode mnuUseADF mnuSetScanArea", "ScanOK"},
    {E, "mnuScanOptimization mnuSelectScanner", "SetupOK"},
    {E, "mnuTwoPageMode", "ScanOK and not Colour"},
    {E, "mnuDuplex", "ScanOK"},
    {END, "", ""},
    {END, "", ""},
    {E, "mnuNewImageFile", "ScanOK"},
    {E, "mnuSavePageSettings mnuForgetPageView", "Off"},
    {E, "mnuClose", "On"},
    {E, "mnuInsertPic mnuPictureProps", "Edit"},
    {E, "mnuExportFile",
     "Import and HaveDoc and not PlainText and not HelpFile and not DictWindow and CopyOK"},
    {E, "mnuSave 3", "Edit"},
    {E, "mnuSaveAs", "not Web"},
    {E, "mnuSavePartial mnuMailRecipAttach mnuMailRecipText", "CopyOK"},
    {P::kEnableCopyMenus, "", "CopyOK and Sel"},
    {E, "mnuPrint", "PrintOK"},
    {E, "mnuCreateMP3", "CopyOK"},
    {E, "mnuSelectAll", "not Web"},
    {E, UNDERLYING, "Off"},
    {E, "mnuSearch mnuSearchObject mnuReplace", "not Web"},
    {E, "mnuEditDeletePage", "Off"},
    {E, "mnuRMBWPTrain", "PredLock"},
    {IF, "", "Edit"},
    {P::kSetStateEditable, "", ""},
    {ELSE, "", ""},
    {P::kSetStateReadOnly, "", ""},
    {END, "", ""},
    {E, "mnuEnableEditing", "Edit"},
    {E, "mnuViewFitToTextWidth mnuViewFitToTextHeight mnuViewFitToWidth mnuViewFitToHeight "
        "mnuFormatFitToPage", "Off"},
    {E, "mnuZoomIn mnuZoomOut mnuZoom100 mnuZoomToMyZoom", "not Web"},
    {E, ROTATE, "Off"},
    {P::kEnablePageNavigation, "", "On"},
    {E, "mnuFileProps", "not Web and Own"},
    {IF, "", "HaveDoc"},
    {E, SHOW_ANNOTATIONS, "ImageShown"},
    {END, "", ""},
    {E, "mnuGetDefinition mnuGetWordPicture mnuGetSynonyms", "not Web"},
    {E, "mnuGetSyllables", "not Web and SylDict"},
    {E, "mnuPauseReadingPopup", "Off"},
    {S, "mnuPauseReadingPopup", "Off"},
    {S, "mnuReadPausePopup", "not Web"},
    {E, "mnuReadPausePopup", "ReadOK and not Web"},
    {E, "mnuGetDefinitionPopUp", "not Web and DictLock"},
    {E, "mnuGetSynonymsPopup", "not Web and SynLock"},
    {P::kEnableRightButtonZoom, "", "not Web"},
    {P::kSetSilentReadingTools, "", ""},
    {E, ZOOM_PAGE, "not Web"},
    {E, "11", "not Web"},
    {E, "4", "PrintOK"},
    {E, "10", "not Web"},
    {E, "12", "not Web and SylDict"},
    {E, "39", "not Web"},
};

// For the state without a file. Fit, zoom and page rows ask for EditorOpen where one might expect
// Off, because a zone or HF editor can be open with no file and keeps them; the right-button zoom
// is left untouched then too. The thumbnail row asks CurrentThumb, which looks at the current
// document and not at the set's. The second group of ADF commands is written only outside batch
// mode. Button 7 stays visible but disabled, with 1004 hidden.
constexpr Step kNoFile[] = {
    {IF, "", "NoText"},
    {P::kClearNoTextState, "", ""},
    {END, "", ""},
    CLOSE_REFERENCE,
    {P::kUpdateThumbnail, "-1", ""},
    {P::kEnableFormatCombos, "", "Off"},
    {P::kEnableLanguageCombos, "", "Off"},
    {P::kUpdateNoteTools, "0", ""},
    {P::kSetImageFillUI, "", ""},
    {E, "mnuExtractAnnotations mnuExtractText 45 46 mnuIncreaseWordSpacing "
        "mnuDecreaseWordSpacing", "Off"},
    {E, "mnuPauseReadingPopup", "Off"},
    {S, "mnuPauseReadingPopup", "Off"},
    {E, "mnuNewTextFile mnuTipOfTheDay mnuTipOfTheDayPrev mnuOpen mnuOpenFromLibrary", "On"},
    {E, "mnuSaveToLibrary", "Off"},
    {E, "mnuImportFile", "Import"},
    {E, "mnuFileJoin mnuHelpTutorial", "On"},
    {S, "7", "On"},
    {E, "7", "Off"},
    {S, "1004", "Off"},
    {E, "1 2", "On"},
    {E, "6 8", "Off"},
    {S, "mnuPauseReading", "Off"},
    {E, "mnuPauseReading", "Off"},
    {E, "mnuThumbnailView 28", "CurrentThumb"},
    {P::kEnablePageThumbnail, "", "On"},
    {P::kAppBar, "1 6", ""},
    {P::kAppBar, "2 1", ""},
    {E, "mnuReadBack mnuReadStartReading mnuReadForward mnuUndo", "Off"},
    {E, "mnuOptions mnuConfigureLibrary 31", "On"},
    {P::kEnableQuickPicks, "", "On"},
    {E, "mnuImageSelector mnuImageSelectorPopup", "Off"},
    {IF, "", "not Scanning"},
    {P::kSetScanButtons, "", "Off"},
    {E, "5 1002 mnuUseColor mnuScanNew", "ScanOK"},
    {E, "mnuScanCancelScanning mnuScanReplacePage mnuReRecognize mnuZoneEditor "
        "mnuZoneEditorPopup 37 mnuHFEditor mnuHFEditorPopup 47 mnuScanInsertScan mnuInsertTiff",
     "Off"},
    {E, "mnuBatchMode mnuUseADF mnuSetScanArea", "ScanOK"},
    {E, "mnuScanOptimization mnuSelectScanner", "SetupOK"},
    {E, "mnuTwoPageMode", "ScanOK and not Colour"},
    {E, "mnuDuplex", "ScanOK"},
    {END, "", ""},
    {E, "mnuNewImageFile", "ScanOK"},
    {E, "mnuSavePageSettings mnuForgetPageView mnuExportFile mnuClose mnuSave mnuSaveAs "
        "mnuSavePartial mnuMailRecipText mnuMailRecipAttach mnuPrint mnuCreateMP3 mnuInsertPic "
        "mnuPictureProps mnuLexiquaHistory", "Off"},
    {P::kEnableCutMenus, "", "Off"},
    {P::kEnableCopyMenus, "", "Off"},
    {P::kEnablePasteMenus, "", "Off"},
    {E, "mnuSelectAll mnuPageBreak mnuEnableEditing " UNDERLYING
        " mnuRMBWPTrain mnuSearch mnuSearchObject mnuReplace mnuEditDeletePage "
        "mnuInsertExistingPage mnuInsertTiff", "Off"},
    {P::kTurnOffWordPrediction, "", ""},
    {IF, "", "not BatchMode"},
    {E, "mnuUseADF mnuUseADFSingle mnuUseADFDouble", "ScanOK"},
    {END, "", ""},
    {E, FIT_ZOOM, "EditorOpen"},
    {E, ROTATE, "Off"},
    {P::kEnablePageNavigation, "", "EditorOpen"},
    {E, SHOW_ANNOTATIONS " " LINES_ALIGN
        " mnuGetDefinition mnuGetWordPicture mnuGetSynonyms mnuGetSyllables "
        "mnuGetDefinitionPopUp mnuGetSynonymsPopup", "Off"},
    {IF, "", "not EditorOpen"},
    {P::kEnableRightButtonZoom, "", "Off"},
    {END, "", ""},
    {E, "11 3 4 10 12", "Off"},
    {P::kEnableBookmarkTools, "", "Off"},
    {P::kEnableBackColorButton, "", "Off"},
    {E, "39", "Off"},
    {P::kSetSilentReadingTools, "", ""},
    {E, ZOOM_PAGE, "EditorOpen"},
    {P::kEnableHighlighterButtons, "", "Off"},
    {E, "mnuNote mnuTeacherNote mnuStickyNote mnuMarkupTest 34 mnuTransNote mnuRemoveNote "
        "mnuDeleteNote mnuAddSound mnuRMBNote mnuRMBStickyNote mnuRMBStickyText mnuRMBNoteClose "
        "mnuRMBNoteDelete mnuRMBWPTrain mnuRMBSound mnuSpellCheck mnuSpellCheckPopup "
        "mnuRankedSpelling 29 mnuWordPrediction 30 mnuFileProps", "Off"},
};

// The ten commands follow the one boolean given to the set, with no fact of their own, so any test
// of the document has to be made by the caller.
constexpr Step kRightButtonZoom[] = {
    {E, "mnuRightButtonZoom mnuRightButtonZoomIn10 mnuRightButtonZoomOut10 "
        "mnuRightButtonZoomMyZoom mnuRightButtonZoom75 mnuRightButtonZoom100 "
        "mnuRightButtonZoom200 mnuRightButtonZoom300 mnuRightButtonZoom400 "
        "mnuRightButtonZoom500", "Arg"},
};

// For the time a scan runs. kSetScanButtons comes before the row that turns mnuScanNew off, so
// that the Off wins. Colour chooses which of the two cancel commands is shown, while ScanOK
// enables both. It is the one set registered with kStop: if a step throws, the rest are not
// applied, including the last, which puts the focus back on the document.
constexpr Step kScanningState[] = {
    {E, "mnuOptions mnuConfigureLibrary 31 mnuNewImageFile mnuNewTextFile mnuTipOfTheDay "
        "mnuTipOfTheDayPrev mnuOpen mnuOpenFromLibrary mnuSaveToLibrary mnuImportFile mnuClose "
        "mnuSave mnuSaveAs mnuSavePartial mnuMailRecipAttach mnuMailRecipText mnuPrint "
        "mnuCreateMP3 mnuFileJoin mnuHelpTutorial", "Off"},
    {P::kEnableQuickPicks, "", "Off"},
    {P::kUpdateNoteTools, "0", ""},
    {E, "mnuAnnPopupProps mnuAnnPopupDelete", "Off"},
    {P::kEnableCutMenus, "", "Off"},
    {P::kEnableCopyMenus, "", "Off"},
    {E, "mnuSelectAll", "Off"},
    {P::kEnablePasteMenus, "", "Off"},
    {E, "mnuPageBreak mnuEnableEditing " UNDERLYING
        " mnuRMBWPTrain mnuSearch mnuSearchObject mnuReplace mnuEditDeletePage mnuThumbnailView 28",
     "Off"},
    {P::kSetScanButtons, "", "On"},
    {E, "mnuScanNew mnuScanNewColor mnuScanReplacePage mnuReRecognize mnuZoneEditor "
        "mnuZoneEditorPopup 37 mnuHFEditor mnuHFEditorPopup 47 mnuScanInsertScan mnuInsertTiff "
        "mnuTwoPageMode mnuDuplex", "Off"},
    {IF, "", "Colour"},
    {S, "mnuScanCancelScanningColor", "On"},
    {ELSE, "", ""},
    {S, "mnuScanCancelScanning", "On"},
    {END, "", ""},
    {E, "mnuScanCancelScanning mnuScanCancelScanningColor", "ScanOK"},
    {E, "mnuBatchMode mnuUseADF mnuSetScanArea mnuScanOptimization mnuSelectScanner 1 2 3 4 "
        "mnuUseColor", "Off"},
    {P::kEnablePageControls, "", "Off"},
    {P::kFocusDocument, "", ""},
};

// For the time a document is read aloud. The conditions are constants, so the result does not
// depend on the document. Start and pause change places three times over: mnuReadStartReading for
// mnuPauseReading, mnuReadPausePopup for mnuPauseReadingPopup, and button 7 for 1004. Each pair
// has S rows and E rows because being visible and being enabled are separate, and a command left
// shown but disabled would be of no use. Nothing is saved here; kNotReading works the old state
// out again.
constexpr Step kReadingState[] = {
    {P::kEnableFormatCombos, "", "Off"},
    {P::kEnableLanguageCombos, "", "Off"},
    {P::kEnableCutMenus, "", "Off"},
    {P::kEnableCopyMenus, "", "Off"},
    {E, "mnuSelectAll mnuImageSelector mnuImageSelectorPopup", "Off"},
    {P::kEnablePasteMenus, "", "Off"},
    {E, "mnuPageBreak mnuSearch mnuSearchObject mnuReplace mnuEnableEditing " UNDERLYING
        " mnuRMBWPTrain mnuEditDeletePage mnuUndo mnuPrint mnuCreateMP3 mnuSave mnuSaveAs "
        "mnuSavePartial mnuMailRecipAttach mnuMailRecipText mnuAnnPopupProps mnuAnnPopupDelete "
        "mnuSilentReading mnuSetScanArea mnuScanOptimization mnuSelectScanner "
        "mnuInsertExistingPage mnuInsertTiff mnuNewImageFile mnuNewTextFile mnuTipOfTheDay "
        "mnuTipOfTheDayPrev mnuOpen mnuOpenFromLibrary mnuSaveToLibrary", "Off"},
    {P::kEnableQuickPicks, "", "Off"},
    {E, "mnuFileJoin mnuHelpTutorial", "Off"},
    {P::kRestorePendingSelection, "", "Off"},
    {S, "mnuPauseReading", "On"},
    {E, "mnuPauseReading", "On"},
    {S, "mnuReadStartReading", "Off"},
    {E, "mnuReadStartReading", "Off"},
    {E, "mnuGetDefinition mnuGetWordPicture mnuGetSynonyms mnuGetSyllables mnuSpellWords "
        "mnuReadPausePopup", "Off"},
    {S, "mnuReadPausePopup", "Off"},
    {S, "mnuPauseReadingPopup", "On"},
    {E, "mnuPauseReadingPopup", "On"},
    {E, "mnuGetDefinitionPopUp mnuGetSynonymsPopup", "Off"},
    {S, "7", "Off"},
    {S, "1004", "On"},
    {E, "1004", "On"},
    {E, "11 9 1005 1 2 13 10 12 4 3", "Off"},
    {P::kEnableBookmarkTools, "", "Off"},
    {E, "39", "Off"},
    {P::kAppBar, "1 1", ""},
    {P::kAppBar, "2 12", ""},
    {P::kUpdateNoteTools, "0", ""},
    {P::kEnableHighlighterButtons, "", "Off"},
    {E, "mnuSpellCheckPopup mnuSpellCheck mnuRankedSpelling 29 mnuWordPrediction 30", "Off"},
    {P::kSendBrowserReading, "", ""},
};

// Takes back what kReadingState did. As no earlier state was stored, each row asks the facts
// again: mnuPrint, for one, returns only with PrintOK and Page. A command added to the reading set
// therefore needs a row here. The AppBar calls are the mirror of the reading set's, 2 with 1 and 1
// with 12 in place of 1 with 1 and 2 with 12. UpdateNoteTools is given no number and so works on
// the set's document, and only when the footnote pane of a text is current.
constexpr Step kNotReading[] = {
    {P::kUpdateEditCommands, "", ""},
    {E, "mnuSelectAll", "On"},
    {IF, "", "HaveDoc"},
    {E, "mnuImageSelector mnuImageSelectorPopup", "Pic and CopyOK"},
    {E, "mnuEnableEditing", "Edit"},
    {E, "mnuReplace", "Edit and Page"},
    {E, "mnuUndo", "Text and Edit"},
    {P::kUpdateEditCommands, "", ""},
    {ELSE, "", ""},
    {E, "mnuImageSelector mnuImageSelectorPopup mnuEnableEditing mnuReplace mnuUndo", "Off"},
    {END, "", ""},
    {E, "mnuSearch mnuSearchObject", "Page"},
    {S, "mnuReadStartReading", "On"},
    {E, "mnuReadStartReading", "ReadOK and HaveDoc"},
    {S, "mnuPauseReading", "Off"},
    {E, "mnuPauseReading", "Off"},
    {E, "mnuGetDefinition mnuGetWordPicture mnuGetSynonyms", "HaveDoc"},
    {E, "mnuGetSyllables", "HaveDoc and SylDict"},
    {E, "mnuSpellWords", "On"},
    {S, "mnuReadPausePopup", "On"},
    {E, "mnuReadPausePopup", "ReadOK and HaveDoc"},
    {E, "mnuPauseReadingPopup", "Off"},
    {S, "mnuPauseReadingPopup", "Off"},
    {E, "mnuGetDefinitionPopUp", "DictLock and HaveDoc"},
    {E, "mnuGetSynonymsPopup", "SynLock and HaveDoc"},
    {E, "mnuAnnPopupProps", "On"},
    {E, "mnuAnnPopupDelete", "Edit"},
    {E, "mnuSilentReading", "On"},
    {E, "mnuPrint", "PrintOK and Page"},
    {E, "mnuCreateMP3", "CopyOK and Page"},
    {E, "mnuSave mnuSaveAs", "Page"},
    {E, "mnuSavePartial", "Page and CopyOK"},
    {E, "mnuMailRecipAttach mnuMailRecipText", "Page"},
    {P::kEnableBookmarkTools, "", "Page and not NoteSel"},
    {E, "mnuSetScanArea", "ScanOK"},
    {E, "mnuScanOptimization mnuSelectScanner", "SetupOK"},
    {E, "11", "HaveDoc"},
    {E, "9 1005 1 2", "On"},
    {S, "1004", "Off"},
    {S, "7", "On"},
    {E, "7", "ReadOK"},
    {E, "13 10", "HaveDoc"},
    {E, "12", "HaveDoc and SylDict"},
    {E, "4", "PrintOK and Page"},
    {E, "3", "Page"},
    {E, "39", "HaveDoc"},
    {E, "mnuNewImageFile", "ScanOK"},
    {E, "mnuNewTextFile mnuTipOfTheDay mnuTipOfTheDayPrev mnuOpen mnuOpenFromLibrary", "On"},
    {E, "mnuSaveToLibrary", "HaveDoc"},
    {P::kEnableQuickPicks, "", "On"},
    {E, "mnuFileJoin mnuHelpTutorial", "On"},
    {P::kAppBar, "2 1", ""},
    {P::kAppBar, "1 12", ""},
    {IF, "", "HaveDoc"},
    {IF, "", "Text and FootnotePane"},
    {P::kUpdateNoteTools, "", ""},
    {END, "", ""},
    {IF, "", "BrowserLink"},
    {P::kSendBrowserNotReading, "", ""},
    {END, "", ""},
    {END, "", ""},
};

// The rows shared by the two editor sets. The macro ends without a comma, which the place of use
// adds. kTurnOffWordPrediction comes before the row that disables its command, so the feature
// itself is told to stop and not just its menu entry. A command added here needs something that
// turns it on again, in kNoEditor or in the document's own set.
#define EDITOR_OFF_STEPS                                                                \
  {E, "5 1002 1 2 13 mnuScanNew mnuBatchMode mnuUseADF mnuUseADFSingle mnuUseADFDouble "  \
      "mnuNewImageFile mnuImportFile mnuOpenWithEditor mnuOptions mnuConfigureLibrary 31 " \
      "mnuSpellCheck mnuSpellCheckPopup mnuRankedSpelling 29", "Off"},                  \
  {P::kTurnOffWordPrediction, "", ""},                                                     \
  {E, "mnuWordPrediction 30", "Off"},                                                   \
  {E, "mnuViewMagnifySpokenWord 32 mnuSpecificLexical mnuLexiqua mnuOnlMagSearch "       \
      "mnuSpellWords mnuLookupInEncarta mnuTipOfTheDay mnuTipOfTheDayPrev mnuCloseAll "  \
      "mnuNewTextFile mnuOpen mnuOpenFromLibrary mnuSaveToLibrary mnuFileJoin "          \
      "mnuHelpTutorial mnuEditPronounce mnuPictDictSetup mnuUsageLogOptions "            \
      "mnuVocabularyLists", "Off"},                                                     \
  {P::kEnableQuickPicks, "", "Off"},                                                       \
  {P::kUpdateNoteTools, "0", ""}

// For an open zone editor. The document state is dropped first and a footnote window closed; the
// active flag is then set On after that call, so its value is the one that stands. The editor's
// own command and button 37 are enabled before the shared rows, which do not name them, so they
// stay on while the rest goes off.
constexpr Step kZoneEditor[] = {
    {P::kNoDocumentState, "", ""},
    {IF, "", "FootnoteWindow"},
    {P::kCloseFootnote, "", ""},
    {END, "", ""},
    {P::kSetDocumentActive, "", "On"},
    {E, "mnuZoneEditor mnuZoneEditorPopup 37", "On"},
    EDITOR_OFF_STEPS,
};

// The same steps in the same order as kZoneEditor, with the HF editor's command and button 47 kept
// on in place of 37. A change to the steps of one normally belongs in the other.
constexpr Step kHFEditor[] = {
    {P::kNoDocumentState, "", ""},
    {IF, "", "FootnoteWindow"},
    {P::kCloseFootnote, "", ""},
    {END, "", ""},
    {P::kSetDocumentActive, "", "On"},
    {E, "mnuHFEditor mnuHFEditorPopup 47", "On"},
    EDITOR_OFF_STEPS,
};

// For the return from either editor. kSetStateForDocument comes first, because it may write many
// of the same commands and the rows below must win. They turn on again what EDITOR_OFF_STEPS
// turned off and what does not depend on the document; the ADF commands ask for ScanOK, and
// mnuSpellWords with button 13 for a current document.
constexpr Step kNoEditor[] = {
    {P::kSetStateForDocument, "", ""},
    {E, "mnuViewMagnifySpokenWord 32", "On"},
    {E, "mnuBatchMode mnuUseADF mnuUseADFSingle mnuUseADFDouble", "ScanOK"},
    {E, "mnuOpenWithEditor mnuSpecificLexical mnuLexiqua mnuOnlMagSearch", "On"},
    {E, "mnuSpellWords 13", "CurrentDoc"},
    {E, "mnuEditPronounce mnuPictDictSetup mnuUsageLogOptions mnuVocabularyLists", "On"},
    {P::kUpdateNoteTools, "0", ""},
};

// Arg governs the highlighter buttons alone. HighlightShown is read live from the bar's check
// mark, so hiding the highlighting also takes the buttons away. The bookmark tools ignore Arg and
// follow the page, the view and the note selection.
constexpr Step kAnnotationTools[] = {
    {P::kEnableHighlighterButtons, "", "Arg and Page and HighlightShown and not Thumb"},
    {P::kUpdateNoteTools, "0", ""},
    {P::kEnableBookmarkTools, "", "Page and not Thumb and not NoteSel and not UnderlyingEdit"},
};

// The menu command and button 26 are written together, so the two cannot differ after this set has
// run.
constexpr Step kBookmarkTools[] = {
    {E, "mnuBookmarks 26", "Arg"},
};

// For an editable document. The editable bit is set and the text boxes unlocked before anything
// else. Shown text takes the first half, where Special hides the ruler, Locked shows it disabled
// without Undo, and other text gets both; images take the second half. Later blocks correct
// earlier ones: for a picture that is not Own, mnuInsertTiff goes on in the second half and off
// again under "not Own". The "not NoText" blocks leave page deletion and the annotation tools
// alone in that mode. With the footnote pane of a text current, the highlighter buttons keep their
// state.
constexpr Step kEditable[] = {
    {P::kSetEditableBit, "", "On"},
    {P::kUnlockTextBoxes, "", ""},
    {C, "mnuEnableEditing", "not Thumb"},
    {P::kEnableFormatCombos, "", "not Pic"},
    {P::kEnableLanguageCombos, "", "On"},
    {E, "mnuImageSelector mnuImageSelectorPopup", "Pic and not Thumb and CopyOK"},
    {E, ROTATE, "not Thumb and Pic"},
    {E, "mnuEnableEditing", "not Thumb"},
    {P::kEnableCutMenus, "", "not Thumb and CopyOK and Sel and not Pic"},
    {P::kEnableCopyMenus, "", "(ImgOp or Sel) and not Thumb and CopyOK"},
    {E, "mnuSave mnuSaveAs", "On"},
    {E, "mnuSavePartial", "not Thumb and CopyOK"},
    {E, "3", "On"},
    {E, "mnuMailRecipText mnuMailRecipAttach", "not Thumb and CopyOK"},
    {E, "mnuIncreaseWordSpacing mnuDecreaseWordSpacing", "Edit and not Pic"},
    {IF, "", "TextShown"},
    {IF, "", "Special"},
    {P::kHideRuler, "", ""},
    {E, "mnuUndo", "Off"},
    {ELSE, "", ""},
    {IF, "", "Locked"},
    {P::kShowDisabledRuler, "", ""},
    {E, "mnuUndo", "Off"},
    {ELSE, "", ""},
    {P::kShowEnabledRuler, "", ""},
    {E, "mnuUndo", "On"},
    {END, "", ""},
    {END, "", ""},
    {E, "mnuPageBreak " LINES_ALIGN, "On"},
    {E, "mnuReplace", "Page"},
    {E, UNDERLYING, "Off"},
    {E, "mnuRMBWPTrain", "PredLock"},
    {E, "mnuInsertPic mnuPictureProps", "not Pic"},
    {IF, "", "Own"},
    {E, "5 1002", "ScanOK"},
    {E, "mnuUseADF mnuBatchMode mnuScanNew mnuScanReplacePage", "ScanOK"},
    {E, "mnuReRecognize", "On"},
    {E, "mnuZoneEditor mnuZoneEditorPopup 37", "Off"},
    {E, "mnuScanInsertScan", "ScanOK"},
    {E, "mnuHFEditor mnuHFEditorPopup 47", "Off"},
    {IF, "", "not NoText"},
    {E, "mnuEditDeletePage", "On"},
    {END, "", ""},
    {END, "", ""},
    {ELSE, "", ""},
    {E, "5 1002 mnuUseADF mnuBatchMode mnuScanNew mnuScanReplacePage", "not Thumb and ScanOK"},
    {E, "mnuReRecognize", "not Thumb"},
    {E, "mnuZoneEditor mnuZoneEditorPopup 37", "not Thumb and Page"},
    {E, "mnuScanInsertScan", "not Thumb and ScanOK"},
    {E, "mnuInsertTiff", "not Thumb"},
    {E, "mnuHFEditor mnuHFEditorPopup 47", "not Thumb and Page"},
    {E, "mnuPageBreak " LINES_ALIGN, "not Pic"},
    {E, UNDERLYING, "Pic and Page and not Thumb and not Scanning and not NoText"},
    {E, "mnuSearch mnuSearchObject mnuReplace mnuSavePageSettings mnuForgetPageView",
     "not Thumb and Page"},
    {IF, "", "not NoText"},
    {E, "mnuEditDeletePage", "not Thumb"},
    {END, "", ""},
    {E, "mnuEnableEditing", "not Thumb"},
    {E, "mnuRMBWPTrain", "PredLock and Page and not Thumb"},
    {END, "", ""},
    {IF, "", "not Own"},
    {E, "mnuInsertExistingPage mnuInsertTiff", "Off"},
    {ELSE, "", ""},
    {E, "mnuInsertExistingPage", "ManyPages and not Thumb"},
    {E, "mnuInsertTiff", "not Thumb"},
    {END, "", ""},
    {IF, "", "not NoText"},
    {P::kUpdateAnnotationTools, "", "not Thumb and not FootnoteWindow"},
    {END, "", ""},
    {P::kUpdateNoteTools, "0", ""},
    {E, "mnuSpellCheck mnuSpellCheckPopup mnuRankedSpelling 29", "SpellLock"},
    {E, "mnuWordPrediction 30", "On"},
    {IF, "", "Pic or MainBox"},
    {P::kEnableHighlighterButtons, "", "Page and HighlightShown and not Thumb"},
    {END, "", ""},
    {P::kCheckNoteEditingEnabled, "", ""},
};

// For a document that may not be edited, and also for none. Calls that lock boxes or touch the
// ruler sit inside HaveDoc, while the plain Off rows run in either case. Saving in place goes off,
// but mnuSaveAs stays on outside Web and mnuSavePartial with CopyOK, since neither changes the
// original. Cut and paste go off; copying is not touched here, so whoever runs the set decides it.
// The scan and editor commands are turned off only for Own documents and for pictures; with other
// text they keep their state.
constexpr Step kReadOnly[] = {
    {P::kSetEditableBit, "", "Off"},
    {IF, "", "HaveDoc"},
    {P::kLockTextBoxes, "", ""},
    {END, "", ""},
    {P::kEnableFormatCombos, "", "Off"},
    {IF, "", "HaveDoc"},
    {P::kEnableLanguageCombos, "", "DictWindow"},
    {END, "", ""},
    {E, "mnuSave", "Off"},
    {E, "mnuSaveAs mnuMailRecipText mnuMailRecipAttach", "HaveDoc and not Web"},
    {E, "mnuSavePartial", "HaveDoc and CopyOK"},
    {E, "3 mnuIncreaseWordSpacing mnuDecreaseWordSpacing", "Off"},
    {IF, "", "HaveDoc"},
    {E, "mnuImageSelector mnuImageSelectorPopup", "Pic and CopyOK"},
    {IF, "", "TextShown"},
    {IF, "", "Special"},
    {P::kHideRuler, "", ""},
    {ELSE, "", ""},
    {P::kShowDisabledRuler, "", ""},
    {END, "", ""},
    {END, "", ""},
    {IF, "", "Own"},
    {E, "5 1002 mnuUseADF mnuBatchMode mnuScanNew mnuScanReplacePage mnuReRecognize "
        "mnuZoneEditor mnuZoneEditorPopup 37 mnuScanInsertScan mnuInsertTiff mnuHFEditor "
        "mnuHFEditorPopup 47", "Off"},
    {IF, "", "not NoText"},
    {E, "mnuEditDeletePage", "Off"},
    {END, "", ""},
    {END, "", ""},
    {P::kCheckNoteEditingEnabled, "", ""},
    {END, "", ""},
    {E, ROTATE " mnuReplace", "Off"},
    {P::kEnableCutMenus, "", "Off"},
    {P::kEnablePasteMenus, "", "Off"},
    {E, "mnuUndo mnuPageBreak " LINES_ALIGN " mnuInsertExistingPage mnuInsertTiff", "Off"},
    {E, "mnuRMBWPTrain", "PredLock and HaveDoc"},
    {E, "mnuInsertPic mnuPictureProps", "Off"},
    {IF, "", "HaveDoc and Pic"},
    {E, "5 1002 mnuScanNew mnuScanReplacePage mnuReRecognize mnuZoneEditor mnuZoneEditorPopup "
        "37 mnuScanInsertScan mnuHFEditor mnuHFEditorPopup 47 " UNDERLYING
        " mnuReplace mnuSavePageSettings mnuForgetPageView mnuEditDeletePage", "Off"},
    {END, "", ""},
    {P::kUpdateAnnotationTools, "", "Off"},
    {E, "mnuSpellCheck mnuSpellCheckPopup mnuRankedSpelling 29 mnuWordPrediction 30", "Off"},
};

// Arg: not noText.  Saving is left alone: a page without a text layer never
// keeps its document from being saved.
constexpr Step kNoTextState[] = {
    {E, "6", "Arg"},
    // Read stays while the page's text is being recognised: it reads
    // once the text is there.
    {E, "7", "(Arg or Recognising) and ReadOK"},
    {E, "8 10", "Arg"},
    {E, "12", "Arg and SylDict"},
    {E, "11 39 15 18 17 19 16 41 42 43 44", "Arg"},
    {E, "26 13 29 37", "Arg"},
    {E, "mnuEditDeletePage mnuReadBack", "Arg"},
    {E, "mnuReadStartReading", "(Arg or Recognising) and ReadOK"},
    {E, "mnuReadForward mnuSelectAll", "Arg"},
    {E, "mnuSearch mnuSearchObject " UNDERLYING, "Arg and Page"},
    {E, "mnuRMBWPTrain", "Arg and PredLock and Page"},
    {E, "mnuReplace", "Arg and Page"},
    {E, "mnuViewFitToTextWidth mnuViewFitToTextHeight", "Arg"},
    {E, ROTATE, "Arg and Edit"},
    {E, "mnuGetDefinition mnuGetWordPicture mnuGetSynonyms", "Arg"},
    {E, "mnuGetSyllables", "Arg and SylDict"},
    {E, "mnuReadPausePopup", "Arg and ReadOK"},
    {E, "mnuGetDefinitionPopUp", "Arg and DictLock"},
    {E, "mnuGetSynonymsPopup", "Arg and SynLock"},
    {E, "mnuReRecognize mnuHighlightRemove mnuHighlightCyan mnuHighlightGreen "
        "mnuHighlightMagenta mnuHighlightYellow mnuHighlightColorX mnuHighlightColorY "
        "mnuHighlightCircleBlue mnuHighlightCircleRed mnuBookmarks mnuSpellWords "
        "mnuSpellWordsPopup mnuSpellCheck mnuSpellCheckPopup mnuRankedSpelling mnuZoneEditor "
        "mnuZoneEditorPopup mnuHFEditor mnuHFEditorPopup", "Arg"},
    {E, "47", "Arg"},
    {P::kUpdateAnnotationTools, "", "Arg"},
    {IF, "", "Arg"},
    {P::kAppBar, "1 8", ""},
    {ELSE, "", ""},
    {P::kAppBar, "1 2", ""},
    {END, "", ""},
};

// For the mode in which the text under a page image is edited. The read-only call comes first and
// the rows below bring back the few commands the mode needs, such as mnuEditUnderlyingText with
// button 36 and the spelling check; moved to the end, that call could undo them. Button 29 follows
// SpellLock although the menu command mnuRankedSpelling is off. A failing step is reported and the
// rest still run.
constexpr Step kEditUnderlyingTextOn[] = {
    {P::kStatusEditUnderlyingText, "", ""},
    {P::kSetStateReadOnly, "", ""},
    {P::kUpdateAnnotationTools, "", "Off"},
    {P::kEnableThumbnailView, "", "Off"},
    {E, "mnuNewImageFile mnuNewTextFile 1 mnuTipOfTheDay mnuTipOfTheDayPrev mnuOpen "
        "mnuFileJoin mnuHelpTutorial 2 mnuOpenFromLibrary mnuSaveToLibrary", "Off"},
    {P::kEnableQuickPicks, "", "Off"},
    {E, "mnuExtractAnnotations mnuExtractText 45 46", "Off"},
    {P::kEnableReadTheWeb, "", "Off"},
    {E, "mnuEditUnderlyingText 36", "On"},
    {E, "mnuSpellCheck mnuSpellCheckPopup", "SpellLock"},
    {E, "mnuRankedSpelling", "Off"},
    {E, "29", "SpellLock"},
    {E, "mnuGetDefinition 10 mnuGetSynonyms 11 mnuSpecificLexical mnuGetWordPicture", "Off"},
    {E, "mnuMailRecipText mnuMailRecipAttach", "CopyOK"},
    {E, "mnuSaveAs mnuSavePartial mnuImportFile mnuFileProps mnuSelectAll mnuImageSelector "
        "mnuSearch mnuSearchObject mnuReplace", "Off"},
};

// Helpers of the reading, writing, scanning and page controls.
constexpr Step kFormatCombos[] = {
    {E, "comboWritingFont comboWritingFont2 comboWritingFontSize comboWritingFontSize2 101 102 "
        "103 comboTextAlignment comboTextAlignment2 comboLineSpacing comboLineSpacing2", "Arg"},
};
// Kept apart from the format combos because the two often differ: kImageFile turns the format
// combos off and the language combos on, and a read-only dictionary window keeps its language
// choice.
constexpr Step kLanguageCombos[] = {
    {E, "comboLanguage comboLanguage2", "Arg"},
};
// Arg: scanning.  A command's Visible is what the rows above it just wrote.
constexpr Step kScanButtons[] = {
    {S, "5 mnuScanNew", "not Arg and not Colour"},
    {S, "1002 mnuScanNewColor", "not Arg and Colour"},
    {S, "1001 mnuScanCancelScanning", "Arg and not Colour"},
    {S, "1003 mnuScanCancelScanningColor", "Arg and Colour"},
    {E, "mnuScanNew", "ScanOK and not Arg and not Colour and (not HaveDoc or Edit)"},
    {E, "mnuScanCancelScanning", "ScanOK and Arg and not Colour"},
    {E, "mnuScanNewColor", "ScanOK and not Arg and Colour and (not HaveDoc or Edit)"},
    {E, "mnuScanCancelScanningColor", "ScanOK and Arg and Colour"},
    {E, "mnuTwoPageMode", "ScanOK and not Colour"},
    {E, "mnuDuplex", "ScanOK"},
};
// Enables or disables cancelling for the black-and-white and the colour scan alike, without asking
// which of the two is shown.
constexpr Step kScanCancel[] = {
    {E, "mnuScanCancelScanning mnuScanCancelScanningColor 1001", "Arg"},
};
// The frame's page controls of both combo-bar layouts, followed by the menu's page commands
// through a call with the same Arg. Use kPageNavigation alone where the frame's controls must keep
// their state.
constexpr Step kPageControls[] = {
    {E, "spnPageUp spnPageUp2 spnPageDown spnPageDown2 txtPage txtPage2 cmdFirstPage "
        "cmdFirstPage2 cmdLastPage cmdLastPage2", "Arg"},
    {P::kEnablePageNavigation, "", "Arg"},
};
// The menu half of page movement. It names no frame control, so sets that use ZOOM_PAGE write
// those in a row of their own.
constexpr Step kPageNavigation[] = {
    {E, "mnuFirstPage mnuLastPage mnuNextPage mnuPreviousPage mnuGoToPage mnuSetNumber", "Arg"},
};
// Writes the command and its button 27 from the same value. It works on a single page's thumbnail
// command, apart from the view switched by kThumbnailView.
constexpr Step kPageThumbnail[] = {
    {E, "mnuPageThumbnail 27", "Arg"},
};
// The command and button 28 together. kImageFile and the sets for text and for no file write the
// same pair directly, since there the value comes from a condition of their own.
constexpr Step kThumbnailView[] = {
    {E, "mnuThumbnailView 28", "Arg"},
};
// The feature lock refuses them when toolbars may not be customised.
constexpr Step kToolbarPopups[] = {
    {E, "mnuToolbarPopupTB0 mnuToolbarPopupTB1 mnuToolbarPopupTB2 mnuToolbarPopupTB3", "On"},
};
// Buttons 1005 and 9 share one place: Silent shows the first and hides the second, and the other
// way round. Whether they are enabled is left to other rows, such as those of the reading sets.
constexpr Step kSilentReadingTools[] = {
    {S, "1005", "Silent"},
    {S, "9", "not Silent"},
    {C, "mnuSilentReading", "Silent"},
};
// Cut, copy and paste are three sets because their conditions part ways. A document that can be
// copied from but not edited gets copying on and the other two off.
constexpr Step kCutMenus[] = {{E, "mnuCut mnuCutPopup", "Arg"}};
// The value usually carries both CopyOK and Sel from the caller, so this row has no test of its
// own for a protected document or an empty selection.
constexpr Step kCopyMenus[] = {{E, "mnuCopy mnuCopyPopup", "Arg"}};
// kNoteTools decides this by the page and by a selected text note, so a call to it after another
// paste row may change the result.
constexpr Step kPasteMenus[] = {{E, "mnuPaste mnuPastePopup", "Arg"}};

// Buttons 43 and 44 and the two circle commands also need a visible image, so in a text view the
// plain colours can be on while the circles stay off. The last row passes Arg alone to the VL
// highlight menu.
constexpr Step kHighlighterButtons[] = {
    {E, "15 16 17 18 19 41 42", "Arg"},
    {E, "43 44", "Arg and ImageShown"},
    {E, "mnuHighlightRemove mnuHighlightYellow mnuHighlightGreen mnuHighlightCyan "
        "mnuHighlightMagenta mnuHighlightColorX mnuHighlightColorY", "Arg"},
    {E, "mnuHighlightCircleBlue mnuHighlightCircleRed", "Arg and ImageShown"},
    {P::kVLEnableHighlightMenu, "", "Arg"},
};

// The colour rows come in pairs, E and S with the same condition, so unusable colours vanish from
// the menu, whereas black, white and pick stay visible and go grey. The parent entries use "or" to
// stay enabled while any entry below them is. Both macros carry their own parentheses, which keeps
// that "or" from splitting them. The pop-up rows repeat the same rules for the second menu.
constexpr Step kImageFillUI[] = {
    {E, "mnuImageFillBlack mnuImageFillWhite mnuImageFillPick", FILL_BLACK},
    {E, FILL_COLOURS, FILL_COLOUR},
    {S, FILL_COLOURS, FILL_COLOUR},
    {E, "mnuImageFill", FILL_BLACK " or " FILL_COLOUR},
    {E, "mnuImageFillBlackPopup mnuImageFillWhitePopup mnuImageFillPickPopup", FILL_BLACK},
    {E, FILL_COLOURS_POPUP, FILL_COLOUR},
    {S, FILL_COLOURS_POPUP, FILL_COLOUR},
    {E, "mnuImageFillPopup", FILL_BLACK " or " FILL_COLOUR},
};

// The note commands of menu, toolbar and right-button menu, three places that must agree and so
// use the same macros. mnuTeacherNote has two faces: with a bubble note selected that may be
// deleted, it is captioned for editing and button 1006 replaces 40; otherwise it adds a note under
// ADD_NOTE and 40 returns. Each branch writes the caption, both visibilities and the enabled
// state, so nothing is left over from the other. The & in a caption marks the access key.
constexpr Step kNoteTools[] = {
    // Without a page there is nothing to paste into or bookmark: the
    // no-document set's own Off stands.
    {P::kEnablePasteMenus, "", "(Page and not Pic) or TextNoteSel"},
    {P::kEnableBookmarkTools, "", "Page and not (Editors or UnderlyingEdit or TextNoteSel)"},
    {E, "20", ADD_NOTE},
    {IF, "", "BubbleSel and " DELETE_NOTE},
    {E, "mnuTeacherNote", "BubbleLock"},
    {N, "mnuTeacherNote", "Edit &Bubble Note..."},
    {S, "40", "Off"},
    {S, "1006", "On"},
    {E, "1006", "BubbleLock"},
    {ELSE, "", ""},
    {E, "mnuTeacherNote", ADD_NOTE " and BubbleLock"},
    {N, "mnuTeacherNote", "Add &Bubble Note..."},
    {S, "1006", "Off"},
    {E, "1006", "Off"},
    {S, "40", "On"},
    {E, "40", ADD_NOTE " and BubbleLock"},
    {END, "", ""},
    {E, "24", ADD_SOUND},
    {E, "23", CLOSE_NOTE},
    {E, "25", DELETE_NOTE},
    {E, "21 22", ADD_NOTE " and Pic"},
    {E, "mnuNote", ADD_NOTE},
    {E, "mnuStickyNote", ADD_NOTE " and Pic"},
    {E, "mnuMarkupTest 34", ADD_NOTE " and Pic and not ColorShown"},
    {E, "mnuTransNote", ADD_NOTE " and Pic"},
    {E, "mnuAddSound", ADD_SOUND},
    {E, "mnuRemoveNote", CLOSE_NOTE},
    {E, "mnuDeleteNote", DELETE_NOTE},
    {E, "mnuRMBNote", ADD_NOTE},
    {E, "mnuRMBStickyNote mnuRMBStickyText", ADD_NOTE " and Pic"},
    {E, "mnuRMBSound", ADD_SOUND},
    {E, "mnuRMBNoteClose", CLOSE_NOTE},
    {E, "mnuRMBNoteDelete", DELETE_NOTE},
};

// The names are what RunSet looks up. The search stops at the first match, so each must be unique,
// and a name changed here without its callers makes their runs do nothing. Sets without a third
// value use kSkip and pass over a failing step in silence. The interpreter keys its compiled
// copies by the address of these entries, which therefore have to stay in static storage.
constexpr CommandSet kSets[] = {
    {"SetStateImageFile", kImageFile, OnFailure::kSkipAndReport},
    {"SetStateTextFile", kTextFile},
    {"SetStateNoFile", kNoFile},
    {"EnableRightButtonZoom", kRightButtonZoom},
    {"SetStateScanning", kScanningState, OnFailure::kStop},
    {"SetStateReading", kReadingState},
    {"SetStateNotReading", kNotReading},
    {"SetStateZoneEditor", kZoneEditor},
    {"SetStateHFEditor", kHFEditor},
    {"SetStateNoEditor", kNoEditor},
    {"UpdateAnnotationTools", kAnnotationTools},
    {"EnableBookmarkTools", kBookmarkTools},
    {"SetStateEditable", kEditable},
    {"SetStateReadOnly", kReadOnly},
    {"SetStateNoText", kNoTextState},
    {"EditUnderlyingTextOn", kEditUnderlyingTextOn, OnFailure::kSkipAndReport},
    {"EnableFormatCombos", kFormatCombos},
    {"EnableLanguageCombos", kLanguageCombos},
    {"SetScanButtons", kScanButtons},
    {"EnableScanCancel", kScanCancel},
    {"EnablePageControls", kPageControls},
    {"EnablePageNavigation", kPageNavigation},
    {"EnablePageThumbnail", kPageThumbnail},
    {"EnableThumbnailView", kThumbnailView},
    {"EnableToolbarPopups", kToolbarPopups},
    {"SetSilentReadingTools", kSilentReadingTools},
    {"EnableCutMenus", kCutMenus},
    {"EnableCopyMenus", kCopyMenus},
    {"EnablePasteMenus", kPasteMenus},
    {"EnableHighlighterButtons", kHighlighterButtons},
    {"SetImageFillUI", kImageFillUI, OnFailure::kSkipAndReport},
    {"UpdateNoteTools", kNoteTools},
};

// The frame controls that exist for the rows. The check built into Step covers only "mnu" words,
// so a misspelt control name still compiles and is handed on as it stands; comparing the rows with
// this list is the way to catch it. A control new to the rows should be added here.
constexpr std::string_view kControlNames[] = {
    "spnZoomIn", "spnZoomIn2", "spnZoomOut", "spnZoomOut2", "comboZoom", "comboZoom2",
    "cmdFirstPage", "cmdFirstPage2", "spnPageUp", "spnPageUp2", "spnPageDown", "spnPageDown2",
    "txtPage", "txtPage2", "cmdLastPage", "cmdLastPage2", "comboWritingFont",
    "comboWritingFont2", "comboWritingFontSize", "comboWritingFontSize2", "comboTextAlignment",
    "comboTextAlignment2", "comboLineSpacing", "comboLineSpacing2", "comboLanguage",
    "comboLanguage2", "spnWPMDown", "spnWPMUp", "txtWPM", "spnWPMDown2", "spnWPMUp2", "txtWPM2",
    "comboReadBy", "comboReadBy2", "comboReadMode", "comboReadMode2"};

}  // namespace

// A view of the static table, so it and the pointers FindSet returns stay valid for the whole run
// of the program.
std::span<const CommandSet> AllSets() { return kSets; }
// Also a view of static data; the caller has nothing to free and may keep the names.
std::span<const std::string_view> FrameControlNames() { return kControlNames; }

}  // namespace app::sets
