// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_READING_AUDIOEXPORT_FRMCREATEMP3_H
#define APP_READING_AUDIOEXPORT_FRMCREATEMP3_H

// "Create Audio File": the range of the active document (all of it, a page
// range of a page document, the selection), the voice and speed of the
// reading language, MP3 or WAV with the MP3 quality, and the output file
// name.  The file goes to the spooler's completed folder.  OK checks the
// choices and queues the job (MP3Module::EnqueueMP3Job).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/forms/buttons.h"
#include "platform/forms/containers.h"
#include "platform/forms/form.h"
#include "platform/forms/lists.h"
#include "platform/forms/textcontrols.h"

namespace audioexport {

class MP3Module;

class frmCreateMP3 : public zt::forms::Form {
 public:
  explicit frmCreateMP3(MP3Module& module);

  void OnLoad() override;

  void optRange_Click(int index);
  void optFormat_Click(int index);
  void cmdOK_Click();

  // True when the choice may be used; each tells the user why not.
  bool ValidateSpeed();
  bool ValidatePage(bool startingBox);
  bool ValidateOutputFileName();
  // The file name box ends in the chosen format's extension.
  void FormatOutputFileName();

  // The default file name for a main window caption.
  static std::string FileNameFromCaption(const std::string& caption);
  // A speaker name as the list shows it.
  static std::string ListedSpeakerName(const std::string& speaker);

  zt::forms::Frame& fraRange;
  std::array<zt::forms::OptionButton*, 3> optRange{};
  zt::forms::Label& lblStartPage;
  zt::forms::TextBox& txtStartPage;
  zt::forms::Label& lblEndPage;
  zt::forms::TextBox& txtEndPage;
  zt::forms::CheckBox& chkSecondary;
  zt::forms::Frame& fraVoice;
  zt::forms::Label& lblSpeaker;
  zt::forms::ComboBox& comboVoice;
  zt::forms::Label& lblSpeed;
  zt::forms::TextBox& txtSpeed;
  zt::forms::Frame& fraOutput;
  zt::forms::Label& lblFormat;
  std::array<zt::forms::OptionButton*, 2> optFormat{};
  zt::forms::Label& lblQuality;
  zt::forms::ComboBox& comboQuality;
  zt::forms::Label& lblFileName;
  zt::forms::TextBox& txtOutFileName;
  zt::forms::Label& lblOutPath;
  zt::forms::CommandButton& cmdOK;
  zt::forms::CommandButton& cmdCancel;
  zt::forms::CommandButton& cmdHelp;

  // For each row of the voice list, the voice's 1-based index.
  const std::vector<int16_t>& VoiceTable() const { return voiceTable_; }

 private:
  int Message(const std::string& text, int style, const std::string& prompt = {});

  MP3Module& module_;
  std::string completedFolder_;
  int16_t doc_ = 0;
  bool imageDocument_ = false;
  int32_t pageOffset_ = 0;
  int32_t firstPage_ = 0;
  int32_t lastPage_ = 0;
  std::vector<int16_t> voiceTable_;
};

}  // namespace audioexport

#endif  // APP_READING_AUDIOEXPORT_FRMCREATEMP3_H
