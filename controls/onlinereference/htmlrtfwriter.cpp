// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/onlinereference/htmlrtfwriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <set>

#include "controls/common/html/parsedhtml.h"
#include "controls/onlinereference/htmltext.h"
#include "platform/core/text.h"
#include "platform/rtf/escape.h"

namespace lexiqua {

using ctlcommon::CHTMLNode;
using ctlcommon::CParsedHTML;

namespace {

// Walks the nodes of a parsed page once, in order, and appends RTF to one string while pos_ counts
// displayed positions. Tags mostly change counters and stacks or leave a paragraph, tab or bullet
// pending, and BeforeContent releases what is pending when the next visible thing comes. Style
// then writes only the difference between the wanted look and the last one written. A mark gets
// its end position when it is reached and its start position once content follows, so whatever
// writes displayed text must keep out_ and pos_ in step.
constexpr int kBaseSize = 24;         // half-points: 12 pt
constexpr int kMaxPictureTwips = 9360;  // 6.5 inches
constexpr std::size_t kMaxPictureBytes = 16u << 20;

const std::set<std::string>& BlockNames() {
  static const std::set<std::string> names = {
      "ADDRESS", "ARTICLE", "ASIDE", "BLOCKQUOTE", "CAPTION", "CENTER", "DD", "DIV", "DL", "DT",
      "FIELDSET", "FIGCAPTION", "FIGURE", "FOOTER", "FORM", "H1", "H2", "H3", "H4", "H5", "H6",
      "HEADER", "HR", "LI", "MAIN", "NAV", "OL", "P", "PRE", "SECTION", "TABLE", "TR", "UL"};
  return names;
}

// Elements whose content a reader never sees.
const std::set<std::string>& HiddenNames() {
  static const std::set<std::string> names = {"HEAD", "TITLE", "STYLE", "SCRIPT", "SELECT", "TEXTAREA",
                                              "TEMPLATE", "OBJECT", "IFRAME", "SVG"};
  return names;
}

// Half-point size for H1 to H6, else 0, which Count uses as its test for a heading: "H3" takes
// index 2 and gives 28, or 14 pt.
int HeadingSize(const std::string& name) {
  if (name.size() != 2 || name[0] != 'H' || name[1] < '1' || name[1] > '6') return 0;
  static constexpr int kSizes[] = {36, 32, 28, 24, 22, 20};
  return kSizes[name[1] - '1'];
}

// O_NOFOLLOW refuses a path whose last part is a symbolic link. Reading stops as soon as the limit
// is passed, so an oversized file is never held whole; it is rejected, as is an empty one.
bool ReadSmallFile(const std::string& path, std::string& bytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  char buf[65536];
  bytes.clear();
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    bytes.append(buf, static_cast<std::size_t>(n));
    if (bytes.size() > kMaxPictureBytes) break;
  }
  ::close(fd);
  return !bytes.empty() && bytes.size() <= kMaxPictureBytes;
}

// Big-endian number of n bytes, n at most 4; the caller must have checked that they lie inside b.
// Bytes 01 2C give 300.
uint32_t Big(const std::string& b, std::size_t at, int n) {
  uint32_t v = 0;
  for (int i = 0; i < n; ++i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
  return v;
}

// Pixel size of a PNG or JPEG picture; the kind is "png" or "jpeg".
bool PictureSize(const std::string& b, std::string& kind, uint32_t& w, uint32_t& h) {
  if (b.size() >= 24 && b.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0) {
    kind = "png";
    w = Big(b, 16, 4);
    h = Big(b, 20, 4);
    return w > 0 && h > 0;
  }
  if (b.size() >= 4 && static_cast<unsigned char>(b[0]) == 0xFF && static_cast<unsigned char>(b[1]) == 0xD8) {
    kind = "jpeg";
    std::size_t i = 2;
    // The size fields reach up to i + 8, so this bound keeps the reads of each pass inside b.
    while (i + 9 < b.size()) {
      if (static_cast<unsigned char>(b[i]) != 0xFF) return false;
      const unsigned char marker = static_cast<unsigned char>(b[i + 1]);
      const uint32_t len = Big(b, i + 2, 2);
      const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
      if (frame) {
        h = Big(b, i + 5, 2);
        w = Big(b, i + 7, 2);
        return w > 0 && h > 0;
      }
      if (len < 2) return false;
      // The length counts its own two bytes but not the marker's two: a segment at 2 with length
      // 16 leads to 20.
      i += 2 + len;
    }
  }
  return false;
}

class Writer {
 public:
  Writer(const std::vector<PlannedMark>& marks, const std::map<const CHTMLNode*, std::string>& pictures)
      : planned_(marks), pictures_(pictures) {}

  RtfResult Run(const CParsedHTML& doc) {
    // The header leaves the text in font 0, size 24 and plain style, which is what a default Look
    // holds, so look_ is right from the start.
    out_ =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1"
        "{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\fmodern\\fcharset0 Courier New;}}"
        "{\\colortbl ;\\red0\\green0\\blue0;\\red0\\green0\\blue204;}"
        "\\viewkind4\\f0\\fs24 ";
    for (CHTMLNode* n = doc.First; n;) {
      MarksBefore(n->Offset);
      n = Visit(n);
    }
    // Marks past the last node land at the end; those still waiting for content get the end as
    // their start as well.
    MarksBefore(INT32_MAX);
    for (const std::size_t i : pendingMarks_) marks_[i].next = pos_;
    out_ += "}";
    return {std::move(out_), std::move(marks_), pos_};
  }

 private:
  // Formatting wanted for the next character, from the open elements.
  struct Look {
    bool bold = false, italic = false, underline = false, strike = false, sub = false, super = false;
    int font = 0, size = kBaseSize, color = 0;
    bool operator==(const Look&) const = default;
  };

  CHTMLNode* Visit(CHTMLNode* n) {
    switch (n->Kind) {
      case ctlcommon::Word: Text(n->GetText()); return n->Next;
      case ctlcommon::Space: Blank(n->GetText()); return n->Next;
      case ctlcommon::Comment: return n->Next;
      default: break;
    }
    const std::string& name = n->UpperName;
    if (n->IsStartTag()) {
      if (HiddenNames().count(name) && n->OpensLevel()) {
        // Marks planned inside hidden content are still recorded, at the current position, so that
        // none is lost with the skipped nodes.
        for (CHTMLNode* q = n->Next; q && q != n->Partner; q = q->Next) MarksBefore(q->Offset);
        return n->Partner->Next;
      }
      Start(n, name);
    } else {
      End(n, name);
    }
    return n->Next;
  }

  void Start(CHTMLNode* n, const std::string& name) {
    const bool opens = n->OpensLevel();
    if (BlockNames().count(name)) Block();
    if (name == "BR") {
      pendingSpace_ = false;
      BeforeContent();
      Emit("\\line ", 1);
      return;
    }
    if (name == "IMG") {
      Picture(n);
      return;
    }
    if (name == "TR") cells_ = 0;
    // Cells after the first ask for a tab. After an empty first cell the flag may still speak for
    // the previous row; BeforeContent then drops the tab when it opens the new paragraph.
    if ((name == "TD" || name == "TH") && cells_++ > 0 && paraHasContent_) {
      pendingSpace_ = false;
      pendingTab_ = true;
    }
    if (name == "LI") {
      // The innermost list decides: OL pushes 0, so its first LI gives 1 and "1. ", while the -1
      // of UL, or no list at all, gives the bullet.
      const int number = lists_.empty() ? -1 : (lists_.back() >= 0 ? ++lists_.back() : -1);
      bullet_ = number > 0 ? std::to_string(number) + ". " : std::string("\xE2\x80\xA2 ");
    }
    if (!opens) return;  // an inline tag without its end changes nothing
    Count(n, name, +1);
  }

  void End(CHTMLNode* n, const std::string& name) {
    if (BlockNames().count(name)) Block();
    // An end tag without a partner had no matching +1, so counting it would unbalance the state;
    // it may still end a paragraph.
    if (n->Kind != ctlcommon::PairedEnd || !n->Partner) return;
    Count(n->Partner, name, -1);
  }

  // Applies one paired element, with d +1 at its start and -1 at its end. Counts instead of flags
  // keep text bold when an inner B closes inside an outer one. Both calls pass the start node,
  // since the link test needs its href to give the same answer each time.
  void Count(CHTMLNode* start, const std::string& name, int d) {
    if (name == "B" || name == "STRONG" || name == "TH") bold_ += d;
    else if (name == "I" || name == "EM" || name == "CITE" || name == "VAR" || name == "DFN") italic_ += d;
    else if (name == "U" || name == "INS") underline_ += d;
    else if (name == "S" || name == "STRIKE" || name == "DEL") strike_ += d;
    else if (name == "SUB") sub_ += d;
    else if (name == "SUP") super_ += d;
    else if (name == "CODE" || name == "TT" || name == "KBD" || name == "SAMP") code_ += d;
    else if (name == "PRE") pre_ += d;
    else if (name == "CENTER") center_ += d;
    else if (name == "BLOCKQUOTE" || name == "DD") indent_ += d;
    else if (name == "A") {
      if (!start->GetAttribute("href").empty()) link_ += d;
    } else if (name == "UL" || name == "OL") {
      if (d > 0) lists_.push_back(name == "OL" ? 0 : -1);
      else if (!lists_.empty()) lists_.pop_back();
    } else if (name == "SMALL" || name == "BIG" || HeadingSize(name)) {
      if (d > 0) {
        const int base = sizes_.empty() ? kBaseSize : sizes_.back();
        // SMALL and BIG are relative to the enclosing size: SMALL within H2 gives 32 - 4 = 28.
        // Wanted raises anything below 12 to 12.
        sizes_.push_back(HeadingSize(name) ? HeadingSize(name) : base + (name == "BIG" ? 4 : -4));
      } else if (!sizes_.empty()) {
        sizes_.pop_back();
      }
      if (HeadingSize(name)) bold_ += d;
    }
  }

  Look Wanted() const {
    Look l;
    l.bold = bold_ > 0;
    l.italic = italic_ > 0;
    l.underline = underline_ > 0 || link_ > 0;
    l.strike = strike_ > 0;
    l.sub = sub_ > 0 && super_ <= 0;
    l.super = super_ > 0;
    l.font = code_ > 0 || pre_ > 0 ? 1 : 0;
    l.size = sizes_.empty() ? kBaseSize : std::max(12, sizes_.back());
    l.color = link_ > 0 ? 2 : 0;
    return l;
  }

  // Only notes the paragraph end, so nested or empty blocks in a row give one break, and none is
  // written before the first content or after the last.
  void Block() {
    if (paraHasContent_) pendingPar_ = true;
    pendingSpace_ = false;
    pendingTab_ = false;
  }

  // Everything still pending comes out before the next character.
  void BeforeContent() {
    if (pendingPar_ || !started_) {
      if (started_) Emit("\\par", 2);
      // \pard resets paragraph settings but not character formatting, so look_ stays valid across
      // paragraphs. Two open lists and a BLOCKQUOTE indent by 360 * 3 = 1080 twips.
      std::string props = "\\pard\\sa60";
      const int indent = static_cast<int>(lists_.size()) + indent_;
      if (indent > 0) props += "\\li" + std::to_string(360 * indent);
      if (center_ > 0) props += "\\qc";
      out_ += props + " ";
      started_ = true;
      pendingPar_ = false;
      paraHasContent_ = false;
    }
    if (!bullet_.empty()) {
      std::string b;
      b.swap(bullet_);
      paraHasContent_ = true;
      Chars(b);
    }
    if (paraHasContent_ && pendingTab_) {
      Style();
      Emit("\\tab ", 1);
    } else if (paraHasContent_ && pendingSpace_) {
      Style();
      Emit(" ", 1);
    }
    pendingTab_ = pendingSpace_ = false;
    for (const std::size_t i : pendingMarks_) marks_[i].next = pos_;
    pendingMarks_.clear();
    Style();
    paraHasContent_ = true;
  }

  void Style() {
    const Look w = Wanted();
    if (w == look_) return;
    std::string s;
    if (w.bold != look_.bold) s += w.bold ? "\\b" : "\\b0";
    if (w.italic != look_.italic) s += w.italic ? "\\i" : "\\i0";
    if (w.underline != look_.underline) s += w.underline ? "\\ul" : "\\ulnone";
    if (w.strike != look_.strike) s += w.strike ? "\\strike" : "\\strike0";
    if (w.sub != look_.sub || w.super != look_.super) s += w.super ? "\\super" : (w.sub ? "\\sub" : "\\nosupersub");
    if (w.font != look_.font) s += "\\f" + std::to_string(w.font);
    if (w.size != look_.size) s += "\\fs" + std::to_string(w.size);
    if (w.color != look_.color) s += "\\cf" + std::to_string(w.color);
    out_ += s + " ";
    look_ = w;
  }

  void Emit(const char* rtf, int32_t positions) {
    out_ += rtf;
    pos_ += positions;
  }

  // Characters already decoded, written with escapes.
  void Chars(std::string_view utf8) {
    for (const char32_t c : zt::text::Decode(utf8)) Char(c);
  }

  void Char(char32_t c) {
    if (c == 0xA0) {
      out_ += "\\~";
    } else if (c == '\t') {
      out_ += "\\tab ";
    } else if (c < 0x20) {
      out_ += ' ';
    } else {
      zt::rtf::AppendEscaped(out_, c, {.codePage = false});
    }
    ++pos_;
  }

  void Text(const std::string& raw) {
    BeforeContent();
    Chars(DecodeHtmlText(raw));
  }

  void Blank(const std::string& raw) {
    if (pre_ > 0) {
      for (const char c : raw) {
        if (c == '\r') continue;
        BeforeContent();
        if (c == '\n') Emit("\\line ", 1);
        else if (c == '\t') Emit("\\tab ", 1);
        else Emit(" ", 1);
      }
      return;
    }
    for (std::size_t i = 0; i < raw.size();) {
      // A non-breaking space is content: it is written at once and does not collapse, while plain
      // blanks only set a flag, so three of them between two words come out as one.
      if (raw.compare(i, 6, "&nbsp;") == 0) {
        BeforeContent();
        Emit("\\~", 1);
        i += 6;
      } else {
        pendingSpace_ = true;  // written only between words of one paragraph
        ++i;
      }
    }
  }

  // The planned marks that stand before a node at this offset.
  void MarksBefore(int32_t offset) {
    // A mark at exactly this offset stands before the node. nextMark_ only moves forward, which is
    // why the marks must come sorted. The -1 stays until following content or the end of Run
    // settles it.
    for (; nextMark_ < planned_.size() && planned_[nextMark_].position <= offset; ++nextMark_) {
      marks_.push_back({planned_[nextMark_].serial, pos_, -1});
      pendingMarks_.push_back(marks_.size() - 1);
    }
  }

  void Picture(CHTMLNode* n) {
    auto it = pictures_.find(n);
    if (it == pictures_.end()) return;
    std::string bytes;
    std::string kind;
    uint32_t w = 0;
    uint32_t h = 0;
    // Tested before BeforeContent, so a picture that cannot be used leaves pending breaks and
    // blanks untouched.
    if (!ReadSmallFile(it->second, bytes) || !PictureSize(bytes, kind, w, h)) return;
    int64_t gw = static_cast<int64_t>(w) * 15;  // pixels at 96 dpi
    int64_t gh = static_cast<int64_t>(h) * 15;
    if (gw > kMaxPictureTwips) {
      // The height shrinks by the same ratio, and before gw is overwritten: 1000 by 500 pixels is
      // 15000 by 7500 twips and becomes 9360 by 4680.
      gh = gh * kMaxPictureTwips / gw;
      gw = kMaxPictureTwips;
    }
    BeforeContent();
    char head[160];
    std::snprintf(head, sizeof head, "{\\pict\\%sblip\\picw%u\\pich%u\\picwgoal%lld\\pichgoal%lld\n",
                  kind.c_str(), w, h, static_cast<long long>(gw), static_cast<long long>(std::max<int64_t>(gh, 1)));
    out_ += head;
    static constexpr char kHex[] = "0123456789abcdef";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      const unsigned char c = static_cast<unsigned char>(bytes[i]);
      out_ += kHex[c >> 4];
      out_ += kHex[c & 15];
      if (i % 64 == 63) out_ += '\n';
    }
    out_ += "}";
    ++pos_;
  }

  const std::vector<PlannedMark>& planned_;
  std::size_t nextMark_ = 0;
  const std::map<const CHTMLNode*, std::string>& pictures_;
  std::string out_;
  int32_t pos_ = 0;
  bool started_ = false;
  bool paraHasContent_ = false;
  bool pendingPar_ = false;
  bool pendingSpace_ = false;
  bool pendingTab_ = false;
  std::string bullet_;
  int bold_ = 0, italic_ = 0, underline_ = 0, strike_ = 0, sub_ = 0, super_ = 0, code_ = 0, pre_ = 0;
  int center_ = 0, indent_ = 0, link_ = 0, cells_ = 0;
  std::vector<int> lists_;  // per open list: -1 bullets, else the last number
  std::vector<int> sizes_;
  // The look last written to out_, not the one wanted now; Style compares the two.
  Look look_;
  std::vector<RtfMark> marks_;
  std::vector<std::size_t> pendingMarks_;
};

}  // namespace

RtfResult CHtmlRtfWriter::Write(const CParsedHTML& document, const std::vector<PlannedMark>& marks,
                                const std::map<const CHTMLNode*, std::string>& pictures) {
  return Writer(marks, pictures).Run(document);
}

}  // namespace lexiqua
