// Zandrel Tessaly - GPL-3.0-or-later
#include "app/documents/formats/conversionwait.h"

#include <memory>

#include "app/core/application.h"
#include "platform/core/errors.h"
#include "platform/core/eventloop.h"

namespace fileFormats {
namespace {

using namespace zt::forms;

// How often the window looks whether the conversion ended.
constexpr int64_t kCheckMs = 100;

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

frmConverting::frmConverting()
    : Form("frmConverting"),
      lblConverting(Add<Label>("lblConverting")),
      barBusy(Add<ProgressBar>("barBusy")),
      cmdCancel(Add<CommandButton>("cmdCancel")) {
  SetFont({"MS Sans Serif", 8.25});
  SetBorderStyle(BorderStyle::FixedDialog);
  SetMinMaxButtons(false);
  SetShowInTaskbar(false);
  SetStartUpPosition(StartUpPosition::CenterScreen);
  SetCaption("Converting");
  Resize(5400, 1710);
  lblConverting.Move(120, 120, 5040, 480);
  lblConverting.SetWordWrap(true);
  barBusy.Move(120, 660, 5040, 255);
  barBusy.SetPercent(-1);
  cmdCancel.Move(4065, 1080, 1095, 375);
  cmdCancel.SetCaption("&Cancel");
  cmdCancel.SetCancel(true);
  cmdCancel.Click = [this] { Close(); };
}

frmConverting::~frmConverting() {
  if (timer_) zt::EventLoop::Ui().StopTimer(timer_);
}

bool frmConverting::Wait(zt::shell::Child& job, const std::string& source, int64_t timeoutMs) {
  job_ = &job;
  cancelled_ = false;
  closing_ = false;
  deadline_ = zt::EventLoop::Ui().GetClock().NowMs() + timeoutMs;
  lblConverting.SetCaption("LibreOffice is converting " + NameOf(source) + ". This may take a while.");
  timer_ = zt::EventLoop::Ui().StartTimer(kCheckMs, true, [this] { Check(); }, "frmConverting.Check");
  try {
    // Back once the conversion ended (Check) or the user gave it up; the
    // program's keys stay with the window meanwhile.
    const app::ModalDialogGuard modal;
    Show(true);
  } catch (const zt::Error&) {
    // No window can be shown now (another modal one is up): the wait is
    // the caller's, to the end.
    zt::ClearPendingError();
    job.Wait(std::max<int64_t>(0, deadline_ - zt::EventLoop::Ui().GetClock().NowMs()));
  }
  zt::EventLoop::Ui().StopTimer(timer_);
  timer_ = 0;
  job_ = nullptr;
  closing_ = true;
  Unload();
  return !cancelled_;
}

void frmConverting::Check() {
  if (!job_ || !Visible()) return;
  if (job_->Running() && zt::EventLoop::Ui().GetClock().NowMs() < deadline_) return;
  closing_ = true;
  Hide();
}

void frmConverting::OnQueryUnload(bool& cancel, int) {
  if (closing_) return;
  // The close box and Cancel give the conversion up; the window goes when
  // the wait ends.
  cancelled_ = true;
  cancel = true;
  if (job_) job_->Terminate(2000);
  closing_ = true;
  Hide();
}

zt::shell::OfficeWait ConversionWindowWait() {
  return [](zt::shell::Child& job, const std::string& source, int64_t timeoutMs) {
    frmConverting window;
    return window.Wait(job, source, timeoutMs);
  };
}

}  // namespace fileFormats
