// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/common/cbuffer.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <vector>

namespace ctlcommon {

// The reference count sits directly in front of the bytes in one malloc allocation. Length and
// capacity are kept in each CBuffer instead, so a block cannot tell its own size.
struct CBuffer::Block {
  std::atomic<int> refs;
  unsigned char* Bytes() { return reinterpret_cast<unsigned char*>(this + 1); }

  static Block* Allocate(std::size_t capacity) {
    void* p = std::malloc(sizeof(Block) + capacity);
    if (!p) throw std::bad_alloc();
    Block* b = new (p) Block;
    b->refs = 1;
    return b;
  }
  // For a sole owner only: realloc may move the block, which would leave other holders with a
  // stale pointer. When it throws, the old block is untouched and still belongs to the caller.
  static Block* Grow(Block* b, std::size_t capacity) {
    void* p = std::realloc(b, sizeof(Block) + capacity);
    if (!p) throw std::bad_alloc();
    return static_cast<Block*>(p);
  }
  static void Release(Block* b) {
    // fetch_sub returns the count before the subtraction, so 1 means the last holder has just let
    // go.
    if (b->refs.fetch_sub(1) == 1) {
      b->~Block();
      std::free(b);
    }
  }
};

// Even an empty buffer owns a block, so block_ is never null and the other methods need no check.
CBuffer::CBuffer() : block_(Block::Allocate(0)) {}

CBuffer::CBuffer(const void* bytes, std::size_t count) : block_(Block::Allocate(count)) {
  if (count) std::memcpy(block_->Bytes(), bytes, count);
  length_ = capacity_ = count;
}

CBuffer::CBuffer(const CBuffer& other)
    : block_(other.block_),
      length_(other.length_),
      capacity_(other.capacity_),
      granularity_(other.granularity_) {
  block_->refs.fetch_add(1);
}

CBuffer& CBuffer::operator=(const CBuffer& other) {
  if (this != &other) {
    other.block_->refs.fetch_add(1);
    Block::Release(block_);
    block_ = other.block_;
    length_ = other.length_;
    capacity_ = other.capacity_;
    granularity_ = other.granularity_;
  }
  return *this;
}

CBuffer::~CBuffer() { Block::Release(block_); }

const unsigned char* CBuffer::Data() const { return block_->Bytes(); }

bool CBuffer::IsShared() const { return block_->refs.load() > 1; }

void CBuffer::Append(const CBuffer& other) { Append(other.Data(), other.length_); }

void CBuffer::Append(const void* bytes, std::size_t count) {
  if (count == 0) return;
  // Keeps length_ + count from wrapping round in the size arithmetic below.
  if (count > SIZE_MAX / 2 - length_) throw std::length_error("CBuffer::Append");
  const unsigned char* src = static_cast<const unsigned char*>(bytes);
  std::vector<unsigned char> aside;
  const unsigned char* own = block_->Bytes();
  const bool shared = IsShared();
  // Bytes from this very block move with it when it grows.
  if (!shared && src >= own && src < own + capacity_) {
    // Appending a buffer to itself lands here when its block is unshared: Grow may move the block
    // and leave src dangling, so the bytes are copied out first.
    aside.assign(src, src + count);
    src = aside.data();
  }
  // Rounds up to a whole number of steps: length 10 plus count 10 at granularity 16 gives 16 * (35
  // / 16) = 32.
  const std::size_t needed = granularity_ * ((length_ + count + granularity_ - 1) / granularity_);
  if (shared) {
    // Copy on write; the old block is let go only after the new bytes are
    // in, since they may come from it.
    Block* fresh = Block::Allocate(needed);
    if (length_) std::memcpy(fresh->Bytes(), block_->Bytes(), length_);
    std::memcpy(fresh->Bytes() + length_, src, count);
    Block::Release(block_);
    block_ = fresh;
    capacity_ = needed;
    length_ += count;
    return;
  }
  if (capacity_ < needed) {
    block_ = Block::Grow(block_, needed);
    capacity_ = needed;
  }
  std::memcpy(block_->Bytes() + length_, src, count);
  length_ += count;
}

}  // namespace ctlcommon
