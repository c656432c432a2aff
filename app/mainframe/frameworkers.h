// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_MAINFRAME_FRAMEWORKERS_H
#define APP_MAINFRAME_FRAMEWORKERS_H

// The procedures of other subsystems that the main frame's start-up, close
// and commands call ("fileModule.OpenFile", "Reading.CloseAllDocs",
// "HelpModule.ShowHelpContents" ...), by name.  The subsystems fill them as
// they land (SetWorker), the way they fill command targets.
//
// A worker that is not there yet is silent where the program calls it on
// its own (the frame's load and activation, the close): CallWorkerQuietly gives
// the fallback.  Inside a user's command CallWorker raises WorkerMissing, and
// the command tells the user "<caption>: not available yet" and stops.

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace mainframe {

// What a worker is given; each worker documents which fields it reads.
struct WorkerCall {
  std::string text;
  int32_t number = 0;
  bool flag = false;
  std::string caption;
};

// A worker may give a text back in call.text.  The result is the worker's number (a document tag, a format, a
// yes/no as 1/0); 0 when it has none.
using Worker = std::function<int32_t(WorkerCall&)>;

class WorkerMissing : public std::runtime_error {
 public:
  explicit WorkerMissing(const std::string& name) : std::runtime_error(name), name_(name) {}
  const std::string& Name() const { return name_; }

 private:
  std::string name_;
};

// Fills (an empty function empties) a worker.
void SetWorker(std::string_view name, Worker worker);
bool HasWorker(std::string_view name);
// The worker of that name, empty when none (to wrap it).
Worker GetWorker(std::string_view name);
int32_t CallWorker(std::string_view name, WorkerCall call = {});
// As CallWorker; what the worker gives back in call.text stays there.
int32_t CallWorkerInto(std::string_view name, WorkerCall& call);
int32_t CallWorkerQuietly(std::string_view name, WorkerCall call = {}, int32_t fallback = 0);
// Empties every worker (tests).
void ResetWorkers();

}  // namespace mainframe

#endif  // APP_MAINFRAME_FRAMEWORKERS_H
