// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_ONLINEREFERENCE_REFERENCESETTINGS_H
#define CONTROLS_ONLINEREFERENCE_REFERENCESETTINGS_H

// Where the reference sites live and the limits of their transfers.  The
// addresses are settings: a machine setting of the same name under
// "SOFTWARE\ZNDL\Zandrel Tessaly\Online Reference" replaces a default, and
// the host may hand a control the whole record (LexiquaCtrlOptions).  A
// site list takes the settings when it is made.

#include <cstdint>
#include <string>

#include "platform/net/httpclient.h"

namespace lexiqua {

struct ReferenceSettings {
  // Scheme and host (and port) of each service, without a final "/".
  std::string britannicaUrl = "https://www.britannica.com";            // "BritannicaURL"
  std::string britannicaLoginUrl = "https://secure.britannica.com";    // "BritannicaLoginURL"
  std::string etextUrl = "https://www.bartleby.com";                   // "ETextURL"
  std::string wordReferenceUrl = "https://www.wordreference.com";      // "WordReferenceURL"
  std::string medicalUrl = "https://www.merriam-webster.com";          // "MedicalURL"
  // The Wikipedia editions are <scheme>://<language code>.<domain>.
  std::string wikipediaScheme = "https";                               // "WikipediaScheme"
  std::string wikipediaDomain = "wikipedia.org";                       // "WikipediaDomain"

  int64_t maxPageBytes = 16ll << 20;
  int64_t maxImageBytes = 16ll << 20;
  int connectTimeoutMs = 30000;
  int timeoutMs = 120000;
  // The one authority the transfers trust instead of the system's store
  // (a test's own server); empty: the system's.  No machine setting.
  std::string caFile;
  // Names the transfers send to a loopback address (a test's own server
  // under a site's host name); none: the name service's.  No machine
  // setting.
  zt::net::LoopbackHosts loopbackHosts;
};

inline constexpr const char* kSettingsKey = "SOFTWARE\\ZNDL\\Zandrel Tessaly\\Online Reference";

// The defaults with the machine settings over them.
ReferenceSettings MachineReferenceSettings();

}  // namespace lexiqua

#endif  // CONTROLS_ONLINEREFERENCE_REFERENCESETTINGS_H
