// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SPEECH_ENGINES_HARDWARE_HARDWAREENGINES_H
#define CONTROLS_SPEECH_ENGINES_HARDWARE_HARDWAREENGINES_H

// The hardware and library engines as the speech control finds them, by
// engine kind (engineregistry.h):
//
//   kSoftwareDectalk  software DECtalk; its probe lists the nine DECtalk
//                     speakers when the library is installed
//   kDectalkExpress   DECtalk Express and DECtalk USB on a serial port;
//                     their voices come from the hardware device table
//   kDoubleTalk       DoubleTalk LT on a serial port, TripleTalk USB/PCI
//   kDectalkUsb       DECtalk on USB; its probe lists the TripleTalk voices
//                     (USB, then PCI) and then the DECtalk USB voices,
//                     which comes right after the installed devices
//
// A library that is absent adds no voices; one that is broken is reported
// and skipped, and the probes after it still run.  The engines and probes
// load the libraries from where the registration says (the program's:
// their names).

#include <vector>

#include "controls/speech/engines/hardware/speechlibraries.h"
#include "controls/speech/vocaloninfo.h"

namespace vocalon {

void RegisterHardwareEngines(const SpeechLibraries& libraries = {});

void AddSoftwareDECtalkVoices(std::vector<CVocalonInfo>& list, const SpeechLibraries& libraries);
void AddTripleTalkVoices(std::vector<CVocalonInfo>& list, const SpeechLibraries& libraries);
void AddDECtalkUSBVoices(std::vector<CVocalonInfo>& list, const SpeechLibraries& libraries);

// The version in a shared object's file name ("libdtusbd.so.1.1.3.2"),
// following symbolic links from path; empty when none names one.
std::vector<int> LibraryFileVersion(const std::string& path);

}  // namespace vocalon

#endif  // CONTROLS_SPEECH_ENGINES_HARDWARE_HARDWAREENGINES_H
