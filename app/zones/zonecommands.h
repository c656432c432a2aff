// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_ZONES_ZONECOMMANDS_H
#define APP_ZONES_ZONECOMMANDS_H

// The zones' commands in the program's command registry: the zone and
// header/footer editors' menu entries (their pop-up and exit entries share
// the same procedures), and the image fill of the drawn rectangle, which
// needs an active document.

#include <cstdint>

namespace app {
class CommandRegistry;
}

namespace zones {

class FrameZones;

// What the image fill asks of the open documents.
class ZoneCommandDocuments {
 public:
  virtual ~ZoneCommandDocuments() = default;
  // The active document, 0 or less when none is open.
  virtual int16_t ActiveDocTag() = 0;
};

// Adds the procedures; both outlive the registry's use of them.
void AddZoneCommands(app::CommandRegistry& commands, FrameZones& zones,
                     ZoneCommandDocuments& documents);

}  // namespace zones

#endif  // APP_ZONES_ZONECOMMANDS_H
