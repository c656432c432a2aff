// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCWINDOW_LINKEDWINDOWS_H
#define APP_DOCWINDOW_LINKEDWINDOWS_H

// The document windows as the browser link lends them texts: each
// window's socket, its attached program and its selection mirror, the
// text windows the link makes, and the reading of a lent text mirrored
// back to the program or page that lent it.  What belongs to a window is
// kept with that window: a slot taken by a later window starts anew.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "app/docwindow/docwindowports.h"
#include "app/online/browserlink/appselection.h"
#include "app/online/browserlink/browserlinkports.h"

class frmChildDoc;

namespace docwindow {

class DocumentWindows;
class WindowLookup;

class LinkedTextWindows final : public browserlink::LinkedWindows,
                                public browserlink::LendingPorts,
                                public WindowBrowserPorts {
 public:
  // Both outlive this object; lookup finds the window a tag names.
  LinkedTextWindows(DocumentWindows& windows, WindowLookup& lookup) : windows_(windows), lookup_(lookup) {}
  ~LinkedTextWindows() override = default;
  LinkedTextWindows(const LinkedTextWindows&) = delete;
  LinkedTextWindows& operator=(const LinkedTextWindows&) = delete;

  // The mirrors send through the link's form, made after these windows;
  // both outlive this object.
  void Bind(const browserlink::BrowserLinkPorts& ports, browserlink::MozLink& link);
  // The window at the slot keeps nothing of the link any more.
  void Forget(int16_t tag);

  // ---- WindowBrowserPorts: a closing window's goodbye to its add-on
  // connection; the connection closed, every window lent through it
  // forgetting it; the window's attached program told it is let go, and
  // let go.  Nothing is sent before the link is bound.
  void MozSendData(int16_t socket, const std::string& command) override;
  void CloseMozSocket(int16_t socket) override;
  void ReleaseAttachedApp(int16_t tag) override;

  // ---- browserlink::LendingPorts: the reading of the window's lent text,
  // mirrored where it came from: an attached program scrolls to the words
  // (a new unit clears its selection first) and the mirror highlights
  // them.  Nothing for a window that lent nothing.
  bool AttachedApp(int16_t tag) override;
  void LentHighlight(int16_t tag, int32_t start, int32_t length, int16_t colour, bool unit) override;
  void LentUnHighlight(int16_t tag, int32_t start, int32_t length, bool unit) override;
  // A web page's message goes to its own box over its connection.
  bool LentMessage(int16_t tag, const std::string& text) override;
  // The mirror's selection taken off (reading starts), and an attached
  // program's selection moved to a 1-based position (a step of reading);
  // a web page's selection does not follow.
  void ResetLentSelection(int16_t tag) override;
  void ReplaceLentSelection(int16_t tag, int32_t start, int32_t length) override;

  // ---- browserlink::LinkedWindows
  int16_t ActiveDocTag() override;
  int16_t UpperBound() override;
  bool IsOpen(int16_t tag) override;
  int16_t MozillaSocket(int16_t tag) override;
  void SetMozillaSocket(int16_t tag, int16_t socket) override;
  int32_t AttachedAppID(int16_t tag) override;
  std::shared_ptr<browserlink::AttachedApp> AttachedAppObject(int16_t tag) override;
  void SetAttachedApp(int16_t tag, std::shared_ptr<browserlink::AttachedApp> app, int32_t id) override;
  bool IsExtractedTextDocument(int16_t tag) override;
  AppSelection* Selection(int16_t tag) override;
  int16_t NewTextWindow(const browserlink::TextWindowSetup& setup) override;
  void SetCaption(int16_t tag, const std::string& caption) override;
  void Activate(int16_t tag) override;
  void Unload(int16_t tag) override;
  std::string Text(int16_t tag) override;
  void SetText(int16_t tag, const std::string& text) override;
  void ClearText(int16_t tag) override;
  void AppendPageText(int16_t tag, const std::string& text) override;
  void SelectText(int16_t tag, int32_t start0, int32_t length) override;
  void PasteClipboard(int16_t tag) override;
  void ColourAllText(int16_t tag, uint32_t textColour, uint32_t backColour) override;

 private:
  struct Attached {
    frmChildDoc* window = nullptr;
    std::shared_ptr<browserlink::AttachedApp> app;
    int32_t id = 0;
  };
  struct Mirror {
    frmChildDoc* window = nullptr;
    std::unique_ptr<AppSelection> mirror;
  };
  const Attached* Find(int16_t tag);
  frmChildDoc* LinkedWindow(int16_t tag);
  frmChildDoc& LinkedWindowOrRaise(int16_t tag);

  DocumentWindows& windows_;
  WindowLookup& lookup_;
  std::map<int16_t, Attached> attached_;
  std::map<int16_t, Mirror> selections_;
  browserlink::BrowserLinkPorts ports_;
  browserlink::MozLink* link_ = nullptr;
};

}  // namespace docwindow

#endif  // APP_DOCWINDOW_LINKEDWINDOWS_H
