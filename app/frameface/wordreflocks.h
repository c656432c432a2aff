// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAMEFACE_WORDREFLOCKS_H
#define APP_FRAMEFACE_WORDREFLOCKS_H

// The teacher's locks as the word reference asks them (its commands and
// the Look Up Word I Type dialog).  The mode state (app::Modes), which
// keeps the locks, implements it.  UI thread only.

namespace app {

class WordRefLocks {
 public:
  virtual ~WordRefLocks() = default;
  // Definitions, pictures and the dictionary choice.
  virtual bool DictionaryEnabled() = 0;
  virtual bool SynonymsEnabled() = 0;
};

}  // namespace app

#endif  // APP_FRAMEFACE_WORDREFLOCKS_H
