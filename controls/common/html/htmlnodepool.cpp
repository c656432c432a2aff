// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/common/html/htmlnodepool.h"

#include <algorithm>
#include <mutex>
#include <new>
#include <vector>

#include "controls/common/html/htmlnode.h"

namespace ctlcommon {
namespace {

// A record's storage; a node is built in it only while taken.
union Record {
  Record() {}
  ~Record() {}
  CHTMLNode node;
};

// The free records are kept as a stack of pointers, so taking many at once
// copies pointers instead of walking records scattered over memory.
struct Pool {
  std::mutex mutex;
  std::vector<Record*> blocks;
  std::vector<Record*> freeList;  // the next one to take at the back
};

// Never destroyed: documents held by static objects may return their nodes
// during process exit.
Pool& ThePool() {
  static Pool* pool = new Pool;
  return *pool;
}

// Caller holds the lock.
void GrowLocked(Pool& pool) {
  Record* block = new Record[HTMLNodePool::kBlockSize];
  pool.blocks.push_back(block);
  for (std::size_t i = HTMLNodePool::kBlockSize; i-- > 0;) pool.freeList.push_back(&block[i]);
}

}  // namespace

CHTMLNode* HTMLNodePool::Take() {
  Pool& pool = ThePool();
  Record* r;
  {
    std::lock_guard<std::mutex> lock(pool.mutex);
    if (pool.freeList.empty()) GrowLocked(pool);
    r = pool.freeList.back();
    pool.freeList.pop_back();
  }
  return new (&r->node) CHTMLNode();
}

CHTMLNode* HTMLNodePool::Batch::Take() {
  if (count_ == 0) {
    Pool& pool = ThePool();
    std::lock_guard<std::mutex> lock(pool.mutex);
    while (pool.freeList.size() < kBatch) GrowLocked(pool);
    const auto from = pool.freeList.end() - static_cast<std::ptrdiff_t>(kBatch);
    std::copy(from, pool.freeList.end(), reinterpret_cast<Record**>(records_));
    pool.freeList.erase(from, pool.freeList.end());
    count_ = kBatch;
  }
  Record* r = reinterpret_cast<Record**>(records_)[--count_];
  return new (&r->node) CHTMLNode();
}

HTMLNodePool::Batch::~Batch() {
  if (count_ == 0) return;
  Pool& pool = ThePool();
  std::lock_guard<std::mutex> lock(pool.mutex);
  Record** records = reinterpret_cast<Record**>(records_);
  pool.freeList.insert(pool.freeList.end(), records, records + count_);
}

void HTMLNodePool::Release(CHTMLNode* node) {
  if (!node) return;
  node->~CHTMLNode();
  Pool& pool = ThePool();
  std::lock_guard<std::mutex> lock(pool.mutex);
  pool.freeList.push_back(reinterpret_cast<Record*>(node));
}

void HTMLNodePool::ReleaseList(CHTMLNode* first) {
  std::vector<Record*> records;
  while (first) {
    CHTMLNode* next = first->Next;
    first->~CHTMLNode();
    records.push_back(reinterpret_cast<Record*>(first));
    first = next;
  }
  if (records.empty()) return;
  Pool& pool = ThePool();
  std::lock_guard<std::mutex> lock(pool.mutex);
  // Reversed, so the next page takes them in list order again.
  pool.freeList.insert(pool.freeList.end(), records.rbegin(), records.rend());
}

std::size_t HTMLNodePool::BlockCount() {
  Pool& pool = ThePool();
  std::lock_guard<std::mutex> lock(pool.mutex);
  return pool.blocks.size();
}

std::size_t HTMLNodePool::FreeCount() {
  Pool& pool = ThePool();
  std::lock_guard<std::mutex> lock(pool.mutex);
  return pool.freeList.size();
}

}  // namespace ctlcommon
