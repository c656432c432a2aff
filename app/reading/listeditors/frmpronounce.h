// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_READING_LISTEDITORS_FRMPRONOUNCE_H
#define APP_READING_LISTEDITORS_FRMPRONOUNCE_H

// "Pronunciations": the pronunciation list of the active voice and its
// language, with Test (the selected entry spoken) and Test All (every
// entry from the selected one on, one per finished utterance).  The
// teacher's lock leaves only looking and listening.

#include "app/reading/listeditors/listeditor.h"
#include "platform/forms/timer.h"

namespace listeditors {

class frmPronounce : public ListEditor {
 public:
  explicit frmPronounce(ListEditors& editors);
  ~frmPronounce() override;

  // The list loader under the name the text import knows it by.
  void LoadPronunciationList(swaplex::CSwaplexCtrl& from) { LoadList(from); }
  // The speech of the last tested entry ended: the next one, 100 ms on.
  void pronunciationSpeechStopped();
  // The row "Test All" speaks next; 0 or less when no test runs.
  int TestPosition() const { return testPosition_; }

  zt::forms::CommandButton& cmdTest;
  zt::forms::CommandButton& cmdTestAll;
  zt::forms::Timer& tmrNextTest;

 protected:
  void OnLoad() override;
  void OnUnload() override;
  bool Locked() override;
  std::string StatusText() override;
  const char* HelpTopic() const override { return "dboxes/tools_menu/db_pronunciations"; }
  void AfterOpening() override;
  void AddBuiltInDefaults(swaplex::CSwaplexCtrl& list) override;
  bool StopRunningTest() override;

 private:
  void Test();
  void TestAll();
  void TestNextEntry();

  int testPosition_ = -1;
};

}  // namespace listeditors

#endif  // APP_READING_LISTEDITORS_FRMPRONOUNCE_H
