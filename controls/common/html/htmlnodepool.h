// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_COMMON_HTML_HTMLNODEPOOL_H
#define CONTROLS_COMMON_HTML_HTMLNODEPOOL_H

// The process-wide pool of HTML nodes.  Records come in blocks of 200 and
// are recycled through one free list, so parsing a page costs no allocation
// per node.  Every thread of the process shares the pool; taking and
// returning a node is serialised by one lock held for that step only.
// Blocks stay with the pool for the life of the process.

#include <cstddef>

namespace ctlcommon {

class CHTMLNode;

class HTMLNodePool {
 public:
  static constexpr std::size_t kBlockSize = 200;

  // A fresh, empty node.
  static CHTMLNode* Take();
  // Destroys the node's strings and attributes and keeps the record.
  static void Release(CHTMLNode* node);
  // Releases a whole list, first to the end along Next, under one lock.
  static void ReleaseList(CHTMLNode* first);

  // Nodes for one long run (a parse), taken from the pool many at a time
  // under one lock; whatever is left goes back when the batch ends.
  class Batch {
   public:
    Batch() = default;
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
    CHTMLNode* Take();

   private:
    static constexpr std::size_t kBatch = 128;
    void* records_[kBatch];
    std::size_t count_ = 0;
  };

  // For tests: blocks allocated so far and records on the free list.
  static std::size_t BlockCount();
  static std::size_t FreeCount();
};

}  // namespace ctlcommon

#endif  // CONTROLS_COMMON_HTML_HTMLNODEPOOL_H
