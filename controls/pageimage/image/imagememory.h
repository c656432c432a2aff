// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_PAGEIMAGE_IMAGE_IMAGEMEMORY_H
#define CONTROLS_PAGEIMAGE_IMAGE_IMAGEMEMORY_H

// Pixel memory of library images: whole committed pages (image size + 16
// bytes, zero as the system gives them), so that a large page image goes
// back to the system at once when freed.  Blocks below the deferred-zoom
// size are populated when mapped, not page by page as they are written; a
// few of them, freed last, are kept (cleared) for the next image of their
// size.  The registry of such blocks is guarded by its own lock: images
// are made and destroyed on the control's window thread and on its
// rendering threads.

#include <cstddef>
#include <cstdint>

namespace ZNDImage {

struct KitImage;

// Fresh pages of bytes + 16; null when the system has none.  Registered.
void* AllocatePixelPages(std::size_t bytes);
// The same for a caller that writes each of the bytes itself (a decoder):
// a kept block comes back with only the 16 bytes past them cleared.
void* AllocatePixelPagesToFill(std::size_t bytes);
// Returns a registered block to the system, or keeps it for reuse; false
// (and nothing done) for an address the registry does not hold.
bool FreePixelPages(void* block);
bool IsRegisteredPixelMemory(const void* block);

// Gives the image fresh pixel memory of its image size (none when 0),
// filled with value when fill is set.  Throws std::bad_alloc when refused.
void AllocateImageData(KitImage& image, bool fill, uint8_t value);
// Frees the image's pixel memory when the registry holds it, and clears
// the data pointer.
void FreeImage(KitImage& image);

}  // namespace ZNDImage

#endif  // CONTROLS_PAGEIMAGE_IMAGE_IMAGEMEMORY_H
