// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/pageimage/image/imagememory.h"

#include "controls/pageimage/image/iplimage.h"

#include <cstring>
#include <map>
#include <mutex>
#include <new>
#include <utility>
#include <vector>
#include <sys/mman.h>  // mmap, munmap

namespace ZNDImage {

namespace {

// Below the size from which whole-image zooms are deferred (zoom.cpp).
constexpr std::size_t kPopulateBytes = 12582912;
// Freed blocks kept for the next image of about their size: a page turn
// frees a page picture and makes one of the same size, and mapping and
// unmapping a block costs far more than clearing it (every thread's view
// of the memory changes).  Bounded, so the memory still goes back.
constexpr std::size_t kKeptBlocks = 4;
constexpr std::size_t kKeptBytes = 24u << 20;

struct Registry {
  std::mutex lock;
  std::map<const void*, std::size_t> blocks;  // address -> mapped bytes
  std::vector<std::pair<void*, std::size_t>> kept;  // freed, oldest first
  std::size_t keptBytes = 0;
};

Registry& TheRegistry() {
  static Registry* registry = new Registry;  // lives until the process ends
  return *registry;
}

}  // namespace

namespace {

// clearAll: a kept block comes back cleared whole, else only past the
// bytes asked for.
void* Allocate(std::size_t bytes, bool clearAll) {
  if (bytes > SIZE_MAX - 16) return nullptr;
  const std::size_t mapped = bytes + 16;
  {
    Registry& r = TheRegistry();
    std::unique_lock<std::mutex> guard(r.lock);
    for (auto it = r.kept.begin(); it != r.kept.end(); ++it) {
      // At most a quarter larger than asked for.
      if (it->second < mapped || it->second - mapped > mapped / 4) continue;
      const auto [block, size] = *it;
      r.kept.erase(it);
      r.keptBytes -= size;
      r.blocks.emplace(block, size);
      guard.unlock();
      // As fresh pages are, or past the bytes the caller writes itself.
      if (clearAll) {
        std::memset(block, 0, mapped);
      } else {
        std::memset(static_cast<uint8_t*>(block) + bytes, 0, mapped - bytes);
      }
      return block;
    }
  }
  // A page picture or a zoom for the screen is written whole at once:
  // committing its pages in one go spares a fault per page on every turn.
  // Larger blocks (deferred zooms) fill in slowly, or never, and are left
  // to fault in as they are written.
  const int populate = mapped <= kPopulateBytes ? MAP_POPULATE : 0;
  void* block = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | populate, -1, 0);
  if (block == MAP_FAILED) return nullptr;
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> guard(r.lock);
  r.blocks.emplace(block, mapped);
  return block;
}

}  // namespace

void* AllocatePixelPages(std::size_t bytes) { return Allocate(bytes, true); }

void* AllocatePixelPagesToFill(std::size_t bytes) { return Allocate(bytes, false); }

bool FreePixelPages(void* block) {
  if (block == nullptr) return false;
  std::size_t mapped = 0;
  {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> guard(r.lock);
    const auto it = r.blocks.find(block);
    if (it == r.blocks.end()) return false;
    mapped = it->second;
    r.blocks.erase(it);
    if (mapped <= kPopulateBytes && mapped <= kKeptBytes) {
      r.kept.emplace_back(block, mapped);
      r.keptBytes += mapped;
      block = nullptr;
      // The oldest go back to the system.
      while (r.kept.size() > kKeptBlocks || r.keptBytes > kKeptBytes) {
        ::munmap(r.kept.front().first, r.kept.front().second);
        r.keptBytes -= r.kept.front().second;
        r.kept.erase(r.kept.begin());
      }
    }
  }
  if (block != nullptr) ::munmap(block, mapped);
  return true;
}

bool IsRegisteredPixelMemory(const void* block) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> guard(r.lock);
  return r.blocks.count(block) != 0;
}

void AllocateImageData(KitImage& image, bool fill, uint8_t value) {
  if (image.imageSize == 0) return;
  void* block = AllocatePixelPages(image.imageSize);
  if (block == nullptr) throw std::bad_alloc();
  image.data = static_cast<uint8_t*>(block);
  if (fill) std::memset(image.data, value, image.imageSize);
}

void FreeImage(KitImage& image) {
  if (image.data != nullptr && FreePixelPages(image.data)) {
    image.data = nullptr;
  }
}

}  // namespace ZNDImage
