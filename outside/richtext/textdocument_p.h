// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_RICHTEXT_TEXTDOCUMENT_P_H
#define OUTSIDE_RICHTEXT_TEXTDOCUMENT_P_H

// Private to outside/richtext: the document on QTextDocument.
//
// The box's positions and Qt's differ in two ways: a paragraph end is two
// positions here and one block separator in Qt, and a character beyond
// the Basic Multilingual Plane is one position here and two UTF-16 units
// in Qt.  BlockSpan maps one block; the table is rebuilt after a change.

#include <QImage>
#include <QString>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "outside/richtext/textdocument.h"
#include "platform/rtf/richtextformat.h"

namespace ATX45Lib {

// Our properties on Qt's formats.
enum Property : int {
  kPropHTag = QTextFormat::UserProperty + 1,
  kPropNTag,
  kPropHidden,     // the hidden group(s) in front of a stretch of text
  kPropUserMark,   // the misspelling mark
  kPropSubSup,     // raised or lowered text, half-points
  kPropLineCr,     // a line break written as a lone CR
  kPropPicDescent,
  kPropPicFrame,
  kPropParBits = QTextFormat::UserProperty + 20,
  kPropBorder,
  kPropLineTwips,     // line spacing as given, twips
  kPropLineMultiple,  // ... in 240ths of a line
};

// Paragraphs of the document between Qt positions from and to broken into
// ones the layout takes in linear time (longlines.cpp): a run without a
// place to break gets a line break every kMaxRunChars characters, and a
// paragraph longer than kMaxParagraphChars is cut at its last place to
// break into several.  Call inside an edit block, so the layout runs once.
// Answers the breaks made.
inline constexpr int kMaxRunChars = 1000;
inline constexpr int kMaxParagraphChars = 20000;
int BreakOverlongParagraphs(QTextDocument& doc, int from, int to);

// A web page's text made into one Qt's import and layout take in time and
// memory that follow its length (htmlbounds.cpp): a table wider than
// kMaxTableColumns or of more than kMaxTableCells cells becomes a
// paragraph a row, its cells' text in order; the style sheets beyond
// kMaxStyleBytes in all are left out.  note, when given, says what was
// changed (empty when nothing was).
inline constexpr std::size_t kMaxTableColumns = 64;
inline constexpr std::size_t kMaxTableCells = 5000;
inline constexpr std::size_t kMaxStyleBytes = 256 * 1024;
std::string BoundHtml(std::string html, std::string* note = nullptr);

struct BlockSpan {
  int32_t ctl = 0;  // position of the block's first character
  int qt = 0;       // Qt position of the same
  int32_t len = 0;  // characters, without the paragraph end
  int qlen = 0;     // UTF-16 units
  bool wide = false;
};

struct TextDocument::Impl {
  explicit Impl(TextDocument* owner);

  TextDocument* self;
  QTextDocument doc;
  int32_t selStart = 0;
  int32_t selLength = 0;
  std::optional<QTextCharFormat> typing;  // the format of text typed next

  int16_t writeProtect = kEditable;
  int16_t selFType = kSelRtf;
  int16_t dataType = kDataRtf;
  int16_t fileLoad = 0;
  int16_t fileSave = 0;
  std::string fileName;
  // The line end of the plain file loaded into the empty box; a plain save
  // writes the same, so a file keeps its own line ends.
  std::string plainLineEnd = "\r\n";
  bool textFormatted = false;
  int32_t tagReadSelect = 0;
  std::string extParam;
  std::map<int32_t, int32_t> options;
  int32_t docWidth = 0;
  int32_t wrapWidth = 0;
  int32_t spaceWidth = 0;
  bool viewSetsWidth = false;  // a window lays the text out at its width
  uint32_t backColour = 0xFFFFFF;
  zt::rtf::DocFormat page;
  bool loadDamaged = false;
  std::string loadProblem;

  struct PictureData {
    std::string format;  // "png" or "jpeg"
    std::string bytes;
  };
  std::map<QString, PictureData> pictures;
  int nextPicture = 1;
  std::map<QString, uint32_t> linkTags;  // hyperlink target -> its htag

  // Bumped by every change of the text or its layout.
  uint64_t revision = 1;
  mutable uint64_t spansRevision = 0;
  mutable std::vector<BlockSpan> spans;
  mutable uint64_t linesRevision = 0;
  mutable std::vector<int32_t> linesBefore;  // per block
  mutable uint64_t pagesRevision = 0;
  mutable std::vector<double> pageTops;  // layout y of each page's start
  struct FontRun {
    int from, to;
    int32_t entry;
  };
  mutable uint64_t fontRevision = 0;
  mutable std::vector<FontTableEntry> fontEntries;
  mutable std::vector<FontRun> fontRuns;
  int programDepth = 0;  // above 0 while a member changes the text
  // Look changes on the undo history, oldest first, each between two of
  // its positions (availableUndoSteps); a new step above one drops it.
  struct LookStep {
    int from, to;
    std::function<void()> change;
  };
  std::vector<LookStep> lookSteps;
  bool changingLook = false;
  // Whether an edit lies below the look changes on top of the history.
  bool EditToUndo() const;
  // Takes back the last edit, past the look changes above it, and makes
  // those again; c ends where the edit was.
  void UndoEdit(QTextCursor& c);

  // --- positions (positions.cpp) ---
  const std::vector<BlockSpan>& Spans() const;
  int32_t Length() const;
  int32_t Clamp(int32_t p) const;
  bool BetweenCrLf(int32_t p) const;
  int BlockOf(int32_t p) const;
  // The Qt position of p; between CR and LF: the CR, or with ceil the
  // start of the next paragraph.
  int ToQt(int32_t p, bool ceil = false) const;
  int32_t ToCtl(int q) const;
  // The text of [from, to), paragraph ends as CR LF.
  std::string ControlText(int32_t from, int32_t to) const;
  // Qt range of the selection (ceil at its end).
  int QtStart() const { return ToQt(selStart); }
  int QtEnd() const { return ToQt(selStart + selLength, true); }
  void Touch() { ++revision; }

  // --- editing (textdocument.cpp) ---
  // Inserts plain text at c in format f: CR LF, U+2029 (and with
  // everyLineEnd any line end) end a paragraph; a lone CR or LF is a line
  // break.  hidden goes on the first character only.
  void InsertPlain(QTextCursor& c, const std::string& text, QTextCharFormat f, bool everyLineEnd);
  // Selects [from, to) (Qt positions) as control positions.
  void SelectQt(int from, int to);
  void SetSelection(int32_t start, int32_t length, bool notify = true);
  QTextCharFormat FormatAt(int q) const;   // of the character at q
  QTextCharFormat CaretFormat() const;     // what typing at the caret gets
  // A removal that left the caret's line empty types on in the format of
  // the first character removed, not the empty line's own: true when it
  // became the typing format.
  bool KeepRemovedFormat(const QTextCharFormat& removed);
  QTextCursor Cursor(int from, int to) const;

  // --- formats (formats.cpp) ---
  // Walks the character formats of [from, to); at least the format at
  // from when the range is empty.  f returns false to stop.
  void ForEachFormat(int from, int to, const std::function<bool(const QTextCharFormat&)>& f) const;
  // Changes the character formats of the selection (or the typing format
  // when it is empty).
  void ChangeFormat(const std::function<void(QTextCharFormat&)>& change);
  void ChangeBlocks(const std::function<void(QTextBlockFormat&)>& change);
  void ForEachBlock(const std::function<bool(const QTextBlockFormat&)>& f) const;
  int32_t CharValue(const std::function<int64_t(const QTextCharFormat&)>& value) const;
  int32_t BlockValue(const std::function<int64_t(const QTextBlockFormat&)>& value) const;

  // --- rich text (richtext.cpp) ---
  std::string WriteRtf(int from, int to, bool closed) const;
  // Reads rtf in at c; the selection becomes what was inserted.
  bool ReadRtf(QTextCursor& c, std::string_view rtf, bool whole);
  bool ReadHtml(QTextCursor& c, const QString& html, const QString& baseFolder);
  // A page pasted or dropped at c, bounded as a loaded one is.
  bool ReadPastedHtml(QTextCursor& c, const QString& html);
  QString AddPicture(const QImage& image, std::string format, std::string bytes);
  zt::rtf::Picture PictureOf(const QTextImageFormat& f) const;

  // --- layout (layout.cpp) ---
  // The layout of everything, made now where it is still to do.
  void EnsureLayout() const;
  // A window's long text (more than kStepChars) is laid out after a load
  // or a change of width a step at a time, each step a pass of events of
  // its own, so that the window answers meanwhile: Qt lays out what the
  // window shows first.  Asking for a place the steps have not reached
  // lays the text out up to it at once.  layoutDone is told when the
  // last step is made.
  static constexpr int kStepChars = 100000;
  bool LaidOut() const { return !stepping; }
  void LayOutInSteps();
  void LayoutStep();
  // Holding, the page has no size, so Qt lays out none of the changes
  // made meanwhile; let go, it lays out the text anew in steps.
  void HoldLayout();
  void LetGoOfLayout();
  int holdDepth = 0;
  std::optional<QSizeF> heldPage;
  bool stepping = false;
  bool stepPosted = false;
  int steppedTo = 0;  // Qt position the steps have laid out to
  std::function<void()> layoutDone;
  double TwipsPerPixel() const;
  double ToPx(double twips) const { return twips / TwipsPerPixel(); }
  int32_t ToTwips(double px) const;
  void ApplyWidth();
  int32_t LineOf(int q) const;
  int32_t PageOf(int q) const;
  double PageHeightPx() const;
};

// Runs a change made through a member: no change notice for the user's
// editing reaches the box meanwhile.
class ProgramChange {
 public:
  explicit ProgramChange(TextDocument::Impl& d) : d_(d) { ++d_.programDepth; }
  ~ProgramChange() { --d_.programDepth; }
  ProgramChange(const ProgramChange&) = delete;
  ProgramChange& operator=(const ProgramChange&) = delete;

 private:
  TextDocument::Impl& d_;
};

// Conversions between the program's values and Qt's.
QColor ToQColor(uint32_t bgr);
uint32_t FromQColor(const QColor& c);
zt::rtf::CharFormat ToRtf(const QTextCharFormat& f, const QFont& base);
QTextCharFormat FromRtf(const zt::rtf::CharFormat& c);
zt::rtf::ParaFormat ToRtf(const QTextBlockFormat& f, double twipsPerPixel);
QTextBlockFormat FromRtf(const zt::rtf::ParaFormat& p, double twipsPerPixel);
// Point size of a format, resolved against the document's font.
double PointSize(const QTextCharFormat& f, const QFont& base);
// The point size HTML's size step (FontSizeAdjustment: -2 to 4, 3 an h1)
// gives text on a page of that size, as Qt draws it.
double AdjustedPointSize(int step, double pagePoints);

}  // namespace ATX45Lib

#endif  // OUTSIDE_RICHTEXT_TEXTDOCUMENT_P_H
