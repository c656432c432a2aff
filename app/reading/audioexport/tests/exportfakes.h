// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_READING_AUDIOEXPORT_TESTS_EXPORTFAKES_H
#define APP_READING_AUDIOEXPORT_TESTS_EXPORTFAKES_H

// Fakes of the ports of audio export: a document (text, or pages of a page
// document), a few voices, and a frame that records messages and answers
// them from a queue.

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "app/frameface/messagebox.h"
#include "app/reading/audioexport/audioexportports.h"
#include "outside/audiospooler/spoolerpaths.h"
#include "platform/core/notices.h"

namespace audioexport::testing {

// The document and reading over it: reading builds the text of the page
// the window shows.
struct FakeDocuments : ExportDocuments, ExportReading {
  int16_t doc = 1;
  bool copyProtected = false;
  bool pageDocument = false;
  bool pageImage = false;
  int32_t offset = 0;
  std::vector<PageReadingText> pages;  // page 1 first
  int32_t current = 1;
  int32_t selStart = -1, selLength = 0;
  std::vector<std::string> words;  // the current page's words
  std::string selectedText, wholeText;
  std::vector<int32_t> loaded;  // pages whose reading text was built, in order
  std::vector<int32_t> returnedTo;  // the page shown where reading was reset
  int stops = 0;

  int16_t ActiveDocTag() override { return doc; }
  bool CopyProtected(int16_t) override { return copyProtected; }
  bool FormFileIsZNDLFile(int16_t) override { return pageDocument; }
  bool IsDisplayingPicture(int16_t) override { return pageImage; }
  int32_t PageOffset(int16_t) override { return offset; }
  int32_t PageCount(int16_t) override { return static_cast<int32_t>(pages.size()); }
  int32_t CurrentPageNumber(int16_t) override { return current; }
  // The page image's selected words, as the document windows join them.
  std::string SelectedText(int16_t) override {
    if (!pageImage) return selectedText;
    std::string text;
    for (int32_t w = selStart; selStart >= 0 && w < selStart + selLength; ++w) {
      if (w > selStart) text.push_back(' ');
      if (w < static_cast<int32_t>(words.size())) text += words[w];
    }
    return text;
  }
  std::string TextBoxText(int16_t) override { return wholeText; }
  void GoToPage(int16_t, int32_t page) override { current = page; }
  PageReadingText ShownPageReadingText(int16_t) override {
    loaded.push_back(current);
    return pages.at(current - 1);
  }
  void ResetReadingString(bool) override { returnedTo.push_back(current); }
  void StopReading() override { ++stops; }
};

struct FakeVoices : ExportVoices {
  std::vector<ExportVoice> voices;
  int32_t readingLanguage = 1033;
  int16_t languageVoice = 1;
  int32_t languageSpeed = 170;
  // Every "Dr." becomes "Doctor", as a pronunciation list would.
  std::string ChangePronunciation(const std::string& text) override {
    std::string out = text;
    // The search goes on from the replacement and still ends, as "Doctor" holds no "Dr.". In "Dr.
    // A Dr. B" the matches are at 0 and then at 9, in the text already lengthened.
    for (std::size_t at = out.find("Dr."); at != std::string::npos; at = out.find("Dr.", at))
      out.replace(at, 3, "Doctor");
    return out;
  }
  int16_t VoiceCount() override { return static_cast<int16_t>(voices.size()); }
  // Voices count from 1, so 1 to VoiceCount() are valid and 0 throws.
  ExportVoice Voice(int16_t index) override { return voices.at(index - 1); }
  int32_t ReadingLanguage() override { return readingLanguage; }
  std::string LanguageDisplayName(int32_t) override { return "English"; }
  int16_t LanguageVoice(int32_t) override { return languageVoice; }
  int32_t LanguageSpeed(int32_t) override { return languageSpeed; }
};

struct FakeFrame : ExportFrame, ExportWindow, ExportSpooler, app::MessageBoxes {
  std::map<std::string, std::string> settings;  // value name -> text
  std::vector<app::BoxMessage> messages;
  std::deque<int> answers;  // empty: OK, or Yes for a question
  int pointer = 0;
  int pointerChanges = 0;
  std::vector<std::string> help;
  bool canEncode = true;
  std::string caption = "Zandrel Tessaly - [Report.Final.znd]";

  int MessageBox(const app::BoxMessage& m) override {
    messages.push_back(m);
    if (!answers.empty()) {
      const int a = answers.front();
      answers.pop_front();
      return a;
    }
    return (m.style & 7) == zt::mb::kYesNo ? zt::mb::kAnswerYes : zt::mb::kAnswerOk;
  }
  void SetMousePointer(int p) override {
    pointer = p;
    ++pointerChanges;
  }
  void RestoreMousePointer() override { pointer = 0; }
  void ShowHelpTopic(const std::string& topic) override { help.push_back(topic); }
  std::string SpoolerSetting(const std::string& name) override {
    auto it = settings.find(name);
    return it == settings.end() ? std::string() : it->second;
  }
  bool CanEncodeMP3() override { return canEncode; }
  void DoEvents() override {}
  std::string MainCaption() override { return caption; }

  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const auto& m : messages) out.push_back(m.text);
    return out;
  }
};

}  // namespace audioexport::testing

#endif  // APP_READING_AUDIOEXPORT_TESTS_EXPORTFAKES_H
