// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_CORE_WORKERTHREAD_H
#define PLATFORM_CORE_WORKERTHREAD_H

// A worker thread with its own event loop, and a road back to the thread
// that created it (its owner, normally the UI thread).  Packaged calls
// posted to either side run there one at a time, in posting order.
//
// (The controls know it as CCallableThread.)
//
//   class CVoiceThread : public WorkerThread {
//    protected:
//     bool InitInstance() override { return engine_.Open(); }
//     int ExitInstance() override { engine_.Close(); return 0; }
//   };
//   CVoiceThread t;              // on the UI thread
//   t.Start();                   // InitInstance runs on the new thread
//   t.PostToThread(MakeCall(&voice, &CVoice::Speak, text));
//   ...                          // the worker posts events back:
//   t.PostToMainThread(MakeCall(&ctrl, &CVocalonCtrl::FireWord, pos));
//   t.Shutdown(kInfinite);       // queued calls run, then the thread ends
//
// The object is owned by its creator and never deletes itself.  A derived
// class calls Shutdown in its own destructor, so that ExitInstance still
// finds the derived object; the base destructor, as a last resort, drops
// the owner's queued calls and waits a bounded time for the worker.

#include <memory>
#include <thread>

#include "platform/core/callchannel.h"

namespace zt {

class WorkerThread {
 public:
  // owner: the loop of the creating thread (null: the program's UI loop).
  explicit WorkerThread(EventLoop* owner = nullptr);
  virtual ~WorkerThread();
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;

  // Every wait below runs on the process clock (clock.h).
  //
  // Starts the worker and waits up to readyTimeoutMs for InitInstance;
  // true when the worker is ready for calls.  Starts once.
  bool Start(int readyTimeoutMs = 10000);
  // InitInstance succeeded and the worker takes calls.
  bool IsReady() const;
  bool IsWorkerThread() const;
  std::thread::id ThreadId() const;

  // Runs the call on the worker and waits up to timeoutMs.  On the worker
  // itself the call runs at once.
  WaitResult ExecuteInThread(CallPtr call, int timeoutMs);
  // Queues the call on the worker and returns at once; refused after
  // Shutdown.
  bool PostToThread(CallPtr call);
  // Queues the call on the owner; dropped once the owner's calls were
  // flushed.
  bool PostToMainThread(CallPtr call);

  // Ends the worker after the calls queued before this one.  From the
  // owner's thread it first drops the owner's queued calls and waits up to
  // timeoutMs for the worker to end (kRan when it did).  From the worker it
  // returns at once; the thread ends when the running call returns.
  virtual WaitResult Shutdown(int timeoutMs);

  // Runs the call on the worker, waiting without limit.
  void SendToWorker(CallPtr call);
  // Runs the call on the worker and waits up to timeoutMs; called on the
  // owner's thread, the owner's queued calls and due timers run meanwhile,
  // as they arrive, so a worker waiting on the owner cannot deadlock with
  // it.
  WaitResult CallOnWorkerAndWait(CallPtr call, int timeoutMs);
  // Runs the call on the owner and waits; kDropped at once when the
  // owner's calls were flushed, or later when they are flushed meanwhile.
  WaitResult CallOnOwnerAndWait(CallPtr call, int timeoutMs);
  // Runs the call on the owner, waiting until it ran or was dropped.
  void SendToOwner(CallPtr call);

  EventLoop& OwnerLoop() const;

  // A worker that serves the whole process until it ends: not counted
  // among the running threads (Thread::KeepForTheProcess).
  void KeepForTheProcess();

 protected:
  // On the worker, before any call.  False ends the thread.
  virtual bool InitInstance() { return true; }
  // On the worker, after the last call.
  virtual int ExitInstance() { return 0; }
  // Drops the owner's queued calls unrun (their waiters are released) and
  // refuses later ones.
  void FlushMainThreadCalls();

 private:
  struct Impl;
  std::shared_ptr<Impl> d_;
  void WorkerMain(std::shared_ptr<Impl> d);
};

}  // namespace zt

#endif  // PLATFORM_CORE_WORKERTHREAD_H
