// Zandrel Tessaly - GPL-3.0-or-later
#include "app/reading/audioexport/frmcreatemp3.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "app/core/language.h"
#include "app/frameface/messagebox.h"
#include "app/reading/audioexport/mp3module.h"
#include "outside/audiospooler/audiojob.h"
#include "outside/audiospooler/spoolerpaths.h"
#include "platform/core/convert.h"
#include "platform/core/files.h"
#include "platform/core/notices.h"
#include "platform/core/text.h"

using namespace zt::forms;

namespace audioexport {
namespace {

// Runs the dialog that turns part or all of the active document into a queued audio job. Loading
// records the document tag, page limits, completed folder and fitting voices, and fills the
// controls from them. Option clicks enable or disable the dependent controls and keep the file
// name's extension in step with the format. OK runs its checks in a fixed order, stops at the
// first that fails, then copies the controls into an ExportRequest and hands it to the module.
// Rows of the voice list and entries of voiceTable_ must stay parallel, because OK maps the chosen
// row to a voice through that table.
constexpr int32_t kMinSpeed = 50;
constexpr int32_t kMaxSpeed = 390;
constexpr const char* kHelpTopic = "dboxes/file_menu/db_audio";
constexpr const char* kVoiceWarning =
    "Voices from the RealSpeak and AT&T NaturalVoice speech engines may hang and/or crash when "
    "creating audio files on some systems.  You may need to use a different speech engine when "
    "creating audio files if you have this problem.  Would you like to use this voice anyway?";
// The encoder here is LAME; the advice names what gives it.
constexpr const char* kNoEncoder =
    "This system does not appear to have an MP3 encoder installed.  If you do not already have "
    "it, installing the LAME encoder (the libmp3lame0 package) may allow you to create MP3 files.";
constexpr const char* kNoVoice = "No voice of the reading language is installed.";
constexpr const char* kNoFileName = "Please enter a file name.";

// The size test must come first: for a text shorter than the ending, the subtraction would wrap
// round and substr would throw. "ab" against ".mp3" is false without any comparison.
bool EndsWithNoCase(const std::string& text, const char* ending) {
  const std::string e(ending);
  return text.size() >= e.size() &&
         zt::text::EqualsNoCase(std::string_view(text).substr(text.size() - e.size()), e);
}

bool ContainsNoCase(const std::string& text, const char* part) {
  return zt::text::Fold(text).find(zt::text::Fold(part)) != std::string::npos;
}

// Puts the parameter in place of every "%%" in the message: "%% Reading Voice" with "English"
// gives "English Reading Voice".
std::string WithParam(const std::string& message, const std::string& param) {
  return zt::text::ReplaceAll(message, "%%", param);
}

}  // namespace

// The control references are bound in the order the header declares them, not the order of this
// list. A frame must therefore be declared before the controls that name it as parent, or its
// reference would be used unbound.
frmCreateMP3::frmCreateMP3(MP3Module& module)
    : Form("frmCreateMP3"),
      fraRange(Add<Frame>("fraRange")),
      lblStartPage(Add<Label>("lblStartPage", &fraRange)),
      txtStartPage(Add<TextBox>("txtStartPage", &fraRange)),
      lblEndPage(Add<Label>("lblEndPage", &fraRange)),
      txtEndPage(Add<TextBox>("txtEndPage", &fraRange)),
      chkSecondary(Add<CheckBox>("chkSecondary", &fraRange)),
      fraVoice(Add<Frame>("fraVoice")),
      lblSpeaker(Add<Label>("lblSpeaker", &fraVoice)),
      comboVoice(Add<ComboBox>("comboVoice", &fraVoice, ComboStyle::DropDownList)),
      lblSpeed(Add<Label>("lblSpeed", &fraVoice)),
      txtSpeed(Add<TextBox>("txtSpeed", &fraVoice)),
      fraOutput(Add<Frame>("fraOutput")),
      lblFormat(Add<Label>("lblFormat", &fraOutput)),
      lblQuality(Add<Label>("lblQuality", &fraOutput)),
      comboQuality(Add<ComboBox>("comboQuality", &fraOutput, ComboStyle::DropDownList)),
      lblFileName(Add<Label>("lblFileName", &fraOutput)),
      txtOutFileName(Add<TextBox>("txtOutFileName", &fraOutput)),
      lblOutPath(Add<Label>("lblOutPath", &fraOutput)),
      cmdOK(Add<CommandButton>("cmdOK")),
      cmdCancel(Add<CommandButton>("cmdCancel")),
      cmdHelp(Add<CommandButton>("cmdHelp")),
      module_(module) {
  SetBorderStyle(BorderStyle::FixedDialog);
  SetMinMaxButtons(false);
  SetShowInTaskbar(false);
  SetStartUpPosition(StartUpPosition::CenterOwner);
  SetCaption("Create Audio File");
  Resize(6000, 5460);

  fraRange.SetCaption("Create Audio File From:");
  fraRange.Move(120, 120, 5760, 1500);
  const char* ranges[] = {"Entire Document", "Page Range", "Selected Text"};
  for (int i = 0; i < 3; ++i) {
    optRange[i] = &Add<OptionButton>("optRange" + std::to_string(i), &fraRange);
    optRange[i]->SetCaption(ranges[i]);
    optRange[i]->Move(240, 300 + 360 * i, 2400, 300);
    // The index is captured by value because the handler runs long after the loop variable is
    // gone.
    optRange[i]->Click = [this, i] { optRange_Click(i); };
  }
  lblStartPage.SetCaption("Starting Page:");
  lblStartPage.Move(2880, 330, 1300, 300);
  txtStartPage.Move(4260, 285, 900, 315);
  lblEndPage.SetCaption("Ending Page:");
  lblEndPage.Move(2880, 690, 1300, 300);
  txtEndPage.Move(4260, 645, 900, 315);
  chkSecondary.SetCaption("Include Secondary Text");
  chkSecondary.Move(2880, 1050, 2760, 300);

  fraVoice.Move(120, 1740, 5760, 1140);
  lblSpeaker.SetCaption("Speaker:");
  lblSpeaker.Move(240, 360, 900, 300);
  comboVoice.Move(1200, 300, 4320, 315);
  lblSpeed.SetCaption("Speed:");
  lblSpeed.Move(240, 720, 900, 300);
  txtSpeed.Move(1200, 690, 900, 315);

  fraOutput.SetCaption("Output File");
  fraOutput.Move(120, 3000, 5760, 1800);
  lblFormat.SetCaption("Format:");
  lblFormat.Move(240, 360, 900, 300);
  const char* formats[] = {"MP3", "WAV"};
  for (int i = 0; i < 2; ++i) {
    optFormat[i] = &Add<OptionButton>("optFormat" + std::to_string(i), &fraOutput);
    optFormat[i]->SetCaption(formats[i]);
    optFormat[i]->Move(1200 + 960 * i, 330, 900, 300);
    optFormat[i]->Click = [this, i] { optFormat_Click(i); };
  }
  lblQuality.SetCaption("Quality:");
  lblQuality.Move(3240, 360, 800, 300);
  comboQuality.Move(4080, 300, 1440, 315);
  lblFileName.SetCaption("File Name:");
  lblFileName.Move(240, 780, 900, 300);
  txtOutFileName.Move(1200, 750, 4320, 315);
  lblOutPath.Move(240, 1200, 5280, 480);
  lblOutPath.SetWordWrap(true);

  cmdOK.SetCaption("&OK");
  cmdOK.SetDefault(true);
  cmdOK.Move(1680, 4920, 1200, 375);
  cmdOK.Click = [this] { cmdOK_Click(); };
  cmdCancel.SetCaption("&Cancel");
  cmdCancel.SetCancel(true);
  cmdCancel.Move(3000, 4920, 1200, 375);
  cmdCancel.Click = [this] { Unload(); };
  cmdHelp.SetCaption("&Help");
  cmdHelp.Move(4320, 4920, 1200, 375);
  cmdHelp.Click = [this] { module_.Ports().frame->ShowHelpTopic(kHelpTopic); };
}

int frmCreateMP3::Message(const std::string& text, int style, const std::string& prompt) {
  return module_.Ports().boxes->MessageBox({text, style, this, prompt});
}

// Takes the document name out of the brackets of a caption and cuts it at its first dot: "Reader -
// [notes.v2.txt]" gives "notes". A caption without "[" is kept whole, dots included.
std::string frmCreateMP3::FileNameFromCaption(const std::string& caption) {
  std::string name = caption;
  const std::size_t open = name.find('[');
  if (open != std::string::npos) {
    name = name.substr(open + 1);
    // Drops the last character, taken to be the closing bracket. The test matters because pop_back
    // on an empty string is undefined, as with a caption that ends in "[".
    if (!name.empty()) name.pop_back();
    name = name.substr(0, name.find('.'));
  }
  // Only the first colon is removed; the name is checked again as a whole when OK is pressed.
  const std::size_t colon = name.find(':');
  if (colon != std::string::npos) name.erase(colon, 1);
  return name;
}

std::string frmCreateMP3::ListedSpeakerName(const std::string& speaker) {
  // "ScanSoft *_Full*" without regard to case: cut before the first "_".
  const std::string folded = zt::text::Fold(speaker);
  // Position 9 is just past "scansoft ", so the marker has to follow the prefix. "ScanSoft
  // Jane_Full_22" is listed as "ScanSoft Jane", while "Jane_Full" stays as it is.
  if (folded.rfind("scansoft ", 0) == 0 && folded.find("_full", 9) != std::string::npos)
    return speaker.substr(0, speaker.find('_'));
  return speaker;
}

// The document tag and page limits are fixed here, so later checks and the request refer to the
// document that was active at load, even if another one becomes active.
void frmCreateMP3::OnLoad() {
  const AudioExportPorts& ports = module_.Ports();
  ExportDocuments& docs = *ports.documents;
  ExportVoices& voices = *ports.voices;

  completedFolder_ = module_.GetCompletedMP3PathName();
  lblOutPath.SetCaption(WithParam("(All output files are placed in \"%%\")", completedFolder_));

  doc_ = docs.ActiveDocTag();
  imageDocument_ = docs.FormFileIsZNDLFile(doc_) || docs.IsDisplayingPicture(doc_);
  // Page numbers run on from the document's offset: offset 10 with 20 pages gives 11 to 30. For
  // other documents both limits stay 0, the boxes show 0, and the page checks in cmdOK_Click still
  // pass with those values.
  if (imageDocument_) {
    pageOffset_ = docs.PageOffset(doc_);
    firstPage_ = pageOffset_ + 1;
    lastPage_ = pageOffset_ + docs.PageCount(doc_);
  }
  const bool selection = !docs.SelectedText(doc_).empty();

  optRange[0]->SetValue(true);
  optRange[1]->SetEnabled(imageDocument_);
  optRange[2]->SetEnabled(selection);
  txtStartPage.SetText(std::to_string(firstPage_));
  txtEndPage.SetText(std::to_string(lastPage_));

  for (const char* q : {"Good", "Better", "Best"}) comboQuality.AddItem(q);
  comboQuality.SetListIndex(0);

  const int32_t language = voices.ReadingLanguage();
  fraVoice.SetCaption(WithParam("%% Reading Voice", voices.LanguageDisplayName(language)));
  const int16_t chosen = voices.LanguageVoice(language);
  // Stays -1 when the language's chosen voice is not among the listed ones; the first row is then
  // selected instead.
  int chosenRow = -1;
  for (int16_t i = 1; i <= voices.VoiceCount(); ++i) {
    const ExportVoice v = voices.Voice(i);
    // Skipped voices make list rows and voice indexes differ. If only voices 2 and 5 fit, rows 0
    // and 1 stand for 2 and 5.
    if (!Language::SamePrimaryLanguage(v.language, language)) continue;
    comboVoice.AddItem(ListedSpeakerName(v.speakerName));
    // The table's size before the push is the row this voice is about to get.
    if (i == chosen) chosenRow = static_cast<int>(voiceTable_.size());
    voiceTable_.push_back(i);
  }
  // With no fitting voice nothing is selected, and cmdOK_Click refuses on the empty table.
  if (!voiceTable_.empty()) comboVoice.SetListIndex(chosenRow >= 0 ? chosenRow : 0);
  txtSpeed.SetText(std::to_string(voices.LanguageSpeed(language)));

  txtOutFileName.SetText(FileNameFromCaption(ports.window->MainCaption()));
  optFormat[0]->SetValue(true);
}

void frmCreateMP3::optRange_Click(int index) {
  const bool pages = index == 1;
  // Secondary text does not apply to a selection. The box keeps its tick while disabled, so
  // cmdOK_Click looks at both its state and its value.
  chkSecondary.SetEnabled(index != 2);
  for (Control* c :
       std::initializer_list<Control*>{&lblStartPage, &txtStartPage, &lblEndPage, &txtEndPage})
    c->SetEnabled(pages);
  // Focus moves after the loop, once the box has been enabled.
  if (pages) txtStartPage.SetFocus();
}

void frmCreateMP3::optFormat_Click(int index) {
  FormatOutputFileName();
  lblQuality.SetEnabled(index == 0);
  comboQuality.SetEnabled(index == 0);
}

// Swaps or adds the extension without regard to case. With MP3 chosen, "talk.wav" becomes
// "talk.mp3", "TALK.MP3" is left alone and "talk.ogg" becomes "talk.ogg.mp3". Running it again
// changes nothing, so both the format click and the final check may call it.
void frmCreateMP3::FormatOutputFileName() {
  const bool mp3 = optFormat[0]->Value();
  const char* drop = mp3 ? ".wav" : ".mp3";
  const char* keep = mp3 ? ".mp3" : ".wav";
  std::string name = txtOutFileName.Text();
  // Both extensions are four characters long, which is what the 4 here and in
  // ValidateOutputFileName relies on.
  if (EndsWithNoCase(name, drop)) name.resize(name.size() - 4);
  if (!EndsWithNoCase(name, keep)) name += keep;
  txtOutFileName.SetText(name);
}

// Accepts both limits themselves: 50 and 390 pass, 49 and 391 are refused. The numeric test comes
// first so that Val is only compared for text that is a number.
bool frmCreateMP3::ValidateSpeed() {
  const std::string text = txtSpeed.Text();
  std::string message;
  if (!zt::vb::IsNumeric(text)) {
    message = "Reading speed must be numeric.";
  } else if (zt::vb::Val(text) < kMinSpeed) {
    message =
        "Reading speed must be greater than " + std::to_string(kMinSpeed) + " words per minute.";
  } else if (zt::vb::Val(text) > kMaxSpeed) {
    message = "Reading speed must be less than " + std::to_string(kMaxSpeed) + " words per minute.";
  } else {
    return true;
  }
  Message(message, zt::mb::kInformation);
  txtSpeed.SetFocus();
  return false;
}

// Checks one box against the limits set in OnLoad, and puts the focus back in the box that was
// refused.
bool frmCreateMP3::ValidatePage(bool startingBox) {
  TextBox& box = startingBox ? txtStartPage : txtEndPage;
  const char* label = startingBox ? "Starting Page" : "Ending Page";
  auto refuse = [&](const std::string& text, TextBox& focus) {
    Message(text, zt::mb::kInformation);
    focus.SetFocus();
    return false;
  };
  if (!zt::vb::IsNumeric(box.Text()))
    return refuse(std::string("Please enter a valid number in the \"") + label + "\".", box);
  const double value = zt::vb::Val(box.Text());
  if (value < firstPage_ || value > lastPage_) {
    return refuse("Please enter a page number between " + std::to_string(firstPage_) + " and " +
                      std::to_string(lastPage_) + " in the \"" + label + "\".",
                  box);
  }
  // The order of the two pages is tested with the starting box only, and only if the ending box
  // holds a number; otherwise the later call for the ending box reports it. Equal numbers pass,
  // giving a range of one page.
  if (startingBox && zt::vb::IsNumeric(txtEndPage.Text()) && zt::vb::Val(txtEndPage.Text()) < value)
    return refuse("The starting page number must come before the ending page number.", box);
  return true;
}

bool frmCreateMP3::ValidateOutputFileName() {
  // Brings the extension up to date first, since the user may have retyped the name after choosing
  // the format.
  FormatOutputFileName();
  const std::string name = txtOutFileName.Text();
  auto refuse = [&](const char* text) {
    Message(text, zt::mb::kInformation);
    txtOutFileName.SetFocus();
    return false;
  };
  // The name is joined to the folder and written into the queue's "|"
  // lines: one plain file name only.
  if (!audiospooler::IsPlainFileName(name)) return refuse(kBadFileNameMessage);
  // An empty box has become just ".mp3" or ".wav" by now, so four characters or fewer means that
  // no name was entered.
  if (zt::text::Length(name) <= 4) return refuse(kNoFileName);
  if (!audiospooler::IsMissingSetting(completedFolder_) &&
      ::access(completedFolder_.c_str(), W_OK) != 0) {
    Message("The folder \"" + completedFolder_ +
                "\" cannot be written to: " + zt::files::ErrorText(errno),
            zt::mb::kInformation);
    return false;
  }
  struct stat st {};
  // Folder and name are joined without a separator, so the folder has to end in one. lstat looks
  // at the entry itself, so even a symbolic link with no target counts as an existing file.
  if (::lstat((completedFolder_ + name).c_str(), &st) == 0) {
    const int answer =
        Message("The specified file name already exists.  Would you like to overwrite it?",
                zt::mb::kYesNo + zt::mb::kQuestion, "Press Enter to overwrite the existing file");
    if (answer != zt::mb::kAnswerYes) return false;
  }
  return true;
}

void frmCreateMP3::cmdOK_Click() {
  const AudioExportPorts& ports = module_.Ports();
  const int row = comboVoice.ListIndex();
  // Covers both an empty voice list, where the row is negative, and a row beyond the table, before
  // the table is indexed.
  if (row < 0 || row >= static_cast<int>(voiceTable_.size())) {
    Message(kNoVoice, zt::mb::kInformation);
    return;
  }
  const int16_t voice = voiceTable_[row];
  const std::string product = ports.voices->Voice(voice).productName;
  if (!module_.voiceWarningShown &&
      (ContainsNoCase(product, "RealSpeak") || ContainsNoCase(product, "ATTNV"))) {
    // The flag belongs to the module and so outlasts this dialog. It is set before the answer is
    // known, so the question is asked once, whatever the reply.
    module_.voiceWarningShown = true;
    if (Message(kVoiceWarning, zt::mb::kYesNo + zt::mb::kQuestion,
                "Press Enter to use the selected voice") != zt::mb::kAnswerYes)
      return;
  }
  const bool mp3 = optFormat[0]->Value();
  if (mp3 && !ports.spooler->CanEncodeMP3()) {
    Message(kNoEncoder, zt::mb::kInformation);
    return;
  }
  if (!ValidateSpeed()) return;
  if (!ValidatePage(true) || !ValidatePage(false)) return;
  // Comes last because it may ask about overwriting, a question that is pointless while another
  // choice is still refused.
  if (!ValidateOutputFileName()) return;

  Hide();
  ExportRequest request;
  request.docTag = doc_;
  request.voiceIndex = voice;
  request.speed = zt::vb::CInt(txtSpeed.Text());
  request.quality = static_cast<int16_t>(comboQuality.ListIndex());
  // Uses the option button indexes: 2 for the selection, 1 for a page range, 0 for the entire
  // document.
  request.range = optRange[2]->Value() ? 2 : optRange[1]->Value() ? 1 : 0;
  // These numbers still include the document's page offset, as shown in the boxes.
  request.firstPage = zt::vb::CInt(txtStartPage.Text());
  request.lastPage = zt::vb::CInt(txtEndPage.Text());
  request.outputFileName = txtOutFileName.Text();
  // Secondary text is included only if the box is both enabled and ticked; for a selection this is
  // therefore true even when the tick remains.
  request.primaryOnly = !(chkSecondary.Enabled() && chkSecondary.Value() == 1);
  module_.EnqueueMP3Job(request);
  Unload();
}

}  // namespace audioexport
