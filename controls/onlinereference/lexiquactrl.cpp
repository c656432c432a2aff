// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/onlinereference/lexiquactrl.h"

#include <thread>
#include <utility>
#include <vector>

#include "controls/common/callbackwnd.h"
#include "controls/onlinereference/referencesettings.h"
#include "controls/onlinereference/referencesites.h"
#include "controls/onlinereference/resultcodes.h"
#include "platform/core/errors.h"
#include "platform/core/eventloop.h"
#include "platform/core/secrets.h"

namespace lexiqua {
namespace {

// A user takes their time over a log-in prompt; past this the request
// gives up as if cancelled rather than wait for ever.
constexpr int kLoginWaitMs = 30 * 60 * 1000;

}  // namespace

// Holds the control's state, and with it the rule for threads: the sinks, the cookie counter and
// the site list have no lock, so they belong to the control's thread. Workers touch only the
// options, the thread id and the callback window. The Fire methods compare thread ids and either
// call the matching Deliver method directly or hand it to the callback, which runs it on the
// control's thread. The Deliver methods alone call the sinks.
struct CLexiquaCtrl::Impl {
  Impl(zt::EventLoop* l, LexiquaCtrlOptions o)
      : loop(l ? l : &zt::EventLoop::Ui()), options(std::move(o)), callback("Lexiqua Callback Window", loop) {}
  zt::EventLoop* loop;
  // Set once, before any worker: read from every thread without a lock.
  const LexiquaCtrlOptions options;
  // Taken from whichever thread constructs the control, which is why Create must run on the thread
  // of the loop it is given.
  std::thread::id thread = std::this_thread::get_id();
  ctlcommon::CCallbackWnd callback;
  std::vector<std::pair<int32_t, std::shared_ptr<LexiquaCtrlEvents>>> sinks;
  // Cookies start at 1 and are not reused after Unadvise, so the 0 that Advise answers for a null
  // sink never names a connection.
  int32_t nextCookie = 1;
  std::shared_ptr<CReferenceSites> sites;
};

std::shared_ptr<CLexiquaCtrl> CLexiquaCtrl::Create(zt::EventLoop* loop, LexiquaCtrlOptions options) {
  return std::make_shared<CLexiquaCtrl>(Token{}, loop, std::move(options));
}

CLexiquaCtrl::CLexiquaCtrl(Token, zt::EventLoop* loop, LexiquaCtrlOptions options)
    : d_(std::make_unique<Impl>(loop, std::move(options))) {}

CLexiquaCtrl::~CLexiquaCtrl() {
  // Calls still queued would run against a control that is gone.
  d_->callback.Close();
}

bool CLexiquaCtrl::IsControlThread() const { return std::this_thread::get_id() == d_->thread; }

int32_t CLexiquaCtrl::Advise(std::shared_ptr<LexiquaCtrlEvents> sink) {
  if (!sink) return 0;
  const int32_t cookie = d_->nextCookie++;
  d_->sinks.emplace_back(cookie, std::move(sink));
  return cookie;
}

void CLexiquaCtrl::Unadvise(int32_t cookie) {
  // An unknown cookie, 0 included, matches nothing and leaves the list as it was.
  std::erase_if(d_->sinks, [&](const auto& s) { return s.first == cookie; });
}

std::shared_ptr<CReferenceSites> CLexiquaCtrl::ReferenceSites() {
  return zt::GuardValue<std::shared_ptr<CReferenceSites>>("CLexiquaCtrl::ReferenceSites", nullptr, [&] {
    if (!d_->sites) {
      const auto& chosen = d_->options.settings;
      // The sites get a weak reference to the control, since the control owns the list and a
      // strong one would keep both alive for ever. The settings are fixed here, on the first call.
      d_->sites = std::make_shared<CReferenceSites>(weak_from_this(), chosen ? *chosen : MachineReferenceSettings());
    }
    return d_->sites;
  });
}

void CLexiquaCtrl::DeliverProgress(const std::shared_ptr<CReferenceSite>& site, uint32_t bytes) {
  // A copy: a sink may disconnect (or connect another) inside its event.
  const auto sinks = d_->sinks;
  // Walking the copy means that a sink which disconnects during the event may still hear this one,
  // and a sink connected during it hears only later ones.
  for (const auto& entry : sinks) {
    const auto& sink = entry.second;
    zt::Guard("CLexiquaCtrl::FireProgress", [&] { sink->Progress(site, static_cast<int32_t>(bytes)); });
  }
}

void CLexiquaCtrl::DeliverDone(bool search, const std::shared_ptr<CReferenceSite>& site, int32_t code,
                               const std::shared_ptr<CArticle>& article) {
  const std::string text = ResultText(code);
  const auto sinks = d_->sinks;
  for (const auto& entry : sinks) {
    const auto& sink = entry.second;
    zt::Guard(search ? "CLexiquaCtrl::FireSearchDone" : "CLexiquaCtrl::FireGotArticle", [&] {
      if (search) sink->SearchDone(site, article, code, text);
      else sink->GotArticle(site, article, code, text);
    });
  }
}

bool CLexiquaCtrl::DeliverRequestLogin(const std::shared_ptr<CReferenceSite>& site, int32_t requestCount,
                                       std::string& userName, std::string& password) {
  // Starts as cancelled, so with no sink, or none that answers, the request is refused. The sinks
  // share these three variables in turn: a later sink sees what an earlier one filled in and can
  // overrule it, and the last value of cancel counts.
  bool cancel = true;
  std::string user;
  std::string pass;
  const auto sinks = d_->sinks;
  for (const auto& entry : sinks) {
    const auto& sink = entry.second;
    zt::Guard("CLexiquaCtrl::FireRequestLogin",
              [&] { sink->RequestLogin(site, requestCount, user, pass, cancel); });
  }
  if (cancel) return true;
  // Registered before the password leaves this method, so no caller holds it unregistered. On a
  // cancel the caller's two texts stay untouched.
  zt::secrets::Register(pass);
  userName = std::move(user);
  password = std::move(pass);
  return false;
}

void CLexiquaCtrl::FireProgress(const std::shared_ptr<CReferenceSite>& site, uint32_t bytes) {
  if (IsControlThread()) {
    DeliverProgress(site, bytes);
    return;
  }
  // The queued call holds the control and the site through its shared pointers, so both outlive
  // the worker that posted it. Raw pointers here could dangle by the time the call runs.
  d_->callback.Post(ctlcommon::MakeFuncCall(
      [self = shared_from_this(), site, bytes] { self->DeliverProgress(site, bytes); }));
}

void CLexiquaCtrl::FireSearchDone(const std::shared_ptr<CReferenceSite>& site, int32_t code,
                                  const std::shared_ptr<CArticle>& article) {
  if (IsControlThread()) {
    DeliverDone(true, site, code, article);
    return;
  }
  d_->callback.Post(ctlcommon::MakeFuncCall(
      [self = shared_from_this(), site, code, article] { self->DeliverDone(true, site, code, article); }));
}

void CLexiquaCtrl::FireGotArticle(const std::shared_ptr<CReferenceSite>& site, int32_t code,
                                  const std::shared_ptr<CArticle>& article) {
  if (IsControlThread()) {
    DeliverDone(false, site, code, article);
    return;
  }
  d_->callback.Post(ctlcommon::MakeFuncCall(
      [self = shared_from_this(), site, code, article] { self->DeliverDone(false, site, code, article); }));
}

bool CLexiquaCtrl::FireRequestLogin(const std::shared_ptr<CReferenceSite>& site, int32_t requestCount,
                                    std::string& userName, std::string& password) {
  // On the control's own thread the sinks are asked directly; waiting here for a call that this
  // same thread has to run would block it.
  if (IsControlThread()) return DeliverRequestLogin(site, requestCount, userName, password);
  // The answer lives in the call's own state, so a worker that stopped
  // waiting never leaves the control's thread writing into its stack.
  struct Answer {
    bool cancelled = true;
    std::string user;
    std::string password;
  };
  auto answer = std::make_shared<Answer>();
  answer->user = userName;
  answer->password = password;
  // Captures the answer by shared pointer, not the caller's two string references, which may be
  // gone if the wait ends first.
  auto call = ctlcommon::MakeFuncCall([self = shared_from_this(), site, requestCount, answer] {
    answer->cancelled = self->DeliverRequestLogin(site, requestCount, answer->user, answer->password);
  });
  // The order of the two tests matters: unless the call ran to its end, the control's thread may
  // still be writing the answer, so it is read only after kRan. A timeout, at 30 * 60 * 1000 =
  // 1800000 ms, counts as a cancel, as does a call that could not run.
  if (d_->callback.Send(call, kLoginWaitMs) != ctlcommon::WaitResult::kRan || answer->cancelled) return true;
  userName = answer->user;
  password = answer->password;
  return false;
}

void CLexiquaCtrl::QueueDone(bool search, const std::shared_ptr<CReferenceSite>& site, int32_t code) {
  // Posts even on the control's thread, unlike the Fire methods, so the host's call returns before
  // the event arrives. The article is null because no worker ran to make one.
  d_->callback.Post(ctlcommon::MakeFuncCall(
      [self = shared_from_this(), search, site, code] { self->DeliverDone(search, site, code, nullptr); }));
}

void CLexiquaCtrl::ReleaseOnControlThread(std::shared_ptr<void> held) {
  // Already on the right thread: held is a by-value parameter, so its reference goes as the call
  // ends.
  if (IsControlThread()) return;
  // When the post is refused the control is closing and the references
  // go here; nothing of the host is left to release then.
  d_->callback.Post(ctlcommon::MakeFuncCall([held = std::move(held)]() mutable { held.reset(); }));
}

void CLexiquaCtrl::PostWarning(const std::string& text, const std::string& caption) {
  // Copies the texts and the handler instead of capturing the control, so a queued warning does
  // not depend on the control's lifetime.
  auto show = [text, caption, handler = d_->options.warnings] {
    if (handler) {
      handler(text, caption);
      return;
    }
    // The reporter takes the text from the pending error, which is cleared afterwards so that
    // later code does not find this warning there.
    zt::SetPendingError(zt::errnum::kInvalidCall, text);
    zt::Report(false, caption);
    zt::ClearPendingError();
  };
  if (IsControlThread()) {
    zt::Guard("CLexiquaCtrl::PostWarning", show);
    return;
  }
  d_->callback.Post(ctlcommon::MakeFuncCall([show] { zt::Guard("CLexiquaCtrl::PostWarning", show); }));
}

}  // namespace lexiqua
