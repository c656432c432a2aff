// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_ONLINEBOOKS_SITETABLE_H
#define CONTROLS_ONLINEBOOKS_SITETABLE_H

// Where every service lives: the addresses of the book services, the
// maker's servers and the decryption program.  Paths, query keys and page
// markers are fixed in the site classes; only the servers are settings, so
// that an installation (or a test) can point every site elsewhere.  Web
// servers are origins ("https://host" or "https://host:port"); FTP servers
// are host names ("host" or "host:port").
//
// The program reads them from "Bibliant.ini" in its own folder, section
// "Sites"; a key missing there keeps its default.

#include <string>

namespace bibliant {

struct SiteTable {
  // The maker's FTP server with the folder of the news and patch records.
  std::string newsAndPatches = "ftp.zandrel.com/pub/zni";  // key NewsAndPatches
  std::string makerHome = "https://www.zandrel.com/";      // MakerHome
  std::string makerFtp = "ftp.zandrel.com";                // MakerFTP: the book index archives

  std::string bookshare = "https://www.bookshare.org";             // Bookshare
  std::string bookshareSupport = "support@bookshare.org";          // BookshareSupport
  std::string manuzio = "https://www.liberliber.it";               // Manuzio
  std::string baen = "https://www.baen.com";                       // Baen
  std::string baenSubscription = "https://www.webscription.net";   // BaenSubscription
  std::string gutenberg = "https://www.gutenberg.org";             // Gutenberg (catalogue, home)
  std::string gutenbergFiles = "https://www.gutenberg.org";        // GutenbergFiles ("/dirs/")
  std::string accessible = "https://www.accessiblebookcollection.org";  // Accessible
  std::string accessWorld = "https://www.afb.org";                 // AccessWorld
  std::string galiano = "https://www.galiano.it";                  // Galiano
  std::string ibrc = "https://www.braille.org";                    // IBRC
  std::string webBraille = "https://www.loc.gov";                  // WebBraille
  std::string webBrailleZ3950 = "z3950.loc.gov";                   // WebBrailleZ3950
  std::string tnauk = "https://www.tnauk.org.uk";                  // TNAUK
  std::string brailleForum = "https://www.acb.org";                // BrailleForum
  std::string nfb = "https://www.nfb.org";                         // NFB
  // The literature disc's root; empty: the first mounted CD-ROM.
  std::string lectoriaRoot;                                        // Lectoria

  // The decryption program of downloaded books; empty: "Cipher" in the
  // program's folder.
  std::string decryptProgram;                                      // DecryptProgram

  // The defaults with the keys of the file's "Sites" section applied.
  static SiteTable Load(const std::string& iniPath);
  // Load of "Bibliant.ini" in the program's folder.
  static SiteTable FromProgramFolder();
};

}  // namespace bibliant

#endif  // CONTROLS_ONLINEBOOKS_SITETABLE_H
