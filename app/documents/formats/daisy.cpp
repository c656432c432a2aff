// Zandrel Tessaly - GPL-3.0-or-later
#include "app/documents/formats/daisy.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <unordered_set>
#include <vector>

#include "app/core/usersettings.h"
#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/filemodule.h"
#include "app/frameface/messagebox.h"
#include "app/textedit/textboxmodule.h"
#include "outside/docstore/document.h"
#include "outside/docstore/page.h"
#include "outside/docstore/pagivane.h"
#include "outside/docstore/section.h"
#include "outside/richtext/textdocument.h"
#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "platform/core/text.h"
#include "platform/rtf/escape.h"

namespace fileFormats {

namespace {

// Turns a DAISY book into RTF pages and builds a document from them. ReadDaisyBook picks a route
// by the root element of the opened file: a package's manifest, a navigation centre's SMIL files,
// or the file itself as text. Each route leads to BookReader::ReadText, whose Walk feeds one
// PageWriter shared by all the text files, so a page may run on from one file into the next. A
// file or picture that fails adds a problem line and reading goes on. FilterDaisyBook then hands
// the finished pages to the document store through temporary files.
std::string BookFolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

std::string BookFileName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A reference of the book's files: the fragment goes, %XX is decoded.
std::string FilePart(const std::string& href) {
  // The fragment is cut before decoding, so an encoded %23 stays in the name as a real "#". For
  // example "my%20book.xml#p3" becomes "my book.xml".
  std::string ref = href.substr(0, href.find('#'));
  std::string out;
  for (std::size_t i = 0; i < ref.size(); ++i) {
    // A "%" without two hex digits after it is kept as it stands; the digit test also keeps
    // std::stoi from throwing.
    if (ref[i] == '%' && i + 2 < ref.size() && std::isxdigit(static_cast<unsigned char>(ref[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(ref[i + 2]))) {
      out += static_cast<char>(std::stoi(ref.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += ref[i];
    }
  }
  return out;
}

// Element names are compared without their namespace prefix and in lower case: "dtb:H1" gives
// "h1".
std::string LocalName(const char* name) {
  std::string n = name;
  const std::size_t colon = n.find(':');
  return zt::text::LCase(colon == std::string::npos ? n : n.substr(colon + 1));
}

// The text gathered into RTF pages, with the book's pictures where it
// places them.
class PageWriter {
 public:
  void Text(std::string_view text) {
    for (char c : text) {
      const bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r';
      if (blank) {
        pendingBlank_ = !text_.empty() || !paragraph_.empty();
        continue;
      }
      if (pendingBlank_) text_ += ' ';
      pendingBlank_ = false;
      text_ += c;
    }
  }
  // A PNG or JPEG picture (format "png" or "jpeg") at its own size.
  void Picture(std::string_view format, std::string_view bytes) {
    FlushText();
    static constexpr char kHex[] = "0123456789abcdef";
    paragraph_ += format == "png" ? "{\\pict\\pngblip\n" : "{\\pict\\jpegblip\n";
    for (std::size_t k = 0; k < bytes.size(); ++k) {
      const auto b = static_cast<unsigned char>(bytes[k]);
      paragraph_ += kHex[b >> 4];
      paragraph_ += kHex[b & 15];
      if (k % 64 == 63) paragraph_ += '\n';
    }
    paragraph_ += "}";
    pendingBlank_ = false;
  }
  void EndParagraph(bool heading = false) {
    FlushText();
    if (!paragraph_.empty()) {
      page_ += heading ? "\\b\\fs32 " + paragraph_ + "\\b0\\fs24\\par\n" : paragraph_ + "\\par\n";
      hasText_ = true;
    }
    paragraph_.clear();
    pendingBlank_ = false;
  }
  void PageBreak() {
    EndParagraph();
    if (hasText_) pages_.push_back(Rtf(page_));
    page_.clear();
    hasText_ = false;
  }
  static std::string EmptyPage() { return Rtf(""); }
  std::vector<std::string> Finish() {
    // A book that ends with a page number ends with that page, empty.
    EndParagraph();
    if (!hasText_ && !pages_.empty()) pages_.push_back(EmptyPage());
    PageBreak();
    return std::move(pages_);
  }

 private:
  static std::string Rtf(const std::string& body) {
    return "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs24\n" + body +
           "}";
  }
  // Escapes the gathered text in one go: Text adds it byte by byte, and a UTF-8 character may take
  // several bytes.
  void FlushText() {
    zt::rtf::AppendEscaped(paragraph_, text_, {.codePage = false});
    text_.clear();
  }
  std::string text_;       // plain text not yet escaped
  std::string paragraph_;  // the paragraph's RTF
  std::string page_;
  bool pendingBlank_ = false, hasText_ = false;
  std::vector<std::string> pages_;
};

// Expects a name from LocalName, already in lower case; so does IsBlock.
bool IsHeading(const std::string& n) {
  return n == "h1" || n == "h2" || n == "h3" || n == "h4" || n == "h5" || n == "h6" ||
         n == "hd" || n == "doctitle" || n == "docauthor" || n == "bridgehead";
}

// Elements that stand as paragraphs of their own. "br" and "line" are among them, so a line break
// in the book starts a new paragraph.
bool IsBlock(const std::string& n) {
  static const std::set<std::string> blocks = {
      "p",     "li",  "div",  "level",   "level1", "level2", "level3",  "level4", "level5",
      "level6", "dd", "dt",   "tr",      "br",     "line",   "linegroup", "blockquote",
      "sidebar", "note", "caption", "prodnote", "frontmatter", "bodymatter", "rearmatter",
      "table", "list", "dl", "poem", "author", "byline", "dateline", "epigraph", "imggroup"};
  return blocks.count(n) > 0;
}

// A DAISY 3 page number: <pagenum> and any longer name it begins, spelled
// in lower case as the book's grammar writes it (<PageNum> is not one).
bool IsPageNumElement(const pugi::xml_node& node) {
  std::string_view n = node.name();
  const std::size_t colon = n.find(':');
  if (colon != std::string_view::npos) n.remove_prefix(colon + 1);
  return n.substr(0, 7) == "pagenum";
}

// A DAISY 2.02 page number: <span class="page-normal"> and its kin.
bool IsXhtmlPageNumber(const pugi::xml_node& node) {
  return LocalName(node.name()) == "span" &&
         std::string_view(node.attribute("class").value()).substr(0, 5) == "page-";
}

// Walks the text in document order on a stack of its own: a book's
// nesting is the book's choice, and the UI thread's stack is not.
void Walk(const pugi::xml_node& node, PageWriter& out,
          const std::function<void(const pugi::xml_node&)>& picture) {
  enum class End { kNothing, kParagraph, kHeading };
  struct Level {
    pugi::xml_node next;  // the next child to take
    End end;              // what closes the element when its children are done
  };
  std::vector<Level> open{{node.first_child(), End::kNothing}};
  while (!open.empty()) {
    const pugi::xml_node child = open.back().next;
    if (!child) {
      const End end = open.back().end;
      open.pop_back();
      if (end != End::kNothing) out.EndParagraph(end == End::kHeading);
      continue;
    }
    open.back().next = child.next_sibling();
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
      out.Text(child.value());
      continue;
    }
    if (child.type() != pugi::node_element) continue;
    const std::string n = LocalName(child.name());
    if (IsPageNumElement(child) || IsXhtmlPageNumber(child)) {
      out.PageBreak();
      continue;
    }
    if (n == "head" || n == "script" || n == "style" || n == "title") continue;
    if (n == "img") {
      picture(child);
      continue;
    }
    End end = End::kNothing;
    if (IsHeading(n)) {
      end = End::kHeading;
    } else if (IsBlock(n)) {
      end = End::kParagraph;
    }
    if (end != End::kNothing) out.EndParagraph();
    open.push_back({child.first_child(), end});
  }
}

// A path of the book's, relative to its folder, with "." and ".." taken
// out; nullopt when it climbs above the folder.
std::optional<std::string> Normalised(const std::string& relative) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  // The end position itself is still allowed, which gives one last empty part after a trailing
  // separator; empty parts are dropped below.
  while (from <= relative.size()) {
    std::size_t to = relative.find_first_of("/\\", from);
    if (to == std::string::npos) to = relative.size();
    const std::string part = relative.substr(from, to - from);
    if (part == "..") {
      // Nothing is left to step back over, so the path would leave the folder. "text/../img/a.png"
      // passes and gives "img/a.png", while "text/../../a.png" stops here.
      if (parts.empty()) return std::nullopt;
      parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    from = to + 1;
  }
  std::string out;
  for (const std::string& part : parts) out += (out.empty() ? "" : "/") + part;
  return out;
}

// A picture of a book is never larger than this.
constexpr uint64_t kMaxPictureBytes = 64ull << 20;

// Reads one book, so use a new one for each. The Read methods add to title, writer and problems,
// and the caller collects these once reading is done.
class BookReader {
 public:
  // With pictures false the book's pictures are left out.
  BookReader(const std::string& path, bool pictures)
      : folder_(BookFolderOf(path)), pictures_(pictures) {}

  // A file of the book by its reference, parsed; false after noting why.
  bool Load(const std::string& href, pugi::xml_document& doc, std::string* fullPath = nullptr) {
    const std::string ref = FilePart(href);
    // A book may name thousands of files that are not there, and the
    // first look for each missing name is slow: the book's own folder is
    // listed once, and a plain name it does not hold is missing at once.
    if (PlainName(ref) && !InBookFolder(ref)) {
      problems.push_back(ref + ": the file is missing");
      return false;
    }
    const std::optional<std::string> path = zt::files::ConfinedPath(folder_, ref);
    if (!path) {
      problems.push_back(ref + ": the name leads out of the book's folder");
      return false;
    }
    return LoadFile(*path, doc, fullPath);
  }
  bool LoadFile(const std::string& path, pugi::xml_document& doc, std::string* fullPath = nullptr) {
    if (!zt::files::IsRegularFile(path)) {
      problems.push_back(BookFileName(path) + ": the file is missing");
      return false;
    }
    // White space between elements is kept, as pugixml drops it by default: <em>one</em>
    // <em>two</em> would otherwise read "onetwo".
    const pugi::xml_parse_result r =
        doc.load_file(path.c_str(), pugi::parse_default | pugi::parse_ws_pcdata);
    if (!r) {
      problems.push_back(BookFileName(path) + ": " + r.description() + " at byte " +
                         std::to_string(r.offset));
      return false;
    }
    // Set only on success; callers use the path just when the load returned true.
    if (fullPath) *fullPath = path;
    return true;
  }

  // A text file of the book, read from textPath (inside the book's folder).
  void ReadText(const pugi::xml_document& doc, const std::string& textPath) {
    pugi::xml_node root = doc.document_element();
    // DTBook's <book>, XHTML's <body>; else the whole file.
    pugi::xml_node body = root.find_node([](const pugi::xml_node& n) {
      const std::string name = LocalName(n.name());
      return name == "book" || name == "body";
    });
    // The first title found stays: one from the package or an earlier text file is not replaced. A
    // title element comes before the dc:Title meta entry.
    if (title.empty()) {
      pugi::xml_node t = root.find_node([](const pugi::xml_node& n) {
        const std::string name = LocalName(n.name());
        return name == "doctitle" || name == "title";
      });
      if (t) title = t.text().get();
      if (title.empty()) {
        pugi::xml_node meta = root.find_node([](const pugi::xml_node& n) {
          return LocalName(n.name()) == "meta" &&
                 std::string_view(n.attribute("name").value()) == "dc:Title";
        });
        if (meta) title = meta.attribute("content").value();
      }
    }
    // Without a book or body element the walk starts at the root; Walk itself skips head, script,
    // style and title.
    Walk(body ? body : root, writer,
         [&](const pugi::xml_node& img) { AddPicture(img, textPath); });
    ++textFiles;
  }

  // A picture the text places, by its name relative to the text's file:
  // PNG and JPEG pictures go into the page, others are named as left out.
  void AddPicture(const pugi::xml_node& img, const std::string& textPath) {
    if (!pictures_) return;
    const std::string src = FilePart(img.attribute("src").value());
    if (src.empty()) return;
    const std::string textFolder = BookFolderOf(textPath);
    // Makes the picture's name relative to the book's folder, counting on textPath to begin with
    // folder_. With folder "/b/moon" and text "/b/moon/text/ch1.xml" this is "text/", so
    // "../img/a.png" becomes "text/../img/a.png" and then "img/a.png".
    const std::string within =
        textFolder.size() > folder_.size() ? textFolder.substr(folder_.size() + 1) + "/" : "";
    const std::optional<std::string> name = Normalised(within + src);
    // A name that climbs out of the folder and one that ConfinedPath refuses end in the same
    // problem line.
    const std::optional<std::string> path =
        name ? zt::files::ConfinedPath(folder_, *name) : std::nullopt;
    if (!path) {
      problems.push_back(src + ": the name leads out of the book's folder");
      return;
    }
    int error = 0;
    // The limit is passed to the read itself, and EFBIG tells a picture over it from other
    // failures.
    const std::optional<std::string> bytes = zt::files::ReadFile(*path, &error, kMaxPictureBytes);
    if (!bytes) {
      problems.push_back(src + ": " + (error == EFBIG ? std::string("the picture is too large")
                                                       : zt::files::ErrorText(error)));
      return;
    }
    // The kind is judged by the first bytes, not by the file's extension, since the RTF has to
    // name the real format.
    if (bytes->rfind("\x89PNG\r\n", 0) == 0) {
      writer.Picture("png", *bytes);
    } else if (bytes->rfind("\xFF\xD8\xFF", 0) == 0) {
      writer.Picture("jpeg", *bytes);
    } else {
      problems.push_back(src + ": a picture of a kind the program cannot show");
    }
  }

  void ReadPackage(const pugi::xml_document& opf) {
    pugi::xml_node package = opf.document_element();
    std::vector<std::pair<std::string, std::string>> manifest;  // href, media type
    // Without a manifest find_node gives a null node, whose children are an empty range, so the
    // loop does nothing and the missing text is noted at the end.
    for (pugi::xml_node item : package.find_node([](const pugi::xml_node& n) {
           return LocalName(n.name()) == "manifest";
         }).children()) {
      // White-space text nodes are kept by the parser and turn up here as children without a name.
      if (LocalName(item.name()) != "item") continue;
      manifest.emplace_back(item.attribute("href").value(), item.attribute("media-type").value());
    }
    pugi::xml_node t = package.find_node([](const pugi::xml_node& n) {
      return LocalName(n.name()) == "title";
    });
    // Set before the text files are read, so their own titles do not replace the package's.
    if (t) title = t.text().get();
    bool any = false;
    // Text files are read in the order in which the manifest lists them.
    for (const auto& [href, type] : manifest) {
      if (type != "application/x-dtbook+xml") continue;
      // Marked before loading: a named file that cannot be read notes its own problem and needs no
      // second line.
      any = true;
      pugi::xml_document text;
      std::string textPath;
      if (Load(href, text, &textPath)) ReadText(text, textPath);
    }
    if (!any) problems.push_back("the package names no text file");
  }

  // DAISY 2.02: the navigation centre's SMIL files, and the text files
  // they point at, in reading order.
  void ReadNavigationCentre(const pugi::xml_document& ncc) {
    // Each file once, in the order first named; a book may name thousands.
    std::vector<std::string> smils;
    std::unordered_set<std::string> seen;
    // local-name() matches with or without a namespace prefix. Links differing only in their
    // fragment count once: "a.smil#p1", "a.smil#p2" and "b.smil#p9" give a.smil and b.smil.
    for (pugi::xpath_node a : ncc.select_nodes("//*[local-name()='a'][@href]")) {
      const std::string f = FilePart(a.node().attribute("href").value());
      if (!f.empty() && seen.insert(f).second) smils.push_back(f);
    }
    std::vector<std::string> texts;
    // The set is used again for the text files, so the SMIL names must go first.
    seen.clear();
    for (const std::string& smil : smils) {
      pugi::xml_document s;
      // A SMIL file that cannot be loaded costs only the text files that it alone names; the rest
      // of the book is still read.
      if (!Load(smil, s)) continue;
      for (pugi::xpath_node tx : s.select_nodes("//*[local-name()='text'][@src]")) {
        const std::string f = FilePart(tx.node().attribute("src").value());
        if (!f.empty() && seen.insert(f).second) texts.push_back(f);
      }
    }
    for (const std::string& f : texts) {
      pugi::xml_document text;
      std::string textPath;
      if (Load(f, text, &textPath)) ReadText(text, textPath);
    }
    // Text files that were named but failed to load have already noted why.
    if (texts.empty() && textFiles == 0) problems.push_back("the book names no text file");
  }

  std::vector<std::string> problems;
  std::string title;
  PageWriter writer;
  // Counts the text files walked, whether or not they gave any text.
  int textFiles = 0;

 private:
  static bool PlainName(const std::string& ref) {
    // The length 3 is needed to take the null character into the set; without it the string would
    // end before it. "." and ".." are left out because a directory listing does not contain them.
    return !ref.empty() && ref != "." && ref != ".." &&
           ref.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
  }
  // True means that the file may be there, false that it is surely missing from the listing. Names
  // are compared exactly, upper and lower case included.
  bool InBookFolder(const std::string& name) {
    if (!listed_) {
      // Set before the listing is tried, so a folder that cannot be read is not tried again for
      // each name.
      listed_ = true;
      std::error_code ec;
      for (std::filesystem::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec))
        names_.insert(it->path().filename().string());
      // An unreadable folder says nothing: each name is looked at instead.
      if (ec) names_.clear(), unlisted_ = true;
    }
    return unlisted_ || names_.count(name) != 0;
  }

  std::string folder_;
  bool listed_ = false, unlisted_ = false;
  std::unordered_set<std::string> names_;
  bool pictures_;
};

// The problems as a message lists them: the first few, each cut to a
// line's length, and how many there are in all.
std::string ProblemLines(const std::vector<std::string>& problems) {
  constexpr std::size_t kShown = 10;
  constexpr std::size_t kLineChars = 200;
  std::string list;
  for (std::size_t i = 0; i < problems.size() && i < kShown; ++i) {
    const std::string& p = problems[i];
    // The cut uses the same length functions as the test, so "..." appears only where something
    // was dropped.
    list += "\r" + (zt::text::Length(p) > kLineChars ? zt::text::Left(p, kLineChars) + "..." : p);
  }
  // With 25 problems, ten are listed, followed by "... and 15 more (25 problems in all).".
  if (problems.size() > kShown)
    list += "\r... and " + std::to_string(problems.size() - kShown) + " more (" +
            std::to_string(problems.size()) + " problems in all).";
  return list;
}

}  // namespace

DaisyBook ReadDaisyBook(const std::string& path, bool pictures) {
  BookReader reader(path, pictures);
  DaisyBook book;
  pugi::xml_document first;
  if (reader.LoadFile(path, first)) {
    const std::string root = LocalName(first.document_element().name());
    if (root == "package") {
      reader.ReadPackage(first);
    } else if (root == "html" && zt::text::LCase(BookFileName(path)) == "ncc.html") {
      reader.ReadNavigationCentre(first);
    } else {
      reader.ReadText(first, path);
    }
  }
  book.title = reader.title;
  book.pages = reader.writer.Finish();
  book.problems = std::move(reader.problems);
  // Read without fault but holding no text: one empty page.
  if (book.pages.empty() && book.problems.empty()) book.pages.push_back(PageWriter::EmptyPage());
  return book;
}

bool FilterDaisyBook(app::Documents& docs, const std::string& path, int16_t tag,
                     const std::string& caption) {
  app::DocModel* doc = docs.Doc(tag);
  if (!doc) return false;
  const DaisyBook book = ReadDaisyBook(path, app::Settings.EnableHTMLImages);
  const std::string list = ProblemLines(book.problems);
  if (!book.HasText()) {
    std::string prompt;
    docs.Dialogs().ZNDLBox(
        "The DAISY book " + BookFileName(path) + " could not be read." + list, &prompt, 0, 48);
    return false;
  }
  bool built = zt::GuardValue("FilterFileXML", false, [&] {
    doc->DocEditingEnabled = false;
    auto file = docs.Store().CreateDocument();
    file->SetSystemIsUsingCPC(false);
    doc->SetZNDLFile(file);
    doc->CurrentSection = file->RootSection();
    doc->SetCaption(caption);
    doc->FormFileIsZNDLFile = true;
    doc->FormFileIsDaisyFile = false;
    auto pages = doc->CurrentSection->Pages();
    const std::size_t count = book.pages.size();
    for (std::size_t i = 0; i < count; ++i) {
      docs.Frame().SetStatusText("Converting page " + std::to_string(i + 1) + " of " +
                                    std::to_string(count) + " pages.");
      const std::string temp = fileModule::GetUniqueTempName(docs, "rtf");
      int error = 0;
      if (zt::files::ReplaceFile(temp, book.pages[i], &error) != zt::files::ReplaceResult::kOk)
        zt::Raise(zt::errnum::kPathFileAccess, zt::files::ErrorText(error));
      try {
        pages->Add()->CopyRTFTextToPage(temp, true);
      } catch (...) {
        fileModule::SafeKill(temp);
        throw;
      }
      // The store has read it.
      fileModule::SafeKill(temp);
    }
    doc->SetCurrentPage(nullptr);
    fileModule::GoToPage(docs, tag, 1, true);
    ATX45Lib::TextDocument& box = doc->View().TextBox();
    box.SetSelStart(0);
    doc->SetCaptionClean("");
    doc->SetFileReadOnly(false);
    doc->DocEditingEnabled = true;
    doc->MarkDirty();
    box.SetWriteProtect(ATX45Lib::kEditable);
    doc->TextPages = docs.TextPages().TextBoxPageCount(tag);
    box.SetUnDoAction(0);
    return true;
  });
  docs.Frame().SetStatusText("");
  if (built && !book.problems.empty()) {
    std::string prompt;
    docs.Dialogs().ZNDLBox(
        "Parts of the DAISY book " + BookFileName(path) + " could not be read:" + list, &prompt, 0,
        48);
  }
  return built;
}

}  // namespace fileFormats
