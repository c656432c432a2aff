// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAME_FRAMEPORTS_H
#define APP_FRAME_FRAMEPORTS_H

// The parts of the program the main frame calls, each through the face its
// provider offers: the document windows and file procedures, the page view,
// reading aloud and the voices.  The program makes them before the frame
// and keeps them after it.  The notes' answers for the note pop-up and the
// host forms' ports are optional: without them the pop-up does not open
// and the host forms' handlers do nothing.

#include <cstdint>
#include <string>

#include "app/network/networkface.h"
#include "app/notes/notesface.h"
#include "app/online/browserlink/webface.h"
#include "app/online/front/onlineface.h"
#include "app/textedit/selectionformatting.h"
#include "app/vocabulary/vocabularyface.h"

namespace PrefFileModule {
class PrefFiles;
}
namespace app {
class CommandRegistry;
class Dialogs;
class LanguagePorts;
class Modes;
class PanedWindow;
struct ResetPorts;
struct HostNeighbours;
struct SettingsOwners;
class SpeechPorts;
class StartupWindows;
struct UsageLogPorts;
class UserPorts;
}  // namespace app
namespace docwindow {
class FrameDocuments;
}
namespace LexicalModule {
class FrameWordRef;
}
namespace pageview {
class FrameMagnifier;
class FramePageView;
}  // namespace pageview
namespace Reading {
class FrameReading;
}
namespace vocalonModule {
class FrameVoices;
}
namespace SoundModule {
class FrameVoiceNotes;
}
namespace Spelling {
class FrameSpelling;
}
namespace WPModule {
class FramePrediction;
}
namespace zt::keycapture {
class KeyCaptureControl;
}
namespace Toolbars {
class ToolbarsFace;
}
namespace Options {
class FrameOptions;
}
namespace Highlight {
class FrameHighlights;
}
namespace fileFormats {
class FrameFormats;
}
namespace TextBoxModule {
class FrameSearch;
}

namespace mainframe {

struct KeyNeighbours;

// The format of a text selection as the writing row shows it; an empty
// name or a size of 0 holds more than one value.
struct WritingFormat {
  std::string fontName;
  int32_t fontSize = 0;
  bool bold = false, italic = false, underline = false;
  // 0 left, 1 right, 2 centre, 3 mixed; 1 single, 2 double, 3 triple,
  // 4 mixed.
  int32_t alignment = 0;
  int lineSpacing = 1;
};

// The writing row's changes to the active text document's selection: the
// windows it works in, the selection's formatting, the row's refresh.
struct FrameWriting {
  TextBoxModule::WritingTargets& windows;
  TextBoxModule::SelectionWriting& formatting;
  TextBoxModule::WritingControls& controls;
};

// The run the frame ends: its unload, or a start that failed.
class FrameRun {
 public:
  virtual ~FrameRun() = default;
  // Ends the main loop with the program's exit code.
  virtual void EndRun(int code) = 0;
};

struct FramePorts {
  docwindow::FrameDocuments& documents;
  pageview::FramePageView& view;
  Reading::FrameReading& reading;
  vocalonModule::FrameVoices& voices;
  // The mode state: the commands' and the frame buttons' states.
  app::Modes& modes;
  // Who takes the settings load's follow-ups and answers its checks.
  const app::SettingsOwners& settings;
  // The window and the status bar of the usage log's reports.
  app::UsageLogPorts& usageLog;
  // The classroom network client and word prediction, as the log-on and
  // the usage events ask them.
  app::UserPorts& users;
  // The spoken feedback of the frame's windows and commands.
  app::SpeechPorts& speech;
  // The voices and the status bar as the language procedures ask them.
  app::LanguagePorts& languages;
  // The message box and the file dialogs of the frame and its windows.
  app::Dialogs& dialogs;
  // What the load's reset of the program state asks: the screen, the
  // spelling's dialect.
  const app::ResetPorts& reset;
  // The user's preference files, which the classroom server shadows.
  PrefFileModule::PrefFiles& prefs;
  // The windows of start-up, which a change of user shows again (the
  // user-name window); null: no change of user asks anybody.
  app::StartupWindows* startup = nullptr;
  // The notes, as the note pop-up asks them; null: the pop-up does not
  // open.
  Notes::FrameNotes* notes = nullptr;
  // What the hidden host form's timers and handlers ask and hand on; null:
  // the frame makes no hidden host form.
  const app::HostNeighbours* host = nullptr;
  // Spelling and word prediction; null: their commands do nothing.
  Spelling::FrameSpelling* spelling = nullptr;
  WPModule::FramePrediction* prediction = nullptr;
  // The key capture control and what its rules reach beyond the faces
  // above; either null: no keyboard layer, no hot keys.
  zt::keycapture::KeyCaptureControl* keyCapture = nullptr;
  const KeyNeighbours* keys = nullptr;
  // The word reference's look-ups; null: its commands do nothing.
  LexicalModule::FrameWordRef* wordRef = nullptr;
  // The toolbars subsystem; null: the bars keep what they hold.
  Toolbars::ToolbarsFace* toolbars = nullptr;
  // The Options dialog's speech test and its panes; null: none runs, and
  // Ctrl+Tab turns no pane of it.
  Options::FrameOptions* options = nullptr;
  // The Lock Features window's categories, which Ctrl+Tab turns; null:
  // none.
  app::PanedWindow* lockFeatures = nullptr;
  // The classroom network client; null: no server, no mail.
  NetworkModule::FrameNetwork* network = nullptr;
  // Mailing the active document; null: no mail.
  NetworkModule::FrameMail* mail = nullptr;
  // Read the Web, as the load, a "-firefox" start and the speech sent to
  // a page ask it; null: its commands are hidden.
  browserlink::FrameWeb* web = nullptr;
  // The online books, as File Open and the close ask them; null: none.
  Online::FrameOnline* online = nullptr;
  // The highlighter, language tags and Find Object; null: their commands
  // do nothing.
  Highlight::FrameHighlights* highlights = nullptr;
  // The spoken-word magnifier, as a restored frame brings it to the top;
  // null: nothing.
  pageview::FrameMagnifier* magnifier = nullptr;
  // The welcome document and the first tip of the day at the frame's
  // first activation; null: neither opens.
  fileFormats::FrameFormats* formats = nullptr;
  // Find and replace; null: the find bar finds nothing.
  TextBoxModule::FrameSearch* search = nullptr;
  // The writing row's changes; null: a choice changes only the defaults.
  FrameWriting* writing = nullptr;
  // The vocabulary lists, whose menu entries the load and a change of
  // user fill; null: none.
  Vocabulary::FrameVocabulary* vocabulary = nullptr;
  // Voice notes and bookmarks, as reading's anchors ask them; null: none.
  SoundModule::FrameVoiceNotes* voiceNotes = nullptr;
  // The program's command registry, which the subsystems fill with their
  // commands; null: the frame's dispatcher keeps one of its own.
  app::CommandRegistry* commands = nullptr;
};

}  // namespace mainframe

#endif  // APP_FRAME_FRAMEPORTS_H
