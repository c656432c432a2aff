// Zandrel Tessaly - GPL-3.0-or-later
// The find and replace dialog and the Find Object window never stand side
// by side: each closes the other as it opens.
#pragma once

namespace program {

class ReplaceDialogCloser {
 public:
  virtual ~ReplaceDialogCloser() = default;
  virtual void CloseReplaceDialog() = 0;
};

class FindObjectCloser {
 public:
  virtual ~FindObjectCloser() = default;
  virtual void CloseFindObject() = 0;
};

}  // namespace program
