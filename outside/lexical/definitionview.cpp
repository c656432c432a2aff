// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/lexical/definitionview.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>

#include <QImage>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>

#include "platform/core/text.h"
#include "platform/gdi/metafile.h"

namespace zt::lexical {
namespace {

// Shows a dictionary page in a text browser and keeps beside it a copy of its text as whole
// characters, with the document position of each. SetPage, SetPlainText and Clear replace the
// document and then call Index, which rebuilds the copy and drops the mark. Selections, marks and
// language runs are translated between the two countings, which differ because Qt counts UTF-16
// units. The copy holds only as long as the document is not changed without a new Index.
QColor FromBgr(uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// A larger metafile is not drawn; its bytes go back to Qt as they were loaded.
constexpr uint64_t kMaxPictureBytes = 64ull << 20;
constexpr int kMaxPictureSide = 4096;

// Only local pictures are shown; a page never reaches the network.
// Windows metafiles, which the window system cannot read, are drawn here.
class PageBrowser : public QTextBrowser {
 public:
  QVariant loadResource(int type, const QUrl& url) override {
    // A relative name has no scheme and passes, to be looked up in the search paths. Any other
    // scheme than a local file gets an empty result.
    if (!url.scheme().isEmpty() && !url.isLocalFile()) return {};
    QVariant loaded = QTextBrowser::loadResource(type, url);
    // Only a picture still in raw bytes can need drawing here; everything else goes back as the
    // base class gave it.
    if (type != QTextDocument::ImageResource || loaded.typeId() != QMetaType::QByteArray)
      return loaded;
    const QByteArray bytes = loaded.toByteArray();
    const std::string_view view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    if (!zt::gdi::IsWindowsMetafile(view) || static_cast<uint64_t>(bytes.size()) > kMaxPictureBytes)
      return loaded;
    const std::optional<zt::gdi::MetafilePicture> drawn =
        zt::gdi::DrawWindowsMetafile(view, kMaxPictureSide);
    if (!drawn) return loaded;
    QImage image(drawn->width, drawn->height, QImage::Format_ARGB32);
    // The drawn rows lie packed, width pixels apart, and are copied one by one to where QImage
    // keeps each line. A pixel is 4 bytes in both.
    for (int y = 0; y < drawn->height; ++y)
      std::memcpy(image.scanLine(y),
                  drawn->pixels.data() + static_cast<std::size_t>(y) * drawn->width,
                  static_cast<std::size_t>(drawn->width) * 4);
    return image;
  }
};

}  // namespace

// Between calls qtPos has exactly one entry more than text and its values rise, which the binary
// search in At relies on.
struct DefinitionView::View {
  PageBrowser* widget = nullptr;
  std::u32string text;
  std::vector<int> qtPos;  // the document position of each character, one past the last
  int32_t markStart = 0, markLength = 0;

  // An "a", an emoji, a new paragraph and "b" give four characters with qtPos 0, 1, 3, 4 and the
  // end 5: the emoji takes two units in the document but one place in text.
  void Index() {
    text.clear();
    qtPos.clear();
    QTextDocument* doc = widget->document();
    bool first = true;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
      if (!first) {
        text.push_back(U'\n');
        // The paragraph separator stands just before the first character of the new block.
        qtPos.push_back(b.position() - 1);
      }
      first = false;
      const QString s = b.text();
      for (int i = 0; i < s.size(); ++i) {
        char32_t c = s[i].unicode();
        const int at = b.position() + i;
        // A surrogate pair becomes one character and its second half gets no entry; a lone half is
        // kept as it is.
        if (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
          c = QChar::surrogateToUcs4(s[i], s[i + 1]);
          ++i;
        }
        // Qt holds a line break inside a paragraph as U+2028; callers see the same "\n" as between
        // paragraphs.
        if (c == 0x2028) c = U'\n';
        text.push_back(c);
        qtPos.push_back(at);
      }
    }
    // characterCount includes the separator closing the last block, so one less is the last place
    // a cursor can stand. An empty document gives the single entry 0.
    qtPos.push_back(doc->characterCount() - 1);
    markStart = markLength = 0;
    widget->setExtraSelections({});
  }

  // The position of Text() at a document position.
  int32_t At(int qt) const {
    // A position inside a surrogate pair gives the character after it: in the example at Index, 2
    // gives 2, the line end.
    return static_cast<int32_t>(std::lower_bound(qtPos.begin(), qtPos.end(), qt) - qtPos.begin());
  }

  // Positions outside the text are moved to its start or end. This needs at least one entry in
  // qtPos, which Index provides even for an empty page.
  int QtAt(int32_t position) const {
    if (position < 0) position = 0;
    if (position >= static_cast<int32_t>(qtPos.size())) position = static_cast<int32_t>(qtPos.size()) - 1;
    return qtPos[static_cast<std::size_t>(position)];
  }
};

DefinitionView::DefinitionView(zt::forms::Form& form, std::string name, zt::forms::Control* container)
    : WidgetControl(form, std::move(name), new PageBrowser, container), v_(std::make_unique<View>()) {
  v_->widget = static_cast<PageBrowser*>(OwnWidget());
  v_->widget->setOpenLinks(false);
  v_->widget->setOpenExternalLinks(false);
  v_->widget->setReadOnly(true);
  // Language runs are links that lead nowhere: they look like the text.
  QPalette p = v_->widget->palette();
  p.setColor(QPalette::Link, p.color(QPalette::Text));
  v_->widget->setPalette(p);
  // Without this, qtPos would be empty until the first page is set, and QtAt would have nothing to
  // index.
  v_->Index();
}

DefinitionView::~DefinitionView() = default;

void DefinitionView::SetPage(const std::string& html, const std::string& pictureFolder) {
  // Set before the HTML, so that relative picture names are found in this page's folder. An empty
  // folder drops that of the page before.
  v_->widget->setSearchPaths(pictureFolder.empty() ? QStringList()
                                                   : QStringList{QString::fromStdString(pictureFolder)});
  v_->widget->setHtml(QString::fromStdString(html));
  v_->Index();
}

void DefinitionView::SetPlainText(const std::string& text) {
  v_->widget->setPlainText(QString::fromStdString(text));
  v_->Index();
}

void DefinitionView::Clear() {
  v_->widget->clear();
  v_->Index();
}

std::string DefinitionView::Text() const { return zt::text::Encode(v_->text); }
// Counts characters, not the bytes of Text().
int32_t DefinitionView::TextLength() const { return static_cast<int32_t>(v_->text.size()); }

// Fills in a language for each character, then joins equal neighbours, so the runs cover the text
// without gaps. With "ab" in language 12 and a plain "c" they are {0, 2, 12} and {2, 1, 0}; an
// empty text has none.
std::vector<LanguageRun> DefinitionView::Runs() const {
  std::vector<LanguageRun> runs;
  // Each character's language, from the anchors of its fragment.
  std::vector<int32_t> language(v_->text.size(), 0);
  QTextDocument* doc = v_->widget->document();
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment f = it.fragment();
      int32_t lang = 0;
      const QString href = f.charFormat().anchorHref();
      // A number that cannot be read gives 0, the same as no language.
      if (href.startsWith("lang:")) lang = href.mid(5).toInt();
      if (lang == 0) continue;
      for (std::size_t i = 0; i < v_->text.size(); ++i) {
        const int at = v_->qtPos[i];
        // The line end between paragraphs lies in no fragment and stays 0, so a language going on
        // over two paragraphs gives three runs.
        if (at >= f.position() && at < f.position() + f.length()) language[i] = lang;
      }
    }
  }
  for (std::size_t i = 0; i < language.size(); ++i) {
    if (runs.empty() || runs.back().language != language[i])
      runs.push_back({static_cast<int32_t>(i), 0, language[i]});
    ++runs.back().length;
  }
  return runs;
}

int32_t DefinitionView::SelStart() const {
  const QTextCursor c = v_->widget->textCursor();
  return v_->At(c.selectionStart());
}

int32_t DefinitionView::SelLength() const {
  const QTextCursor c = v_->widget->textCursor();
  return v_->At(c.selectionEnd()) - v_->At(c.selectionStart());
}

void DefinitionView::Select(int32_t start, int32_t length) {
  // The start is clamped first, so that the upper limit for the length is never negative. In a
  // text of 5, Select(3, 10) selects the last 2 characters.
  start = std::clamp(start, 0, TextLength());
  length = std::clamp(length, 0, TextLength() - start);
  QTextCursor c(v_->widget->document());
  c.setPosition(v_->QtAt(start));
  c.setPosition(v_->QtAt(start + length), QTextCursor::KeepAnchor);
  v_->widget->setTextCursor(c);
}

std::string DefinitionView::SelText() const {
  const int32_t start = SelStart();
  // Cut from the copy, so line ends are "\n" and not Qt's own separators.
  return zt::text::Encode(v_->text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(SelLength())));
}

void DefinitionView::MarkRange(int32_t start, int32_t length, uint32_t colour, bool background) {
  // Unlike Select, a start outside the text is not moved into it: the old mark goes and no new one
  // is set.
  if (length <= 0 || start < 0 || start >= TextLength()) {
    ClearMark();
    return;
  }
  length = std::min(length, TextLength() - start);
  QTextCursor c(v_->widget->document());
  c.setPosition(v_->QtAt(start));
  c.setPosition(v_->QtAt(start + length), QTextCursor::KeepAnchor);
  QTextEdit::ExtraSelection mark;
  mark.cursor = c;
  if (background) mark.format.setBackground(FromBgr(colour));
  else mark.format.setForeground(FromBgr(colour));
  // Extra selections are painted over the page without altering it, so the index stays valid. The
  // new list replaces the former mark.
  v_->widget->setExtraSelections({mark});
  // ensureCursorVisible follows the caret, so the caret is put at the end of the mark. This gives
  // up the user's selection.
  QTextCursor caret(v_->widget->document());
  caret.setPosition(v_->QtAt(start + length));
  v_->widget->setTextCursor(caret);
  v_->widget->ensureCursorVisible();
  v_->markStart = start;
  v_->markLength = length;
}

void DefinitionView::ClearMark() {
  v_->widget->setExtraSelections({});
  v_->markStart = v_->markLength = 0;
}

int32_t DefinitionView::MarkStart() const { return v_->markStart; }
int32_t DefinitionView::MarkLength() const { return v_->markLength; }

void DefinitionView::SetPageColours(uint32_t background, uint32_t text) {
  QPalette p = v_->widget->palette();
  p.setColor(QPalette::Base, FromBgr(background));
  p.setColor(QPalette::Text, FromBgr(text));
  // Links take the text colour here too, or language runs would stand out after a change of
  // colours.
  p.setColor(QPalette::Link, FromBgr(text));
  v_->widget->setPalette(p);
}

}  // namespace zt::lexical
