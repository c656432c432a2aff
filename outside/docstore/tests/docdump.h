// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_DOCSTORE_TESTS_DOCDUMP_H
#define OUTSIDE_DOCSTORE_TESTS_DOCDUMP_H

// Test helpers: a document written out as text, so that two documents can
// be compared whole, and builders of page content.

#include <cstdint>
#include <functional>
#include <sstream>
#include <string>

#include "outside/docstore/document.h"
#include "outside/docstore/page.h"
#include "outside/docstore/pagemarkitem.h"
#include "outside/docstore/section.h"
#include "platform/testing/testroots.h"

namespace zt::docstore::testing {

// A 1 x 1 bilevel TIFF with the given photometric interpretation.
inline std::string TinyTiff(uint16_t photometric, uint8_t pixel = 0x80) {
  // The 8-byte header: "II" for little-endian, the TIFF number 42, and the offset 8 of the
  // directory that follows directly.
  std::string t = {'I', 'I', 42, 0, 8, 0, 0, 0};
  auto put16 = [&t](uint16_t v) {
    t.push_back(static_cast<char>(v & 0xff));
    t.push_back(static_cast<char>(v >> 8));
  };
  auto put32 = [&](uint32_t v) {
    put16(static_cast<uint16_t>(v & 0xffff));
    put16(static_cast<uint16_t>(v >> 16));
  };
  // Each entry is tag, type (3 for 16 bits, 4 for 32 bits) and value, in the ascending tag order
  // TIFF asks for. The strip offset 110 is 8 for the header, 2 for the entry count, 8 times 12 for
  // the entries and 4 for the closing offset, so adding an entry means raising it by 12.
  const uint16_t entries[][3] = {{256, 3, 1}, {257, 3, 1}, {258, 3, 1},   {259, 3, 1},
                                 {262, 3, 0}, {273, 4, 110}, {278, 3, 1}, {279, 4, 1}};
  put16(8);
  for (const auto& e : entries) {
    put16(e[0]);
    put16(e[1]);
    put32(1);
    const uint32_t value = e[0] == 262 ? photometric : e[2];
    // The value field is four bytes wide, and a 16-bit value fills its first two, so two zero
    // bytes pad the rest.
    if (e[1] == 3) {
      put16(static_cast<uint16_t>(value));
      put16(0);
    } else {
      put32(value);
    }
  }
  put32(0);
  t.push_back(static_cast<char>(pixel));
  return t;
}

// The bytes 41 and ff give "41ff". Content of 64 bytes is still shown and 65 is summarised; the
// hash is meant for comparing within one run, as std::hash may differ between builds.
inline std::string Hex(const std::string& bytes) {
  // Long content is summarised by length and a hash; short content shown.
  if (bytes.size() > 64) return std::to_string(bytes.size()) + "#" + std::to_string(std::hash<std::string>{}(bytes));
  static const char* digits = "0123456789abcdef";
  std::string out;
  // Taking the bytes as unsigned keeps the shift from giving a negative index for values of 0x80
  // and up.
  for (unsigned char c : bytes) {
    out.push_back(digits[c >> 4]);
    out.push_back(digits[c & 15]);
  }
  return out;
}

inline std::string ReadBack(const std::string& path) {
  if (path.empty()) return "<none>";
  std::string s = zt::testing::ReadFile(path);
  std::remove(path.c_str());
  return Hex(s);
}

inline void DumpPage(std::ostream& o, Page& p) {
  o << "  page " << p.PageNumber() << " name=" << p.Name() << " tag=" << p.Tag()
    << " view=" << p.XCoordinate() << "," << p.YCoordinate() << "," << p.Zoom()
    << " flags=" << p.ContainsTextPicture() << p.ContainsRTFText() << p.ContainsASCIIText()
    << p.ContainsOCRInfo() << p.ContainsOCRInfo2() << p.ContainsModifiedOCRInfo()
    << p.ContainsThumbnail() << p.ContainsColorInfo() << p.ContainsColorJPEG()
    << p.TextPictureIsCPC() << " ascii=" << p.ASCIIText() << "\n";
  if (p.ContainsTextPicture()) o << "   picture=" << ReadBack(p.CopyTextPictureFromPage()) << "\n";
  if (p.ContainsRTFText()) o << "   rtf=" << ReadBack(p.CopyRTFTextFromPage()) << "\n";
  if (p.ContainsASCIIText()) o << "   text=" << ReadBack(p.CopyASCIITextFromPage()) << "\n";
  // The flags printed above say nothing of sound, so it is asked for on every page.
  o << "   sound=" << ReadBack(p.UnpackWAVSoundFromPage()) << "\n";
  o << "   ocr=" << Hex(p.OCRStream()->Read()) << " ocr2=" << Hex(p.OCRStream2()->Read())
    << " color=" << Hex(p.ColorInfoStream()->Read())
    << " thumb=" << Hex(p.ThumbnailStream()->Read()) << "\n";
  auto marks = p.Highlights();
  for (int32_t i = 1; i <= marks->Count(); ++i) {
    auto m = marks->Item(i);
    o << "   mark " << m->TagType() << " " << m->Start() << " " << m->Length() << " "
      << m->Color() << " [" << m->Tag() << "] " << m->TopLeft() << " " << m->HeightWidth()
      << " " << m->HeightWidth2() << " [" << m->Description() << "]\n";
  }
}

// Prints a section before its subsections and passes its full name down, so a section A under the
// root appears as "Root;A". The collections count from 1.
inline void DumpSection(std::ostream& o, Section& s, const std::string& prefix) {
  const std::string full = prefix.empty() ? s.Name() : prefix + ";" + s.Name();
  auto pages = s.Pages();
  o << "section " << full << " pages=" << pages->Count() << "\n";
  for (int32_t i = 1; i <= pages->Count(); ++i) DumpPage(o, *pages->Item(i));
  auto subs = s.SubSections();
  for (int32_t i = 1; i <= subs->Count(); ++i) DumpSection(o, *subs->Item(i), full);
}

// Two documents are compared by comparing these strings, so a property that is not printed here
// goes unchecked. A bookmark without a page shows as page -1.
inline std::string Dump(Document& d) {
  std::ostringstream o;
  o << "tag=" << d.Tag() << " thumbs=" << d.HasThumbnails() << "\n";
  DumpSection(o, *d.RootSection(), "");
  auto bm = d.Bookmarks();
  for (int32_t i = 1; i <= bm->Count(); ++i) {
    auto b = bm->Item(i);
    o << "bookmark page=" << (b->GetPage() ? b->GetPage()->PageNumber() : -1)
      << " pos=" << b->Position() << " [" << b->Description() << "]\n";
  }
  return o.str();
}

}  // namespace zt::docstore::testing

#endif  // OUTSIDE_DOCSTORE_TESTS_DOCDUMP_H
