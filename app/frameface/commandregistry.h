// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAMEFACE_COMMANDREGISTRY_H
#define APP_FRAMEFACE_COMMANDREGISTRY_H

// The command registry: the procedure of every command, in an array
// indexed by the typed id.  The program makes one registry; each subsystem
// adds the procedures of its own commands as the program makes it, and the
// frame's dispatcher runs them by the rows of its command table.  A
// procedure is given what the dispatcher knows of the call (CommandCall);
// what it says aloud (a tool's name, "Showing ... dialog") goes to the
// registry's speech, the windows' spoken feedback, and the boxes it shows
// are the registry's dialogs'.  UI thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/frameface/commandids.h"

namespace app {

class Dialogs;
class SpeechPorts;

// What a command procedure is given.
struct CommandCall {
  std::string id;       // the command id or toolbar key dispatched
  std::string caption;  // the tool's caption ("" from toolbars and the add-on)
  int16_t tag = 0;
  int32_t number = 0;  // the family's number, or the row's fixed argument
  std::string text;    // the set name (toolbar sets), or the id (lists)
};

using CommandTarget = std::function<void(const CommandCall&)>;

// The procedures that no command of the catalogue names: those of the
// run-time families (whose entries the program makes as it goes) and of
// the frame's back-colour button.
enum class RunTimeCommand : uint16_t {
  kDictChoice,
  kPictDictChoice,
  kLangChoice,
  kQuickPick,
  kApplyToolbarSet,
  kVocabularySearch,
  kVocabularyHighlight,
  kBackColor,
};
inline constexpr std::size_t kRunTimeCommandCount = 8;

// A procedure's place in the registry: the procedure of a command (which
// other ids may share) or a run-time one.
class Procedure {
 public:
  // Implicit, so a table row names its target as the command it is.
  constexpr Procedure(CommandId id) : index_(static_cast<uint16_t>(id)) {}
  constexpr Procedure(RunTimeCommand c)
      : index_(static_cast<uint16_t>(kCommandCount + static_cast<std::size_t>(c))) {}
  constexpr std::size_t Index() const { return index_; }
  friend constexpr bool operator==(Procedure, Procedure) = default;
  // The command's id, or the run-time procedure's name ("DictChoice").
  std::string Name() const;

 private:
  uint16_t index_;
};

inline constexpr std::size_t kProcedureCount = kCommandCount + kRunTimeCommandCount;

// A kind of active window that answers some commands for itself; it
// outlives the registry's use of it.
class CommandContext {
 public:
  virtual ~CommandContext() = default;
  virtual bool Applies() = 0;
};

class CommandRegistry {
 public:
  // speech and dialogs outlive the registry.
  CommandRegistry(SpeechPorts& speech, app::Dialogs& dialogs)
      : speech_(speech), dialogs_(dialogs) {}
  CommandRegistry(const CommandRegistry&) = delete;
  CommandRegistry& operator=(const CommandRegistry&) = delete;

  // The spoken feedback the procedures give, and the message box and
  // file dialogs they show.
  SpeechPorts& Speech() const { return speech_; }
  app::Dialogs& Dialogs() const { return dialogs_; }

  // Sets a procedure.  Each is added once, by the part that owns it: a
  // second one for the same place, or an empty one, is a programming
  // error (std::logic_error naming the procedure), and the first stays.
  void Add(Procedure procedure, CommandTarget target);
  // A procedure's handler in a context (a kind of active window): while
  // the context applies, Find gives it in place of the procedure's
  // own, so that a window answers a command for itself.  One context per
  // procedure; a second is a programming error as for Add.
  void AddInContext(Procedure procedure, CommandContext* context, CommandTarget target);
  // Empties a procedure's place and its context (its owner goes before
  // the registry).
  void Remove(Procedure procedure);
  // The handler of the context that applies, else the procedure's own;
  // null when neither is filled.
  const CommandTarget* Find(Procedure procedure) const;
  // The procedures filled, in index order.
  std::vector<Procedure> Filled() const;

 private:
  SpeechPorts& speech_;
  app::Dialogs& dialogs_;
  std::array<CommandTarget, kProcedureCount> targets_;
  struct InContext {
    std::size_t index;
    CommandContext* context;
    CommandTarget target;
  };
  std::vector<InContext> contexts_;
};

}  // namespace app

#endif  // APP_FRAMEFACE_COMMANDREGISTRY_H
