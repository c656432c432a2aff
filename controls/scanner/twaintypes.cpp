// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/scanner/twaintypes.h"

#include <cstdlib>
#include <cstring>

namespace capturon::twain {
namespace {

// The block's size sits in front of its bytes.
struct alignas(std::max_align_t) BlockHeader {
  std::size_t size;
};

}  // namespace

// The handle points at the header, not the data, so the bytes are reached only through TwLock,
// which steps past it. TwAlloc(6) gives six zeroed bytes behind a header.
TW_HANDLE TwAlloc(std::size_t bytes) {
  auto* h = static_cast<BlockHeader*>(std::calloc(1, sizeof(BlockHeader) + bytes));
  if (h == nullptr) return nullptr;
  h->size = bytes;
  return h;
}

void TwFree(TW_HANDLE handle) { std::free(handle); }

void* TwLock(TW_HANDLE handle) {
  return handle == nullptr ? nullptr : static_cast<BlockHeader*>(handle) + 1;
}

std::size_t TwSize(TW_HANDLE handle) {
  return handle == nullptr ? 0 : static_cast<BlockHeader*>(handle)->size;
}

void CopyStr32(char (&field)[34], const std::string& text) {
  // Clearing all 34 bytes and copying at most 33 keeps the closing zero: a 40-character text loses
  // its last seven.
  std::memset(field, 0, sizeof field);
  std::memcpy(field, text.data(), std::min<std::size_t>(text.size(), sizeof field - 1));
}

}  // namespace capturon::twain
