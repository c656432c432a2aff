// Zandrel Tessaly - GPL-3.0-or-later
// libFuzzer entry point for the readers of outside data: a dictzip file,
// a dictd index with its data, an entry of the Collaborative Dictionary
// and a shell link.  The first byte picks the reader.
#include <cstddef>
#include <cstdint>
#include <string>

#include "outside/lexical/dictd.h"
#include "outside/lexical/dictzip.h"
#include "outside/lexical/gcide.h"
#include "outside/lexical/shortcut.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 4) {
    case 0: {
      zt::lexical::DictzipFile f;
      if (f.OpenBytes(bytes)) {
        for (uint64_t at = 0; at < f.Size() && at < 1u << 20; at += 997) {
          auto got = f.Read(at, 1500);
          if (got && got->size() != 1500) __builtin_trap();
        }
      }
      break;
    }
    case 1: {
      const std::size_t cut = bytes.find('\x01');
      zt::lexical::DictdDatabase db;
      if (db.OpenBytes(bytes.substr(0, cut), cut == std::string::npos ? "" : bytes.substr(cut + 1)))
        for (const std::string& w : db.Headwords()) db.Entries(w);
      break;
    }
    case 2:
      zt::lexical::ParseGcideEntry(bytes);
      break;
    default:
      zt::lexical::ShellLinkRelativePath(bytes);
  }
  return 0;
}
