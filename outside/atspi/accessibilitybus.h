// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_ATSPI_ACCESSIBILITYBUS_H
#define OUTSIDE_ATSPI_ACCESSIBILITYBUS_H

// The desktop's accessibility bus (AT-SPI, through libatspi): the text of
// other programs' documents, their selection and caret, scrolling, and
// what the bus reports about them.  No glib or AT-SPI type crosses this
// header.
//
// One Bus per program, on the thread that opened it (the UI thread).
// Calls to other programs are synchronous D-Bus calls, each bounded by a
// time-out, so a program that hangs costs at most that wait; events are
// delivered from inside Pump, which the owner runs from a timer.  A
// failing call (the program has gone, the object no longer exists) throws
// zt::Error 440 with the bus's words.
//
// Offsets count characters of the document's text, from 0, as AT-SPI
// does (a line break counts one).
//
//   auto bus = zt::atspi::Bus::Open(&why);      // null: no bus
//   auto doc = bus->FocusedDocument();           // last focused text elsewhere
//   std::string text = doc->Text(0, doc->CharacterCount());
//   doc->Select(4, 9);

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace zt::atspi {

// One text object of another program: a document, a text field.
class TextDocument {
 public:
  virtual ~TextDocument() = default;
  // The program's process id, and its name on the bus.
  virtual int32_t AppId() const = 0;
  virtual std::string AppName() const = 0;
  // The object is still there (a quick call to its program).
  virtual bool Alive() = 0;
  virtual int32_t CharacterCount() = 0;
  // The characters from start up to end, as UTF-8.
  virtual std::string Text(int32_t start, int32_t end) = 0;
  // The first selection, or the caret as an empty one.
  virtual std::pair<int32_t, int32_t> Selection() = 0;
  // Makes [start, end) the selection; an empty span puts the caret there.
  virtual void Select(int32_t start, int32_t end) = 0;
  virtual void ClearSelection() = 0;
  virtual void ScrollTo(int32_t start, int32_t end) = 0;
  // Gives the object the keyboard focus in its program.
  virtual void Focus() = 0;
  // Both stand for the same object.
  virtual bool SameAs(const TextDocument& other) const = 0;
};

// What the bus reports; every call comes from inside Pump.
class BusListener {
 public:
  virtual ~BusListener() = default;
  // A text object of another program took the keyboard focus.
  virtual void FocusMoved(std::shared_ptr<TextDocument> document) { (void)document; }
  // A window of that program became the active one.
  virtual void WindowActivated(int32_t appId) { (void)appId; }
  // The text of the object changed, or a new document loaded in it.
  virtual void TextChanged(std::shared_ptr<TextDocument> document) { (void)document; }
  virtual void DocumentLoaded(int32_t appId) { (void)appId; }
  // The selection or the caret of the object moved.
  virtual void SelectionMoved(std::shared_ptr<TextDocument> document) { (void)document; }
};

class Bus {
 public:
  // Opens the bus; null when there is none (why goes to *error).
  static std::unique_ptr<Bus> Open(std::string* error = nullptr);
  virtual ~Bus() = default;

  // Runs what the bus has delivered; the listener's calls happen here.
  virtual void Pump() = 0;
  // The listener hears of focus moves and activated windows.
  virtual void SetListener(BusListener* listener) = 0;
  // While on, it hears of text, selection and document changes as well.
  // Every program on the desktop reports those to whoever asks, so they
  // are asked for only while a document is being read.
  virtual void WatchDocuments(bool on) = 0;
  // The text object of another program that had the focus last (since the
  // bus was opened, or the one focused now); null when none.
  virtual std::shared_ptr<TextDocument> FocusedDocument() = 0;
  // The first text object in a window of that title; null when none.
  virtual std::shared_ptr<TextDocument> FindDocument(const std::string& windowTitle) = 0;
};

}  // namespace zt::atspi

#endif  // OUTSIDE_ATSPI_ACCESSIBILITYBUS_H
