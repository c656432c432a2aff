// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_PAGEIMAGE_ANNOTATIONS_ANNOTATIONFONT_H
#define CONTROLS_PAGEIMAGE_ANNOTATIONS_ANNOTATIONFONT_H

// The font of an annotation: a description that tells its watchers when it
// changes, shared by every annotation that was given it.  Its stored form
// is self-delimiting: a version byte, the face as an archive string, the
// size in ten-thousandths of a point (64-bit), weight and character set
// (16-bit each) and a byte of style bits (italic 1, underline 2,
// strike-through 4).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/pageimage/annotationsite.h"
#include "platform/gdi/devicecontext.h"

namespace Vistrel {
class CMemoryStream;
}

namespace Docuvant {

class CAnnotationFont {
 public:
  struct Description {
    std::string name = "Arial";
    int64_t size = 100000;  // ten-thousandths of a point
    int16_t weight = 400;
    int16_t charset = 0;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
    bool operator==(const Description&) const = default;
  };

  CAnnotationFont() = default;
  explicit CAnnotationFont(Description d) : description_(std::move(d)) {}
  static FontPtr Make();
  static FontPtr Make(Description d);

  const Description& Get() const { return description_; }
  // Tells every watcher, in the order they came.
  void Set(Description d);

  using Watcher = std::function<void()>;
  uint32_t Advise(Watcher watcher);
  void Unadvise(uint32_t cookie);
  std::size_t WatcherCount() const { return watchers_.size(); }

  // The drawing layer's font at a scale in percent.
  zt::gdi::Font ToGdi(int32_t scalePercent = 100) const;

  void Save(Vistrel::CMemoryStream& stream) const;
  // Null when the bytes do not hold a font.
  static FontPtr Load(Vistrel::CMemoryStream& stream);

 private:
  Description description_;
  struct Entry {
    uint32_t cookie;
    Watcher watcher;
  };
  std::vector<Entry> watchers_;
  uint32_t next_ = 1;
};

}  // namespace Docuvant

#endif  // CONTROLS_PAGEIMAGE_ANNOTATIONS_ANNOTATIONFONT_H
