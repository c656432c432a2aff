// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_TESTING_METAFILES_H
#define PLATFORM_TESTING_METAFILES_H

// Tiny Windows metafiles written record by record for the tests: a
// placeable header (96 units an inch, so one unit is one pixel), the
// metafile header, and a filled rectangle over the whole picture.

#include <cstdint>
#include <initializer_list>
#include <string>

namespace zt::testing {

inline void PutWord(std::string& s, uint32_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}
inline void PutDword(std::string& s, uint32_t v) {
  PutWord(s, v & 0xFFFF);
  PutWord(s, v >> 16);
}

// width x height units, filled with colour (0x00BBGGRR) and framed by the
// default black pen.
inline std::string RectangleMetafile(int width, int height, uint32_t colour) {
  std::string records;
  auto record = [&](uint16_t function, std::initializer_list<uint32_t> params) {
    PutDword(records, static_cast<uint32_t>(3 + params.size()));
    PutWord(records, function);
    for (uint32_t p : params) PutWord(records, p);
  };
  record(0x020B, {0, 0});  // SetWindowOrg y, x
  record(0x020C,
         {static_cast<uint32_t>(height), static_cast<uint32_t>(width)});  // SetWindowExt y, x
  record(0x02FC, {0, colour & 0xFFFF, colour >> 16, 0});  // CreateBrushIndirect, solid
  record(0x012D, {0});                                    // SelectObject 0
  record(0x041B, {static_cast<uint32_t>(height), static_cast<uint32_t>(width), 0,
                  0});  // Rectangle b, r, t, l
  record(0x0000, {});   // end of file
  std::string header;
  PutWord(header, 1);       // in memory
  PutWord(header, 9);       // header words
  PutWord(header, 0x0300);  // version
  PutDword(header, static_cast<uint32_t>((18 + records.size()) / 2));
  PutWord(header, 1);   // objects
  PutDword(header, 7);  // the longest record, in words
  PutWord(header, 0);
  std::string placeable;
  PutDword(placeable, 0x9AC6CDD7);
  PutWord(placeable, 0);
  for (uint32_t v : {0u, 0u, static_cast<uint32_t>(width), static_cast<uint32_t>(height)})
    PutWord(placeable, v);
  PutWord(placeable, 96);
  PutDword(placeable, 0);
  uint16_t sum = 0;
  for (std::size_t i = 0; i < placeable.size(); i += 2)
    sum ^= static_cast<uint16_t>(static_cast<uint8_t>(placeable[i]) |
                                 static_cast<uint8_t>(placeable[i + 1]) << 8);
  PutWord(placeable, sum);
  return placeable + header + records;
}

}  // namespace zt::testing

#endif  // PLATFORM_TESTING_METAFILES_H
