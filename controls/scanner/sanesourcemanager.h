// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SCANNER_SANESOURCEMANAGER_H
#define CONTROLS_SCANNER_SANESOURCEMANAGER_H

// The TWAIN source manager over SANE: every local SANE scanner (network
// ones belong to the other interface) is a source; the session's
// capabilities become SANE options (resolution, mode and depth,
// brightness, contrast, threshold, the scan area, the source Flatbed, ADF
// or ADF Duplex), enabling a source starts a scan, and the transfers read
// the page with sane_read in whole rows, a partial row kept for the next
// strip.  A feeder that has no more paper answers SANE_STATUS_NO_DOCS:
// the feeder is then not loaded, no page is pending after a transfer, and
// enabling fails.
//
// Source names are "vendor model" (the model alone when the vendor is
// anonymous), cut to the 33 characters a TWAIN name holds, with " 2",
// " 3" ... after names that repeat.

#include <memory>

#include "controls/scanner/sanedevice.h"
#include "controls/scanner/twaintypes.h"

namespace capturon::twain {

// network: the scanners the other interface lists, which this one leaves
// out.
std::unique_ptr<TwainSourceManager> MakeSaneSourceManager(const sane::NetworkScanners& network);

}  // namespace capturon::twain

#endif  // CONTROLS_SCANNER_SANESOURCEMANAGER_H
