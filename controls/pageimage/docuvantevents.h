// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_PAGEIMAGE_DOCUVANTEVENTS_H
#define CONTROLS_PAGEIMAGE_DOCUVANTEVENTS_H

// What the page image control tells its host.  Each event goes to every
// connected sink in connection order, on the control's thread.  Buttons:
// 1 left, 2 right, 4 middle, added; shift: 1 Shift, 2 Ctrl, 4 Alt (Alt
// only in the drag events).  The plain mouse events carry client pixels;
// the events ending in Image and the drag events carry page image pixels.

#include <cstdint>
#include <memory>
#include <string>

#include "controls/pageimage/annotationsite.h"

namespace Docuvant {

class CVBDataObject;

class DocuvantEvents {
 public:
  virtual ~DocuvantEvents() = default;
  virtual void SpeechStopped() {}
  virtual void MouseDown(int16_t button, int16_t shift, int32_t x, int32_t y) {
    (void)button, (void)shift, (void)x, (void)y;
  }
  virtual void MouseDownImage(int16_t button, int16_t shift, int32_t x, int32_t y) {
    (void)button, (void)shift, (void)x, (void)y;
  }
  virtual void AnnotationEvent(const AnnotationPtr& annotation, const std::string& event,
                               const AnnotationEventArg& argument) {
    (void)annotation, (void)event, (void)argument;
  }
  virtual void MouseUp(int16_t button, int16_t shift, int32_t x, int32_t y) {
    (void)button, (void)shift, (void)x, (void)y;
  }
  virtual void MouseUpImage(int16_t button, int16_t shift, int32_t x, int32_t y) {
    (void)button, (void)shift, (void)x, (void)y;
  }
  virtual void DraggingStarted(const AnnotationPtr& annotation) { (void)annotation; }
  virtual void DraggingStopped(const AnnotationPtr& annotation) { (void)annotation; }
  virtual void WriteToVistrelPageAsyncDone() {}
  virtual void MouseMove(int16_t button, int16_t shift, int32_t x, int32_t y) {
    (void)button, (void)shift, (void)x, (void)y;
  }
  virtual void MouseMoveImage(int16_t button, int16_t shift, int32_t x, int32_t y) {
    (void)button, (void)shift, (void)x, (void)y;
  }
  virtual void AnnotationClicked(const AnnotationPtr& annotation) { (void)annotation; }
  virtual void DoubleClick(int32_t x, int32_t y) { (void)x, (void)y; }
  virtual void DoubleClickImage(int32_t x, int32_t y) { (void)x, (void)y; }
  virtual void RenderAsyncDone() {}
  virtual void OriginChanged(int32_t top, int32_t left) { (void)top, (void)left; }
  // state: 0 entering, 1 over the page, 2 leaving.  effect may be changed.
  virtual void OLEDragOver(const std::shared_ptr<CVBDataObject>& data, int32_t& effect,
                           int32_t button, int32_t shift, int32_t x, int32_t y, int32_t state) {
    (void)data, (void)effect, (void)button, (void)shift, (void)x, (void)y, (void)state;
  }
  virtual void OLEDragDrop(const std::shared_ptr<CVBDataObject>& data, int32_t& effect,
                           int32_t button, int32_t shift, int32_t x, int32_t y) {
    (void)data, (void)effect, (void)button, (void)shift, (void)x, (void)y;
  }
  virtual void AnnotationDoubleClicked(const AnnotationPtr& annotation) { (void)annotation; }
};

}  // namespace Docuvant

#endif  // CONTROLS_PAGEIMAGE_DOCUVANTEVENTS_H
