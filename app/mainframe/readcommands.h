// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_MAINFRAME_READCOMMANDS_H
#define APP_MAINFRAME_READCOMMANDS_H

// The View, Read and Dictionary commands of the frame, the page's zoom
// pop-up, and the note pop-up with its commands.  They are thin: settle the
// frame, speak a confirmation, call the view, reading or look-up worker.
//
// Workers called ("number" is the active document's tag unless said):
//   view: "captureModule.FitToTextWidth", "captureModule.FitToTextHeight",
//   "viewerModule.FitToWidth", "viewerModule.FitToHeight", "Imaging.ImageHeight",
//   "Imaging.ImageWidth", "Imaging.ImgControlFitToCommand" (flag: by height),
//   "viewerModule.GetZoomPercent", "viewerModule.GetMyZoom", "viewerModule.ZoomIn",
//   "viewerModule.ZoomOut", "viewerModule.Zoom100", "viewerModule.ZoomToMyZoom",
//   "viewerModule.ZoomAndFocus" (number: percent), "viewerModule.RotatePageRight",
//   "viewerModule.RotatePageLeft", "viewerModule.RotatePage180",
//   "viewerModule.SetThumbnailView" (flag), "viewerModule.SetThumbnailSize"
//   (number: 1-6), "viewerModule.MagnifySpokenWordOn", "viewerModule.ToggleMagnifySpokenWord",
//   "captureModule.SetShowThumbnail" (flag), "frmHighlightDisplay.Unload",
//   "frmHighlightDisplay.Show", "frmChildDoc.ZoomDocument" (text: percent),
//   "frmChildDoc.ShowAnns" / "frmChildDoc.SetShowAnns" (text: "ShowNoteAnns",
//   "ShowSoundAnns", "ShowHighlightingAnns", "ShowCircleAnns" or
//   "ShowBookmarkAnns"; flag: the new value), "Highlight.AnnotateNotes",
//   "Highlight.AnnotateHighlights", "Highlight.AnnotateBookmarks",
//   "SoundModule.AnnotateSounds", "OCR.InvalidatePageCaches",
//   "frmChildDoc.ImageControlRemove{Note,Sound,Highlight,Bookmark}Annotations";
//   pages: "fileModule.GoTo{First,Last,Next,Previous}Page", "fileModule.SavePageView",
//   "frmGoToPage.Show", "frmSetPageNumber.Show";
//   reading: "Reading.PauseOrResumeReadingCommand", "Reading.ReadPreviousUnit",
//   "Reading.ReadNextUnit", "Reading.StopReadingIfActive",
//   "vocalonModule.CheckPhraseUnitForLanguage";
//   look-ups: "LexicalModule.LexicalCommand" (text: "Definition", "Picture",
//   "Syllables", "Synonyms"), "LexicalModule.LookupInEncarta",
//   "LexicalModule.SpellWordCommand", "frmLexOptions.GetWord",
//   "frmPictureDictionaries.Show", "frmLexiqua.Show", "frmLexiqua.Unload",
//   "frmLexiquaHistory.Show", "frmChildDoc.SetTextSelLength" (text: length);
//   notes: "frmChildDoc.GetNoteIndexNumber" (the note whose pop-up was asked
//   for), "frmChildDoc.GetNoteWidth", "frmChildDoc.IsStickyNoteAnnotation",
//   "frmChildDoc.IsTextNoteAnnotation" (text: the note's index),
//   "frmChildDoc.ClearPropsAnn", "frmChildDoc.MakeSelectedNoteSticky",
//   "frmChildDoc.MakeSelectedNoteText", "frmChildDoc.MakeSelectedNoteManualOrAutoWidth"
//   (flag: manual), "frmChildDoc.DeleteSelectedStickyOrTextNote",
//   "Imaging.DragAnnotation" (text: the system command code),
//   "frmChildDoc.ExecuteSelectedNote" (text: "Cut", "Copy" or "Paste").

#include <memory>

#include "app/mainframe/combobars.h"

namespace zt::forms {
class Timer;
}

namespace mainframe {

class frmMDI;

// Fills the command targets of these menus; EmptyReadCommands takes them
// out again.
void FillReadCommands();
void EmptyReadCommands();

// The note pop-up: a document window asks for it (after setting the note
// whose menu is wanted) through RequestNotePopup or the worker
// "frmMDI.RequestNotePopup"; the frame opens the menu 50 ms later, once.
class NotePopup {
 public:
  explicit NotePopup(frmMDI& frame);
  ~NotePopup();
  NotePopup(const NotePopup&) = delete;
  NotePopup& operator=(const NotePopup&) = delete;

  void RequestNotePopup();
  zt::forms::Timer& tmrAnnPopup();
  // The timer's tick.
  void ShowNotePopup();

 private:
  frmMDI& frame_;
  zt::forms::Timer& timer_;
};

// Everything of reading on the frame: the combo bars, the commands and the
// note pop-up.  Made before the frame's load; the program keeps it for the
// frame's life.
struct ReadControls {
  explicit ReadControls(frmMDI& frame);
  ~ReadControls();
  ComboBars bars;
  NotePopup notePopup;
};
std::unique_ptr<ReadControls> InstallReadControls(frmMDI& frame);

}  // namespace mainframe

#endif  // APP_MAINFRAME_READCOMMANDS_H
