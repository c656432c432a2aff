// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/scanner/fuzz/fuzzbodies.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "controls/scanner/picture.h"
#include "controls/scanner/profilefile.h"
#include "controls/scanner/twaincontainer.h"

namespace capturon::fuzz {

// Runs arbitrary bytes through the profile, bitmap and container readers and throws the results
// away, so that only a crash or a sanitizer report matters. Each function stands alone and shares
// no state with the others.
void ProfileText(const uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  // A change on damaged text, and the text it leaves read again.
  (void)ProfileFile::Reformat(ProfileFile::Reformat(text));
  (void)LeadingInteger(text);
  (void)ProfileFile::CleanName(text);
}

void Bitmap(const uint8_t* data, std::size_t size) {
  // The picture may turn the bitmap in place: it gets a copy it owns.
  auto* copy = static_cast<uint8_t*>(std::malloc(size == 0 ? 1 : size));
  if (copy == nullptr) return;
  if (size > 0) std::memcpy(copy, data, size);
  auto picture = CPicture::FromBitmap(copy, size, nullptr, [](uint8_t* m) { std::free(m); }, true);
  if (!picture) {
    // Without a picture nobody else frees the copy; otherwise the deleter passed above does.
    std::free(copy);
    return;
  }
  // volatile keeps the compiler from dropping the reads, which are the point of the loop.
  volatile uint32_t sum = 0;
  for (int32_t y = 0; y < picture->Lines(); ++y)
    for (int32_t x = 0; x < picture->LineBytes(); ++x) sum = sum + picture->Line(y)[x];
}

void Container(const uint8_t* data, std::size_t size) {
  if (size < 1) return;
  // The first byte picks a type from 3 to 6, for example 6 gives 5; the rest is the container's
  // content.
  const uint16_t type = static_cast<uint16_t>(3 + data[0] % 4);
  twain::TW_HANDLE h = twain::TwAlloc(size - 1);
  if (h == nullptr) return;
  if (size > 1) std::memcpy(twain::TwLock(h), data + 1, size - 1);
  auto c = twain::CreateContainer(type, h);
  (void)c->Describe();
  (void)c->Contains(2);
  if (auto cur = c->GetCurrent()) (void)cur->Describe();
  if (auto* list = dynamic_cast<twain::CContainerMultipleItems*>(c.get())) {
    // The cap bounds the run however large a count the container reports.
    const uint32_t n = std::min<uint32_t>(list->GetCount(), 4096);
    for (uint32_t i = 0; i < n; ++i)
      if (auto item = list->GetItem(i)) (void)item->Describe();
  }
}

}  // namespace capturon::fuzz
