// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/onlinebooks/sitetable.h"

#include <fstream>
#include <iterator>
#include <optional>

#include "outside/prefs/prefdocument.h"
#include "platform/core/roots.h"

namespace bibliant {

// Builds the table of service addresses by laying the settings file over the built-in defaults. A
// file that cannot be opened gives the defaults unchanged, with no error to the caller. Each key
// is applied on its own, so a file may name just the servers it wants to move.
SiteTable SiteTable::Load(const std::string& iniPath) {
  SiteTable t;
  std::ifstream in(iniPath, std::ios::binary);
  if (!in) return t;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const zt::prefs::PrefDocument doc = zt::prefs::PrefDocument::Parse(bytes);
  // A missing or empty value leaves the default in place, so an empty entry cannot clear an
  // address. Longer values are cut to 519 characters, which with the terminating zero fill the 520
  // of the old buffer.
  auto take = [&](const char* key, std::string& field) {
    std::optional<std::string> v = doc.Get("Sites", key);
    // The Windows setting was read into a buffer of 520 characters.
    if (v && !v->empty()) field = v->substr(0, 519);
  };
  take("NewsAndPatches", t.newsAndPatches);
  take("MakerHome", t.makerHome);
  take("MakerFTP", t.makerFtp);
  take("Bookshare", t.bookshare);
  take("BookshareSupport", t.bookshareSupport);
  take("Manuzio", t.manuzio);
  take("Baen", t.baen);
  take("BaenSubscription", t.baenSubscription);
  take("Gutenberg", t.gutenberg);
  take("GutenbergFiles", t.gutenbergFiles);
  take("Accessible", t.accessible);
  take("AccessWorld", t.accessWorld);
  take("Galiano", t.galiano);
  take("IBRC", t.ibrc);
  take("WebBraille", t.webBraille);
  take("WebBrailleZ3950", t.webBrailleZ3950);
  take("TNAUK", t.tnauk);
  take("BrailleForum", t.brailleForum);
  take("NFB", t.nfb);
  take("Lectoria", t.lectoriaRoot);
  take("DecryptProgram", t.decryptProgram);
  return t;
}

SiteTable SiteTable::FromProgramFolder() {
  return Load(zt::roots::ProgramDir() + "/Bibliant.ini");
}

}  // namespace bibliant
