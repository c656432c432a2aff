// Zandrel Tessaly - GPL-3.0-or-later
// The definition page of the lexical control (the entries of a word laid
// out from its tokens) and the page of an outside definition program.
#include <unistd.h>

#include "app/wordref/lexicallookup.h"
#include "app/wordref/lookupword.h"
#include "app/wordref/pagewriter.h"
#include "outside/lexical/lexicon.h"
#include "outside/lexical/phonetics.h"
#include "outside/lexical/wordane.h"
#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "platform/core/text.h"
#include "platform/shell/process.h"

namespace LexicalModule {

// A font with the IPA symbols the pronunciations are written in.
inline constexpr const char* kPhoneticFont = "DejaVu Sans";

namespace {

// Bits of a token's Attributes, which combine: 3 is bold and italic, 17 bold and raised. Token
// adds further bits by style before Format reads them.
constexpr int16_t kBold = 1, kItalic = 2, kUnderline = 4, kStrike = 8, kSuper = 16, kSub = 32;
// An outside definition program has this long to answer.
constexpr int64_t kExternalWaitMs = 25000;

// The first token's text counts as the headword. An entry without tokens gives an empty one.
std::string HeadwordOf(const WORDANELib::LexEntry& e) {
  return e.Tokens.empty() ? std::string() : StripQuoteChars(e.Tokens.front().text);
}

// A pronunciation token "(poʊ“ni)" shown as IPA: "(ˈpoʊni)".
std::string ShownPronunciation(const std::string& text) {
  std::string inner = text;
  std::string open, close;
  // The parentheses come off before the conversion and go back after it, so NotationToIpa sees the
  // bare notation. Each side is tested by itself: a token with one parenthesis keeps just that
  // one.
  if (!inner.empty() && inner.front() == '(') open = "(", inner.erase(0, 1);
  if (!inner.empty() && inner.back() == ')') close = ")", inner.pop_back();
  return open + zt::lexical::NotationToIpa(inner) + close;
}

// Gathers tokens into runs of equal format: text waits in pending_ and goes to writer_ when the
// format changes or a line, an entry or the page ends. Call Line and Entry in page order, then
// Html. The dictionary state is held by reference and must outlive the writer.
class DefinitionWriter {
 public:
  DefinitionWriter(LookupStore& store, const CurrentDictionaryState& dictionary) : dictionary_(dictionary) {
    userFont_ = store.FontName();
    userSize_ = store.FontSize();
    textColour_ = store.ColorRgb(store.TextColorNumber());
    // Format reads textColour_ and dictionary_, so both must be set before this. It gives a Line
    // written ahead of the first entry its format.
    current_ = Format(userFont_, userSize_, 0, false);
  }

  void Line(const std::string& text) {
    // Text still waiting comes earlier on the page, so it must go out first.
    Flush();
    writer_.Text(text + " \r", current_);
  }

  void Entry(const WORDANELib::LexEntry& entry) {
    for (const WORDANELib::LexToken& t : entry.Tokens) Token(t);
    Flush();
    // The break between entries is left to the next token, so the last entry gets none.
    newEntry_ = true;
  }

  std::string Html(const std::string& title) {
    Flush();
    writer_.Text(" \r", current_);
    return writer_.Html(title);
  }

 private:
  RunFormat Format(const std::string& font, double size, int16_t bits, bool definitionRun) const {
    RunFormat f;
    f.font = font;
    f.points = size;
    f.colour = textColour_;
    f.bold = bits & kBold;
    f.italic = bits & kItalic;
    f.underline = bits & kUnderline;
    f.strike = bits & kStrike;
    // Raised wins when both bits are set. Either one shrinks the text to three quarters: 18 points
    // become 13.5.
    f.raise = (bits & kSuper) ? 1 : (bits & kSub) ? -1 : 0;
    if (f.raise != 0) f.points = size * 3 / 4;
    f.language = definitionRun ? dictionary_.definitionLanguage : dictionary_.entryLanguage;
    return f;
  }

  void Token(const WORDANELib::LexToken& t) {
    std::string text = t.text;
    std::string separator;
    // A line break takes precedence over a blank. The blank is dropped for the first token, after
    // text that ends in one, and before a token that starts with a colon.
    if (t.BreakFlags & WORDANELib::kBreakNewLine) separator = " \r";
    else if ((t.BreakFlags & WORDANELib::kBreakBlank) && !firstToken_ && !endsWithBlank_ &&
             text.rfind(":", 0) != 0)
      separator = " ";
    firstToken_ = false;
    std::string font = userFont_;
    const bool pronunciation = t.BreakFlags & WORDANELib::kBreakPronunciation;
    if (pronunciation) {
      if (text == "œ") text = "n";  // the dictionary's code 156 stands for an n
      else font = kPhoneticFont, text = ShownPronunciation(text);
    }
    // Compares the whole token: "[" turns into "(", while "[a" stays as it is.
    if (text == "[" || text == "<") text = "(";
    if (text == "]" || text == ">") text = ")";
    double size = userSize_;
    bool run = definitionRun_;
    // Style 33 marks a definition run. Punctuation and a letter with a period keep the state of
    // the text before them, so a comma inside a definition does not switch the language and split
    // the run.
    if (!IsPunctuationToken(text) && !IsLetterWithPeriod(text)) run = t.style == 33;
    int16_t bits = t.Attributes;
    switch (t.style) {
      case 0:
        size = EnlargedSize(userSize_);
        bits |= kBold;
        text = zt::lexical::ShownStressMarks(text);
        break;
      case 1:
      case 17: {
        const int32_t language = run ? dictionary_.definitionLanguage : dictionary_.entryLanguage;
        // The low ten bits of a language identifier are the primary language, and 9 is English:
        // 1033 gives 9, 1031 gives 7. Other languages keep the token's own text.
        if ((language & 0x3FF) == 9) text = PartOfSpeechWord(text);
        bits |= kBold | kItalic;
        break;
      }
      case 3:
      case 5: bits |= kBold; break;
      case 7:
        // A style 7 token directly after style 8 joins it without a gap, even if its flags ask for
        // a new line. The break between entries is added later and stays.
        if (lastStyle_ == 8) separator.clear();
        break;
      case 9: bits |= kItalic; break;
      default: break;
    }
    if (newEntry_) {
      // Put before the token's own separator, so a token that also starts a new line leaves an
      // empty line between the entries.
      separator = " \r" + separator;
      newEntry_ = false;
    }
    // The separator joins the earlier text and is flushed in the old format, so a blank before a
    // raised token keeps its full size.
    pending_ += separator;
    const RunFormat format = Format(font, size, bits, run);
    if (!(format == current_)) {
      // Flush writes with current_, so it must run before the new format is stored.
      Flush();
      current_ = format;
      // Moves together with the format. When both languages are equal it may lag behind run, which
      // changes nothing, as either value then selects the same language.
      definitionRun_ = run;
    }
    if (!text.empty()) {
      pending_ += text;
      endsWithBlank_ = text.back() == ' ';
    }
    lastStyle_ = t.style;
  }

  void Flush() {
    if (pending_.empty()) return;
    writer_.Text(pending_, current_);
    pending_.clear();
  }

  const CurrentDictionaryState& dictionary_;
  HtmlRunWriter writer_;
  std::string userFont_;
  int16_t userSize_ = 18;
  uint32_t textColour_ = 0;
  RunFormat current_;
  std::string pending_;
  int lastStyle_ = -1;
  bool definitionRun_ = false;
  bool endsWithBlank_ = false;
  bool newEntry_ = false;
  bool firstToken_ = true;
};

}  // namespace

// Returns an empty string when there is no lexicon or no entry, because html is set in the last
// step.
std::string Lookup::DisplayDefinition(const std::string& word) {
  std::string html;
  zt::Guard("DisplayDefinition", [&] {
    if (!ports_.lexical) return;
    std::string w = StripQuoteChars(word);
    std::vector<WORDANELib::LexEntry> entries = ports_.lexical->LookUp(w);
    if (entries.empty()) {
      const std::size_t blank = w.find(' ');
      if (blank == std::string::npos) return;
      // A phrase that is not found is tried once more by its first word: "pony ride" becomes
      // "pony". From here on w is that word, also as the page's title.
      w = CleanLookupWord(w.substr(0, blank), true);
      entries = ports_.lexical->LookUp(w);
      if (entries.empty()) return;
    }
    DefinitionWriter page(Store(), s_.current);
    std::string previous;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const std::string head = HeadwordOf(entries[i]);
      // When the lexicon answers with another headword, say "pony" for "ponies", the word looked
      // up stands on a line above the entries. Case alone makes no difference.
      if (i == 0 && !zt::text::EqualsNoCase(head, w)) page.Line(w);
      // The page holds the consecutive entries of one headword.
      if (i > 0 && !zt::text::EqualsNoCase(head, previous)) break;
      page.Entry(entries[i]);
      previous = head;
    }
    html = page.Html(w);
  });
  return html;
}

std::string Lookup::DisplayDefinitionExternal(const std::string& word, const std::string& program,
                                              const std::string& dictionaryName) {
  std::string html;
  zt::Guard("DisplayDefinitionExternal", [&] {
    const std::string folder = Store().TempFolder();
    std::string file;
    // Takes the first number whose file does not exist: with 1 and 2 present, the answer goes to
    // number 3. If all 9999 are taken, file stays empty and the result is an empty page.
    for (int n = 1; n < 10000 && file.empty(); ++n) {
      const std::string candidate = folder + "/ExternalDefinition" + std::to_string(n) + ".rtf";
      if (::access(candidate.c_str(), F_OK) != 0) file = candidate;
    }
    if (file.empty()) return;
    // The word is one argument of an argument list: no shell reads it.
    zt::shell::ProcessOptions options;
    // The last argument tells the program where to write its answer, which is read back from there
    // as RTF.
    options.args = {program, word, dictionaryName, file};
    options.timeoutMs = kExternalWaitMs;
    const zt::shell::ProcessResult r = zt::shell::RunProcess(options);
    // The program never ran, so there is no answer file to delete on this path.
    if (r.status == zt::shell::ProcessStatus::kNotStarted) {
      Store().Log("DisplayDefinitionExternal: Shell command failed");
      return;
    }
    // The answer is read once the program has ended, never half written.
    auto rtf = r.status == zt::shell::ProcessStatus::kTimedOut
                   ? std::nullopt
                   : zt::files::ReadFile(file, nullptr, 16u << 20);
    // Reached after a timeout and also when ReadFile returns nothing. The file is removed here
    // because the return skips the removal at the end.
    if (!rtf) {
      Store().Log("DisplayDefinitionExternal: timeout");
      ::unlink(file.c_str());
      return;
    }
    html = RtfToHtml(*rtf, word);
    if (html.empty()) Store().Log("DisplayDefinitionExternal: TextBoxLoadFile failed");
    ::unlink(file.c_str());
  });
  return html;
}

}  // namespace LexicalModule
