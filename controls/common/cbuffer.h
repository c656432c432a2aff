// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_COMMON_CBUFFER_H
#define CONTROLS_COMMON_CBUFFER_H

// A byte buffer whose storage is shared between copies and copied on the
// first write (Append) to a shared block.  It grows in steps of its
// granularity.  A buffer is used by one thread at a time, but copies may
// live on different threads (the block's count is atomic).

#include <cstddef>

namespace ctlcommon {

class CBuffer {
 public:
  CBuffer();
  CBuffer(const void* bytes, std::size_t count);
  CBuffer(const CBuffer& other);
  CBuffer& operator=(const CBuffer& other);
  ~CBuffer();

  void Append(const CBuffer& other);
  void Append(const void* bytes, std::size_t count);

  const unsigned char* Data() const;
  std::size_t Length() const { return length_; }
  std::size_t Capacity() const { return capacity_; }
  std::size_t Granularity() const { return granularity_; }
  void SetGranularity(std::size_t granularity) { granularity_ = granularity ? granularity : 1; }
  bool IsShared() const;

 private:
  struct Block;
  Block* block_;
  std::size_t length_ = 0;
  std::size_t capacity_ = 0;
  std::size_t granularity_ = 1;
};

}  // namespace ctlcommon

#endif  // CONTROLS_COMMON_CBUFFER_H
