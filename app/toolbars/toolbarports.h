// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_TOOLBARS_TOOLBARPORTS_H
#define APP_TOOLBARS_TOOLBARPORTS_H

// What the toolbars ask of the program around them: the main window's bar
// area (its toolbar controls, combo strips and layout), its command bar's
// tools, the document windows, the classroom server's toolbar sets,
// spell-as-you-type, reading aloud, and the mode state that enables and
// checks the commands.  The program fills
// one ToolbarPorts for the run; the main window's parts answer "none"
// while no main window exists.  UI thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "app/core/networkprefs.h"

namespace PrefFileModule {
class PendingWrites;
class PrefFiles;
}
namespace app {
class Dialogs;
class Modes;
class ReadingStop;
class SpeechPorts;
}
namespace Spelling {
class WindowSpelling;
}
namespace zt::forms {
class Form;
}

namespace Toolbars {

struct ToolbarLayoutPlan;

// One toolbar control of a button bar, its large or its small variant.
class BarControl {
 public:
  virtual ~BarControl() = default;
  virtual int ButtonCount() = 0;
  // Appends a button (style 0 plain, 1 check, 3 separator); false when the
  // control refuses it, as a key already on the bar.
  virtual bool AddButton(const std::string& key, const std::string& caption, int style,
                         const std::string& imageKey) = 0;
  // 1-based.
  virtual void RemoveButton(int index) = 0;
  virtual bool HasButton(const std::string& key) = 0;
  virtual void SetToolTip(const std::string& key, const std::string& text) = 0;
  virtual void SetImage(const std::string& key, const std::string& imageKey) = 0;
  virtual void SetButtonVisible(const std::string& key, bool visible) = 0;
  // Twips.
  virtual int32_t Height() = 0;
};

// The main window's bar area.
class ToolbarFrame {
 public:
  virtual ~ToolbarFrame() = default;
  // Bars 0 and 1; null while there is no main window.
  virtual BarControl* ButtonBarControl(int bar, bool small) = 0;
  // The control of combo item 1-14 on the strip of bar 2 or 3.
  virtual int32_t ComboItemWidth(int bar, int item) = 0;
  virtual void HideComboItem(int bar, int item) = 0;
  // Places it (twips from the strip's left and top) and shows it.
  virtual void PlaceComboItem(int bar, int item, int32_t left, int32_t top) = 0;
  virtual void SetComboStripHeight(int bar, int32_t height) = 0;
  // Places, sizes and shows the bar area's parts as planned.
  virtual void ApplyLayout(const ToolbarLayoutPlan& plan) = 0;
  // The command bar's main menu shown or the empty one; the choice is
  // stored (into pending when handed it).
  virtual void SetMainMenu(bool visible, PrefFileModule::PendingWrites* pending) = 0;
  // The text documents' rulers shown or hidden as ShowRuler says.
  virtual void UpdateRulers() = 0;
  // Lets the bars repaint.
  virtual void LetEventsRun() = 0;
  // The hourglass on the main window and its documents, or the default.
  virtual void SetBusy(bool busy) = 0;
  // The main window, as owner of the toolbars' dialogs; null when none.
  virtual zt::forms::Form* Window() = 0;
};

// The main window's command bar, by the bar's own tool ids: the toolbars
// add tools to it as they run (the recent files, the toolbar sets), and a
// catalogue command is named by app::CommandName.
class CommandTools {
 public:
  virtual ~CommandTools() = default;
  virtual bool Exists(const std::string& id) = 0;
  virtual std::string Name(const std::string& id) = 0;
  virtual void SetName(const std::string& id, const std::string& name) = 0;
  virtual bool Enabled(const std::string& id) = 0;
  // A new ordinary command tool with the caption, appended to the band.
  virtual void AddTool(const std::string& id, const std::string& caption, const std::string& band) = 0;
  // A tool that is not there is passed over.
  virtual void RemoveTool(const std::string& id) = 0;
};

// The document windows, which answer it as their own: the active one and
// the open ones, a window's kind, change mark and text background, the
// document object a page-based document keeps its own toolbar set in, a
// recent file opened and a page turned.
class ToolbarWindows {
 public:
  virtual ~ToolbarWindows() = default;
  // 0: none.
  virtual int16_t ActiveDocTag() = 0;
  // The window holds a page-based document (its document object).
  virtual bool HasDocumentObject(int16_t doc) = 0;
  // The document object's tag text.
  virtual std::string DocumentTag(int16_t doc) = 0;
  virtual void SetDocumentTag(int16_t doc, const std::string& tag) = 0;
  virtual void MarkDirty(int16_t doc) = 0;
  virtual bool IsDisplayingPicture(int16_t doc) = 0;
  // The tags of the open windows, in tag order.
  virtual std::vector<int16_t> OpenDocs() = 0;
  // The text box's background, a colour number.
  virtual void SetTextBackColor(int16_t doc, int16_t colourNumber) = 0;
  // The open procedure with an already open copy brought forward without
  // a question; its result.
  virtual int16_t OpenRecentFile(const std::string& path) = 0;
  // The window's next and previous page (the game pad's page buttons).
  virtual void GoToNextPage(int16_t doc) = 0;
  virtual void GoToPreviousPage(int16_t doc) = 0;
};

// What the bars' commands ask around the windows: the page images'
// background and the user's folder.
// The page images as the background-colour button sets them (the page
// view's own).
class ToolbarDocuments {
 public:
  virtual ~ToolbarDocuments() = default;
  // The image background colour number of every black-and-white page.
  virtual void SetImageBackgroundColor(int16_t number) = 0;
};

// The frame, settled before a command of the bars runs: the active
// document's view brought up to date.
class ToolbarCommandFrame {
 public:
  virtual ~ToolbarCommandFrame() = default;
  virtual void PrepareForCommand() = 0;
};

struct ToolbarPorts {
  ToolbarFrame& frame;
  CommandTools& tools;
  ToolbarWindows& windows;
  ToolbarDocuments& documents;
  // The classroom server's toolbar sets, while connected: the network
  // client's store answers them.
  app::NetworkToolbarSets& server;
  ToolbarCommandFrame& commandFrame;
  // Spell-as-you-type: a recent file opened again has its check queued.
  Spelling::WindowSpelling& spelling;
  // Reading aloud, which the game pad's event sounds keep quiet for.
  app::ReadingStop& reading;
  app::Modes& modes;
  // The windows' spoken feedback (the dialogs' controls say their names).
  app::SpeechPorts& speech;
  // The message box the toolbars' messages and questions show in.
  app::Dialogs& dialogs;
  // The user's preference files: the layout, the toolbar sets' files, the
  // recent files and the right-button menu are kept there.
  PrefFileModule::PrefFiles& prefs;
  // The user's own document folder, as it stands (recent files in it show
  // by name).
  const std::string& userFolder;
};

}  // namespace Toolbars

#endif  // APP_TOOLBARS_TOOLBARPORTS_H
