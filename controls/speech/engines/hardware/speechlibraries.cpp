// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/speech/engines/hardware/speechlibraries.h"

#include <map>
#include <mutex>

namespace vocalon {
namespace {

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
  return {"", ""};
}

std::mutex& Mutex() {
  static std::mutex m;
  return m;
}
std::map<SpeechLibrary, std::string>& Locations() {
  static std::map<SpeechLibrary, std::string> locations;
  return locations;
}

}  // namespace

std::string SpeechLibraryLocation(SpeechLibrary library) {
  std::lock_guard lock(Mutex());
  auto it = Locations().find(library);
  return it != Locations().end() ? it->second : NamesOf(library).shared;
}

bool SetSpeechLibraryLocation(SpeechLibrary library, const std::string& absolutePath) {
  std::lock_guard lock(Mutex());
  if (absolutePath.empty()) {
    Locations().erase(library);
    return true;
  }
  if (absolutePath.front() != '/') return false;
  Locations()[library] = absolutePath;
  return true;
}

std::string SpeechLibraryTitle(SpeechLibrary library) {
  const Names n = NamesOf(library);
  return std::string(n.maker) + " (" + n.shared + ")";
}

}  // namespace vocalon
