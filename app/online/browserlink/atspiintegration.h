// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_ONLINE_BROWSERLINK_ATSPIINTEGRATION_H
#define APP_ONLINE_BROWSERLINK_ATSPIINTEGRATION_H

// The application-integration control on the desktop's accessibility
// bus.  Attaching takes the text object that last had the keyboard focus
// in another program (a word processor's page, an editor, a text field);
// its application object lends that text as one chunk, highlights by
// selecting the span in the program (the bus has no colours), and
// scrolls it into view.
//
// Positions: the window's text has "\r\n" where the program's has a line
// break, so window positions count a line break as two and the program's
// offsets count it as one; the application object turns one into the
// other both ways.
//
// Events, to the advised sink: a window of an attached program activated
// (ApplicationActivatedEvent), a new document loaded in it
// (NewPageEvent), its text changed (ChangedPageEvent, half a second after
// the last change), the user moved its selection (SelectionPageEvent; the
// moves this control made itself are not reported), the program gone
// (ApplicationEndedEvent, looked at every second).  The bus is pumped by a
// 50 ms timer on the loop once it has been opened; the programs' text and
// selection changes are asked for only while one of them is attached.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/online/browserlink/browserlinkports.h"
#include "platform/core/eventloop.h"

namespace zt::atspi {
class Bus;
class TextDocument;
}  // namespace zt::atspi

// A program's text as its window shows it, and positions (0-based, in
// characters) between the two.
class LentText {
 public:
  LentText() = default;
  explicit LentText(const std::string& programText);
  const std::string& WindowText() const { return window_; }
  int32_t ToProgram(int32_t window0) const;
  int32_t ToWindow(int32_t program0) const;

 private:
  std::string window_;
  std::vector<int32_t> breaks_;  // program offsets of the line breaks
};

class AtspiIntegration final : public browserlink::IntegrationControl {
 public:
  static constexpr int64_t kPumpMs = 50;
  static constexpr int64_t kAliveCheckMs = 1000;
  static constexpr int64_t kChangeSettleMs = 500;
  // A selection move within this time after one of ours is ours.
  static constexpr int64_t kOwnMoveMs = 300;

  explicit AtspiIntegration(zt::EventLoop* loop = nullptr);
  ~AtspiIntegration() override;
  AtspiIntegration(const AtspiIntegration&) = delete;
  AtspiIntegration& operator=(const AtspiIntegration&) = delete;

  // The control's events go to sink (null: nowhere).
  void Advise(browserlink::IntegrationEvents* sink);

  // Opens the bus at the first ask (and again while it is not there).
  bool Available(std::string* reason) override;
  std::shared_ptr<browserlink::AttachedApp> AttachToApp(const std::string& programFolder,
                                                        int16_t browserKind) override;
  // The bus has no texts of its own to translate: the reasons it gives
  // go to the program's log as they are.
  void SetLanguage(int32_t) override {}
  // The text object in a window of that title (tools, tests).
  std::shared_ptr<browserlink::AttachedApp> AttachToWindow(const std::string& title);

  class Application;

 private:
  class Listener;
  std::shared_ptr<browserlink::AttachedApp> Attach(std::shared_ptr<zt::atspi::TextDocument> doc);
  std::shared_ptr<Application> Find(int32_t appId);
  // A program let go: none of its events reach the program any more.
  void Forget(int32_t appId);
  // A ChangedPageEvent once the program's text has settled.
  void QueueChange(int32_t appId);
  void Pump();
  void CheckAlive();

  zt::EventLoop& loop_;
  browserlink::IntegrationEvents* sink_ = nullptr;
  std::unique_ptr<zt::atspi::Bus> bus_;
  std::unique_ptr<Listener> listener_;
  zt::TimerId pumpTimer_ = 0;
  int64_t lastAliveCheck_ = 0;
  // The attached programs by process id.
  std::map<int32_t, std::weak_ptr<Application>> attached_;
  std::map<int32_t, zt::TimerId> changeTimers_;
};

#endif  // APP_ONLINE_BROWSERLINK_ATSPIINTEGRATION_H
