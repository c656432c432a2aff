// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/ipc/handover.h"

#include <unistd.h>  // getpid

#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <utility>

#include "platform/core/errors.h"
#include "platform/core/roots.h"
#include "platform/registry/registry.h"

namespace zt::ipc {
namespace {

using zt::registry::RegistryControl;

// Milliseconds since the epoch, the process and a serial: a name that
// sorts by the time it was made.
std::string RequestName() {
  static std::atomic<unsigned> serial{0};
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
  char name[64];
  std::snprintf(name, sizeof name, "%016llx-%08x-%04x", static_cast<unsigned long long>(ms),
                static_cast<unsigned>(::getpid()), serial++ & 0xFFFFu);
  return name;
}

void SetHandOverKey(const char* key, const std::string& name, const std::string& value) {
  // The later instance ends in any case; a request that cannot be written
  // is reported.
  zt::Guard("HandOverKeys", [&] {
    RegistryControl& reg = RegistryControl::Instance();
    reg.CreateKey(reg.CurrentUserRoot(), key).SetValue(name, value);
  });
}

std::vector<std::pair<std::string, std::string>> TakeHandOverKey(const char* key) {
  return zt::GuardValue("fileTimer", std::vector<std::pair<std::string, std::string>>(), [&] {
    RegistryControl& reg = RegistryControl::Instance();
    return reg.CreateKey(reg.CurrentUserRoot(), key).TakeValues();
  });
}

}  // namespace

std::string InstanceLockPath() { return zt::roots::ConfigDir() + "/instance.lock"; }

void WriteHandOverRequest(const HandOverRequest& request) {
  const std::string name = RequestName();
  if (!request.file.empty()) SetHandOverKey(kHandOverFileKey, name, request.file);
  if (!request.commandLine.empty()) SetHandOverKey(kHandOverCommandKey, name, request.commandLine);
  if (request.file.empty() && request.commandLine.empty())
    SetHandOverKey(kHandOverCommandKey, name, kActivateCommand);
}

std::vector<HandOverRequest> TakeHandOverRequests() {
  // One instance's file and command line share a name; the names give the
  // order in which the instances asked.
  std::map<std::string, HandOverRequest> byName;
  for (auto& [name, value] : TakeHandOverKey(kHandOverFileKey)) {
    if (!value.empty()) byName[name].file = std::move(value);
  }
  for (auto& [name, value] : TakeHandOverKey(kHandOverCommandKey)) {
    if (!value.empty()) byName[name].commandLine = std::move(value);
  }
  std::vector<HandOverRequest> requests;
  for (auto& [name, r] : byName) requests.push_back(std::move(r));
  return requests;
}

void RecordKeptPrintout(const std::string& path) {
  SetHandOverKey(kKeptPrintoutsKey, RequestName(), path);
}

std::vector<std::string> TakeKeptPrintouts() {
  std::map<std::string, std::string> byName;
  for (auto& [name, value] : TakeHandOverKey(kKeptPrintoutsKey))
    if (!value.empty()) byName[name] = std::move(value);
  std::vector<std::string> paths;
  for (auto& [name, path] : byName) paths.push_back(std::move(path));
  return paths;
}

}  // namespace zt::ipc
