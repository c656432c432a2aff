// Zandrel Tessaly - GPL-3.0-or-later
#include "app/documents/formats/daisy.h"

#include <pugixml.hpp>

#include <algorithm>
#include <set>
#include <unordered_set>
#include <vector>

#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/filemodule.h"
#include "app/frameface/messagebox.h"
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
  std::string ref = href.substr(0, href.find('#'));
  std::string out;
  for (std::size_t i = 0; i < ref.size(); ++i) {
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

std::string LocalName(const char* name) {
  std::string n = name;
  const std::size_t colon = n.find(':');
  return zt::text::LCase(colon == std::string::npos ? n : n.substr(colon + 1));
}

// The text gathered into RTF pages.
class PageWriter {
 public:
  void Text(std::string_view text) {
    for (char c : text) {
      const bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r';
      if (blank) {
        pendingBlank_ = !paragraph_.empty();
        continue;
      }
      if (pendingBlank_) paragraph_ += ' ';
      pendingBlank_ = false;
      paragraph_ += c;
    }
  }
  void EndParagraph(bool heading = false) {
    if (!paragraph_.empty()) {
      page_ += heading ? "\\b\\fs32 " + Escape(paragraph_) + "\\b0\\fs24\\par\n"
                       : Escape(paragraph_) + "\\par\n";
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
  std::vector<std::string> Finish() {
    PageBreak();
    return std::move(pages_);
  }

 private:
  static std::string Rtf(const std::string& body) {
    return "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs24\n" + body +
           "}";
  }
  static std::string Escape(const std::string& utf8) {
    std::string out;
    zt::rtf::AppendEscaped(out, utf8, {.codePage = false});
    return out;
  }
  std::string paragraph_, page_;
  bool pendingBlank_ = false, hasText_ = false;
  std::vector<std::string> pages_;
};

bool IsHeading(const std::string& n) {
  return n == "h1" || n == "h2" || n == "h3" || n == "h4" || n == "h5" || n == "h6" ||
         n == "hd" || n == "doctitle" || n == "docauthor" || n == "bridgehead";
}

bool IsBlock(const std::string& n) {
  static const std::set<std::string> blocks = {
      "p",     "li",  "div",  "level",   "level1", "level2", "level3",  "level4", "level5",
      "level6", "dd", "dt",   "tr",      "br",     "line",   "linegroup", "blockquote",
      "sidebar", "note", "caption", "prodnote", "frontmatter", "bodymatter", "rearmatter",
      "table", "list", "dl", "poem", "author", "byline", "dateline", "epigraph", "imggroup"};
  return blocks.count(n) > 0;
}

// A DAISY 2.02 page number: <span class="page-normal"> and its kin.
bool IsXhtmlPageNumber(const pugi::xml_node& node) {
  return LocalName(node.name()) == "span" &&
         std::string_view(node.attribute("class").value()).substr(0, 5) == "page-";
}

// Walks the text in document order on a stack of its own: a book's
// nesting is the book's choice, and the UI thread's stack is not.
void Walk(const pugi::xml_node& node, PageWriter& out) {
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
    if (n == "pagenum" || IsXhtmlPageNumber(child)) {
      out.PageBreak();
      continue;
    }
    if (n == "head" || n == "script" || n == "style" || n == "title") continue;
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

class BookReader {
 public:
  explicit BookReader(const std::string& path) : folder_(BookFolderOf(path)) {}

  // A file of the book by its reference, parsed; false after noting why.
  bool Load(const std::string& href, pugi::xml_document& doc, std::string* fullPath = nullptr) {
    const std::string ref = FilePart(href);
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
    const pugi::xml_parse_result r =
        doc.load_file(path.c_str(), pugi::parse_default | pugi::parse_ws_pcdata);
    if (!r) {
      problems.push_back(BookFileName(path) + ": " + r.description() + " at byte " +
                         std::to_string(r.offset));
      return false;
    }
    if (fullPath) *fullPath = path;
    return true;
  }

  void ReadText(const pugi::xml_document& doc) {
    pugi::xml_node root = doc.document_element();
    // DTBook's <book>, XHTML's <body>; else the whole file.
    pugi::xml_node body = root.find_node([](const pugi::xml_node& n) {
      const std::string name = LocalName(n.name());
      return name == "book" || name == "body";
    });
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
    Walk(body ? body : root, writer);
    ++textFiles;
  }

  void ReadPackage(const pugi::xml_document& opf) {
    pugi::xml_node package = opf.document_element();
    std::vector<std::pair<std::string, std::string>> manifest;  // href, media type
    for (pugi::xml_node item : package.find_node([](const pugi::xml_node& n) {
           return LocalName(n.name()) == "manifest";
         }).children()) {
      if (LocalName(item.name()) != "item") continue;
      manifest.emplace_back(item.attribute("href").value(), item.attribute("media-type").value());
    }
    pugi::xml_node t = package.find_node([](const pugi::xml_node& n) {
      return LocalName(n.name()) == "title";
    });
    if (t) title = t.text().get();
    bool any = false;
    for (const auto& [href, type] : manifest) {
      if (type != "application/x-dtbook+xml") continue;
      any = true;
      pugi::xml_document text;
      if (Load(href, text)) ReadText(text);
    }
    if (!any) problems.push_back("the package names no text file");
  }

  // DAISY 2.02: the navigation centre's SMIL files, and the text files
  // they point at, in reading order.
  void ReadNavigationCentre(const pugi::xml_document& ncc) {
    // Each file once, in the order first named; a book may name thousands.
    std::vector<std::string> smils;
    std::unordered_set<std::string> seen;
    for (pugi::xpath_node a : ncc.select_nodes("//*[local-name()='a'][@href]")) {
      const std::string f = FilePart(a.node().attribute("href").value());
      if (!f.empty() && seen.insert(f).second) smils.push_back(f);
    }
    std::vector<std::string> texts;
    seen.clear();
    for (const std::string& smil : smils) {
      pugi::xml_document s;
      if (!Load(smil, s)) continue;
      for (pugi::xpath_node tx : s.select_nodes("//*[local-name()='text'][@src]")) {
        const std::string f = FilePart(tx.node().attribute("src").value());
        if (!f.empty() && seen.insert(f).second) texts.push_back(f);
      }
    }
    for (const std::string& f : texts) {
      pugi::xml_document text;
      if (Load(f, text)) ReadText(text);
    }
    if (texts.empty() && textFiles == 0) problems.push_back("the book names no text file");
  }

  std::vector<std::string> problems;
  std::string title;
  PageWriter writer;
  int textFiles = 0;

 private:
  std::string folder_;
};

// The problems as a message lists them: the first few, each cut to a
// line's length, and how many there are in all.
std::string ProblemLines(const std::vector<std::string>& problems) {
  constexpr std::size_t kShown = 10;
  constexpr std::size_t kLineChars = 200;
  std::string list;
  for (std::size_t i = 0; i < problems.size() && i < kShown; ++i) {
    const std::string& p = problems[i];
    list += "\r" + (zt::text::Length(p) > kLineChars ? zt::text::Left(p, kLineChars) + "..." : p);
  }
  if (problems.size() > kShown)
    list += "\r... and " + std::to_string(problems.size() - kShown) + " more (" +
            std::to_string(problems.size()) + " problems in all).";
  return list;
}

}  // namespace

DaisyBook ReadDaisyBook(const std::string& path) {
  BookReader reader(path);
  DaisyBook book;
  pugi::xml_document first;
  if (reader.LoadFile(path, first)) {
    const std::string root = LocalName(first.document_element().name());
    if (root == "package") {
      reader.ReadPackage(first);
    } else if (root == "html" && zt::text::LCase(BookFileName(path)) == "ncc.html") {
      reader.ReadNavigationCentre(first);
    } else {
      reader.ReadText(first);
    }
  }
  book.title = reader.title;
  book.pages = reader.writer.Finish();
  book.problems = std::move(reader.problems);
  return book;
}

bool FilterDaisyBook(app::Documents& docs, const std::string& path, int16_t tag,
                     const std::string& caption) {
  app::DocModel* doc = docs.Doc(tag);
  if (!doc) return false;
  const DaisyBook book = ReadDaisyBook(path);
  const std::string list = ProblemLines(book.problems);
  if (!book.HasText()) {
    std::string prompt;
    docs.Ports().Dialogs().ZNDLBox(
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
      docs.Ports().SetStatusText("Converting page " + std::to_string(i + 1) + " of " +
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
    doc->TextPages = docs.Ports().TextBoxPageCount(tag);
    box.SetUnDoAction(0);
    return true;
  });
  docs.Ports().SetStatusText("");
  if (built && !book.problems.empty()) {
    std::string prompt;
    docs.Ports().Dialogs().ZNDLBox(
        "Parts of the DAISY book " + BookFileName(path) + " could not be read:" + list, &prompt, 0,
        48);
  }
  return built;
}

}  // namespace fileFormats
