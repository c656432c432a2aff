// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SPEECH_ENGINES_HARDWARE_SPEECHLIBRARIES_H
#define CONTROLS_SPEECH_ENGINES_HARDWARE_SPEECHLIBRARIES_H

// The synthesizer makers' libraries the engines bind at run time.  Each
// stands for the maker's library of the same entry points, as a shared
// object named after it: "DECTalk.dll" is "libdectalk.so", "dtusbd.dll"
// "libdtusbd.so", "TTUSBD.DLL" "libttusbd.so", "TTALKDLL.DLL"
// "libttalkdll.so".  A bare name is looked up on the system's library
// path only (never the current folder); a location given in its place
// must be an absolute path.

#include <map>
#include <string>

namespace vocalon {

enum class SpeechLibrary { kSoftwareDectalk, kDectalkUsb, kTripleTalkUsb, kTripleTalkPci };

// Where the engines load the libraries from, as they are registered: the
// program's are the names.
class SpeechLibraries {
 public:
  // What the engines load: the location given, else the shared object's
  // name.
  std::string Location(SpeechLibrary library) const;
  // An absolute path to load the library from (an installation in its own
  // folder, or a test's stand-in); empty: the name again.  A relative path
  // is refused (false).
  bool SetLocation(SpeechLibrary library, const std::string& absolutePath);

 private:
  std::map<SpeechLibrary, std::string> locations_;
};
// For messages: "DECTalk.dll (libdectalk.so)".
std::string SpeechLibraryTitle(SpeechLibrary library);

}  // namespace vocalon

#endif  // CONTROLS_SPEECH_ENGINES_HARDWARE_SPEECHLIBRARIES_H
