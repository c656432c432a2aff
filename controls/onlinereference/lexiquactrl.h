// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_ONLINEREFERENCE_LEXIQUACTRL_H
#define CONTROLS_ONLINEREFERENCE_LEXIQUACTRL_H

// The online reference control: it lists the reference sites and carries
// every result of their worker threads back to its own thread, where its
// sinks hear four events.  A site request always ends with exactly one
// SearchDone or GotArticle, in the order of that request's Progress
// events; RequestLogin is asked on the control's thread while the worker
// waits for the answer.
//
//   auto ctrl = CLexiquaCtrl::Create();          // on the UI thread
//   ctrl->Advise(sink);
//   auto site = ctrl->ReferenceSites()->At(2);   // "Wikipedia (English)"
//   site->SearchForEntry("Ada Lovelace");        // returns at once
//   // sink: Progress(site, 0), Progress(site, 2048) ...,
//   //       SearchDone(site, article, 0, "")      on the UI thread
//
// A request holds the control and its site while it runs, so the host
// may drop them at any time; what a request reports after the host went
// reaches no one.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "controls/onlinereference/referencesettings.h"

namespace zt {
class EventLoop;
}

namespace lexiqua {

class CArticle;
class CReferenceSite;
class CReferenceSites;

// What a host hears; every call comes on the control's thread.
class LexiquaCtrlEvents {
 public:
  virtual ~LexiquaCtrlEvents() = default;
  // article is null when err is not 0.
  virtual void SearchDone(const std::shared_ptr<CReferenceSite>& site,
                          const std::shared_ptr<CArticle>& article, int32_t err,
                          const std::string& errMsg) {
    (void)site, (void)article, (void)err, (void)errMsg;
  }
  virtual void GotArticle(const std::shared_ptr<CReferenceSite>& site,
                          const std::shared_ptr<CArticle>& article, int32_t err,
                          const std::string& errMsg) {
    (void)site, (void)article, (void)err, (void)errMsg;
  }
  virtual void Progress(const std::shared_ptr<CReferenceSite>& site, int32_t downloaded) {
    (void)site, (void)downloaded;
  }
  // cancel comes in true; a sink that answers fills the two texts and sets
  // it false.  The password is registered as a secret by the control.
  virtual void RequestLogin(const std::shared_ptr<CReferenceSite>& site, int32_t requestCount,
                            std::string& userName, std::string& password, bool& cancel) {
    (void)site, (void)requestCount, (void)userName, (void)password, (void)cancel;
  }
};

// Receives the control's warnings to the user (text, caption) on the
// control's thread.
using WarningHandler = std::function<void(const std::string& text, const std::string& caption)>;

// What the host hands a control as it makes it; left empty, the program's
// own behaviour.
struct LexiquaCtrlOptions {
  // The sites' addresses and limits; none: the defaults with the machine
  // settings over them, read when the site list is made.
  std::optional<ReferenceSettings> settings;
  // Where the warnings go; none: the program's reporter.
  WarningHandler warnings;
};

class CLexiquaCtrl : public std::enable_shared_from_this<CLexiquaCtrl> {
 public:
  // On the control's thread; loop is that thread's (null: the UI loop).
  static std::shared_ptr<CLexiquaCtrl> Create(zt::EventLoop* loop = nullptr,
                                              LexiquaCtrlOptions options = {});
  ~CLexiquaCtrl();
  CLexiquaCtrl(const CLexiquaCtrl&) = delete;
  CLexiquaCtrl& operator=(const CLexiquaCtrl&) = delete;

  // The sinks hear the events in the order they were connected.
  int32_t Advise(std::shared_ptr<LexiquaCtrlEvents> sink);
  void Unadvise(int32_t cookie);

  // The fourteen sites, made on the first call; the same list every time
  // (null only when it could not be made, reported).
  std::shared_ptr<CReferenceSites> ReferenceSites();

  // From any thread: on the control's thread the event fires at once,
  // from any other it is queued in order.
  void FireProgress(const std::shared_ptr<CReferenceSite>& site, uint32_t bytes);
  void FireSearchDone(const std::shared_ptr<CReferenceSite>& site, int32_t code,
                      const std::shared_ptr<CArticle>& article);
  void FireGotArticle(const std::shared_ptr<CReferenceSite>& site, int32_t code,
                      const std::shared_ptr<CArticle>& article);
  // Asks the sinks and waits for the answer (bounded); true means
  // cancelled (also with no sink, or when the control went away);
  // otherwise the two texts hold the answer.
  bool FireRequestLogin(const std::shared_ptr<CReferenceSite>& site, int32_t requestCount,
                        std::string& userName, std::string& password);
  // A warning for the user, shown on the control's thread.
  void PostWarning(const std::string& text, const std::string& caption);
  // The completion event, always queued (for a request whose worker
  // could not be started, so the host never hears it inside its call).
  void QueueDone(bool search, const std::shared_ptr<CReferenceSite>& site, int32_t code);
  // Lets go of what a worker held on the control's thread, so that the
  // last reference to the control, its sites or the host's sinks is never
  // dropped on a worker.
  void ReleaseOnControlThread(std::shared_ptr<void> held);

  bool IsControlThread() const;

 private:
  struct Token {};

 public:
  CLexiquaCtrl(Token, zt::EventLoop* loop, LexiquaCtrlOptions options);

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
  void DeliverDone(bool search, const std::shared_ptr<CReferenceSite>& site, int32_t code,
                   const std::shared_ptr<CArticle>& article);
  void DeliverProgress(const std::shared_ptr<CReferenceSite>& site, uint32_t bytes);
  bool DeliverRequestLogin(const std::shared_ptr<CReferenceSite>& site, int32_t requestCount,
                           std::string& userName, std::string& password);
};

}  // namespace lexiqua

#endif  // CONTROLS_ONLINEREFERENCE_LEXIQUACTRL_H
