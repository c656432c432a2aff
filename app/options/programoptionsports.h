// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_OPTIONS_PROGRAMOPTIONSPORTS_H
#define APP_OPTIONS_PROGRAMOPTIONSPORTS_H

// The program's own answers to the Options dialog: a help topic by the
// help program, the user's preference files, a web page in the desktop's
// browser.  The document window's pointer is left as it is while the
// dialog loads or saves.  UI thread only.

#include <string>

#include "app/options/optionsports.h"

namespace Options {

class ProgramOptionsPorts final : public OptionsPorts {
 public:
  // prefs outlives this object.
  explicit ProgramOptionsPorts(PrefFileModule::PrefFiles& prefs) : prefs_(prefs) {}

  void ShowHelpTopic(const std::string& topic) override;
  PrefFileModule::PrefFiles& Prefs() override { return prefs_; }
  void SetDocumentBusy(bool) override {}
  bool OpenWebPage(const std::string& address) override;

 private:
  PrefFileModule::PrefFiles& prefs_;
};

}  // namespace Options

#endif  // APP_OPTIONS_PROGRAMOPTIONSPORTS_H
