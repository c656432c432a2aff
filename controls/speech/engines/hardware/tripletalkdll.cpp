// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/speech/engines/hardware/tripletalkdll.h"

#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>

#include "controls/speech/engines/hardware/speechlibraries.h"

namespace vocalon {

// Binds the entry points of the USB or PCI byte library in the constructor, and the accessors hand
// them out cast to their signatures. LoadedPath passes one of those addresses to
// LoadedLibraryFile, which asks the dynamic linker what file it belongs to. An address that can't
// be traced gives an empty string, and LoadedPath then falls back on the library's name.
std::string LoadedLibraryFile(void* symbol) {
  Dl_info info{};
  if (symbol == nullptr || ::dladdr(symbol, &info) == 0 || info.dli_fname == nullptr) return {};
  char resolved[PATH_MAX];
  // A path that can't be resolved is still returned as the linker gave it, so links may remain in
  // it.
  if (::realpath(info.dli_fname, resolved) == nullptr) return info.dli_fname;
  return resolved;
}

CTripleTalkDLL::CTripleTalkDLL(Kind kind, const SpeechLibraries& libraries)
    : CDynamicDLL(libraries.Location(kind == Kind::kUsb ? SpeechLibrary::kTripleTalkUsb
                                                         : SpeechLibrary::kTripleTalkPci)),
      kind_(kind) {
  if (!Load()) return;
  const bool usb = kind == Kind::kUsb;
  writeByte_.Bind(this, usb ? "USBTT_WriteByte" : "PCITT_WriteByte");
  writeByteImmediate_.Bind(this, usb ? "USBTT_WriteByteImmediate" : "PCITT_WriteByteImmediate");
  readyCheck_.Bind(this, usb ? "USBTT_ReadyCheck" : "PCITT_ReadyCheck");
  readByte_.Bind(this, usb ? "USBTT_ReadByte" : "PCITT_ReadByte");
  // The two names differ in more than their prefix, so swapping USBTT for PCITT is not enough
  // here.
  checkStatus_.Bind(this, usb ? "USBTT_CheckWdmStatus" : "PCITT_CheckVxdStatus");
}

std::string CTripleTalkDLL::LoadedPath() {
  const std::string file = LoadedLibraryFile(reinterpret_cast<void*>(ReadByte()));
  return file.empty() ? LibraryName() : file;
}

CTripleTalkDLL::WriteByteFn CTripleTalkDLL::WriteByte() { return writeByte_.As<WriteByteFn>(); }
CTripleTalkDLL::WriteByteFn CTripleTalkDLL::WriteByteImmediate() {
  return writeByteImmediate_.As<WriteByteFn>();
}
CTripleTalkDLL::ReadyCheckFn CTripleTalkDLL::ReadyCheck() { return readyCheck_.As<ReadyCheckFn>(); }
CTripleTalkDLL::ReadByteFn CTripleTalkDLL::ReadByte() { return readByte_.As<ReadByteFn>(); }
CTripleTalkDLL::CheckStatusFn CTripleTalkDLL::CheckStatus() { return checkStatus_.As<CheckStatusFn>(); }

}  // namespace vocalon
