// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SCANNER_TWAINCONTAINER_H
#define CONTROLS_SCANNER_TWAINCONTAINER_H

// Capability values as the session and a source exchange them: the
// one-value, array, enumeration and range containers in a memory block,
// with their items packed one after the other.  A container reads its
// items as numbers, a one-value container can be built to be sent, and
// any container describes itself in one line for the diagnostic log.
//
// Items are views into their container's memory and never outlive it.
// Every walk over the items stays inside the block the container owns,
// whatever the counts in it claim.

#include <cstdint>
#include <memory>
#include <string>

#include "controls/scanner/twaintypes.h"

namespace capturon::twain {

class CItem {
 public:
  CItem(uint16_t type, const uint8_t* bytes, std::size_t size)
      : type_(type), bytes_(bytes), size_(size) {}
  virtual ~CItem() = default;
  uint16_t Type() const { return type_; }
  std::size_t Size() const { return size_; }
  std::size_t CopyTo(void* destination) const;
  virtual std::string Describe() const = 0;

 protected:
  uint16_t type_;
  const uint8_t* bytes_;
  std::size_t size_;
};

class CItemNumeric : public CItem {
 public:
  using CItem::CItem;
  // Fix32 items give their whole part.
  virtual int32_t GetValue() const = 0;
  virtual std::string TypeName() const = 0;
  std::string Describe() const override;
  // The raw value of a Fix32 item.
  TW_FIX32 Fix32() const;
};

// The item class of an item type (Int8, Int16, UInt16, Bool, Fix32); null
// for any other type, or when fewer than its size bytes are left.
std::unique_ptr<CItemNumeric> CreateItem(uint16_t type, const uint8_t* bytes, std::size_t left);
std::size_t ItemSize(uint16_t type);  // 0 for types without an item class

class CContainer {
 public:
  // Takes over the handle (may be null: an empty container).
  explicit CContainer(TW_HANDLE handle);
  virtual ~CContainer();
  CContainer(const CContainer&) = delete;
  CContainer& operator=(const CContainer&) = delete;

  virtual uint16_t GetType() const = 0;
  virtual bool Contains(int32_t value) const = 0;
  virtual std::unique_ptr<CItemNumeric> GetCurrent() const = 0;
  virtual std::string Describe() const = 0;

  TW_HANDLE Handle() const { return handle_; }
  // Frees the current block and takes another.
  void Attach(TW_HANDLE handle);
  // Hands the block back without freeing it.
  TW_HANDLE Detach();

 protected:
  const uint8_t* Bytes() const { return static_cast<const uint8_t*>(TwLock(handle_)); }
  std::size_t Length() const { return TwSize(handle_); }

 private:
  TW_HANDLE handle_;
};

class CContainerMultipleItems : public CContainer {
 public:
  using CContainer::CContainer;
  virtual uint32_t GetCount() const = 0;
  virtual std::unique_ptr<CItemNumeric> GetItem(uint32_t index) const = 0;
  bool Contains(int32_t value) const override;

 protected:
  // The item at index in a list that starts at offset.
  std::unique_ptr<CItemNumeric> ItemAt(std::size_t offset, uint16_t type, uint32_t index) const;
};

class CContainerOneValue : public CContainer {
 public:
  // Without a handle: a zero-filled one-value block of its own.
  CContainerOneValue();
  explicit CContainerOneValue(TW_HANDLE handle) : CContainer(handle) {}
  uint16_t GetType() const override { return TWON_ONEVALUE; }
  bool Contains(int32_t value) const override;
  std::unique_ptr<CItemNumeric> GetCurrent() const override;
  std::string Describe() const override;
  void SetUInt16(uint32_t value);
  void SetBool(uint32_t value);
  void SetFix32(TW_FIX32 value);
};

class CContainerRange : public CContainer {
 public:
  using CContainer::CContainer;
  uint16_t GetType() const override { return TWON_RANGE; }
  bool Contains(int32_t) const override { return false; }
  std::unique_ptr<CItemNumeric> GetCurrent() const override;
  std::unique_ptr<CItemNumeric> GetMin() const;
  std::unique_ptr<CItemNumeric> GetMax() const;
  std::string Describe() const override;

 private:
  std::unique_ptr<CItemNumeric> Field(std::size_t offset) const;
};

class CContainerArray : public CContainerMultipleItems {
 public:
  using CContainerMultipleItems::CContainerMultipleItems;
  uint16_t GetType() const override { return TWON_ARRAY; }
  std::unique_ptr<CItemNumeric> GetCurrent() const override { return nullptr; }
  std::string Describe() const override { return "Array"; }
  uint32_t GetCount() const override;
  std::unique_ptr<CItemNumeric> GetItem(uint32_t index) const override;
};

class CContainerEnum : public CContainerMultipleItems {
 public:
  using CContainerMultipleItems::CContainerMultipleItems;
  uint16_t GetType() const override { return TWON_ENUMERATION; }
  std::unique_ptr<CItemNumeric> GetCurrent() const override;
  std::string Describe() const override;
  uint32_t GetCount() const override;
  std::unique_ptr<CItemNumeric> GetItem(uint32_t index) const override;
};

// The container of a type code (3 to 6), taking over the handle; null for
// any other code (the handle stays the caller's).
std::unique_ptr<CContainer> CreateContainer(uint16_t type, TW_HANDLE handle);
// "BOGUS VALUE!" without a container.
std::string DescribeContainer(const CContainer* container);
std::string DescribeFix32(TW_FIX32 value);
// The capability's constant name, or "Unknown capability <id>".
std::string CapabilityName(uint16_t id);

}  // namespace capturon::twain

#endif  // CONTROLS_SCANNER_TWAINCONTAINER_H
