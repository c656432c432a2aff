// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAMEFACE_SPELLINGLOCKS_H
#define APP_FRAMEFACE_SPELLINGLOCKS_H

// The teacher's locks as the spelling check asks them.  The mode state
// (app::Modes), which keeps the locks, implements it.  UI thread only.

namespace app {

class SpellingLocks {
 public:
  virtual ~SpellingLocks() = default;
  virtual bool AutoSpellAllowed() = 0;
  // Check Spelling and Ranked Spelling.
  virtual bool SpellCheckAllowed() = 0;
  // A correction may change a recognised word in underlying-text editing.
  virtual bool UnderlyingTextEditingEnabled() = 0;
};

}  // namespace app

#endif  // APP_FRAMEFACE_SPELLINGLOCKS_H
