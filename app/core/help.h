// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_CORE_HELP_H
#define APP_CORE_HELP_H

// Help: every Help button and the help command show one topic, a page
// "<topic>.htm" of the help folder, with the help program (the machine
// setting Installed "ZandrelHelpPath", by default the desktop's program
// for a web page).  A topic names a page inside the help folder only.
//
// The help companion, an outside program, is told of new settings, of the
// program's exit and of features the teacher locked; the messages are
// posted on the event loop to the companion a call names, and change
// nothing without one.  None runs beside this program, so the program
// names none.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace app {

class HelpCompanion {
 public:
  virtual ~HelpCompanion() = default;
  virtual void Receive(uint32_t message, int32_t first, int32_t second) = 0;
};
inline constexpr uint32_t kHelpSettingsChanged = 1040;
inline constexpr uint32_t kHelpProgramExit = 1041;
inline constexpr uint32_t kHelpFeaturesLocked = 1042;

}  // namespace app

namespace HelpModule {

inline constexpr const char* kMainTopics = "141_maintopics";

// The help program's argument list for the topic; nullopt when the topic
// leaves the help folder or its page is missing.
std::optional<std::vector<std::string>> HelpCommand(const std::string& topic);
// Starts the help program on the topic and does not wait for it; tells the
// user when it cannot.
void ShowHelpTopic(const std::string& topic);
void ShowHelpContents();

}  // namespace HelpModule

namespace varModule {

// companion: the one to tell (a test's); one gone by the time the message
// is delivered gets nothing.  Empty: none runs.
using HelpCompanionRef = std::weak_ptr<app::HelpCompanion>;
void PostHelpCompanionMessage(uint32_t message, int32_t first, int32_t second,
                              const HelpCompanionRef& companion = {});
void PostHelpCompanionSettings(const HelpCompanionRef& companion = {});
void PostHelpCompanionExit(const HelpCompanionRef& companion = {});
// value: 1 reading, 2 dictionary or synonyms, 4 spell check switched off.
void PostHelpCompanionLocks(int16_t value, const HelpCompanionRef& companion = {});

}  // namespace varModule

#endif  // APP_CORE_HELP_H
