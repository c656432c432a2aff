// Zandrel Tessaly - GPL-3.0-or-later
#include "app/extraction/extraction.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "app/bubblenotes/teachernotetext.h"
#include "app/extraction/pagetext.h"
#include "outside/richtext/textdocument.h"
#include "platform/rtf/escape.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace Extraction {
namespace {

using ATX45Lib::TextDocument;

// A paragraph end, a paragraph end and an empty line, a tab.  The codes
// stand after the text: a blank in front of one would be text.
constexpr const char* kPar = "\\par ";
constexpr const char* kParPar = "\\par \\par ";
constexpr const char* kTab = "\\tab ";

// Dropping the selection before moving to the end makes the next write append; with text still
// selected, the write would replace it.
void ToEnd(TextDocument& b) {
  b.SetSelect(false);
  b.SetSelStart(b.TextLength());
}
// Formatted text: the paragraph and tab codes; the text itself is escaped
// so that a brace or backslash of the user's is never read as a code.
void WriteF(TextDocument& b, const std::string& rtf) {
  ToEnd(b);
  b.SetSelFText(rtf);
}
// Plain text goes in literally, so a backslash or brace needs no escaping here, and a paragraph
// end is CR LF rather than a \par code.
void WriteP(TextDocument& b, const std::string& text) {
  ToEnd(b);
  b.SetSelText(text);
}

// User text inside formatted text: braces, backslashes and every
// character beyond ASCII escaped, so that nothing of it reads as a code.
std::string Escaped(const std::string& text) {
  std::string out;
  zt::rtf::EscapeOptions options;
  options.codePage = false;
  zt::rtf::AppendEscaped(out, text, options);
  return out;
}

int32_t Flag(bool on) { return on ? ATX45Lib::kTrue : ATX45Lib::kFalse; }

// The look goes to whatever the box has selected, so a caller that wants text already written to
// take it must select that text first, as WriteBubbleBody does with the finished note body.
void ApplyLook(TextDocument& b, const TextLook& look, uint32_t rgb) {
  b.SetFontColor(static_cast<int32_t>(rgb));
  b.SetFontName(look.font);
  b.SetFontSize(look.size);
  b.SetFontBold(Flag(look.bold));
  b.SetFontItalic(Flag(look.italic));
}

void ApplyDocumentFont(ExtractionSource& s, TextDocument& b) {
  const TextLook font = s.DocumentFont();
  ApplyLook(b, font, s.Rgb(font.colour));
  s.SetBackground(b);
}

// The offset turns a stored page number into the shown one. Where that gives zero or less, the
// stored number stands in brackets: page 5 with offset -2 reads "3", page 2 with offset -2 reads
// "(2)".
std::string PageLabel(int32_t pageNumber, int32_t offset) {
  const int32_t shown = pageNumber + offset;
  return shown > 0 ? std::to_string(shown) : "(" + std::to_string(pageNumber) + ")";
}

// The position that removeAmpersands also works with is not needed here, so it goes into a local
// that is dropped.
std::string NoAmps(const std::string& caption) {
  int32_t position = 0;
  return TeacherNotes::removeAmpersands(caption, position);
}

// Writes the keyword, the help text and then the answers in the form the question type calls for.
// The codec's option getters are read after decodeNote, so the decoding has to come first and the
// codec must not decode another note until this returns. A text that fails to decode writes
// nothing, which leaves the caller's heading standing alone.
void WriteBubbleBody(ExtractionSource& s, TeacherNotes::TeacherNoteText& codec, TextDocument& b,
                     const std::string& text) {
  TeacherNotes::TeacherNote note;
  if (!codec.decodeNote(text, note)) return;
  const int32_t bodyStart = b.TextLength();
  if (!note.keyword.empty()) WriteF(b, Escaped(note.keyword) + kParPar);
  if (!note.helpText.empty()) {
    WriteP(b, note.helpText);
    WriteF(b, kPar);
  }
  using TeacherNotes::QuestionType;
  const int16_t q = note.questFlag;
  if ((q == TeacherNotes::kOneLine || q == TeacherNotes::kMultiLine) && !note.answerStr.empty()) {
    // The start is taken before the answer goes in, so that the selection below covers the answer
    // and its paragraph end, and the indent of 360 twips (a quarter inch) reaches all of its
    // lines.
    const int32_t start = b.TextLength();
    WriteP(b, note.answerStr);
    WriteF(b, kPar);
    b.SetSelStart(start);
    b.SetSelLength(b.TextLength() - start);
    b.SetLeftIndent(360);
  }
  if (q == TeacherNotes::kSingleChoice || q == TeacherNotes::kCheckBoxes) {
    const bool single = q == TeacherNotes::kSingleChoice;
    for (int n = 0; n < note.numOpts; ++n) {
      // For the choice types an answer of 0 or more means the option is chosen, and a negative one
      // that it is not.
      const bool chosen = codec.getMultiChoiceAnswer(n) >= 0;
      const char* marker = single ? (chosen ? "(x)" : "(  )") : (chosen ? "[x]" : "[  ]");
      WriteF(b, std::string(marker) + kTab + Escaped(NoAmps(codec.getOptionCaption(n))));
      // The paragraph's indent and tab once its text is in: formatted
      // text brings a paragraph format of its own.
      ToEnd(b);
      b.SetLeftIndent(360);
      b.SetTabAdd(810);
      WriteF(b, kPar);
    }
  }
  if (q == TeacherNotes::kMatch) {
    for (int n = 0; n < note.numOpts; ++n) {
      const std::string left = codec.getOptionCaption(n);
      const std::string right = codec.getMatchRHSCaption(n);
      const int16_t answer = codec.getMultiChoiceAnswer(n);
      std::string mark;
      // Answers count from 0 and labels from 1: an answer of 2 prints " (3)", pointing at the
      // right-hand caption labelled "(3)", and a negative answer prints empty brackets. Either
      // side may have no caption, and then it gets no mark or label, so columns of unequal length
      // still line up.
      if (!left.empty()) mark = answer < 0 ? " (  )" : " (" + std::to_string(answer + 1) + ")";
      const std::string label = right.empty() ? std::string() : "(" + std::to_string(n + 1) + ") ";
      WriteF(b, std::string(kTab) + Escaped(NoAmps(left)) + mark + kTab + label + Escaped(NoAmps(right)));
      // The left captions end at 3 inches, the right column starts at 3.5.
      ToEnd(b);
      // Clearing the tabs first makes the two added below numbers 0 and 1, which the alignment
      // calls rely on; a tab carried over from the paragraph before would shift them.
      b.SetTabCount(0);
      b.SetTabAdd(4320);
      b.SetTabAdd(5040);
      b.SetTabAlignment(0, 2);
      b.SetTabAlignment(1, 0);
      WriteF(b, kPar);
    }
  }
  // The look is applied once to the whole body, after all its pieces are in, so it overrides
  // whatever fonts they brought along. An empty body is skipped, as there is nothing to select.
  if (b.TextLength() > bodyStart) {
    b.SetSelStart(bodyStart);
    b.SetSelLength(b.TextLength() - bodyStart);
    const TextLook look = s.StickyNoteLook();
    ApplyLook(b, look, s.Rgb(look.colour));
    ToEnd(b);
    // The last answer paragraph may have left an indent; without this reset the text written next
    // would take it over.
    b.SetLeftIndent(0);
  }
}

// A new target: made, tiled beside the source and handed back.
bool EnsureTarget(TextDocument*& target, const TargetMaker& make) {
  if (target) return true;
  if (!make) return false;
  target = zt::GuardValue("NewTextFile", static_cast<TextDocument*>(nullptr), [&] { return make(); });
  return target != nullptr;
}

}  // namespace

// Goes through the stored pages in ascending order and writes each wanted note under a numbered
// heading. The target is made only when the first wanted note turns up, so a range without any
// opens no document. The numbers run per kind over the whole extraction and do not restart on a
// new page.
NoteCounts ExtractNotesTextbox(ExtractionSource& source, TeacherNotes::TeacherNoteText& codec,
                               TextDocument*& target, const TargetMaker& make, int32_t fromPage,
                               int32_t toPage, NoteKinds kinds) {
  NoteCounts counts;
  int32_t bubbles = 0, feet = 0, stickies = 0, texts = 0;
  const std::vector<int32_t> pages = source.PageNumbers();
  for (std::size_t i = 0; i < pages.size(); ++i) {
    const int32_t number = pages[i];
    // The range is compared with the stored page number, while PageNotes takes the page's place
    // counted from 1. With pages 3, 5 and 9 and a range of 5 to 9, the first page read is place 2.
    // The break below relies on the numbers ascending.
    if (number < fromPage) continue;
    if (number > toPage) break;
    bool headed = false;
    const auto notes = source.PageNotes(static_cast<int32_t>(i + 1));
    const int32_t offset = source.PageOffset();
    for (const Notes::NoteInfo& note : notes) {
      // Every note counts as seen, hidden and unwanted ones too; only those that pass the switch
      // count as extracted. The difference tells a caller that notes exist but were left out.
      ++counts.seen;
      using K = Notes::NoteKind;
      std::string heading;
      switch (note.kind) {
        case K::kBubble:
          if (!kinds.bubble) continue;
          heading = "Bubble Note " + std::to_string(++bubbles);
          break;
        case K::kFootnote:
          if (!kinds.foot) continue;
          heading = "Footnote " + std::to_string(++feet);
          break;
        case K::kText:
          if (!kinds.text) continue;
          heading = "Text Note " + std::to_string(++texts);
          break;
        case K::kHidden:
          continue;
        case K::kSticky:
          if (!kinds.sticky) continue;
          heading = "Sticky Note " + std::to_string(++stickies);
          break;
      }
      ++counts.extracted;
      if (!EnsureTarget(target, make)) return counts;
      TextDocument& b = *target;
      zt::Guard("ExtractNotesTextbox", [&] {
        // The page label waits for the page's first extracted note, so pages without one get no
        // label. The flag is set only once the label and its font are in.
        if (!headed) {
          WriteF(b, "Page " + PageLabel(number, offset) + kPar);
          ApplyDocumentFont(source, b);
          headed = true;
        }
        WriteF(b, heading + kPar);
        ApplyDocumentFont(source, b);
        switch (note.kind) {
          case K::kFootnote: {
            // The footnote is formatted text already, so it is written unescaped; escaping would
            // show its codes as words. An empty one leaves just the heading.
            const std::string rtf = source.FootnoteRtf(note.id);
            if (!rtf.empty()) {
              WriteF(b, rtf);
              ApplyDocumentFont(source, b);
            }
            break;
          }
          case K::kText:
          case K::kSticky: {
            WriteP(b, note.text);
            const TextLook look = note.kind == K::kText ? source.TextNoteLook() : source.StickyNoteLook();
            ApplyLook(b, look, source.Rgb(look.colour));
            break;
          }
          case K::kBubble:
            WriteBubbleBody(source, codec, b, note.text);
            break;
          case K::kHidden:
            break;
        }
        WriteF(b, kParPar);
      });
    }
  }
  if (target) target->SetUnDoAction(0);
  return counts;
}

// --- highlights ----------------------------------------------------------------

namespace {

// Without a flag the run cannot be stopped. With one, it is read afresh at each call, so a change
// made while the source yields is noticed at the next check.
bool Running(const HighlightRun& run) { return !run.running || *run.running; }

// A paragraph end (CR LF through the plain member), or two for an empty
// line between highlights.
void WriteSeparator(TextDocument& b, const OutlineNumbering& numbering) {
  // An empty box gets no separator, so the document does not begin with a blank paragraph.
  if (b.TextLength() > 0) WriteP(b, numbering.Options().lineBreaks == 1 ? "\r\n\r\n" : "\r\n");
}

// Sets made only when the document is created here; a target passed in by the caller keeps its
// line spacing and leaves made as it was.
bool MakeHighlightTarget(TextDocument*& target, const TargetMaker& make, const OutlineNumbering& numbering,
                         bool& made) {
  if (target) return true;
  if (!EnsureTarget(target, make)) return false;
  made = true;
  // Without empty lines the paragraphs get air of their own.
  if (numbering.Options().lineBreaks == 0) {
    // The spacing is in twips and grows with the font: 15 x 12 x 1.8 gives 324 for 12 points, 270
    // for 10 points. A font size of zero or less counts as 12.
    const int32_t size = target->FontSize() > 0 ? target->FontSize() : 12;
    target->SetLineSpacing(static_cast<int32_t>(std::lround(15.0 * size * 1.8)));
  }
  return true;
}

}  // namespace

namespace {

// The image extraction's paragraphs as one formatted text, inserted once:
// a box's cost grows with every change made to it, so 2,000 highlights
// go in as one.
class ParagraphText {
 public:
  ParagraphText(int16_t lineBreaks, int32_t lineSpacing, bool background)
      : lineBreaks_(lineBreaks), lineSpacing_(lineSpacing), background_(background) {}
  bool Empty() const { return body_.empty(); }
  // Each paragraph starts with \pard, which drops the format of the one before, so indent and line
  // spacing are written out every time. The braces confine the colour to this highlight. A spacing
  // of 0 writes no \sl code.
  void Add(const std::string& text, int32_t indent, uint32_t rgb) {
    if (!body_.empty()) body_ += lineBreaks_ == 1 ? "\\par \\par " : "\\par ";
    body_ += "\\pard\\li" + std::to_string(indent);
    if (lineSpacing_ > 0) body_ += "\\sl" + std::to_string(lineSpacing_) + "\\slmult0";
    body_ += (background_ ? "{\\highlight" : "{\\cf") + std::to_string(ColourIndex(rgb)) + " ";
    // A line break in the words (a highlight over a paragraph end) is a
    // paragraph end here, so the paragraph before it keeps the indent too.
    for (std::size_t from = 0;;) {
      // "one CR LF two" becomes "one\par two". The text is cut at the breaks before escaping, so
      // the \par codes stay codes while the user's words are escaped.
      const std::size_t end = text.find("\r\n", from);
      body_ += Escaped(text.substr(from, end == std::string::npos ? std::string::npos : end - from));
      if (end == std::string::npos) break;
      body_ += "\\par ";
      from = end + 2;
    }
    body_ += "}";
  }
  // The colour table has to stand before the text that refers to it, but its colours are known
  // only after the last Add, so the whole is put together here. The low byte of a colour is red:
  // 0x00FFFF gives red 255, green 255, blue 0.
  std::string Rtf() const {
    std::string colours = "{\\colortbl;";
    for (uint32_t c : colours_)
      colours += "\\red" + std::to_string(c & 0xFF) + "\\green" + std::to_string((c >> 8) & 0xFF) + "\\blue" +
                 std::to_string((c >> 16) & 0xFF) + ";";
    return "{\\rtf1\\ansi" + colours + "}" + body_ + "}";
  }

 private:
  // Indexes start at 1 because the table opens with an empty entry, number 0, for the default
  // colour. A colour already listed gives its old index, so repeated highlights do not lengthen
  // the table.
  int ColourIndex(uint32_t rgb) {
    for (std::size_t i = 0; i < colours_.size(); ++i)
      if (colours_[i] == rgb) return static_cast<int>(i + 1);
    colours_.push_back(rgb);
    return static_cast<int>(colours_.size());
  }
  int16_t lineBreaks_;
  int32_t lineSpacing_;
  bool background_;
  std::vector<uint32_t> colours_;
  std::string body_;
};

}  // namespace

// Collects the enabled highlights of the page range in one ParagraphText and inserts it at the
// end. A stopped run still writes what it has collected, and the returned count covers those. No
// document is made when no highlight has an enabled colour.
int32_t ExtractImageHighlightsTextbox(ExtractionSource& source, OutlineNumbering& numbering,
                                      TextDocument*& target, const TargetMaker& make, int32_t fromPage,
                                      int32_t toPage, bool withInsertText, int16_t textHighlightMode,
                                      const HighlightRun& run) {
  int32_t count = 0;
  bool made = false;
  numbering.Reset();
  std::optional<ParagraphText> text;
  const std::vector<int32_t> pages = source.PageNumbers();
  const int32_t offset = source.PageOffset();
  for (std::size_t i = 0; i < pages.size(); ++i) {
    source.Yield();
    if (!Running(run)) break;
    const int32_t number = pages[i];
    if (number < fromPage) continue;
    if (number > toPage) break;
    const std::vector<PageHighlight> marks = source.PageHighlights(static_cast<int32_t>(i + 1));
    if (marks.empty()) continue;
    // The shown number falls back to the stored one when the offset takes it to zero or below:
    // page 2 with offset -3 is written as 2, without the brackets PageLabel uses.
    const int32_t shown = number + offset > 0 ? number + offset : number;
    bool stopped = false;
    for (const PageHighlight& h : marks) {
      if (count > 0) source.Yield();
      if (!Running(run)) {
        // The break leaves only this page's highlights; the flag carries the stop to the page
        // loop, which then falls through to the insertion.
        stopped = true;
        break;
      }
      const uint32_t rgb = source.Rgb(h.colourNumber);
      if (!numbering.ColorEnabled(rgb)) continue;
      if (!text) {
        if (!MakeHighlightTarget(target, make, numbering, made)) return count;
        // The line spacing is read after the target is made, because MakeHighlightTarget may just
        // have set it, and each paragraph must repeat it after its \pard.
        text.emplace(numbering.Options().lineBreaks, target->LineSpacing(), textHighlightMode != 0);
      }
      zt::Guard("ExtractImageHighlightsTextbox", [&] {
        ++count;
        std::string words = h.text;
        // One closing CR LF is cut off, so "word\r\n" becomes "word"; left in, it would add an
        // empty paragraph after the highlight.
        if (words.size() >= 2 && words[words.size() - 2] == '\r') words.resize(words.size() - 2);
        if (withInsertText) words = numbering.InsertionByColor(rgb, shown) + words;
        text->Add(words, numbering.IndentTwips(rgb), rgb);
      });
    }
    if (stopped) break;
  }
  if (target) {
    if (text && !text->Empty()) {
      zt::Guard("ExtractImageHighlightsTextbox", [&] {
        TextDocument& b = *target;
        WriteSeparator(b, numbering);
        WriteF(b, text->Rtf());
      });
    }
    target->SetUnDoAction(0);
    // Only a document made by this run is moved back to its start; in a target that was passed in,
    // the insertion point stays put.
    if (made) {
      target->SetSelect(false);
      target->SetSelStart(0);
    }
  }
  return count;
}

namespace {

// Runs of one highlighter colour (background first, else text colour).
struct Run {
  int32_t start = 0, end = 0;
  uint32_t rgb = 0;
};

// Reads the colours by selecting one character after another, which moves the box's selection; the
// caller has to save and restore it. A run's end is exclusive. Characters 4 to 6 with a
// highlighter background and character 7 with the same colour as its text colour give two runs, 4
// to 7 and 7 to 8.
std::vector<Run> HighlightRuns(TextDocument& box, ExtractionSource& source) {
  std::array<uint32_t, 6> highlighters{};
  const int16_t numbers[6] = {14, 10, 11, 13, 17, 19};
  for (int i = 0; i < 6; ++i) highlighters[i] = source.Rgb(numbers[i]);
  auto isHighlight = [&](int32_t rgb) {
    // A negative colour is no highlighter and is ruled out before the cast to unsigned.
    if (rgb < 0) return false;
    return std::find(highlighters.begin(), highlighters.end(), static_cast<uint32_t>(rgb)) != highlighters.end();
  };
  std::vector<Run> runs;
  const int32_t n = box.TextLength();
  Run current;
  bool open = false;
  bool background = false;
  for (int32_t pos = 0; pos < n; ++pos) {
    box.SetSelect(false);
    box.SetSelStart(pos);
    box.SetSelLength(1);
    // Skipping leaves an open run open, so a highlight that goes on in the next paragraph stays
    // one run.
    if (box.SelLength() != 1) continue;  // the LF of a paragraph end
    const int32_t back = box.FontBackColor();
    const int32_t fore = box.FontColor();
    bool lit = false, litBack = false;
    uint32_t rgb = 0;
    if (isHighlight(back)) {
      lit = litBack = true;
      rgb = static_cast<uint32_t>(back);
    } else if (isHighlight(fore)) {
      lit = true;
      rgb = static_cast<uint32_t>(fore);
    }
    // Closing comes before opening, so a character where the colour changes ends one run and
    // starts the next at the same position.
    if (open && (!lit || rgb != current.rgb || litBack != background)) {
      runs.push_back(current);
      open = false;
    }
    if (lit && !open) {
      current = {pos, pos, rgb};
      background = litBack;
      open = true;
    }
    if (open) current.end = pos + 1;
  }
  // A highlight that reaches the end of the text has no unlit character after it to close it.
  if (open) runs.push_back(current);
  return runs;
}

// A run's end without its trailing paragraph ends.
int32_t TrimParagraphEnds(TextDocument& box, int32_t start, int32_t end) {
  const std::string text = box.Text();
  const std::u32string chars = zt::text::Decode(text);
  while (end > start) {
    const char32_t c = end - 1 < static_cast<int32_t>(chars.size()) ? chars[static_cast<std::size_t>(end - 1)] : 0;
    if (c == U'\r' || c == U'\n')
      --end;
    else
      break;
  }
  return end;
}

}  // namespace

// Copies each highlighted run with its own formatting, page by page; without pages the box counts
// as a single page 1. The source's shown page and selection are put back at the end, also after a
// stop or when no target could be made, because those paths only leave the loops.
int32_t ExtractTextHighlightsTextbox(TextDocument& sourceBox, ExtractionSource& source,
                                     OutlineNumbering& numbering, TextDocument*& target,
                                     const TargetMaker& make, bool withInsertText,
                                     int16_t textHighlightMode, const HighlightRun& run,
                                     TextPages* pages) {
  int32_t count = 0;
  bool made = false;
  bool failed = false;
  numbering.Reset();
  const int32_t selStart = sourceBox.SelStart(), selLength = sourceBox.SelLength();
  const TextLook font = source.DocumentFont();
  const int32_t shown = pages ? pages->Shown() : 1;
  const int32_t last = pages ? pages->Count() : 1;
  for (int32_t page = 1; page <= last && !failed; ++page) {
    if (page > 1) source.Yield();
    if (!Running(run)) break;
    if (pages) pages->Show(page);
    // The protection is read once the page is shown and put back before the next one is. Breaks in
    // the run loop still pass the line that restores it.
    const int16_t protect = sourceBox.WriteProtect();
    sourceBox.SetWriteProtect(ATX45Lib::kProgramWrites);
    // The runs hold positions in the text as it is now, so the box must keep this page and its
    // text until the loop over them is done.
    const std::vector<Run> runs = HighlightRuns(sourceBox, source);
    for (const Run& r : runs) {
      if (count > 0) source.Yield();
      if (!Running(run)) break;
      if (!numbering.ColorEnabled(r.rgb)) continue;
      const int32_t end = TrimParagraphEnds(sourceBox, r.start, r.end);
      if (end <= r.start) continue;
      sourceBox.SetSelect(false);
      sourceBox.SetSelStart(r.start);
      sourceBox.SetSelLength(end - r.start);
      // The format type decides what SelFText returns; it is switched to RTF for this one read and
      // then set back.
      const int16_t type = sourceBox.SelFType();
      sourceBox.SetSelFType(ATX45Lib::kSelRtf);
      const std::string rtf = sourceBox.SelFText();
      sourceBox.SetSelFType(type);
      if (!MakeHighlightTarget(target, make, numbering, made)) {
        failed = true;
        break;
      }
      TextDocument& b = *target;
      zt::Guard("ExtractTextHighlightsTextbox", [&] {
        WriteSeparator(b, numbering);
        ToEnd(b);
        // Taken after the separator, so the selection made below covers the inserted label and the
        // highlight but not the paragraph ends before them.
        const int32_t start = b.TextLength();
        if (withInsertText) {
          const std::string insert = numbering.InsertionByColor(r.rgb, page);
          if (!insert.empty()) {
            b.SetSelText(insert);
            ApplyLook(b, font, source.Rgb(font.colour));
            ToEnd(b);
          }
        }
        b.SetSelFText(rtf);
        ++count;
        b.SetSelStart(start);
        b.SetSelLength(b.TextLength() - start);
        b.SetAlignment(0);
        // Size, indent and colour are set over the copied text, label included; font name, bold
        // and italic stay as they came from the source.
        b.SetFontSize(font.size);
        b.SetLeftIndent(numbering.IndentTwips(r.rgb));
        if (textHighlightMode != 0)
          b.SetFontBackColor(static_cast<int32_t>(r.rgb));
        else
          b.SetFontColor(static_cast<int32_t>(r.rgb));
      });
    }
    sourceBox.SetSelect(false);
    sourceBox.SetWriteProtect(protect);
  }
  // The page comes back first, since the saved selection belongs to that page's text.
  if (pages) pages->Show(shown);
  sourceBox.SetSelect(false);
  sourceBox.SetSelStart(selStart);
  sourceBox.SetSelLength(selLength);
  if (target) {
    if (target->TextLength() > 0) {
      WriteF(*target, kPar);
      ApplyDocumentFont(source, *target);
      // Only the closing empty paragraph: the last highlight keeps its indent.
      ToEnd(*target);
      target->SetAlignment(0);
      target->SetLeftIndent(0);
    }
    target->SetSelect(false);
    target->SetSelStart(0);
    target->SetUnDoAction(0);
  }
  return count;
}

// --- bookmarks -----------------------------------------------------------------

namespace {

// Takes the sorted list by value so that the descriptions can be moved out instead of copied.
std::vector<std::string> Descriptions(std::vector<std::pair<BookmarkEntry, std::size_t>> items) {
  std::vector<std::string> out;
  out.reserve(items.size());
  for (auto& item : items) out.push_back(std::move(item.first.description));
  return out;
}

}  // namespace

std::vector<std::string> ImageBookmarkOrder(const std::vector<BookmarkEntry>& marks) {
  std::vector<std::pair<BookmarkEntry, std::size_t>> items;
  for (std::size_t i = 0; i < marks.size(); ++i) items.emplace_back(marks[i], i);
  std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
    // One key orders by page, then by position, as long as positions stay below 32768: page 1 at
    // 32767 gives 65535, page 2 at 0 gives 65536. The 64-bit product keeps large page numbers from
    // overflowing, and the stable sort leaves equal keys in stored order.
    const int64_t ka = 32768LL * a.first.page + a.first.position;
    const int64_t kb = 32768LL * b.first.page + b.first.position;
    return ka < kb;
  });
  return Descriptions(std::move(items));
}

// Both texts are folded before comparing, so "Apple" and "apple" give 0; AlphaBookmarkOrder then
// keeps such a pair in stored order.
int CompareTextNoCase(const std::string& a, const std::string& b) {
  const std::string fa = zt::text::Fold(a), fb = zt::text::Fold(b);
  return fa < fb ? -1 : fa > fb ? 1 : 0;
}

std::vector<std::string> AlphaBookmarkOrder(const std::vector<BookmarkEntry>& marks) {
  std::vector<std::pair<BookmarkEntry, std::size_t>> items;
  for (std::size_t i = 0; i < marks.size(); ++i) items.emplace_back(marks[i], i);
  std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
    return CompareTextNoCase(a.first.description, b.first.description) < 0;
  });
  return Descriptions(std::move(items));
}

// The order is that of the anchors, not of the marks. An anchor's tag is 0x40000000 less the
// mark's position, so tag 0x3FFFFFFB finds position 5. An anchor without a mark adds nothing, a
// mark without an anchor is left out, and of several marks at one position the first is taken.
std::vector<std::string> TextBookmarkOrder(const std::vector<BookmarkEntry>& marks,
                                           const std::vector<int32_t>& anchorTags) {
  std::vector<std::string> out;
  for (int32_t tag : anchorTags) {
    const int32_t position = 0x40000000 - tag;
    for (const BookmarkEntry& m : marks) {
      if (m.position == position) {
        out.push_back(m.description);
        break;
      }
    }
  }
  return out;
}

// The alphabetical choice outranks the kind of document. anchorTags is called only for a text
// document in document order, so it may be empty otherwise but must be callable there.
std::vector<std::string> BookmarkLines(const std::vector<BookmarkEntry>& marks, bool alphabetical, bool image,
                                       const std::function<std::vector<int32_t>()>& anchorTags) {
  if (alphabetical) return AlphaBookmarkOrder(marks);
  if (image) return ImageBookmarkOrder(marks);
  return TextBookmarkOrder(marks, anchorTags());
}

void WriteBookmarkLines(TextDocument& box, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    WriteP(box, line + "\r\n");
    box.SetUnDoAction(0);
  }
}

// An insertion sort over the entries from index 1 on; entry 0 is neither compared nor moved, so
// {"z", "c", "a"} becomes {"z", "a", "c"}. The comparison is by bytes, which puts ASCII capitals
// before small letters, unlike CompareTextNoCase.
void SortStrings(std::vector<std::string>& a) {
  for (std::size_t i = 2; i < a.size(); ++i) {
    for (std::size_t j = i; j > 1 && a[j] < a[j - 1]; --j) std::swap(a[j], a[j - 1]);
  }
}

}  // namespace Extraction
