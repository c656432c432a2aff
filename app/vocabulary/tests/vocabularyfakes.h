// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_VOCABULARY_TESTS_VOCABULARYFAKES_H
#define APP_VOCABULARY_TESTS_VOCABULARYFAKES_H

// Fakes of the vocabulary lists' neighbours: a registry in memory, a real
// engine, menus and a frame that record what they are asked.

#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/vocabulary/tests/nullports.h"
#include "app/vocabulary/vocabularyports.h"
#include "outside/prediction/foresel.h"
#include "platform/forms/control.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/testing/testroots.h"

namespace Vocabulary::testing {

// Stands in for what surrounds the vocabulary lists, so that tests can set a state, run the code
// and read back what happened. The tests pass pointers to these objects in VocabularyPorts, and
// the results collect in public members. The registry and the engine really keep what they are
// given; the menus and the frame mainly note the calls and give the answers that a test has set.
// WriteList prepares list files on disk before the code under test loads them.
class MemoryRegistry final : public RegistryStore {
 public:
  // An empty stored value counts as missing. Reading is not free of effects: a missing key exists
  // afterwards with the fallback as its value, so presence should be checked with Has.
  std::string Get(const std::string& key, const std::string& fallback) override {
    auto it = values.find(key);
    if (it == values.end() || it->second.empty()) {
      values[key] = fallback;  // readers write their default back
      return fallback;
    }
    return it->second;
  }
  void Save(const std::string& key, const std::string& value) override { values[key] = value; }
  void Delete(const std::string& key) override { values.erase(key); }
  // Looks without writing anything back. A key with an empty value counts as present here, unlike
  // in Get.
  bool Has(const std::string& key) const { return values.count(key) > 0; }
  std::map<std::string, std::string> values;
};

class RealEngine final : public ListEngine {
 public:
  FORESELLibCtl::Predictor& WordPredictor() override { return engine; }
  void InitWordPrediction() override { ++inits; }
  void WPClearWordContext() override { ++contextsCleared; }
  FORESELLibCtl::Predictor engine;
  int inits = 0, contextsCleared = 0;
};

// Entries stay in the order they were added and duplicates are kept, so a list that is put in a
// menu twice shows up in the size of entries.
class RecordingMenus final : public NullListMenus {
 public:
  void AddListEntry(const std::string& id, const std::string& caption, const std::string& band) override {
    entries.push_back({id, band});
    (void)caption;
  }
  void RemoveListEntry(const std::string& id) override {
    for (auto it = entries.begin(); it != entries.end(); ++it) {
      if (it->first == id) {
        // Erasing makes the iterator invalid, so the method returns at once. One entry is removed
        // per call, and an unknown id changes nothing.
        entries.erase(it);
        return;
      }
    }
  }
  void EnableBarTool(std::string_view id, bool enabled) override { enabled_[std::string(id)] = enabled; }
  void ShowBarTool(app::CommandId id, bool visible) override { shown[id] = visible; }
  std::vector<std::pair<std::string, std::string>> entries;  // id, band
  std::map<app::CommandId, bool> shown;
  std::map<std::string, bool> enabled_;
};

class RecordingFrame final : public NullVocabularyFrame {
 public:
  int MessageBox(const std::string& text, const std::string& prompt, int style) override {
    messages.push_back(text);
    (void)prompt;
    if ((style & 7) == 0) return 1;
    if (answers.empty()) return 7;
    const int a = answers.front();
    answers.erase(answers.begin());
    return a;
  }
  void LogError(const std::string& procedure, const std::string& text) override {
    errors.push_back(procedure + ": " + text);
  }
  void LogUsage(int16_t code, const std::string& text) override {
    usage.push_back(std::to_string(code) + " " + text);
  }
  // A held status line: nothing goes in while it is held.
  void SetStatusText(const std::string& text) override {
    if (!statusHeld) status.push_back(text);
  }
  void LockStatusText(bool locked) override { statusHeld = locked; }
  // -1: the pointer before put back.
  void SetMousePointer(int16_t pointer) override { pointers.push_back(pointer); }
  void RestoreMousePointer() override { pointers.push_back(-1); }
  void DoEvents() override {
    if (onEvents) onEvents();
  }
  ListFolders Folders() override { return folders; }
  int ReadingLanguageFamily() override { return language; }
  // A prediction window is shown while predicting: it is put aside and back.
  bool HideWindowWhileOn() override {
    if (predicting) said.push_back("prediction hidden");
    return predicting;
  }
  void ShowWindowWhileOn() override {
    if (predicting) said.push_back("prediction shown");
  }
  std::string FileDialog(int save, const std::string& filter, const std::string& fileName,
                         const std::string& folder) override {
    (void)save, (void)filter, (void)fileName, (void)folder;
    return chosenFile;
  }
  // The voice spells as the program's voices do: each letter (an
  // apostrophe by its name) and ", ".
  std::string GetSpelledText(const std::string& word) override {
    std::string s;
    for (char c : word)
      s += (c == '\'' ? std::string("single quotation mark") : std::string(1, c)) + ", ";
    return s;
  }
  bool IsDECtalkVoice() override { return dectalk; }
  bool Speak(const std::string& text, app::Speaker) override {
    spoken.push_back(text);
    return true;
  }
  void ShutUpAll() override { ++stops; }
  std::vector<std::string> messages, errors, usage, status, said, spoken;
  bool dectalk = false;
  int stops = 0;
  bool predicting = false, statusHeld = false;
  std::vector<int> answers, pointers;
  std::function<void()> onEvents;
  ListFolders folders;
  int language = 0;
  std::string chosenFile;
};

// A list file written by the engine: words with their definitions.
inline void WriteList(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries) {
  // A separate engine writes the file, so the list isn't loaded in the engine under test. A result
  // of 0 from SaveList throws, which stops the test at its set-up instead of at a puzzling later
  // check.
  FORESELLibCtl::Predictor p;
  p.CreateList("w");
  for (const auto& [word, definition] : entries) p.AddListEntry("w", word, definition, "", 0);
  if (p.SaveList("w", path) == 0) throw std::runtime_error("cannot write " + path);
}

// Shows the dialog at each size and tells where its status bar fails to
// lie along the bottom edge at the dialog's full width; empty when it does
// at every size.
inline std::string StatusBarOffTheBottom(zt::forms::Form& dialog, const std::string& barName,
                                         const std::vector<std::pair<int32_t, int32_t>>& sizes) {
  dialog.Show(false);
  const zt::forms::Control* bar = dialog.FindControl(barName);
  if (!bar) return "no " + barName;
  const int32_t px = zt::forms::Runtime::TwipsPerPixelY();
  std::string wrong;
  for (const auto& [width, height] : sizes) {
    dialog.Resize(width, height);
    const int32_t bottom = bar->Top() + bar->Height();
    if (!bar->Visible() || bar->Height() < px || bottom < dialog.Height() - px || bottom > dialog.Height() + px ||
        bar->Left() != 0 || bar->Width() < dialog.Width() - px) {
      wrong += " at " + std::to_string(width) + "x" + std::to_string(height) + ": " + std::to_string(bar->Left()) +
               "," + std::to_string(bar->Top()) + " " + std::to_string(bar->Width()) + "x" +
               std::to_string(bar->Height()) + " in " + std::to_string(dialog.Width()) + "x" +
               std::to_string(dialog.Height()) + ";";
    }
  }
  dialog.Hide();
  return wrong;
}

}  // namespace Vocabulary::testing

#endif  // APP_VOCABULARY_TESTS_VOCABULARYFAKES_H
