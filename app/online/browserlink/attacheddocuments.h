// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_ONLINE_BROWSERLINK_ATTACHEDDOCUMENTS_H
#define APP_ONLINE_BROWSERLINK_ATTACHEDDOCUMENTS_H

// The document windows that show another program's text: the window of a
// browser add-on connection, the window of an attached application, and
// the extracted-text window filled from the clipboard; the look-ups that
// find them in the open-documents table; the floating app bar; and the
// hidden controls' two timers that bring an application back to the front
// and end the integration once its last window has gone.
//
// Owned by frmAppIntegration, on its loop.  The waits of extract-and-read
// are timers: the command returns at once and its steps follow 250 ms
// apart, so the program stays responsive while the other application
// hands over its selection.

#include <cstdint>
#include <memory>
#include <string>

#include "app/online/browserlink/browserlinkports.h"
#include "app/online/browserlink/webface.h"
#include "platform/core/eventloop.h"

class frmAppIntegration;

class AttachedDocuments final : public browserlink::SelectionReading {
 public:
  static constexpr int64_t kExtractStepMs = 250;
  static constexpr int64_t kCloseIntegrationMs = 100;

  AttachedDocuments(browserlink::BrowserLinkPorts ports, frmAppIntegration& form, zt::EventLoop& loop);
  ~AttachedDocuments() override;
  AttachedDocuments(const AttachedDocuments&) = delete;
  AttachedDocuments& operator=(const AttachedDocuments&) = delete;

  // ---- finding the windows (0: none)
  int16_t ExtractedTextDocumentTag();
  int16_t ApplicationDocumentTag(int32_t appId);
  int16_t ActiveApplicationDocumentTag();
  // Fills the window with its application's text (in browser mode: asks
  // the add-on for it).
  void GetApplicationText(int16_t tag);

  // ---- making them
  int16_t CreateMozillaDocument(int16_t socket);
  void CreateAppIntegrationDocument(std::shared_ptr<browserlink::AttachedApp> app, int32_t appId);
  int16_t CreateTextExtractionDocument();

  // ---- the app bar and extract-and-read
  void SwitchToAppBar();
  // Starts extract-and-read: the selected text of the program in front
  // fills the extracted-text window and is read aloud.  A second one
  // while one runs does nothing.
  void ExtractAndReadCommand(bool flag) override;
  bool Extracting() const;

  // ---- the hidden controls' timers
  void StartAppActivateTimer(int16_t tag);
  void StartCloseIntegrationTimer(int16_t tag);
  void StopTimers();

 private:
  void ExtractTakeSelection();
  void ExtractFill();
  void AppActivateTimer();
  void CloseIntegrationTimer();

  browserlink::BrowserLinkPorts p_;
  frmAppIntegration& form_;
  zt::EventLoop& loop_;
  zt::TimerId activateTimer_ = 0, closeTimer_ = 0, extractTimer_ = 0;
  int16_t activateTag_ = 0, closeTag_ = 0;
  bool extracting_ = false, extractFlag_ = false;
  int16_t extractTag_ = 0;
};

#endif  // APP_ONLINE_BROWSERLINK_ATTACHEDDOCUMENTS_H
