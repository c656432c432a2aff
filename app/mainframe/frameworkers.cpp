// Zandrel Tessaly - GPL-3.0-or-later
#include "app/mainframe/frameworkers.h"

#include <map>

namespace mainframe {
namespace {

// Keeps one process-wide table from procedure name to callable, built on first use. SetWorker
// fills or empties an entry, and the Call functions look a name up and run a copy of its callable
// on a WorkerCall.
std::map<std::string, Worker, std::less<>>& Workers() {
  static std::map<std::string, Worker, std::less<>> workers;
  return workers;
}

}  // namespace

void SetWorker(std::string_view name, Worker worker) {
  auto& workers = Workers();
  if (worker) {
    workers[std::string(name)] = std::move(worker);
  } else if (auto it = workers.find(name); it != workers.end()) {
    workers.erase(it);
  }
}

bool HasWorker(std::string_view name) { return Workers().count(name) > 0; }

Worker GetWorker(std::string_view name) {
  auto& workers = Workers();
  auto it = workers.find(name);
  return it == workers.end() ? Worker() : it->second;
}

// The call is taken by value, so text the worker writes back is lost.
int32_t CallWorker(std::string_view name, WorkerCall call) { return CallWorkerInto(name, call); }

int32_t CallWorkerInto(std::string_view name, WorkerCall& call) {
  auto& workers = Workers();
  auto it = workers.find(name);
  if (it == workers.end()) throw WorkerMissing(std::string(name));
  // A copy: the worker may replace itself while it runs.
  Worker worker = it->second;
  return worker(call);
}

int32_t CallWorkerQuietly(std::string_view name, WorkerCall call, int32_t fallback) {
  // Only a missing worker gives the fallback; an exception from one that runs still reaches the
  // caller.
  if (!HasWorker(name)) return fallback;
  return CallWorkerInto(name, call);
}

void ResetWorkers() { Workers().clear(); }

}  // namespace mainframe
