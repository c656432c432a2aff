// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_NETWORK_NETWORKPORTS_H
#define APP_NETWORK_NETWORKPORTS_H

// What the classroom network client and the mail procedures need of the
// rest of the program, one interface per neighbour.  The program's
// composition root fills NetworkPorts and MailPorts and hands them to
// NetworkModule::Client and frmMAPI by constructor; a port left null
// gets the quiet default named beside it.

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace app {
class MessageBoxes;
class ToolbarSetChoice;
}  // namespace app

namespace NetworkModule {

// Reading aloud, stopped when the server is lost, and before a mail
// command.  Default: never reading.
class NetworkReading {
 public:
  virtual ~NetworkReading() = default;
  virtual bool IsReading() = 0;
  virtual void StopReading() = 0;
  virtual void StopReadingIfActive() = 0;
};

struct NetworkPorts {
  // The program's message box (app::Dialogs): each message the network
  // shows has its buttons and icon in its style and a spoken hint ("" for
  // the default one, "Press Enter to continue").  Null: the core's notice
  // road (app::ShowCoreMessage), with the same hint.
  app::MessageBoxes* frame = nullptr;
  // The toolbars, which apply the set the server names.  Null: nothing is
  // applied.
  app::ToolbarSetChoice* toolbars = nullptr;
  NetworkReading* reading = nullptr;
  // Local time for the requests' date and time fields; empty: the system's.
  std::function<std::time_t()> now;
};

// The documents, for mailing the active one.  Tags are the document
// windows' DocTag; 0 or below is none.  Default: no document is active.
class MailDocuments {
 public:
  virtual ~MailDocuments() = default;
  virtual int16_t ActiveDocTag() = 0;
  // The document's permissions forbid copying.
  virtual bool CopyProtected(int16_t tag) = 0;
  virtual bool IsUntitled(int16_t tag) = 0;
  virtual bool IsDirty(int16_t tag) = 0;
  // The document's full file name.
  virtual std::string FileName(int16_t tag) = 0;
  // The Save command for the document (asking for a name when it is
  // untitled): 1 saved, 2 not.
  virtual int SaveFile(int16_t tag) = 0;
  // A page document, or a window showing a page image, is mailed page by
  // page: pages count from 1 after the offset.
  virtual bool FormFileIsZNDLFile(int16_t tag) = 0;
  virtual bool IsDisplayingPicture(int16_t tag) = 0;
  virtual int32_t PageOffset(int16_t tag) = 0;
  virtual int32_t PageCount(int16_t tag) = 0;
  virtual int32_t CurrentPageNumber(int16_t tag) = 0;
  // Shows the page in the window.
  virtual void GoToPage(int16_t tag, int32_t page) = 0;
  // The text box's whole text.
  virtual std::string TextBoxText(int16_t tag) = 0;
};

// Reading aloud, which finds the recognised text of a page.  Default: a
// page has no text.
class MailReading {
 public:
  virtual ~MailReading() = default;
  // The page's own text as reading finds it on the page the window shows
  // (its secondary text left out), built afresh.
  virtual std::string ShownPageText(int16_t tag) = 0;
};

struct MailPorts {
  app::MessageBoxes* frame = nullptr;
  MailDocuments* documents = nullptr;
  MailReading* reading = nullptr;
  // The desktop's mail program, started with the message's fields as
  // arguments; empty: "xdg-email" (xdg-utils).
  std::string mailProgram;
  // Starts a program by its argument list without waiting; "" when it
  // started, else why not.  Empty: platform/shell's StartProgram.
  std::function<std::string(const std::vector<std::string>& args)> start;
  // Whether the desktop names a program that writes the message (the
  // MAILER variable, or the handler of "mailto:" addresses); without one
  // the mail program has nothing to open.  Empty: the desktop is asked
  // (xdg-mime).
  std::function<bool()> mailClient;
};

}  // namespace NetworkModule

#endif  // APP_NETWORK_NETWORKPORTS_H
