// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_CONVERSION_FUZZ_CHANNELPROBE_H
#define CONTROLS_CONVERSION_FUZZ_CHANNELPROBE_H

// One run of the receiving side over arbitrary bytes: they are cut into
// channel records (a 4-byte length, then the record), each record decoded,
// and every copy-data block fed to a page assembler whose pages are read
// whole.  Shared by the fuzzer and the robustness test; a fault shows as a
// crash or a sanitizer report.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "controls/conversion/crosssessionmessagechannel.h"
#include "controls/conversion/virtualprinterrasterstream.h"

namespace transmuto {

inline uint32_t ProbeChannelBytes(std::string_view bytes) {
  uint32_t sum = 0;
  VirtualPrinterRasterStream stream([&](const DibPage& page) {
    if (!page.Valid()) std::abort();  // a page that breaks its promise
    const std::size_t n = page.Stride() * page.Rows();
    for (std::size_t i = 0; i < n; i += 97) sum += page.rows[i];
  });
  std::size_t at = 0;
  while (at + 4 <= bytes.size()) {
    uint32_t length = 0;
    for (int i = 0; i < 4; ++i) length |= uint32_t{static_cast<unsigned char>(bytes[at + i])} << (8 * i);
    at += 4;
    const std::size_t take = std::min<std::size_t>(length, bytes.size() - at);
    ChannelMessage m;
    if (DecodeChannelRecord(bytes.substr(at, take), m, nullptr) && m.message == kMessageCopyData) {
      if (!stream.CopyData(m.kind, reinterpret_cast<const uint8_t*>(m.data.data()), m.data.size()))
        stream.Reset();
    }
    at += take;
  }
  return sum;
}

}  // namespace transmuto

#endif  // CONTROLS_CONVERSION_FUZZ_CHANNELPROBE_H
