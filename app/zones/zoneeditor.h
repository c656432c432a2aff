// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_ZONES_ZONEEDITOR_H
#define APP_ZONES_ZONEEDITOR_H

// The zone editor: a mode of an image window in which the zones of the
// shown page are drawn over it and selected, retyped, renumbered,
// redrawn, added and deleted with the keyboard and the mouse.  Leaving
// asks whether to keep the changes; kept text-zone changes go into the
// page's recognition template and the page is recognised again in the
// background, inside the zones and in their order; override zones are
// kept as the page's invisible notes.  One document at a time.  Qt-free;
// UI thread only.

#include <cstdint>
#include <string>

#include "app/zones/editorports.h"
#include "app/zones/zonetable.h"

namespace ZoneEditor {

// The answers of the leave question.
inline constexpr int16_t kYes = 6;
inline constexpr int16_t kNo = 7;
inline constexpr int16_t kCancel = 2;

// The text a key gives while typing an override text (a United States
// keyboard; bit 1 of the modifiers is Shift).
std::string KeyToText(int16_t key, int16_t modifiers);

// Where a zone's number goes: its text about 10 points high on a 300-dpi
// page (half that on a 150-dpi colour picture) from left, top, and never
// above the page.
zones::Box LabelBox(int32_t left, int32_t top, const std::string& text, bool halved);

class Editor {
 public:
  explicit Editor(zones::EditorPorts& ports);
  zones::EditorPorts& Ports() { return ports_; }

  ZoneTable& Table() { return table_; }
  const ZoneTable& Table() const { return table_; }
  int16_t ZoneDocTag() const { return docTag_; }
  // The document whose page waits in the queue with this table; 0 none.
  int16_t QueuedDocTag() const { return queued_ ? queuedDoc_ : 0; }
  bool CommandsChecked() const { return checked_; }
  bool Adjusting() const { return adjusting_; }
  bool OverrideTyping() const { return overrideTyping_; }
  // Leaving keeps changes without asking (the properties dialog's
  // "Warn before accepting changes" shows the inverse); the user's setting,
  // read at the first toggle, once the user has logged on.
  bool ZoneSaveWithoutWarning = false;

  // The commands.
  void Toggle();
  bool ZoneEditorOn();
  int16_t ZoneEditorOff();
  void ZoneEditorCleanup();
  void ZoneEditorQuit();
  // The mode's window lost the focus or closes: the mode ends unless the
  // window is active again.
  void WindowDeactivated();
  void ZoneNew();
  void ZoneAdjustStart();
  void ZoneAdjustFinish();
  void ZoneAdjustCancel();
  void ZoneDelete();
  void ZoneDeleteAll();
  void ZoneRestoreAll();
  void ZoneShowHelp();
  // The properties dialog, when a zone is selected.
  void ZoneProps();

  void ZoneMouseUp(int16_t button, int16_t shift, int32_t x, int32_t y);
  bool ZoneKeyCapHandler(int16_t key, int16_t modifiers);
  void NextZone();
  void PreviousZone();
  void DisplayZones();

  // The page of the mode's document is about to change: false keeps it.
  // toPage: the page asked for; when it must wait for the page left to be
  // recognised again, PageRecognitionSettled turns to it.
  bool PageChanging(int16_t doc, int32_t toPage);
  void PageRecognitionSettled(int16_t doc);
  void PageChanged(int16_t doc);

  // Storage of the page being edited.
  void LoadZones();
  void ZonesUpdateOCR();
  void SaveOverrideZones();
  void PutZoneTags();
  // The table into a page's template (the queue's background page).
  void PutZones(zt::ocr::OcrPage& page);
  // The queue recognises a page of doc: the table goes into its template
  // only when that page is the one waiting with it.
  void PutQueuedZones(int16_t doc, zt::ocr::OcrPage& page);
  // doc's page is in the editor with zones changed and not yet stored.
  bool ChangedOnPage(int16_t doc) const;
  void ClearPageZones(int16_t doc);
  void SetFileZoneEditedFlag(int16_t doc, bool on);
  bool GetFileZoneEditedFlag(int16_t doc);

 private:
  void SetZoneEditorMenus(bool on);
  void StartOverrideTyping();
  bool OverrideTypingKey(int16_t key, int16_t modifiers);
  void EndOverrideTyping();
  void ShowOverridePrompt();
  void SpeakOverrideZone();

  zones::EditorPorts& ports_;
  ZoneTable table_;
  int16_t docTag_ = 0;
  bool checked_ = false;
  bool warningSettingRead_ = false;
  bool adjusting_ = false;
  bool adjustJustFinished_ = false;
  bool overrideTyping_ = false;
  // Waiting for the queue to recognise the page with its zones.
  bool queued_ = false;
  int16_t queuedDoc_ = 0;
  // A page turn in the mode: it enters the new page.
  bool reenter_ = false;
  // A page turn put off until the page left is recognised again: the
  // document and the page asked for (-1 none).
  int16_t changeDoc_ = 0;
  int32_t changeToPage_ = -1;
};

}  // namespace ZoneEditor

#endif  // APP_ZONES_ZONEEDITOR_H
