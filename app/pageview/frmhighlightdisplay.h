// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PAGEVIEW_FRMHIGHLIGHTDISPLAY_H
#define APP_PAGEVIEW_FRMHIGHLIGHTDISPLAY_H

// "Magnify Spoken Word": a topmost tool window that shows the word reading
// aloud speaks, large and in the user's colours: on an image page its
// piece of the page picture (with "MagnifyImageOn") or its text, in a text
// document its text.  The slider on its right sets how many recent words
// it keeps.  Its place, size and history length are kept in the user
// settings from one run to the next; it opens clear of the main window's
// bars and moves off a spoken word of the page that it would cover.  A
// drag of the word box moves it, following the pointer at any speed.
//
// MagnifierWindow owns the window while it is loaded; reading aloud and
// the frame reach it through that object.  UI thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "app/documents/formats/formatcommands.h"
#include "app/docwindow/docwindowports.h"
#include "app/options/optionsports.h"
#include "app/frameface/messagebox.h"
#include "app/pageview/pageviewface.h"
#include "app/reading/engine/readingports.h"
#include "platform/forms/form.h"

namespace PrefFileModule {
class PrefFiles;
}
namespace zt::gdi {
class Bitmap;
}
namespace zt::forms {
struct MouseInput;
}

namespace pageview {

class WordMagnifier;

// What the magnifier reads of the program: the active document window,
// its page and its words, and the command's check mark.
class MagnifierSource {
 public:
  virtual ~MagnifierSource() = default;
  virtual int16_t ActiveDocTag() = 0;
  virtual bool ShowsPageImage(int16_t doc) = 0;
  // The shown page picture; null without one.
  virtual const zt::gdi::Bitmap* PagePicture(int16_t doc) = 0;
  struct Word {
    int32_t id = 0;  // > 0 a word of the page, < 0 of a note
    std::string text;
    int32_t top = 0, left = 0, bottom = 0, right = 0;  // shown-picture pixels
  };
  // Word n of the page's word layer; false past its words.
  virtual bool PageWord(int16_t doc, int32_t n, Word& word) = 0;
  // mnuViewMagnifySpokenWord checked and toolbar button 32 pressed.
  virtual void CheckCommand(bool on) = 0;
  // A rectangle on the screen, twips.
  struct Area {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
  };
  // The main window's outside and its document area, what its menu bar,
  // toolbars and status bar leave; false while it is not shown.
  virtual bool FrameAreas(Area& frame, Area& documents) = 0;
  // Where word n of the page is shown on the screen; false when it is not.
  virtual bool WordOnScreen(int16_t doc, int32_t n, Area& place) = 0;
  // The user's preference files, which keep the window's place.
  virtual PrefFileModule::PrefFiles& Prefs() = 0;
  // The main window, which the keys pressed in the magnifier go on to;
  // null before it is made.
  virtual zt::forms::Form* MainWindow() = 0;
};

class frmHighlightDisplay : public zt::forms::Form {
 public:
  explicit frmHighlightDisplay(MagnifierSource& source);
  ~frmHighlightDisplay() override;

  void ShowMagnifier();
  // Ends the topmost state (the window stays shown).
  void HideMagnifier(bool force);
  void SetTopmost();
  void SetNotTopmost(bool force);
  bool MagnifierTopmost() const;
  void ClearBuffers();
  void InvalidateMagPicture();
  void UpdateMagnifier();
  // The Options dialog changed the colours, the font or the image choice:
  // the recent words go and the window repaints with the new look.
  void ApplyChangedSettings();
  // Virtual word n of the active image page.
  void DisplayImageWord(int32_t n);
  // Characters first .. last - 1 (1-based) of the text being read.
  void DisplayTextWord(int32_t first, int32_t last, const std::u32string& readingText);
  void DisplayWordString(const std::string& text);
  void ClearMagnifier();

  // The picture pbWord shows.
  const zt::gdi::Bitmap& Shown() const;
  WordMagnifier& Magnifier();
  // The window's layout for its present size (the resize handling).
  void LayOut();
  // Moves the window off the main window's bars and off the spoken word
  // (null: none), into the document area: to its foot, or to its head
  // when the word is below.  A window beside the main window stays.
  void KeepClear(const MagnifierSource::Area* word);

  void OnLoad() override;
  void OnActivate() override;
  void OnUnload() override;

 private:
  void KeepClearOfWord(int16_t doc, int32_t n);
  void DragBy(const zt::forms::MouseInput& input);

  struct Impl;
  std::unique_ptr<Impl> d_;
};

// The line-end hyphenation of a spoken word undone: "infor-" + "mation"
// is "information" when the letter before the hyphen is small, "ABC-DEF"
// otherwise.
std::string JoinHyphenated(const std::string& first, const std::string& next);

// The window answers the frame (the command, the restore), reading aloud,
// the document windows and the formats' page dialogs itself.
class MagnifierWindow : public FrameMagnifier,
                        public Reading::ReadingMagnifier,
                        public docwindow::WindowMagnifierPorts,
                        public Options::OptionsMagnifier,
                        public fileFormats::FormatCommandMagnifier,
                        public app::DialogMagnifier {
 public:
  explicit MagnifierWindow(MagnifierSource& source);
  ~MagnifierWindow() override;
  MagnifierWindow(const MagnifierWindow&) = delete;
  MagnifierWindow& operator=(const MagnifierWindow&) = delete;

  bool Loaded() const;
  // Loads and shows the window, or unloads it.
  void Toggle();
  void Unload();
  // ---- FrameMagnifier
  bool MagnifySpokenWordOn() override { return Loaded(); }
  void ToggleMagnifySpokenWord() override { Toggle(); }
  void BringToTop() override { ShowMagnifier(); }
  // Null while not loaded.
  frmHighlightDisplay* Window();
  // What reading aloud, the dialogs and the Options dialog tell the
  // window; each only while it is loaded.
  void MagnifyImageWord(int32_t word) override;
  void MagnifyTextWord(int32_t first, int32_t last, const std::u32string& readingText) override;
  void MagnifyWordString(const std::string& text) override;
  // The window stands on top as reading starts.
  void RaiseMagnifier() override;
  void HideMagnifier(bool force);
  // Hidden, unless it must stay (before a box or dialog stands over it).
  void HideMagnifier() override { HideMagnifier(false); }
  // The Options dialog's stored colours and font.
  void ApplyChangedSettings() override;
  // What the document windows tell it: the page picture read again at the
  // next repaint, the shown word cleared, the window to the front.
  bool MagnifierShown() override { return Loaded(); }
  void InvalidateMagPicture() override;
  void ClearMagnifier() override;
  void ShowMagnifier() override;

 private:
  MagnifierSource& source_;
  std::unique_ptr<frmHighlightDisplay> form_;
};

}  // namespace pageview

#endif  // APP_PAGEVIEW_FRMHIGHLIGHTDISPLAY_H
