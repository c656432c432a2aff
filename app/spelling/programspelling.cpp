// Zandrel Tessaly - GPL-3.0-or-later
#include "app/spelling/programspelling.h"

#include "app/core/apppaths.h"
#include "app/spelling/autospell.h"
#include "app/spelling/spellcheck.h"
#include "app/spelling/spellingcommands.h"
#include "app/spelling/spellingdialogs.h"
#include "app/spelling/spellingports.h"
#include "platform/core/errors.h"

namespace Spelling {

// Holds spelling's three parts together behind a pointer, so users of the class need not see their
// types. The check is built first because the other two are built on it, and members are destroyed
// in reverse, so it also goes last. Keep that order.
struct ProgramSpelling::Impl {
  Impl(const SpellingPorts& ports, PrefFileModule::PrefFiles& prefs)
      : check(ports, prefs), autoSpell(check), dialogs(check) {}

  SpellCheck check;
  Spelling::AutoSpell autoSpell;
  SpellingDialogs dialogs;
};

ProgramSpelling::ProgramSpelling(const SpellingPorts& ports, PrefFileModule::PrefFiles& prefs)
    : d_(std::make_unique<Impl>(ports, prefs)) {}

// Runs while all the parts still exist; d_ is released only after this body.
ProgramSpelling::~ProgramSpelling() {
  zt::Guard("SpellCheckTerminate", [&] { d_->dialogs.SpellCheckTerminate(); });
}

SpellCheck& ProgramSpelling::Check() { return d_->check; }
AutoSpell& ProgramSpelling::AutoSpell() { return d_->autoSpell; }
SpellingDialogs& ProgramSpelling::Face() { return d_->dialogs; }

void ProgramSpelling::InitEnglishDialect() {
  // The lexicons lie in the common-files folder, known once the program's
  // folders are.
  d_->check.SetLexiconFolders({app::Paths.CommonFilesFolder, "/usr/share/hunspell"});
  // Must follow the setting of the folders, where the dialect's lexicons are looked for.
  d_->check.InitSpellCheckEnglishDialect();
}

void ProgramSpelling::AddCommands(app::CommandRegistry& commands) {
  const SpellingPorts& ports = d_->check.Ports();
  // The locks, documents and status ports are dereferenced here, so they must be set by now.
  AddSpellingCommands(commands, d_->dialogs, *ports.locks, *ports.documents, *ports.status);
}

}  // namespace Spelling
