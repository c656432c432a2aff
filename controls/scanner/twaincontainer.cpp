// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/scanner/twaincontainer.h"

#include <cstdio>
#include <cstring>
#include <map>

namespace capturon::twain {
namespace {

// Offsets in the packed structures.
constexpr std::size_t kOneValueItem = 2, kOneValueSize = 6;
// Offset 0 holds the 16-bit item type in these containers, so an array has its 32-bit count at 2
// and its first item at 6.
constexpr std::size_t kArrayCount = 2, kArrayList = 6;
// The current entry is stored as an index, not as a value; the four bytes from 10 to 13 are not
// read here.
constexpr std::size_t kEnumCount = 2, kEnumCurrent = 6, kEnumList = 14;
// Each range field is four bytes wide whatever the item type, so an Int8 maximum still starts at
// 6.
constexpr std::size_t kRangeMin = 2, kRangeMax = 6, kRangeCurrent = 18, kRangeSize = 22;

// Little-endian and byte by byte, because packed fields and items need not be aligned: 0x34 0x12
// gives 0x1234.
uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t Read32(const uint8_t* p) {
  // The top byte is widened to unsigned before the shift; as a plain int, a byte of 0x80 or more
  // would be shifted into the sign bit.
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

class CItemInt8 final : public CItemNumeric {
 public:
  using CItemNumeric::CItemNumeric;
  int32_t GetValue() const override { return static_cast<int8_t>(bytes_[0]); }
  std::string TypeName() const override { return "Int8"; }
};
class CItemInt16 final : public CItemNumeric {
 public:
  using CItemNumeric::CItemNumeric;
  // The cast restores the sign: the bytes FE FF give -2 here but 65534 in a UInt16 item.
  int32_t GetValue() const override { return static_cast<int16_t>(Read16(bytes_)); }
  std::string TypeName() const override { return "Int16"; }
};
class CItemUInt16 final : public CItemNumeric {
 public:
  using CItemNumeric::CItemNumeric;
  int32_t GetValue() const override { return Read16(bytes_); }
  std::string TypeName() const override { return "UInt16"; }
};
class CItemBool final : public CItemNumeric {
 public:
  using CItemNumeric::CItemNumeric;
  // The stored number is returned as it is, not reduced to 0 or 1, while Describe takes any
  // nonzero value for true.
  int32_t GetValue() const override { return Read16(bytes_); }
  std::string TypeName() const override { return "Bool"; }
  std::string Describe() const override {
    return GetValue() != 0 ? "Bool(true)" : "Bool(false)";
  }
};
class CItemFix32 final : public CItemNumeric {
 public:
  using CItemNumeric::CItemNumeric;
  // The whole part is rounded towards minus infinity, since the fraction is added to it: -1.5 is
  // held as Whole -2 and Frac 32768, and gives -2.
  int32_t GetValue() const override { return static_cast<int16_t>(Read16(bytes_)); }
  std::string TypeName() const override { return "Fix32"; }
  std::string Describe() const override { return DescribeFix32(Fix32()); }
};

}  // namespace

// The destination needs room for Size() bytes; the count returned lets a caller step on to the
// next packed item.
std::size_t CItem::CopyTo(void* destination) const {
  std::memcpy(destination, bytes_, size_);
  return size_;
}

std::string CItemNumeric::Describe() const {
  return TypeName() + "(" + std::to_string(GetValue()) + ")";
}

// An item shorter than four bytes gives zero, as reading on would take bytes of its neighbour or
// run past the block.
TW_FIX32 CItemNumeric::Fix32() const {
  TW_FIX32 f{};
  if (size_ >= 4) {
    f.Whole = static_cast<int16_t>(Read16(bytes_));
    f.Frac = Read16(bytes_ + 2);
  }
  return f;
}

// The size is also the step between items in a packed list, and 0 is what makes CreateItem and
// ItemAt refuse a type.
std::size_t ItemSize(uint16_t type) {
  switch (type) {
    case TWTY_INT8: return 1;
    case TWTY_INT16:
    case TWTY_UINT16:
    case TWTY_BOOL: return 2;
    case TWTY_FIX32: return 4;
    default: return 0;
  }
}

// The item keeps the pointer and copies nothing, so it is usable only while the container holds
// the same block.
std::unique_ptr<CItemNumeric> CreateItem(uint16_t type, const uint8_t* bytes, std::size_t left) {
  const std::size_t size = ItemSize(type);
  if (size == 0 || bytes == nullptr || left < size) return nullptr;
  switch (type) {
    case TWTY_INT8: return std::make_unique<CItemInt8>(type, bytes, size);
    case TWTY_INT16: return std::make_unique<CItemInt16>(type, bytes, size);
    case TWTY_UINT16: return std::make_unique<CItemUInt16>(type, bytes, size);
    case TWTY_BOOL: return std::make_unique<CItemBool>(type, bytes, size);
    // Only Fix32 gets here, because types of size 0 have already returned. A type added to
    // ItemSize needs its own case above, or it would be read as Fix32.
    default: return std::make_unique<CItemFix32>(type, bytes, size);
  }
}

CContainer::CContainer(TW_HANDLE handle) : handle_(handle) {}
CContainer::~CContainer() { TwFree(handle_); }

// Items obtained earlier point into the block freed here, so they must be dropped first. The new
// handle must not be the one already held.
void CContainer::Attach(TW_HANDLE handle) {
  TwFree(handle_);
  handle_ = handle;
}

// The member is cleared so that the destructor does not free a block that now belongs to the
// caller.
TW_HANDLE CContainer::Detach() {
  TW_HANDLE h = handle_;
  handle_ = nullptr;
  return h;
}

// The search goes by GetValue, so a Fix32 item matches on its whole part. The first null item ends
// it, which keeps a huge claimed count from costing more than the items really present.
bool CContainerMultipleItems::Contains(int32_t value) const {
  const uint32_t n = GetCount();
  for (uint32_t i = 0; i < n; ++i) {
    auto item = GetItem(i);
    if (!item) return false;  // a type without items, or the end of the block
    if (item->GetValue() == value) return true;
  }
  return false;
}

std::unique_ptr<CItemNumeric> CContainerMultipleItems::ItemAt(std::size_t offset, uint16_t type,
                                                              uint32_t index) const {
  const std::size_t size = ItemSize(type);
  if (size == 0 || index >= GetCount()) return nullptr;
  // For example, item 3 of a UInt16 enumeration lies at 14 + 2 * 3 = 20 and needs a block of at
  // least 22 bytes.
  const std::size_t at = offset + size * index;
  // The index was checked against a count that comes from the block itself, so the position is
  // checked again against the real length.
  if (at + size > Length() || at < offset) return nullptr;
  return CreateItem(type, Bytes() + at, Length() - at);
}

CContainerOneValue::CContainerOneValue() : CContainer(TwAlloc(kOneValueSize)) {}

bool CContainerOneValue::Contains(int32_t value) const {
  auto item = GetCurrent();
  return item && item->GetValue() == value;
}

// After the length check four bytes follow the type, enough for the largest item.
std::unique_ptr<CItemNumeric> CContainerOneValue::GetCurrent() const {
  if (Length() < kOneValueSize) return nullptr;
  return CreateItem(Read16(Bytes()), Bytes() + kOneValueItem, Length() - kOneValueItem);
}

std::string CContainerOneValue::Describe() const {
  auto item = GetCurrent();
  return item ? item->Describe() : "BOGUS VALUE!";
}

void CContainerOneValue::SetUInt16(uint32_t value) {
  auto* p = static_cast<uint8_t*>(TwLock(Handle()));
  if (p == nullptr || Length() < kOneValueSize) return;
  // The mask keeps the low 16 bits, so 0x12345 is stored as 0x2345 and the upper half of the item
  // field is zero.
  const TW_ONEVALUE v{TWTY_UINT16, value & 0xFFFF};
  std::memcpy(p, &v, kOneValueSize);
}

void CContainerOneValue::SetBool(uint32_t value) {
  auto* p = static_cast<uint8_t*>(TwLock(Handle()));
  if (p == nullptr || Length() < kOneValueSize) return;
  const TW_ONEVALUE v{TWTY_BOOL, value};
  std::memcpy(p, &v, kOneValueSize);
}

void CContainerOneValue::SetFix32(TW_FIX32 value) {
  auto* p = static_cast<uint8_t*>(TwLock(Handle()));
  if (p == nullptr || Length() < kOneValueSize) return;
  // Type and value are copied separately, since the value is a structure and not the 32-bit number
  // a TW_ONEVALUE is filled with above.
  const uint16_t type = TWTY_FIX32;
  std::memcpy(p, &type, 2);
  std::memcpy(p + kOneValueItem, &value, 4);
}

// The full 22 bytes are required for any field, so a truncated range gives no minimum either,
// though those bytes may be there.
std::unique_ptr<CItemNumeric> CContainerRange::Field(std::size_t offset) const {
  if (Length() < kRangeSize) return nullptr;
  return CreateItem(Read16(Bytes()), Bytes() + offset, Length() - offset);
}

std::unique_ptr<CItemNumeric> CContainerRange::GetCurrent() const { return Field(kRangeCurrent); }
std::unique_ptr<CItemNumeric> CContainerRange::GetMin() const { return Field(kRangeMin); }
std::unique_ptr<CItemNumeric> CContainerRange::GetMax() const { return Field(kRangeMax); }

std::string CContainerRange::Describe() const {
  auto lo = GetMin(), hi = GetMax(), cur = GetCurrent();
  // The three share one type and one length check, so they are readable together or not at all.
  if (!lo || !hi || !cur) return "BOGUS VALUE!";
  return "Range " + lo->Describe() + ".." + hi->Describe() + "; current value = " + cur->Describe();
}

// This is the count the block claims, or 0 if the header is cut short; ItemAt does the check
// against the real length.
uint32_t CContainerArray::GetCount() const {
  return Length() < kArrayList ? 0 : Read32(Bytes() + kArrayCount);
}

std::unique_ptr<CItemNumeric> CContainerArray::GetItem(uint32_t index) const {
  // The type is read before ItemAt can check anything, so the header must be known to be there.
  if (Length() < kArrayList) return nullptr;
  return ItemAt(kArrayList, Read16(Bytes()), index);
}

uint32_t CContainerEnum::GetCount() const {
  return Length() < kEnumList ? 0 : Read32(Bytes() + kEnumCount);
}

std::unique_ptr<CItemNumeric> CContainerEnum::GetItem(uint32_t index) const {
  if (Length() < kEnumList) return nullptr;
  return ItemAt(kEnumList, Read16(Bytes()), index);
}

// With a current index of 2 in a UInt16 list, the item is read at 14 + 2 * 2 = 18. An index
// outside the list gives null through GetItem.
std::unique_ptr<CItemNumeric> CContainerEnum::GetCurrent() const {
  if (Length() < kEnumList) return nullptr;
  return GetItem(Read32(Bytes() + kEnumCurrent));
}

std::string CContainerEnum::Describe() const {
  auto cur = GetCurrent();
  return "Enumeration; current value = " + (cur ? cur->Describe() : std::string("BOGUS VALUE!"));
}

// A null result means that ownership did not move, so the caller still has to free the handle.
std::unique_ptr<CContainer> CreateContainer(uint16_t type, TW_HANDLE handle) {
  switch (type) {
    case TWON_ARRAY: return std::make_unique<CContainerArray>(handle);
    case TWON_ENUMERATION: return std::make_unique<CContainerEnum>(handle);
    case TWON_ONEVALUE: return std::make_unique<CContainerOneValue>(handle);
    case TWON_RANGE: return std::make_unique<CContainerRange>(handle);
    default: return nullptr;
  }
}

std::string DescribeContainer(const CContainer* container) {
  return container ? container->Describe() : "BOGUS VALUE!";
}

std::string DescribeFix32(TW_FIX32 value) {
  char buf[64];
  // The fraction counts in 1/65536: Whole 8 with Frac 32768 prints as Fix32(8.500000), and Whole
  // -1 with the same Frac as Fix32(-0.500000).
  std::snprintf(buf, sizeof buf, "Fix32(%f)", value.Whole + value.Frac / 65536.0);
  return buf;
}

std::string CapabilityName(uint16_t id) {
  // Built on the first call and only read afterwards; C++ makes the initialisation of a local
  // static safe between threads.
  static const std::map<uint16_t, const char*> names = [] {
    std::map<uint16_t, const char*> m = {
        {0x0001, "CAP_XFERCOUNT"},        {0x0100, "ICAP_COMPRESSION"},
        {0x0101, "ICAP_PIXELTYPE"},       {0x0102, "ICAP_UNITS"},
        {0x0103, "ICAP_XFERMECH"},        {0x1012, "CAP_DUPLEX"},
        {0x1013, "CAP_DUPLEXENABLED"},
    };
    const char* general[] = {"CAP_AUTHOR",         "CAP_CAPTION",         "CAP_FEEDERENABLED",
                             "CAP_FEEDERLOADED",   "CAP_TIMEDATE",        "CAP_SUPPORTEDCAPS",
                             "CAP_EXTENDEDCAPS",   "CAP_AUTOFEED",        "CAP_CLEARPAGE",
                             "CAP_FEEDPAGE",       "CAP_REWINDPAGE",      "CAP_INDICATORS",
                             "CAP_SUPPORTEDCAPSEXT", "CAP_PAPERDETECTABLE", "CAP_UICONTROLLABLE",
                             "CAP_DEVICEONLINE"};
    // The position in the table is the low part of the id, so entry 3, CAP_FEEDERLOADED, becomes
    // 0x1003. The order must not change.
    for (uint16_t i = 0; i < 16; ++i) m[static_cast<uint16_t>(0x1000 + i)] = general[i];
    const char* image[] = {
        "ICAP_AUTOBRIGHT",        "ICAP_BRIGHTNESS",       nullptr,
        "ICAP_CONTRAST",          "ICAP_CUSTHALFTONE",     "ICAP_EXPOSURETIME",
        "ICAP_FILTER",            "ICAP_FLASHUSED",        "ICAP_GAMMA",
        "ICAP_HALFTONES",         "ICAP_HIGHLIGHT",        nullptr,
        "ICAP_IMAGEFILEFORMAT",   "ICAP_LAMPSTATE",        "ICAP_LIGHTSOURCE",
        nullptr,                  "ICAP_ORIENTATION",      "ICAP_PHYSICALWIDTH",
        "ICAP_PHYSICALHEIGHT",    "ICAP_SHADOW",           "ICAP_FRAMES",
        nullptr,                  "ICAP_XNATIVERESOLUTION", "ICAP_YNATIVERESOLUTION",
        "ICAP_XRESOLUTION",       "ICAP_YRESOLUTION",      "ICAP_MAXFRAMES",
        "ICAP_TILES",             "ICAP_BITORDER",         "ICAP_CCITTKFACTOR",
        "ICAP_LIGHTPATH",         "ICAP_PIXELFLAVOR",      "ICAP_PLANARCHUNKY",
        "ICAP_ROTATION",          "ICAP_SUPPORTEDSIZES",   "ICAP_THRESHOLD",
        "ICAP_XSCALING",          "ICAP_YSCALING",         "ICAP_BITORDERCODES",
        "ICAP_PIXELFLAVORCODES",  "ICAP_JPEGPIXELTYPE",    nullptr,
        "ICAP_TIMEFILL",          "ICAP_BITDEPTH",         "ICAP_BITDEPTHREDUCTION",
        "ICAP_UNDEFINEDIMAGESIZE"};
    // Null entries hold the place of ids without a name here; removing one would shift the names
    // after it. Entry 24, ICAP_XRESOLUTION, becomes 0x1118. The bound must match the table's 46
    // entries.
    for (uint16_t i = 0; i < 46; ++i)
      if (image[i] != nullptr) m[static_cast<uint16_t>(0x1100 + i)] = image[i];
    return m;
  }();
  const auto it = names.find(id);
  if (it != names.end()) return it->second;
  // The id is printed in decimal, so 0x8001 appears as 32769.
  return "Unknown capability " + std::to_string(id);
}

}  // namespace capturon::twain
