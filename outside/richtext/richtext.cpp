// Zandrel Tessaly - GPL-3.0-or-later
// Formatted text in and out: RTF through the program's one RTF reader and
// its writer, HTML through Qt's import and export, plain text; files and
// the clipboard.
#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QUrl>

#include <algorithm>
#include <cctype>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "outside/richtext/textdocument_p.h"
#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "platform/core/text.h"
#include "platform/rtf/richtextreader.h"
#include "platform/rtf/richtextwriter.h"

namespace ATX45Lib {
namespace {

// 512 MiB (536,870,912 bytes), handed to ReadFile by SetFileLoad as the limit on what is read into
// memory.
constexpr uint64_t kMaxFileBytes = 512ull << 20;
// Copying offers the same RTF under both names; pasting asks for this one first and takes the
// other only when it is absent.
constexpr const char* kRtfMime = "text/rtf";
constexpr const char* kRtfMimeOther = "application/rtf";

// Reads what the RTF reader finds into the document at a cursor.
class DocumentSink final : public zt::rtf::ContentSink {
 public:
  // The sink keeps references to the document and the cursor, so both must outlive it. whole says
  // that the RTF fills the whole document, and so may set its page as well.
  DocumentSink(TextDocument::Impl& d, QTextCursor& c, bool whole) : d_(d), c_(c), whole_(whole) {}

  // Convert hands out its cached format, so a copy is taken here: the hidden group goes on this
  // stretch alone and not into the cache.
  void Text(std::string_view utf8, const zt::rtf::CharFormat& format) override {
    QTextCharFormat f = Convert(format);
    TakeHidden(f);
    d_.InsertPlain(c_, std::string(utf8), f, false);
  }
  // The cursor stands in the paragraph that ends, so its format is set first and the next block
  // opened after. Without a specified format the block keeps the one it was opened with, apart
  // from a page break asked for.
  void ParagraphEnd(const zt::rtf::ParaFormat& format, bool specified) override {
    QTextBlockFormat ended = c_.blockFormat();
    if (specified) ended = FromRtf(format, d_.TwipsPerPixel());
    else if (format.pageBreakBefore) ended.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    c_.setBlockFormat(ended);
    QTextBlockFormat next = ended;
    // The next block takes over the ended one's format, but not its page break; otherwise one
    // break would repeat before each paragraph that follows without a format of its own.
    next.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
    c_.insertBlock(next, last_.second);
  }
  // A picture that cannot be decoded is left out and noted, and reading goes on. ReadRtf then
  // returns false even if the reader itself met no damage. A hidden group waiting at that point
  // stays for the next text or picture.
  void Image(const zt::rtf::Picture& p, const zt::rtf::CharFormat& format) override {
    QImage image;
    if (!image.loadFromData(reinterpret_cast<const uchar*>(p.bytes.data()),
                            static_cast<int>(p.bytes.size()))) {
      problem_ = "a picture cannot be read";
      return;
    }
    QTextImageFormat f;
    f.merge(Convert(format));
    TakeHidden(f);
    // PNG and JPEG keep their own bytes, so that saving writes them back unchanged. Another format
    // is registered as PNG without bytes, and PictureOf encodes the decoded image when it finds
    // none stored.
    const bool keep = p.format == "png" || p.format == "jpeg";
    f.setName(d_.AddPicture(image, keep ? p.format : "png", keep ? p.bytes : std::string()));
    // A size the RTF does not give (zero or less) falls back to the image's own size in pixels,
    // each side by itself.
    f.setWidth(p.widthTwips > 0 ? d_.ToPx(p.widthTwips) : image.width());
    f.setHeight(p.heightTwips > 0 ? d_.ToPx(p.heightTwips) : image.height());
    if (p.baselineDescent != 0) f.setProperty(kPropPicDescent, p.baselineDescent);
    if (p.frame != 0) f.setProperty(kPropPicFrame, p.frame);
    c_.insertImage(f);
  }
  // Groups that follow one another are joined, and wait here until TakeHidden puts them on the
  // next text or picture.
  void HiddenGroup(std::string_view rtf) override { hidden_.append(rtf); }
  void Document(const zt::rtf::DocFormat& format) override {
    // RTF put into a document that already has text must not change that document's page.
    if (!whole_) return;
    d_.page = format;
    d_.ApplyWidth();
  }
  // The last paragraph has its block already, so only its format is set; inserting a block as
  // ParagraphEnd does would leave an empty paragraph at the end.
  void End(const zt::rtf::ParaFormat& format, bool specified) override {
    if (specified) {
      c_.setBlockFormat(FromRtf(format, d_.TwipsPerPixel()));
    } else if (format.pageBreakBefore) {
      QTextBlockFormat f = c_.blockFormat();
      f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
      c_.setBlockFormat(f);
    }
  }
  const std::string& Problem() const { return problem_; }

 private:
  const QTextCharFormat& Convert(const zt::rtf::CharFormat& c) {
    // Neighbouring stretches often share a format, so the last conversion is kept. converted_ is
    // needed for the first call: a default CharFormat would equal the initial last_.first, whose
    // Qt format has not been converted yet. The reference returned holds only until the next call.
    if (!converted_ || !(last_.first == c)) {
      last_ = {c, FromRtf(c)};
      converted_ = true;
    }
    return last_.second;
  }
  void TakeHidden(QTextCharFormat& f) {
    if (hidden_.empty()) return;
    f.setProperty(kPropHidden, QString::fromStdString(hidden_));
    // Emptied once used, so that a group belongs to one stretch and is not written again with the
    // next.
    hidden_.clear();
  }

  TextDocument::Impl& d_;
  QTextCursor& c_;
  bool whole_;
  std::string hidden_;
  std::string problem_;
  bool converted_ = false;
  std::pair<zt::rtf::CharFormat, QTextCharFormat> last_;
};

// The text of a plain-text file: UTF-8 when it is (a byte-order mark
// dropped), UTF-16 with its mark, else Windows-1252.
std::string DecodeText(std::string bytes) {
  if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes.erase(0, 3);
  // The UTF-16 marks are looked for before the UTF-8 check, since neither is valid UTF-8 and such
  // a file would otherwise be read as Windows-1252.
  if (bytes.size() >= 2 && (bytes.rfind("\xFF\xFE", 0) == 0 || bytes.rfind("\xFE\xFF", 0) == 0)) {
    const bool little = bytes[0] == '\xFF';
    std::u16string units;
    // Starts after the two bytes of the mark; an odd byte left at the end is dropped. With the
    // little-endian mark FF FE, the bytes 41 00 give lo 0x41 and hi 0x00, the unit U+0041.
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
      const auto lo = static_cast<unsigned char>(bytes[little ? i : i + 1]);
      const auto hi = static_cast<unsigned char>(bytes[little ? i + 1 : i]);
      units.push_back(static_cast<char16_t>(hi << 8 | lo));
    }
    return QString::fromStdU16String(units).toStdString();
  }
  if (zt::text::IsValidUtf8(bytes)) return bytes;
  return zt::text::FromCp1252(bytes);
}

// The deepest the HTML importer is handed elements: its style selector
// takes time that grows with the square of the nesting, a minute and a
// half at 100,000, while pages people write stay below a few dozen.
constexpr int kMaxHtmlNesting = 512;

// How deeply a page nests the elements whose end it must write: void
// elements and those whose end may be left out (p, li, td...) are not
// counted, as the importer closes those of itself.
int HtmlNesting(std::string_view html) {
  static const std::set<std::string> kUncounted = {
      "area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "param", "source",
      "track", "wbr", "p", "li", "dt", "dd", "tr", "td", "th", "thead", "tbody", "tfoot", "option",
      "optgroup", "colgroup", "caption", "rt", "rp", "html", "head", "body"};
  // A running depth and its peak: <div><b>x</b><i>y</i></div> goes 1, 2, 1, 2, 1, 0, so the result
  // is 2. Closing tags are not matched to their opening ones by name.
  int depth = 0, deepest = 0;
  for (std::size_t at = html.find('<'); at != std::string_view::npos; at = html.find('<', at + 1)) {
    if (html.compare(at, 4, "<!--") == 0) {
      at = html.find("-->", at + 4);
      if (at == std::string_view::npos) break;
      continue;
    }
    std::size_t i = at + 1;
    const bool closing = i < html.size() && html[i] == '/';
    if (closing) ++i;
    std::string name;
    while (i < html.size() && (std::isalnum(static_cast<unsigned char>(html[i])) || html[i] == '-'))
      name += static_cast<char>(std::tolower(static_cast<unsigned char>(html[i++])));
    // An empty name means that the "<" starts no element, as in "a < b" or a doctype; the search
    // goes on from the next character.
    if (name.empty() || kUncounted.count(name)) continue;
    const std::size_t end = html.find('>', i);
    if (end == std::string_view::npos) break;
    if (closing) {
      // A closing tag without an opening one must not take the depth below zero, or it would hide
      // nesting that comes later.
      depth = std::max(0, depth - 1);
    } else if (html[end - 1] != '/') {
      deepest = std::max(deepest, ++depth);
    }
    // Goes on after the tag, so that a "<" inside its attributes is not taken for another element.
    at = end;
  }
  return deepest;
}

QString FolderOf(const std::string& path) {
  // "/a/page.html" gives "/a", and a bare "page.html" gives ".". "/page.html" gives an empty
  // string, which ReadHtml's added slash turns into the root folder.
  const std::size_t slash = path.rfind('/');
  return QString::fromStdString(slash == std::string::npos ? "." : path.substr(0, slash));
}

}  // namespace

zt::rtf::Picture TextDocument::Impl::PictureOf(const QTextImageFormat& f) const {
  zt::rtf::Picture p;
  // Bytes kept from the source are preferred, so that a JPEG stays a JPEG. Only without them is
  // the document's image resource encoded, as PNG; if that is missing too, the picture returned
  // has no bytes, which callers must expect.
  const auto it = pictures.find(f.name());
  if (it != pictures.end() && !it->second.bytes.empty()) {
    p.format = it->second.format;
    p.bytes = it->second.bytes;
  } else {
    const QImage image = doc.resource(QTextDocument::ImageResource, QUrl(f.name())).value<QImage>();
    if (!image.isNull()) {
      QByteArray png;
      QBuffer buffer(&png);
      buffer.open(QIODevice::WriteOnly);
      image.save(&buffer, "PNG");
      p.format = "png";
      p.bytes.assign(png.constData(), static_cast<std::size_t>(png.size()));
    }
  }
  // The size comes from the format, not from the image, so a picture resized in the text is
  // written as it shows. Without a size there the fields keep their defaults.
  if (f.width() > 0) p.widthTwips = ToTwips(f.width());
  if (f.height() > 0) p.heightTwips = ToTwips(f.height());
  p.baselineDescent = f.intProperty(kPropPicDescent);
  p.frame = f.intProperty(kPropPicFrame);
  return p;
}

// Writes the Qt positions from up to, but not including, to. Both may fall inside a block or a
// fragment. closed is passed on to the writer's Finish; SelFText passes false for its open forms.
std::string TextDocument::Impl::WriteRtf(int from, int to, bool closed) const {
  const QFont base = doc.defaultFont();
  const double tpp = TwipsPerPixel();
  zt::rtf::RichTextWriter w(page, base.family().toStdString());
  // Looks at the character before the range: when the range starts in the middle of a stretch,
  // that stretch's hidden group belongs in front of text not being written, and is left out.
  QVariant hiddenBefore = from > 0 ? FormatAt(from - 1).property(kPropHidden) : QVariant();
  for (QTextBlock b = doc.findBlock(from); b.isValid() && b.position() < to; b = b.next()) {
    w.BeginParagraph(ToRtf(b.blockFormat(), tpp));
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment frag = it.fragment();
      // Clips the fragment to the range. A fragment at 10 of length 8, with a range of 12 to 15,
      // gives a = 12 and e = 15, and the text below is mid(2, 3).
      const int a = std::max(frag.position(), from);
      const int e = std::min(frag.position() + frag.length(), to);
      if (a >= e) continue;
      const QTextCharFormat f = frag.charFormat();
      const QVariant hidden = f.property(kPropHidden);
      const zt::rtf::CharFormat c = ToRtf(f, base);
      // A hidden group goes in front of the stretch it belongs to.
      if (hidden.isValid() && hidden != hiddenBefore)
        w.HiddenGroup(hidden.toString().toStdString(), &c);
      // One stretch can span several fragments, as where only part of it is bold; remembering the
      // last value writes its group once.
      hiddenBefore = hidden;
      if (f.isImageFormat()) {
        const zt::rtf::Picture p = PictureOf(f.toImageFormat());
        // Qt joins neighbouring characters of equal format into one fragment, so the same picture
        // twice in a row arrives as one fragment of length 2. Each character is one picture.
        for (int k = a; k < e; ++k) w.Image(p, c);
        continue;
      }
      QString t = frag.text().mid(a - frag.position(), e - a);
      // A line break inside a paragraph is a line separator in Qt; the property tells whether it
      // is written as a carriage return or a line feed.
      t.replace(QChar::LineSeparator, f.boolProperty(kPropLineCr) ? QChar('\r') : QChar('\n'));
      w.Text(t.toStdString(), c);
    }
    // The paragraph ends only if the range takes in the block's separator. A block at 0 holding 5
    // characters has length 6: to = 5 stops before the separator, to = 6 includes it. The last
    // block has no paragraph after it to be parted from.
    if (to > b.position() + b.length() - 1 && b.next().isValid()) w.EndParagraph();
  }
  return w.Finish(closed);
}

bool TextDocument::Impl::ReadRtf(QTextCursor& c, std::string_view rtf, bool whole) {
  DocumentSink sink(*this, c, whole);
  zt::rtf::RichTextReader reader(sink);
  zt::rtf::CharFormat initial = ToRtf(typing ? *typing : CaretFormat(), doc.defaultFont());
  // Without this, text read in at a caret inside a link would start out as part of that link.
  initial.link.clear();
  reader.SetInitialFormat(initial);
  const bool ok = reader.Read(rtf);
  // Damage met by the reader and a picture that failed both count, the reader's message first. A
  // false return does not undo anything: what was read stays in the document.
  loadDamaged = !ok || !sink.Problem().empty();
  loadProblem = !ok ? reader.Damage() : sink.Problem();
  return !loadDamaged;
}

bool TextDocument::Impl::ReadHtml(QTextCursor& c, const QString& html, const QString& baseFolder) {
  // The page is imported into a document of its own, put in order there, and only then inserted,
  // so the real document never holds a picture or link in the importer's form.
  QTextDocument imported;
  imported.setDefaultFont(doc.defaultFont());
  // The closing slash matters: without it a relative name would be resolved against the parent of
  // the folder.
  imported.setBaseUrl(QUrl::fromLocalFile(baseFolder + "/"));
  imported.setHtml(html);
  // Pictures become the document's own; links get a tag each, which finds
  // their target again.
  QTextCursor pc(&imported);
  pc.beginEditBlock();
  for (QTextBlock b = imported.begin(); b.isValid(); b = b.next()) {
    // Changes are collected first and made after the loop, since editing a block while its
    // fragments are walked would upset the iterator.
    std::vector<std::pair<QTextFragment, QTextCharFormat>> changes;
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment frag = it.fragment();
      QTextCharFormat f = frag.charFormat();
      bool changed = false;
      if (f.isImageFormat()) {
        QTextImageFormat imf = f.toImageFormat();
        const QImage image =
            imported.resource(QTextDocument::ImageResource, QUrl(imf.name())).value<QImage>();
        if (image.isNull()) {
          // The empty name marks the picture for removal in the loop below.
          imf.setName({});
        } else {
          imf.setName(AddPicture(image, "png", {}));
          if (imf.width() <= 0) imf.setWidth(image.width());
          if (imf.height() <= 0) imf.setHeight(image.height());
        }
        f = imf;
        changed = true;
      }
      if (f.isAnchor() && !f.anchorHref().isEmpty()) {
        // emplace leaves an existing entry alone, so links to the same target share a tag. With
        // linkTags empty, the first target gets 2000000 and the next new one 2000001.
        auto [at, added] = linkTags.emplace(f.anchorHref(), 2000000u + static_cast<uint32_t>(linkTags.size()));
        f.setProperty(kPropHTag, static_cast<int>(at->second));
        changed = true;
      }
      if (f.hasProperty(QTextFormat::FontSizeAdjustment)) {
        // A heading's size is a step above the page's (h1 twice it), which
        // Qt puts over any size the text is given: it becomes the size the
        // text shows at, which a saved look, a size chosen or a zoom
        // keeps and changes.
        f.setFontPointSize(AdjustedPointSize(f.intProperty(QTextFormat::FontSizeAdjustment),
                                             PointSize(QTextCharFormat(), doc.defaultFont())));
        f.clearProperty(QTextFormat::FontSizeAdjustment);
        changed = true;
      }
      if (changed) changes.emplace_back(frag, f);
    }
    // From the end, so that a removed picture moves nothing still to do.
    for (auto it = changes.rbegin(); it != changes.rend(); ++it) {
      const auto& [frag, f] = *it;
      QTextCursor fc(&imported);
      fc.setPosition(frag.position());
      fc.setPosition(frag.position() + frag.length(), QTextCursor::KeepAnchor);
      if (f.isImageFormat() && f.toImageFormat().name().isEmpty()) fc.removeSelectedText();
      else fc.setCharFormat(f);
    }
  }
  pc.endEditBlock();
  c.insertFragment(QTextDocumentFragment(&imported));
  return true;
}

bool TextDocument::Impl::ReadPastedHtml(QTextCursor& c, const QString& html) {
  // Taken before the insertion moves the cursor; from here to its new position is what was pasted,
  // the part whose long paragraphs are then broken.
  const int from = c.position();
  if (!ReadHtml(c, QString::fromStdString(BoundHtml(html.toStdString())), ".")) return false;
  BreakOverlongParagraphs(doc, from, c.position());
  return true;
}

// --- members -------------------------------------------------------------

std::string TextDocument::SelFText() const {
  const bool open = d_->selFType == kSelRtfOpen || d_->selFType == kSelRtfOpenPictures;
  return d_->WriteRtf(d_->QtStart(), d_->QtEnd(), !open);
}

void TextDocument::SetSelFText(const std::string& rtf) {
  ProgramChange change(*d_);
  // Asked before anything is removed: replacing all of an existing text still counts as a change
  // within it, and leaves the page as it is.
  const bool empty = d_->Length() == 0;
  const int from = d_->QtStart();
  const int to = d_->QtEnd();
  QTextCursor c = d_->Cursor(from, to);
  // The misspelling marks are no part of the RTF: a restore, which writes
  // the same text back, keeps them where they were.
  std::vector<std::pair<int, int>> marks;
  if (d_->selFType == kSelRtfRestore) {
    for (QTextBlock b = d_->doc.findBlock(from); b.isValid() && b.position() < to; b = b.next())
      for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        // Only the part inside the selection is noted, as a fragment can begin before it or run
        // past it.
        const int start = std::max(f.position(), from), stop = std::min(f.position() + f.length(), to);
        if (start < stop && f.charFormat().boolProperty(kPropUserMark)) marks.emplace_back(start, stop);
      }
  }
  // The fragment starts in the format of the text it replaces.
  if (c.hasSelection()) d_->typing = d_->FormatAt(from);
  else d_->typing = d_->CaretFormat();
  d_->typing->clearProperty(kPropHidden);
  // The marks are put back one by one below; left in the starting format, the mark could spread
  // over text that never had it.
  if (!marks.empty()) d_->typing->clearProperty(kPropUserMark);
  c.beginEditBlock();
  c.removeSelectedText();
  d_->ReadRtf(c, rtf, empty);
  const int end = c.position();
  // The noted positions hold only if the new text is as long as the old. For a selection from 10
  // to 25 the cursor must end at 25; otherwise no mark is put back.
  if (end - from == to - from) {
    QTextCharFormat marked;
    marked.setProperty(kPropUserMark, true);
    for (const auto& [start, stop] : marks) d_->Cursor(start, stop).mergeCharFormat(marked);
  }
  // After the marks, because the breaks inserted here move the positions that follow them. The
  // cursor moves along, so the selection made at the end covers the breaks too.
  BreakOverlongParagraphs(d_->doc, from, c.position());
  c.endEditBlock();
  d_->typing.reset();
  d_->SelectQt(from, c.position());
}

std::string TextDocument::FText() const { return d_->WriteRtf(0, d_->ToQt(d_->Length()), true); }

void TextDocument::SetFText(const std::string& rtf) {
  ProgramChange change(*d_);
  // Replacing the text moves the selection, so it is noted here and set again once the new text is
  // in.
  const int32_t start = d_->selStart;
  const int32_t length = d_->selLength;
  QTextCursor c(&d_->doc);
  c.beginEditBlock();
  c.select(QTextCursor::Document);
  c.removeSelectedText();
  // Removing all text leaves one block that still has its old format, which the new text would
  // take on. The default typing format does the same for the characters.
  c.setBlockFormat(QTextBlockFormat());
  d_->typing = QTextCharFormat();
  d_->ReadRtf(c, rtf, true);
  BreakOverlongParagraphs(d_->doc, 0, c.position());
  c.endEditBlock();
  d_->typing.reset();
  d_->SetSelection(start, length);
}

void TextDocument::SetFileLoad(int16_t run) {
  if (run != 1) return;
  Impl& d = *d_;
  // Counts as failed until the end is reached, so each early return below leaves -1.
  d.fileLoad = -1;
  d.loadDamaged = false;
  d.loadProblem.clear();
  int error = 0;
  std::optional<std::string> bytes = zt::files::ReadFile(d.fileName, &error, kMaxFileBytes);
  if (!bytes) {
    d.loadProblem = zt::files::ErrorText(error);
    return;
  }
  if (d.dataType == kDataRtf && !zt::rtf::RichTextReader::LooksLikeRtf(*bytes)) {
    d.loadProblem = "the file is not RTF";
    return;
  }
  // An unknown data type leaves before the selection is touched.
  if (d.dataType != kDataPlain && d.dataType != kDataRtf && d.dataType != kDataHtml) return;
  ProgramChange change(d);
  const bool empty = d.Length() == 0;
  // A load into an empty box is no step to undo: the history goes, which
  // also spares a copy of a large file.
  if (empty) d.doc.setUndoRedoEnabled(false);
  const int from = d.QtStart();
  QTextCursor c = d.Cursor(from, d.QtEnd());
  const QTextCharFormat format = d.CaretFormat();
  // A long text shown in a window is laid out in steps after the load
  // (Qt lays out nothing while the page has no size): the open takes one
  // pass of events that does not grow with the text.
  const bool inSteps = d.viewSetsWidth && bytes->size() > TextDocument::Impl::kStepChars;
  // Kept so that the layout can be given its size back once the text is in and the caret set.
  const QSizeF pageSize = d.doc.pageSize();
  if (inSteps) d.doc.setPageSize(QSizeF(0, 0));
  c.beginEditBlock();
  c.removeSelectedText();
  bool ok = true;
  if (d.dataType == kDataPlain) {
    if (empty) {
      // Line feeds alone are remembered so that SetFileSave writes them again: "a\nb" gives "\n",
      // while "a\r\nb\n" or a text of one line gives "\r\n". A load into existing text leaves the
      // setting alone.
      const bool lf = bytes->find('\n') != std::string::npos && bytes->find("\r\n") == std::string::npos;
      d.plainLineEnd = lf ? "\n" : "\r\n";
    }
    d.InsertPlain(c, DecodeText(std::move(*bytes)), format, true);
  } else if (d.dataType == kDataRtf) {
    // Damage is reported, but what could be read stays in and ok stays true, so fileLoad ends at
    // 0.
    if (!d.ReadRtf(c, *bytes, empty)) {
      zt::SetPendingError(zt::errnum::kInvalidCall, "Part of " + d.fileName +
                                                         " could not be read: " + d.loadProblem);
      zt::Report(false, "FileLoad");
      zt::ClearPendingError();
    }
  } else if (HtmlNesting(*bytes) > kMaxHtmlNesting) {
    d.loadProblem = "the page nests its elements more than " + std::to_string(kMaxHtmlNesting) +
                    " deep, more than any page can need";
    ok = false;
  } else {
    std::string bounded;
    // The bytes are moved from here, so the nesting check has to come before. bounded stays empty
    // when BoundHtml changed nothing, and then nothing is reported.
    std::string html = BoundHtml(DecodeText(std::move(*bytes)), &bounded);
    if (!bounded.empty()) {
      zt::SetPendingError(zt::errnum::kInvalidCall, d.fileName + ": " + bounded);
      zt::Report(false, "FileLoad");
      zt::ClearPendingError();
    }
    ok = d.ReadHtml(c, QString::fromStdString(html), FolderOf(d.fileName));
  }
  // Within the same edit block, so that where undo is on, one step takes back the load and its
  // added breaks together.
  if (ok) BreakOverlongParagraphs(d.doc, from, c.position());
  c.endEditBlock();
  if (empty) d.doc.setUndoRedoEnabled(true);
  // The caret goes to the start while nothing is laid out: the window
  // scrolls to it without laying out the text up to where the load left
  // its caret (the end).
  d.typing.reset();
  d.SetSelection(d.ToCtl(from), 0);
  if (inSteps) {
    d.doc.setPageSize(pageSize);
    d.LayOutInSteps();
  }
  d.fileLoad = ok ? 0 : -1;
}

void TextDocument::SetFileSave(int16_t run) {
  if (run != 1) return;
  Impl& d = *d_;
  d.fileSave = -1;
  std::string bytes;
  if (d.dataType == kDataPlain) {
    QString text = QString::fromStdString(Text());
    // Each picture is one object replacement character in the text, which means nothing in a plain
    // file.
    text.remove(QChar::ObjectReplacementCharacter);
    if (d.plainLineEnd == "\n") text.replace("\r\n", "\n");
    bytes = text.toStdString();
  } else if (d.dataType == kDataRtf) {
    bytes = FText();
  } else if (d.dataType == kDataHtml) {
    QString html = d.doc.toHtml();
    // Pictures travel inside the page.
    for (const auto& [name, data] : d.pictures) {
      // Only the name is needed to find the bytes; the size stays in the attributes that toHtml
      // wrote.
      QTextImageFormat f;
      f.setName(name);
      const zt::rtf::Picture p = d.PictureOf(f);
      if (p.bytes.empty()) continue;
      const QByteArray b64 = QByteArray(p.bytes.data(), static_cast<qsizetype>(p.bytes.size())).toBase64();
      // The closing quote is part of what is searched for, so a name that begins another picture's
      // name does not match it.
      html.replace("src=\"" + name + "\"", "src=\"data:image/" + QString::fromStdString(p.format) +
                                               ";base64," + QString::fromLatin1(b64) + "\"");
    }
    bytes = html.toStdString();
  } else {
    return;
  }
  if (zt::files::ReplaceFile(d.fileName, bytes) == zt::files::ReplaceResult::kOk) d.fileSave = 0;
}

void TextDocument::SetClipboardAction(int16_t action) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) return;
  if (action == 1 || action == 2) {
    // With nothing selected the clipboard keeps what it had.
    if (d_->selLength == 0) return;
    auto* mime = new QMimeData;
    const std::string rtf = d_->WriteRtf(d_->QtStart(), d_->QtEnd(), true);
    mime->setData(kRtfMime, QByteArray(rtf.data(), static_cast<qsizetype>(rtf.size())));
    mime->setData(kRtfMimeOther, QByteArray(rtf.data(), static_cast<qsizetype>(rtf.size())));
    QString plain = QString::fromStdString(SelText());
    plain.replace("\r\n", "\n");
    plain.remove(QChar::ObjectReplacementCharacter);
    mime->setText(plain);
    // The clipboard owns mime from here on. A cut removes the text only after this, once its copy
    // has been handed over.
    clipboard->setMimeData(mime);
    if (action == 1) SetSelText("");
    return;
  }
  if (action != 3) return;
  const QMimeData* mime = clipboard->mimeData();
  if (!mime) return;
  // The richest form is taken first: RTF, then HTML, then plain text. A box that is not formatted
  // goes straight to the plain text, even when the others are offered.
  if (d_->textFormatted && (mime->hasFormat(kRtfMime) || mime->hasFormat(kRtfMimeOther))) {
    const QByteArray rtf = mime->data(mime->hasFormat(kRtfMime) ? kRtfMime : kRtfMimeOther);
    SetSelFText(std::string(rtf.constData(), static_cast<std::size_t>(rtf.size())));
  } else if (d_->textFormatted && mime->hasHtml()) {
    ProgramChange change(*d_);
    QTextCursor c = d_->Cursor(d_->QtStart(), d_->QtEnd());
    // The removal and the insertion form one step to undo.
    c.beginEditBlock();
    c.removeSelectedText();
    d_->ReadPastedHtml(c, mime->html());
    c.endEditBlock();
    d_->SelectQt(c.position(), c.position());
  } else if (mime->hasText()) {
    SetSelText(mime->text().toStdString());
  } else {
    return;
  }
  // The caret ends after what was pasted, ready for the next piece.
  d_->SetSelection(d_->selStart + d_->selLength, 0);
}

}  // namespace ATX45Lib
