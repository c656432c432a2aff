// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frameface/commandregistry.h"

#include <stdexcept>

namespace app {
namespace {

// Holds procedures by index, catalogue commands first and run-time ones after them, plus a list of
// context handlers that Find tries before the plain procedure. The adding methods check everything
// before they store, so a refused call changes nothing. These names must keep the order of
// RunTimeCommand, because Name picks them by position.
constexpr const char* kRunTimeNames[kRunTimeCommandCount] = {
    "DictChoice",      "PictDictChoice",   "LangChoice",          "QuickPick",
    "ApplyToolbarSet", "VocabularySearch", "VocabularyHighlight", "BackColor"};

}  // namespace

std::string Procedure::Name() const {
  if (index_ < kCommandCount) return std::string(kCommandNames[index_]);
  // Index kCommandCount gives "DictChoice", kCommandCount + 7 gives "BackColor".
  return kRunTimeNames[index_ - kCommandCount];
}

void CommandRegistry::Add(Procedure procedure, CommandTarget target) {
  if (!target) throw std::logic_error("an empty procedure for " + procedure.Name());
  CommandTarget& place = targets_[procedure.Index()];
  if (place) throw std::logic_error(procedure.Name() + " has a procedure already");
  place = std::move(target);
}

void CommandRegistry::AddInContext(Procedure procedure, CommandContext* context, CommandTarget target) {
  if (!target || !context) throw std::logic_error("an empty procedure for " + procedure.Name());
  for (const InContext& c : contexts_)
    if (c.index == procedure.Index()) throw std::logic_error(procedure.Name() + " has a context already");
  contexts_.push_back({procedure.Index(), context, std::move(target)});
}

void CommandRegistry::Remove(Procedure procedure) {
  targets_[procedure.Index()] = nullptr;
  std::erase_if(contexts_, [&](const InContext& c) { return c.index == procedure.Index(); });
}

// The result points into the registry's own storage: Remove clears it and a later AddInContext may
// move a context's target, so don't keep it across changes.
const CommandTarget* CommandRegistry::Find(Procedure procedure) const {
  for (const InContext& c : contexts_)
    if (c.index == procedure.Index() && c.context->Applies()) return &c.target;
  const CommandTarget& t = targets_[procedure.Index()];
  return t ? &t : nullptr;
}

std::vector<Procedure> CommandRegistry::Filled() const {
  std::vector<Procedure> out;
  for (std::size_t i = 0; i < kProcedureCount; ++i) {
    // A procedure that has only a context handler is not listed.
    if (!targets_[i]) continue;
    out.push_back(i < kCommandCount ? Procedure(static_cast<CommandId>(i))
                                    : Procedure(static_cast<RunTimeCommand>(i - kCommandCount)));
  }
  return out;
}

}  // namespace app
