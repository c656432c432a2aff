// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SPEECH_ENGINES_HARDWARE_SPEECHLIBRARIES_H
#define CONTROLS_SPEECH_ENGINES_HARDWARE_SPEECHLIBRARIES_H

// The synthesizer makers' libraries the engines bind at run time.  Each
// stands for the maker's library of the same entry points, as a shared
// object named after it: "DECTalk.dll" is "libdectalk.so", "dtusbd.dll"
// "libdtusbd.so", "TTUSBD.DLL" "libttusbd.so", "TTALKDLL.DLL"
// "libttalkdll.so".  A bare name is looked up on the system's library
// path only (never the current folder); a location set here must be an
// absolute path.

#include <string>

namespace vocalon {

enum class SpeechLibrary { kSoftwareDectalk, kDectalkUsb, kTripleTalkUsb, kTripleTalkPci };

// What the engines load: the location set, else the shared object's name.
std::string SpeechLibraryLocation(SpeechLibrary library);
// An absolute path to load the library from (an installation in its own
// folder, or a test's stand-in); empty: the name again.  A relative path
// is refused (false).
bool SetSpeechLibraryLocation(SpeechLibrary library, const std::string& absolutePath);
// For messages: "DECTalk.dll (libdectalk.so)".
std::string SpeechLibraryTitle(SpeechLibrary library);

}  // namespace vocalon

#endif  // CONTROLS_SPEECH_ENGINES_HARDWARE_SPEECHLIBRARIES_H
