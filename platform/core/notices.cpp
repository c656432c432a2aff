// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/core/notices.h"

#include <atomic>
#include <cstdio>

#include "platform/core/eventloop.h"
#include "platform/core/secrets.h"

namespace zt {
namespace {
std::atomic<NoticeSink*> gSink{nullptr};

int ToErrorStream(const Notice& notice) {
  const std::string text = secrets::Redact(notice.text);
  std::fprintf(stderr, "%s%s%s\n", notice.caption.c_str(), notice.caption.empty() ? "" : ": ",
               text.c_str());
  return mb::kAnswerOk;
}

int ShowHere(const Notice& notice) {
  if (NoticeSink* sink = gSink.load()) return sink->Show(notice);
  return ToErrorStream(notice);
}
}  // namespace

void SetNoticeSink(NoticeSink* sink) { gSink.store(sink); }
NoticeSink* GetNoticeSink() { return gSink.load(); }

int ShowNotice(const Notice& notice) {
  EventLoop* ui = EventLoop::UiOrNull();
  // Before the windows run there is no UI thread to show a box on.
  if (ui == nullptr) return ToErrorStream(notice);
  if (ui->IsLoopThread()) return ShowHere(notice);
  // No window ever opens on a worker: the UI thread shows it when it can.
  ui->Post([notice] { ShowHere(notice); }, "ShowNotice");
  return mb::kNotShown;
}

}  // namespace zt
