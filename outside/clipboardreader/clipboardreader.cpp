// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/clipboardreader/clipboardreader.h"

#include <QClipboard>
#include <QGuiApplication>

#include "platform/core/text.h"
#include "platform/forms/runtime.h"
#include "platform/registry/registry.h"

namespace zt::clipboardreader {

// Puts text on the clipboard for a reader and afterwards restores what was there. Begin saves the
// current text, TakeSelection may overwrite it with the primary selection and notes what it wrote,
// and End restores the saved text only while the clipboard still equals that note. Begin must run
// before TakeSelection, because End puts back whatever Begin last stored.
struct ClipboardReader::Impl {
  QString saved;
  bool hadSaved = false;
  QString placed;  // what this control put on the clipboard
  bool changed = false;
};

ClipboardReader::ClipboardReader() : d_(std::make_unique<Impl>()) { zt::forms::Runtime::Start(); }
ClipboardReader::~ClipboardReader() = default;

void ClipboardReader::Begin() {
  QClipboard* c = QGuiApplication::clipboard();
  d_->saved = c->text(QClipboard::Clipboard);
  d_->hadSaved = !d_->saved.isEmpty();
  d_->changed = false;
}

bool ClipboardReader::ReadSettings(const std::string& key) {
  try {
    auto& registry = zt::registry::RegistryControl::Instance();
    const auto value = registry.ReadValue(registry.CurrentUserRoot(), key, "UseClipboard");
    // A missing value gives true. Trimming and ignoring case mean that " false " still counts as
    // "False".
    return !(value && zt::text::EqualsNoCase(zt::text::Trim(*value), "False"));
  } catch (...) {
    return true;  // an unreadable setting: the clipboard as it is
  }
}

bool ClipboardReader::TakeSelection(bool& flag) {
  QClipboard* c = QGuiApplication::clipboard();
  // The clipboard is only read here, so changed stays false and End leaves it alone.
  if (flag) return !c->text(QClipboard::Clipboard).isEmpty();
  if (!c->supportsSelection()) return false;
  const QString marked = c->text(QClipboard::Selection);
  if (marked.isEmpty()) return false;
  c->setText(marked, QClipboard::Clipboard);
  d_->placed = marked;
  d_->changed = true;
  return true;
}

bool ClipboardReader::HasText() { return !QGuiApplication::clipboard()->text(QClipboard::Clipboard).isEmpty(); }

void ClipboardReader::End() {
  if (!d_->changed) return;
  d_->changed = false;
  QClipboard* c = QGuiApplication::clipboard();
  if (c->text(QClipboard::Clipboard) != d_->placed) return;  // someone copied meanwhile
  if (d_->hadSaved) c->setText(d_->saved, QClipboard::Clipboard);
  else c->clear(QClipboard::Clipboard);
}

}  // namespace zt::clipboardreader
