// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_READING_VOICES_TESTS_NULLVOICEMODULEPORTS_H
#define APP_READING_VOICES_TESTS_NULLVOICEMODULEPORTS_H

// The voices' neighbours that answer "none": no frame (the reading boxes
// hold their own captions), no document, nothing read, every message box
// answered OK, the user's preference files without a classroom server.  A
// test's fake derives from it and overrides what it watches.

#include <cstdint>
#include <string>
#include <vector>

#include "app/core/preffilemodule.h"
#include "app/reading/voices/voicemoduleports.h"

namespace voicetests {

class NullVoiceModulePorts : public vocalonModule::VoiceModulePorts {
 public:
  void SetStatusText(const std::string&) override {}
  int16_t MessageBox(const std::string&, int, int, bool) override { return 1; }
  std::string WpmText() override { return {}; }
  void SetWpmText(const std::string&) override {}
  std::vector<std::string> ReadByItems() override { return vocalonModule::ReadByCaptions(); }
  std::string ReadByText() override { return {}; }
  void SelectReadBy(int) override {}
  std::vector<std::string> ReadModeItems() override { return vocalonModule::ReadModeCaptions(); }
  void SelectReadMode(int) override {}
  bool IsReading() override { return false; }
  void ClearReadingActive() override {}
  void ReadingSpeechHandedOn() override {}
  void StopReadingIfActive() override {}
  bool ReadingActive() override { return false; }
  int32_t ActiveDocTag() override { return 0; }
  std::string LocalPronFile(int32_t) override { return {}; }
  bool SpeechTestRunning() override { return false; }
  void RearmScanLanguageWarning() override {}
  void ChangeScanLanguage(const std::string&) override {}
  void DictionaryMenusFollow(int32_t) override {}
  bool BrowserAddOn() override { return false; }
  void SendToBrowser(int32_t, const std::string&) override {}
  PrefFileModule::PrefFiles& Prefs() override { return prefs; }
  PrefFileModule::PrefFiles prefs;
};

}  // namespace voicetests

#endif  // APP_READING_VOICES_TESTS_NULLVOICEMODULEPORTS_H
