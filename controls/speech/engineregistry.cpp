// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/speech/engineregistry.h"

#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace vocalon {
namespace {

// Keeps one registration per engine kind and a count of repeated probe requests, both process-wide
// and guarded by one mutex that each public function takes. Lookups hand out copies, so a factory
// or probe can run outside the lock. Counts live apart from registrations, so unregistering an
// engine leaves its count standing.
struct Entry {
  EngineFactory factory;
  VoiceProbe probe;
  EngineStart start;  // emptied once run
};

std::mutex& Mutex() {
  static std::mutex m;
  return m;
}
std::map<EngineKind, Entry>& Entries() {
  static std::map<EngineKind, Entry> entries;
  return entries;
}
std::map<EngineKind, uint64_t>& Requests() {
  static std::map<EngineKind, uint64_t> requests;
  return requests;
}

}  // namespace

void RegisterEngine(EngineKind kind, EngineFactory factory, VoiceProbe probe,
                    EngineStart onFirstSpeech) {
  std::lock_guard lock(Mutex());
  Entries()[kind] = {std::move(factory), std::move(probe), std::move(onFirstSpeech)};
}

void UnregisterEngine(EngineKind kind) {
  std::lock_guard lock(Mutex());
  Entries().erase(kind);
}

EngineFactory FindEngineFactory(EngineKind kind) {
  std::lock_guard lock(Mutex());
  auto it = Entries().find(kind);
  return it == Entries().end() ? EngineFactory{} : it->second.factory;
}

VoiceProbe FindVoiceProbe(EngineKind kind) {
  std::lock_guard lock(Mutex());
  auto it = Entries().find(kind);
  return it == Entries().end() ? VoiceProbe{} : it->second.probe;
}

void RequestProbeAgain(EngineKind kind) {
  std::lock_guard lock(Mutex());
  ++Requests()[kind];
}

void StartEnginesForSpeech() {
  std::vector<EngineStart> starts;
  {
    std::lock_guard lock(Mutex());
    for (auto& [kind, entry] : Entries()) {
      // Taking the start out under the lock lets it run once even when two threads speak first
      // together.
      if (entry.start) starts.push_back(std::exchange(entry.start, {}));
    }
  }
  // Runs after the lock is released, since the mutex is not recursive and a start that registers
  // or asks for a probe would deadlock.
  for (const EngineStart& start : starts) start();
}

uint64_t ProbeRequests(EngineKind kind) {
  std::lock_guard lock(Mutex());
  auto it = Requests().find(kind);
  return it == Requests().end() ? 0 : it->second;
}

}  // namespace vocalon
