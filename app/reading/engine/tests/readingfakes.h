// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_READING_ENGINE_TESTS_READINGFAKES_H
#define APP_READING_ENGINE_TESTS_READINGFAKES_H

// One document window, a frame and a speech service that write what the
// engine asks of them.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/reading/engine/reading.h"
#include "app/reading/engine/readingports.h"
#include "app/reading/engine/tests/nullreading.h"
#include "platform/core/errors.h"

namespace Reading::testing {

// A page of words on lines: each line a list of words, 100 px per word
// across and 50 px per line down.
inline ReadingPage MakePage(const std::vector<std::vector<std::string>>& lines) {
  ReadingPage page;
  page.recognised = true;
  // Counts the words placed so far on the whole page, so numbering runs on from line to line. For
  // lines of three words and one word, the second line gets firstWord 4, top 50 and bottom 90.
  int32_t n = 0;
  for (std::size_t l = 0; l < lines.size(); ++l) {
    PageLine line;
    line.firstWord = n + 1;
    // An empty line is allowed: it gets numWords 0, a right edge of -10, and a firstWord that the
    // next line with words will share.
    line.numWords = static_cast<int32_t>(lines[l].size());
    line.top = static_cast<int32_t>(l) * 50;
    line.bottom = line.top + 40;
    line.left = 0;
    // This matches the right edge of the last word. With three words the line ends at 290, and the
    // third word runs from 200 to 290.
    line.right = line.numWords * 100 - 10;
    for (std::size_t w = 0; w < lines[l].size(); ++w) {
      PageWord word;
      word.text = lines[l][w];
      word.left = static_cast<int32_t>(w) * 100;
      word.right = word.left + 90;
      word.top = line.top;
      word.bottom = line.bottom;
      // Line numbers start at 1, although the loop index starts at 0.
      word.line = static_cast<int32_t>(l) + 1;
      page.words.push_back(word);
      ++n;
    }
    page.lines.push_back(line);
  }
  return page;
}

// What the magnifier is told, one line each.
struct FakeMagnifier : ReadingMagnifier {
  void MagnifyImageWord(int32_t word) override { seen.push_back("image " + std::to_string(word)); }
  void MagnifyTextWord(int32_t first, int32_t last, const std::u32string& text) override {
    std::string s;
    // Positions start at 1 and last is one past the end: in "Read this." the values 6 and 11 give
    // "this.". A first of 0 would make substr throw. Each character is cut down to a char, so only
    // ASCII text is recorded faithfully.
    for (char32_t c : text.substr(first - 1, last - first)) s.push_back(static_cast<char>(c));
    seen.push_back("text " + s);
  }
  void MagnifyWordString(const std::string& text) override { seen.push_back("word " + text); }
  void RaiseMagnifier() override { seen.push_back("raise"); }
  std::vector<std::string> seen;
};

// Tests set the plain fields to describe the document, and the overrides answer from them. The
// document number is ignored by nearly all the methods, since there is only one window to answer
// for.
struct FakeDocuments : NullReadingDocuments {
  FakeMagnifier magnifier;
  ReadingMagnifier* Magnifier() override { return &magnifier; }
  int16_t active = 1;
  bool picture = false;
  bool editUnderlying = false;
  bool browser = false;
  bool pageShowsMessages = false;  // a web page lent the text
  std::string selectedWord, editWord;
  std::string text;
  int32_t selStart = 0, selLength = 0;
  std::vector<ReadingPage> pages{ReadingPage{}};
  // Page numbers start at 1, so page 1 is pages[0].
  int32_t page = 1;
  bool pageBased = false;
  // Image selections count words from 1, unlike the text selection above, which starts at 0.
  int32_t imageSelStart = 1, imageSelLength = 0;
  std::vector<std::string> log;  // every change, in order

  int16_t ActiveDocTag() override { return active; }
  bool IsDisplayingPicture(int16_t) override { return picture; }
  bool InEditUnderlyingText(int16_t) override { return editUnderlying; }
  std::string EditUnderlyingSelectedWord(int16_t) override { return editWord; }
  std::string Caption(int16_t) override { return "Essay"; }
  bool BrowserDoc(int16_t) override { return browser; }
  bool LentMessage(int16_t, const std::string& message) override {
    // False tells the caller that the page did not show the message, and nothing is logged in that
    // case.
    if (!pageShowsMessages) return false;
    log.push_back("page message " + message);
    return true;
  }
  std::string SelectedWord(int16_t) override { return selectedWord; }
  // The text box's visual lines (null: lines end at line breaks).
  TextLines* lines = nullptr;
  TextLines* LinesOf(int16_t) override { return lines; }
  std::string TextBoxText(int16_t) override { return text; }
  int32_t TextSelStart(int16_t) override { return selStart; }
  int32_t TextSelLength(int16_t) override { return selLength; }
  void TextSelect(int16_t, int32_t start, int32_t length) override {
    // The fields move along with the log entry, so a later TextSelStart or TextSelLength gives
    // back what was selected here.
    selStart = start;
    selLength = length;
    log.push_back("select " + std::to_string(start) + " " + std::to_string(length));
  }
  void TextHighlight(int16_t, int32_t start, int32_t length, uint32_t rgb) override {
    // The colour decides the label: colour number 10 is a spoken word and 14 the unit around it.
    // Starts are logged as they come, counted from 0, so the first word of a text reads "word 0 4"
    // where the lending program's entry reads "lent word 1 4".
    std::string kind = rgb == ColorNumberToRGB(10) ? "word" : rgb == ColorNumberToRGB(14) ? "unit" : "other";
    log.push_back(kind + " " + std::to_string(start) + " " + std::to_string(length));
  }
  // The lending program's mirror: "lent word|unit start length colour", "lent off ...".
  void LentHighlight(int16_t, int32_t start, int32_t length, int16_t colour, bool unit) override {
    log.push_back(std::string("lent ") + (unit ? "unit " : "word ") + std::to_string(start) + " " +
                  std::to_string(length) + " " + std::to_string(colour));
  }
  void LentUnHighlight(int16_t, int32_t start, int32_t length, bool unit) override {
    log.push_back(std::string("lent off ") + (unit ? "unit " : "word ") + std::to_string(start) + " " +
                  std::to_string(length));
  }
  std::string SaveTextRange(int16_t, int32_t start, int32_t length) override {
    // The saved formatting is just a label naming its range, such as "fmt0+4". RestoreTextRange
    // logs the label it is handed, which shows whether a range got back what was saved for it.
    // Saving itself is not logged.
    return "fmt" + std::to_string(start) + "+" + std::to_string(length);
  }
  void RestoreTextRange(int16_t, int32_t start, int32_t length, const std::string& saved) override {
    log.push_back("restore " + std::to_string(start) + " " + std::to_string(length) + " " + saved);
  }
  ReadingPage Page(int16_t) override {
    // A page number outside 1 to the page count gives an empty page instead of reading past the
    // vector.
    return page >= 1 && page <= static_cast<int32_t>(pages.size()) ? pages[page - 1] : ReadingPage{};
  }
  int32_t ImageSelStart(int16_t) override { return imageSelStart; }
  int32_t ImageSelLength(int16_t) override { return imageSelLength; }
  void SetImageSelection(int16_t, int32_t start, int32_t length) override {
    imageSelStart = start;
    imageSelLength = length;
    // Only this way of setting the image selection is logged. StoreImageSelection changes the same
    // two fields silently, so a test can tell the two apart by the log.
    log.push_back("imagesel " + std::to_string(start) + " " + std::to_string(length));
  }
  void StoreImageSelection(int16_t, int32_t start, int32_t length) override {
    imageSelStart = start;
    imageSelLength = length;
  }
  void AddImageHighlight(int16_t, int32_t top, int32_t left, int32_t bottom, int32_t right,
                         uint32_t, int16_t kind) override {
    // The entry gives left,top-right,bottom, while the parameters come top first. The digit after
    // "box" is the kind of highlight, and the colour is not recorded.
    log.push_back("box" + std::to_string(kind) + " " + std::to_string(left) + "," +
                  std::to_string(top) + "-" + std::to_string(right) + "," + std::to_string(bottom));
  }
  ImageView ImageViewOf(int16_t) override { return view; }
  void ScrollImageToX(int16_t, int32_t x) override { log.push_back("scrollx " + std::to_string(x)); }
  void ScrollImageToY(int16_t, int32_t y) override { log.push_back("scrolly " + std::to_string(y)); }
  void ForceCloseStickyOrTextNoteEdit(int16_t doc) override { log.push_back("close note " + std::to_string(doc)); }
  void SetTextColorKeepHighlights(int16_t, int32_t start, int32_t length, uint32_t rgb) override {
    log.push_back("text colour " + std::to_string(start) + " " + std::to_string(length) + " " +
                  std::to_string(rgb));
  }
  ImageView view;
  bool IsPageBased(int16_t) override { return pageBased; }
  // Without pages the current page is 0, yet Page still answers from the page field and PageCount
  // still gives the size of the vector.
  int32_t CurrentPage(int16_t) override { return pageBased ? page : 0; }
  int32_t PageCount(int16_t) override { return static_cast<int32_t>(pages.size()); }
  void GoToPage(int16_t, int32_t p) override {
    // The number is taken unchecked. Going past the last page is logged like any other move, and
    // Page then returns an empty page.
    page = p;
    log.push_back("page " + std::to_string(p));
  }

  // The entries of the log that start with prefix.
  std::vector<std::string> Entries(const std::string& prefix) const {
    std::vector<std::string> out;
    // The match must be at the very start of an entry, so "word" does not pick up "lent word 1 4".
    // The prefix "page" does pick up both page moves and page messages.
    for (const auto& l : log)
      if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
  }
};

struct FakeFrame : NullReadingFrame {
  std::string readBy = "Sentence";
  // Compared as exact text by the two mode questions below. Any other caption makes both answer
  // false.
  std::string mode = "Continuous";
  bool enabled = true;
  bool shift = false;
  // Holds only the latest status text, whereas messages and events keep everything they were
  // given.
  std::string status;
  std::vector<std::string> messages;
  std::vector<std::string> events;
  bool readingBit = false;
  std::string ReadByText() override { return readBy; }
  bool failing = false;  // the command bar's read-mode tools cannot be asked
  bool ContinuousMode() override {
    // Thrown before the mode is looked at, so while failing is set neither mode question gives an
    // answer.
    if (failing) throw zt::Error(5, "Invalid procedure call or argument");
    return mode == "Continuous";
  }
  bool WordByWordMode() override {
    if (failing) throw zt::Error(5, "Invalid procedure call or argument");
    return mode == "Word by word";
  }
  bool ShiftHeld() override { return shift; }
  void SetStatusText(const std::string& text) override { status = text; }
  void ClearStatusText() override { status.clear(); }
  void SetReadingState(bool on) override { readingBit = on; }
  void Message(const std::string& text) override { messages.push_back(text); }
  void LogEvent(int16_t code, const std::string& caption) override {
    events.push_back(std::to_string(code) + " " + caption);
  }
  bool ReadingEnabled() override { return enabled; }
  // Each change of the pointer: "busy", "back".
  std::vector<std::string> pointer;
  // Both changes are kept in order, so a test can check that each "busy" is followed by its
  // "back".
  void ShowBusyPointer(bool busy) override { pointer.push_back(busy ? "busy" : "back"); }
};

// Speech that only records; the test delivers the events itself.
struct RecordingSpeech : NullReadingSpeech {
  std::vector<std::string> spoken;
  int shutUps = 0;
  // Set by the test alone: neither Speak nor ShutUpAll changes it.
  bool speaking = false;
  // ShutUpAll marks reading's speech stopped at once (markStopped does).
  bool stopsAtOnce = true;
  std::function<void()> markStopped;
  void Speak(const std::string& text) override { spoken.push_back(text); }
  void ShutUpAll() override {
    ++shutUps;
    // The stop is marked before onShutUp runs, so a callback that reports the stop finds reading
    // already marked as stopped. With stopsAtOnce false, the test has to deliver the stop itself
    // later. Both functions may be left unset, and each is tested first because calling an empty
    // std::function throws.
    if (stopsAtOnce && markStopped) markStopped();
    if (onShutUp) onShutUp();
  }
  // A speech control that reports the stop from inside ShutUpAll.
  std::function<void()> onShutUp;
  bool IsSpeaking() override { return speaking; }
};

}  // namespace Reading::testing

#endif  // APP_READING_ENGINE_TESTS_READINGFAKES_H
