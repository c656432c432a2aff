// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frameface/commandregistry.h"

namespace app {
namespace {

constexpr const char* kRunTimeNames[kRunTimeCommandCount] = {
    "DictChoice",      "PictDictChoice",   "LangChoice",          "QuickPick",
    "ApplyToolbarSet", "VocabularySearch", "VocabularyHighlight", "BackColor"};

}  // namespace

std::string Procedure::Name() const {
  if (index_ < kCommandCount) return std::string(kCommandNames[index_]);
  return kRunTimeNames[index_ - kCommandCount];
}

void CommandRegistry::Add(Procedure procedure, CommandTarget target) {
  targets_[procedure.Index()] = std::move(target);
}

const CommandTarget* CommandRegistry::Find(Procedure procedure) const {
  const CommandTarget& t = targets_[procedure.Index()];
  return t ? &t : nullptr;
}

std::vector<Procedure> CommandRegistry::Filled() const {
  std::vector<Procedure> out;
  for (std::size_t i = 0; i < kProcedureCount; ++i) {
    if (!targets_[i]) continue;
    out.push_back(i < kCommandCount ? Procedure(static_cast<CommandId>(i))
                                    : Procedure(static_cast<RunTimeCommand>(i - kCommandCount)));
  }
  return out;
}

}  // namespace app
