// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/speech/engines/hardware/speechlibraries.h"


namespace vocalon {
namespace {

// Gives the engines a name or path to load a maker's library from. A map of absolute paths comes
// first in Location and a fixed table of names is the fallback; the same table supplies the title
// for messages.
struct Names {
  const char* maker;
  const char* shared;
};

Names NamesOf(SpeechLibrary library) {
  switch (library) {
    case SpeechLibrary::kSoftwareDectalk: return {"DECTalk.dll", "libdectalk.so"};
    case SpeechLibrary::kDectalkUsb: return {"dtusbd.dll", "libdtusbd.so"};
    case SpeechLibrary::kTripleTalkUsb: return {"TTUSBD.DLL", "libttusbd.so"};
    case SpeechLibrary::kTripleTalkPci: return {"TTALKDLL.DLL", "libttalkdll.so"};
  }
  // Only a value outside the enumerators gets here; both callers turn these pointers into
  // std::string, which a null could not become.
  return {"", ""};
}

}  // namespace

std::string SpeechLibraries::Location(SpeechLibrary library) const {
  auto it = locations_.find(library);
  return it != locations_.end() ? it->second : NamesOf(library).shared;
}

bool SpeechLibraries::SetLocation(SpeechLibrary library, const std::string& absolutePath) {
  if (absolutePath.empty()) {
    locations_.erase(library);
    return true;
  }
  // A refused path leaves an earlier location in force.
  if (absolutePath.front() != '/') return false;
  locations_[library] = absolutePath;
  return true;
}

std::string SpeechLibraryTitle(SpeechLibrary library) {
  const Names n = NamesOf(library);
  return std::string(n.maker) + " (" + n.shared + ")";
}

}  // namespace vocalon
