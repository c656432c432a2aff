// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_READING_VOICES_TESTS_NULLVOICEMODULEPORTS_H
#define APP_READING_VOICES_TESTS_NULLVOICEMODULEPORTS_H

// The voices' neighbours that answer "none": no frame (the reading boxes
// hold their own captions), no document, every message box answered OK.
// A test's fake derives from it and overrides what it watches.

#include <cstdint>
#include <string>
#include <vector>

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
  int32_t ActiveDocTag() override { return 0; }
  std::string LocalPronFile(int32_t) override { return {}; }
  void DictionaryMenusFollow(int32_t) override {}
  bool SpeechTestRunning() override { return false; }
  bool BrowserAddOn() override { return false; }
  void SendToBrowser(int32_t, const std::string&) override {}
};

}  // namespace voicetests

#endif  // APP_READING_VOICES_TESTS_NULLVOICEMODULEPORTS_H
