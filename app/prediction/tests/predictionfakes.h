// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PREDICTION_TESTS_PREDICTIONFAKES_H
#define APP_PREDICTION_TESTS_PREDICTIONFAKES_H

// Fakes of word prediction's neighbours: one document with a windowless
// text box (or recognised pages), a frame that records what it is told and
// answers messages from a queue, a spelling engine with a word list, and a
// window of plain boxes.

#include <cctype>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/prediction/predictionports.h"
#include "app/prediction/tests/nullports.h"
#include "app/prediction/wpmodule.h"
#include "outside/richtext/textdocument.h"
#include "platform/core/text.h"

namespace WPModule::testing {

// One document whose public fields the tests set and read directly. The overrides report those
// fields, and the rest comes from the null class.
struct FakeDocuments : NullPredictionDocuments {
  ATX45Lib::TextDocument box;
  int16_t doc = 1;
  // Switches the document between picture and text; the text box counts as visible only while this
  // is false.
  bool picture = false;
  int dirty = 0;
  std::vector<std::string> pages;  // recognised text of each page
  std::string selectedWords;
  int32_t imageSelection = 0;
  bool restored = false;

  int16_t ActiveDocTag() override { return doc; }
  bool IsDisplayingPicture(int16_t) override { return picture; }
  ATX45Lib::TextDocument* TextBox(int16_t d) override {
    // Only the active document's tag gets the box. Setting doc to 0 means no document, and then
    // even a request for tag 0 gets null.
    return d == doc && doc > 0 ? &box : nullptr;
  }
  bool TextBoxVisible(int16_t) override { return !picture; }
  void MarkDirty(int16_t) override { ++dirty; }
  // The ranges written, as "first-last".
  std::vector<std::string> replaced;
  void TextReplaced(int16_t, int32_t first, int32_t last) override {
    replaced.push_back(std::to_string(first) + "-" + std::to_string(last));
  }
  int32_t ImageSelectionLength(int16_t) override { return imageSelection; }
  std::string SelectedWords(int16_t) override { return selectedWords; }
  int32_t PageCount(int16_t) override { return static_cast<int32_t>(pages.size()); }
  bool PageHasText(int16_t, int32_t page) override {
    // Pages count from 1 and the vector from 0. The page is not checked, so it must lie between 1
    // and PageCount; the same holds for PageText.
    return !pages[static_cast<std::size_t>(page - 1)].empty();
  }
  std::string PageText(int16_t, int32_t page) override {
    return pages[static_cast<std::size_t>(page - 1)];
  }
  void RestoreShownPage(int16_t) override { restored = true; }
  void SelectWordAtCaret(int16_t) override {
    // The word around the caret, as the lexical helper selects it.
    const std::string text = box.Text();
    // Both ends start at the caret and walk outwards over letters. In "the cat" with the caret at
    // 5, s stops at 4 and e at 7, so three characters are selected; with no letter beside the
    // caret the selection is empty.
    int32_t s = box.SelStart(), e = s;
    // The range check comes first, since s - 1 can be -1 and e can reach the end of the text. The
    // cast is needed because isalpha is undefined for negative values.
    auto letter = [&](int32_t p) {
      return p >= 0 && p < static_cast<int32_t>(text.size()) &&
             std::isalpha(static_cast<unsigned char>(text[static_cast<std::size_t>(p)]));
    };
    while (letter(s - 1)) --s;
    while (letter(e)) ++e;
    box.SetSelStart(s);
    box.SetSelLength(e - s);
  }

  // Puts text in the box with the caret at the "|" (and a selection up to
  // a second "|").
  void Put(const std::string& marked) {
    const auto first = marked.find('|');
    std::string text = marked;
    text.erase(first, 1);
    const auto second = text.find('|');
    if (second != std::string::npos) text.erase(second, 1);
    box.SetText(text);
    box.SetSelect(false);
    // find counts bytes but the box counts characters, so the offsets are converted. After a
    // two-byte letter the caret belongs at 1, not 2.
    const auto chars = [&](std::size_t bytes) {
      return static_cast<int32_t>(zt::text::Length(std::string_view(text).substr(0, bytes)));
    };
    box.SetSelStart(chars(first));
    if (second != std::string::npos) box.SetSelLength(chars(second) - chars(first));
  }
  // The text with "|" at the caret.
  std::string Marked() {
    std::string text = box.Text();
    return text.insert(static_cast<std::size_t>(box.SelStart()), "|");
  }
};

// Records what it is told in public containers, in the order of the calls, and takes its answers
// from queues that the test fills beforehand.
struct FakeFrame : NullPredictionFrame {
  std::map<std::string, std::string> settings;
  PredictionFolders folders;
  std::vector<std::string> status;
  std::vector<std::string> messages;
  std::deque<int> answers;
  std::vector<std::pair<int16_t, std::string>> events;
  // Lets a test act in the middle of an operation, at the point where the code under test lets
  // events run.
  std::function<void()> onDoEvents;

  // The pointers set (-1: the one before put back); someone else's
  // hourglass shows while busy is true.
  std::vector<int> pointers;
  bool busy = false;

  void SetStatusText(const std::string& text) override { status.push_back(text); }
  void SetMousePointer(int16_t pointer) override { pointers.push_back(pointer); }
  void RestoreMousePointer() override { pointers.push_back(-1); }
  bool IsMouseHourglass() override { return busy; }
  int MessageBox(const app::BoxMessage& message) override {
    messages.push_back(message.text);
    // Queued answers go first, one for each box, whatever its buttons. With none left, a plain
    // message gets 1, OK, and the others 6, Yes. The null frame answers No to a Yes and No
    // question, so a test that wants a refusal here must queue it.
    if (!answers.empty()) {
      const int a = answers.front();
      answers.pop_front();
      return a;
    }
    return (message.style & 7) == 0 ? 1 : 6;
  }
  // The first argument is ignored when reading and when saving, so settings are told apart by name
  // alone.
  std::string Setting(const std::string&, const std::string& name,
                      const std::string& fallback) override {
    auto it = settings.find(name);
    return it == settings.end() ? fallback : it->second;
  }
  void SaveSetting(const std::string&, const std::string& name, const std::string& value) override {
    settings[name] = value;
  }
  PredictionFolders Folders() override { return folders; }
  void LogUserEvent(int16_t code, const std::string& text, const std::string&) override {
    events.push_back({code, text});
  }
  std::deque<std::string> files;  // the file dialog's answers
  std::vector<std::string> filters;
  std::string FileDialog(int, const std::string& filter, int, const std::string&,
                         const std::string&) override {
    // The filter is noted even when no file is queued and the empty answer goes back.
    filters.push_back(filter);
    if (files.empty()) return {};
    std::string f = files.front();
    files.pop_front();
    return f;
  }
  std::vector<std::string> topics;
  void ShowHelpTopic(const std::string& topic) override { topics.push_back(topic); }
  void DoEvents() override {
    // Calling an empty std::function would throw, so the hook is tested first.
    if (onDoEvents) onDoEvents();
  }
};

// Here a word is right only if it is in the list, in the same case; with an empty list every word
// is wrong. Added words are only recorded and do not become right.
struct FakeSpelling : NullPredictionSpelling {
  std::set<std::string> words;
  std::vector<std::string> added;
  bool IsWordCorrect(const std::string& word) override { return words.count(word) > 0; }
  void AddWordToDictionaryOnly(const std::string& word) override { added.push_back(word); }
};

struct FakeWindow : PredictionWindow {
  std::vector<std::string> boxes = std::vector<std::string>(10);
  int32_t filled = 0;
  // Counts repeated words and words that found no free box as well, so it can exceed filled.
  int asked = 0;  // words handed to the window
  bool shown = false;
  bool focused = false;

  int32_t BoxCount() const override { return static_cast<int32_t>(boxes.size()); }
  int32_t FilledCount() const override { return filled; }
  void AddWordToDialog(const std::string& word, int32_t& index) override {
    ++asked;
    // A full window turns the word away and leaves the caller's index as it was.
    if (index >= BoxCount()) return;
    // Only the boxes before index are compared, with case heeded. A word already there returns
    // early, so the caller goes on with the same index.
    for (int32_t i = 0; i < index; ++i) {
      if (boxes[static_cast<std::size_t>(i)] == word) return;
    }
    boxes[static_cast<std::size_t>(index)] = word;
    // Moves the caller's index and the count together: adding at index 2 makes both 3.
    filled = ++index;
  }
  void ClearDialog(int32_t first) override {
    // The count can only go down. With three words, clearing from 1 leaves one, while clearing
    // from 5 leaves the three.
    if (filled >= first) filled = first;
    for (auto i = static_cast<std::size_t>(first); i < boxes.size(); ++i) boxes[i].clear();
  }
  std::string BoxWord(int32_t index) const override {
    return boxes[static_cast<std::size_t>(index)];
  }
  void SetFocusToWP() override { focused = true; }
  void TrackCursor() override {}
  void TrackCursorNote(NoteBox*) override {}
  void ShowTopmost() override { shown = true; }
  void HideWindow() override { shown = false; }
  std::vector<std::string> Shown() const {
    // Only the filled boxes, so a test can compare the words without the empty rest of the ten.
    return std::vector<std::string>(boxes.begin(), boxes.begin() + filled);
  }
};

}  // namespace WPModule::testing

#endif  // APP_PREDICTION_TESTS_PREDICTIONFAKES_H
