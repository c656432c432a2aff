// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/scanner/tests/fakesourcemanager.h"

#include <algorithm>
#include <cstring>

#include "controls/scanner/picture.h"
#include "controls/scanner/twaincontainer.h"

namespace capturon::testing {

using namespace twain;

namespace {

// Plays a TWAIN source manager and its sources in memory, so that a session can be tested without
// a driver. Each call enters through Entry(), which logs it and passes it to the manager part or
// to the open source, by whether a destination is given. Capabilities travel as packed containers
// that Build() writes and Capability() reads back, and pages are made up from the row numbers.
// What the calls change is kept in the shared FakeDsm, apart from the enumeration position, so a
// test can set it up beforehand and inspect it afterwards.
void PutItem(uint8_t* at, uint16_t type, int32_t v) {
  const std::size_t size = ItemSize(type);
  const uint32_t u = static_cast<uint32_t>(v);
  for (std::size_t i = 0; i < size; ++i) at[i] = static_cast<uint8_t>(u >> (8 * i));
}

// Widens the item to 32 bits by its type: the bytes FF FF give -1 as TWTY_INT16 but 65535 as
// another two-byte type. One-byte items are always sign-extended.
int32_t GetItem(const uint8_t* at, uint16_t type) {
  switch (ItemSize(type)) {
    case 1: return static_cast<int8_t>(at[0]);
    case 2: return type == TWTY_INT16 ? static_cast<int16_t>(at[0] | at[1] << 8) : (at[0] | at[1] << 8);
    default: return static_cast<int32_t>(at[0] | at[1] << 8 | at[2] << 16 |
                                         static_cast<uint32_t>(at[3]) << 24);
  }
}

// Whole parts decide equality of Fix32 items, as for the session.
bool SameValue(uint16_t type, int32_t a, int32_t b) {
  // The whole part is the low half of the packed value, so 1.0 and 1.5 count as the same.
  return type == TWTY_FIX32 ? static_cast<int16_t>(a & 0xFFFF) == static_cast<int16_t>(b & 0xFFFF)
                            : a == b;
}

// A range keeps its current value in the fifth place, after minimum, maximum, step and default. An
// index past the end of an enumeration is pulled back to the last value, and an empty capability
// reads as 0.
int32_t CurrentOf(const FakeCap& c) {
  if (c.values.empty()) return 0;
  switch (c.conType) {
    case TWON_RANGE: return c.values.size() > 4 ? c.values[4] : c.values.back();
    case TWON_ENUMERATION: return c.values[std::min<std::size_t>(c.current, c.values.size() - 1)];
    default: return c.values[0];
  }
}

// Packs a capability in the layout of its container type and hands the new handle to the caller.
// An array has no single current value, so it is sent whole even when only the current one is
// asked for.
TW_HANDLE Build(const FakeCap& c, bool currentOnly) {
  const std::size_t size = ItemSize(c.itemType);
  if (currentOnly && c.conType != TWON_ARRAY) {
    // Two bytes of item type and four for the item, whatever its real size.
    TW_HANDLE h = TwAlloc(6);
    auto* p = static_cast<uint8_t*>(TwLock(h));
    std::memcpy(p, &c.itemType, 2);
    PutItem(p + 2, c.itemType, CurrentOf(c));
    return h;
  }
  switch (c.conType) {
    case TWON_ONEVALUE: return Build(c, true);
    case TWON_RANGE: {
      // 22 bytes are the item type and five slots of four bytes. The slots keep that width for
      // smaller items too, and values the test left out become 0.
      TW_HANDLE h = TwAlloc(22);
      auto* p = static_cast<uint8_t*>(TwLock(h));
      std::memcpy(p, &c.itemType, 2);
      for (std::size_t i = 0; i < 5; ++i)
        PutItem(p + 2 + 4 * i, c.itemType, i < c.values.size() ? c.values[i] : 0);
      return h;
    }
    default: {
      const bool isEnum = c.conType == TWON_ENUMERATION;
      // An enumeration has the type (2), the count (4), the current index (4) and the default
      // index (4) ahead of its items, an array only the first two. Three TWTY_UINT16 values thus
      // take 14 + 6 = 20 bytes as an enumeration.
      const std::size_t head = isEnum ? 14 : 6;
      TW_HANDLE h = TwAlloc(head + size * c.values.size());
      auto* p = static_cast<uint8_t*>(TwLock(h));
      std::memcpy(p, &c.itemType, 2);
      const uint32_t n = static_cast<uint32_t>(c.values.size());
      // The count starts at offset 2, which is not aligned for a 32-bit write, hence memcpy.
      std::memcpy(p + 2, &n, 4);
      if (isEnum) std::memcpy(p + 6, &c.current, 4);
      for (std::size_t i = 0; i < c.values.size(); ++i)
        PutItem(p + head + size * i, c.itemType, c.values[i]);
      return h;
    }
  }
}

class ForwardingManager final : public TwainSourceManager {
 public:
  explicit ForwardingManager(std::shared_ptr<FakeDsm> dsm) : d_(std::move(dsm)) {}
  uint16_t Entry(TW_IDENTITY*, TW_IDENTITY* dest, uint32_t dg, uint16_t dat, uint16_t msg,
                 void* data) override;

 private:
  uint16_t Manager(uint16_t dat, uint16_t msg, void* data);
  uint16_t Capability(uint16_t msg, TW_CAPABILITY& cap);
  uint16_t MemoryStrip(TW_IMAGEMEMXFER& x);
  uint16_t Native(TW_HANDLE* out);
  std::shared_ptr<FakeDsm> d_;
  // The place in the source list belongs to this manager alone, unlike the state in d_.
  std::size_t next_ = 0;
};

// Builds the log entry from decimal numbers; Called() needs exactly this form, with one space.
std::string Name(uint16_t dat, uint16_t msg) {
  return std::to_string(dat) + " " + std::to_string(msg);
}

uint16_t ForwardingManager::Entry(TW_IDENTITY*, TW_IDENTITY* dest, uint32_t dg, uint16_t dat,
                                  uint16_t msg, void* data) {
  // Logged before any check, so refused calls are in the list as well.
  d_->triplets.push_back(Name(dat, msg));
  if (dest == nullptr) return Manager(dat, msg, data);
  // Source() below needs an open source, so this check has to come first.
  if (d_->openSource < 0) return TWRC_FAILURE;
  FakeSource& s = d_->Source();
  if (dg == DG_CONTROL) {
    switch (dat) {
      case DAT_CAPABILITY: return Capability(msg, *static_cast<TW_CAPABILITY*>(data));
      case DAT_STATUS: static_cast<TW_STATUS*>(data)->ConditionCode = TWCC_BUMMER; return 0;
      case DAT_USERINTERFACE: {
        // Disabling and other user interface messages succeed without any effect.
        if (msg != MSG_ENABLEDS) return TWRC_SUCCESS;
        if (s.enableFails) return TWRC_FAILURE;
        d_->parent = static_cast<CTwainWindow*>(static_cast<TW_USERINTERFACE*>(data)->hParent);
        d_->stripsDelivered = d_->rowsDelivered = 0;
        // The news is posted to the window, not returned: the session meets it later in its
        // message loop and asks DAT_EVENT what it means. lParam 1 stands for a ready transfer and
        // 2 for a close request; with both flags set, the ready message is posted first.
        if (d_->parent && s.readyOnEnable) d_->parent->PostMessage({kWmSourceEvent, 0, 1});
        if (d_->parent && s.closeOnEnable) d_->parent->PostMessage({kWmSourceEvent, 0, 2});
        return TWRC_SUCCESS;
      }
      case DAT_EVENT: {
        auto* ev = static_cast<TW_EVENT*>(data);
        const auto* m = static_cast<const TwMessage*>(ev->pEvent);
        // Cleared before the test below, so a message that is not the source's own leaves no old
        // code behind.
        ev->TWMessage = MSG_NULL;
        if (m == nullptr || m->message != kWmSourceEvent) return TWRC_NOTDSEVENT;
        ev->TWMessage = m->lParam == 1 ? MSG_XFERREADY : MSG_CLOSEDSREQ;
        return TWRC_DSEVENT;
      }
      case DAT_SETUPMEMXFER: {
        // Minimum, maximum and preferred size are the same, which leaves the session one buffer
        // size to choose.
        auto* m = static_cast<TW_SETUPMEMXFER*>(data);
        *m = TW_SETUPMEMXFER{s.preferred, s.preferred, s.preferred};
        return TWRC_SUCCESS;
      }
      case DAT_PENDINGXFERS: {
        auto* p = static_cast<TW_PENDINGXFERS*>(data);
        if (msg == MSG_ENDXFER) {
          // The count is reported before it is lowered: with pendingAfter at 2, successive calls
          // answer 2, 1 and 0. The counters restart so that the next page begins at row 0.
          p->Count = s.pendingAfter;
          if (s.pendingAfter > 0) --s.pendingAfter;
          d_->stripsDelivered = d_->rowsDelivered = 0;
        } else {
          p->Count = 0;
        }
        return TWRC_SUCCESS;
      }
      default: return TWRC_FAILURE;
    }
  }
  switch (dat) {
    case DAT_IMAGEINFO: {
      auto* info = static_cast<TW_IMAGEINFO*>(data);
      *info = TW_IMAGEINFO{};
      info->ImageWidth = s.width;
      // The announced length is kept apart from s.rows, the rows really delivered, so a test can
      // make the two differ.
      info->ImageLength = s.length;
      info->BitsPerPixel = s.bitsPerPixel;
      info->SamplesPerPixel = s.bitsPerPixel == 24 ? 3 : 1;
      return TWRC_SUCCESS;
    }
    case DAT_IMAGELAYOUT: {
      auto* l = static_cast<TW_IMAGELAYOUT*>(data);
      // Any message but MSG_GET stores the frame and counts as a set.
      if (msg == MSG_GET) {
        l->Frame = s.layout;
      } else {
        s.layout = l->Frame;
        ++d_->layoutSets;
      }
      return TWRC_SUCCESS;
    }
    case DAT_IMAGEMEMXFER: return MemoryStrip(*static_cast<TW_IMAGEMEMXFER*>(data));
    case DAT_IMAGENATIVEXFER: return Native(static_cast<TW_HANDLE*>(data));
    default: return TWRC_FAILURE;
  }
}

uint16_t ForwardingManager::Manager(uint16_t dat, uint16_t msg, void* data) {
  if (dat == DAT_PARENT) return TWRC_SUCCESS;
  if (dat == DAT_STATUS) {
    static_cast<TW_STATUS*>(data)->ConditionCode = TWCC_SUCCESS;
    return TWRC_SUCCESS;
  }
  if (dat != DAT_IDENTITY) return TWRC_FAILURE;
  auto* id = static_cast<TW_IDENTITY*>(data);
  switch (msg) {
    // Starts over and falls through, so the first source is delivered by the same code as the
    // following ones. At the end next_ stays put and further calls keep answering TWRC_ENDOFLIST.
    case MSG_GETFIRST: next_ = 0; [[fallthrough]];
    case MSG_GETNEXT:
      if (next_ >= d_->sources.size()) return TWRC_ENDOFLIST;
      CopyStr32(id->ProductName, d_->sources[next_++].name);
      return TWRC_SUCCESS;
    case MSG_GETDEFAULT:
      if (d_->sources.empty()) return TWRC_FAILURE;
      CopyStr32(id->ProductName, d_->sources[static_cast<std::size_t>(d_->defaultSource)].name);
      return TWRC_SUCCESS;
    case MSG_OPENDS: {
      const std::string name(id->ProductName);
      for (std::size_t i = 0; i < d_->sources.size(); ++i) {
        // An empty name opens the default source. The identity gets the index plus one, so an
        // opened source does not have the Id 0.
        if (name.empty() ? static_cast<int>(i) == d_->defaultSource : d_->sources[i].name == name) {
          d_->openSource = static_cast<int>(i);
          id->Id = static_cast<uint32_t>(i + 1);
          return TWRC_SUCCESS;
        }
      }
      return TWRC_FAILURE;
    }
    case MSG_CLOSEDS: d_->openSource = -1; return TWRC_SUCCESS;
    default: return TWRC_FAILURE;
  }
}

uint16_t ForwardingManager::Capability(uint16_t msg, TW_CAPABILITY& cap) {
  FakeSource& s = d_->Source();
  // The list is made from the capabilities the test defined, unless it defined CAP_SUPPORTEDCAPS
  // itself; then that entry answers like any other.
  if (cap.Cap == CAP_SUPPORTEDCAPS && !s.caps.count(CAP_SUPPORTEDCAPS) && msg == MSG_GET) {
    FakeCap list{TWON_ARRAY, TWTY_UINT16, {}};
    for (const auto& [id, c] : s.caps) list.values.push_back(id);
    cap.ConType = TWON_ARRAY;
    cap.hContainer = Build(list, false);
    return TWRC_SUCCESS;
  }
  const auto it = s.caps.find(cap.Cap);
  if (it == s.caps.end()) return TWRC_FAILURE;
  FakeCap& c = it->second;
  if (msg == MSG_GET || msg == MSG_GETCURRENT) {
    const bool current = msg == MSG_GETCURRENT;
    // Has to name the same container type that Build() picks for the same arguments, or the
    // session would misread the bytes.
    cap.ConType = current && c.conType != TWON_ARRAY ? TWON_ONEVALUE : c.conType;
    cap.hContainer = Build(c, current);
    return TWRC_SUCCESS;
  }
  if (msg != MSG_SET || !c.settable || cap.ConType != TWON_ONEVALUE) return TWRC_FAILURE;
  const auto* p = static_cast<const uint8_t*>(TwLock(cap.hContainer));
  uint16_t type;
  std::memcpy(&type, p, 2);
  // The item type must be the capability's own, except that a TWTY_UINT16 may set a TWTY_BOOL. The
  // size check turns away types that GetItem() could not read.
  if (ItemSize(type) == 0 || (type != c.itemType && !(type == TWTY_UINT16 && c.itemType == TWTY_BOOL)))
    return TWRC_FAILURE;
  const int32_t v = GetItem(p + 2, type);
  // Recorded before the value is looked up, so SetCount() and LastSet() also see a value that the
  // enumeration below refuses.
  d_->sets.emplace_back(cap.Cap, v);
  switch (c.conType) {
    case TWON_ENUMERATION: {
      for (std::size_t i = 0; i < c.values.size(); ++i)
        if (SameValue(c.itemType, c.values[i], v)) {
          // Only the index moves; the list of values stays whole.
          c.current = static_cast<uint32_t>(i);
          return TWRC_SUCCESS;
        }
      return TWRC_FAILURE;
    }
    case TWON_RANGE:
      if (c.values.size() < 5) c.values.resize(5);
      // Only the current value changes, and it is not compared with the minimum and maximum.
      c.values[4] = v;
      return TWRC_SUCCESS;
    default:
      c.values = {v};
      return TWRC_SUCCESS;
  }
}

uint16_t ForwardingManager::MemoryStrip(TW_IMAGEMEMXFER& x) {
  FakeSource& s = d_->Source();
  // Strips count from 0, so a failStrip of 1 lets one strip through and fails the next. A failure
  // leaves the counters alone, and a repeated call fails again.
  if (d_->stripsDelivered == s.failStrip) return TWRC_FAILURE;
  if (x.Memory.Length < s.bytesPerRow || x.Memory.TheMem == nullptr) return TWRC_FAILURE;
  const int32_t room = static_cast<int32_t>(x.Memory.Length / s.bytesPerRow);
  // As many whole rows as fit, or what is left: 10 rows of 16 bytes into a 64-byte buffer arrive
  // as 4, 4 and 2.
  const int32_t n = std::min(room, s.rows - d_->rowsDelivered);
  auto* mem = static_cast<uint8_t*>(x.Memory.TheMem);
  for (int32_t i = 0; i < n; ++i)
    std::memset(mem + static_cast<std::size_t>(i) * s.bytesPerRow, (d_->rowsDelivered + i) & 0xFF,
                s.bytesPerRow);
  x.BytesPerRow = s.bytesPerRow;
  x.Columns = static_cast<uint32_t>(s.width);
  x.Rows = static_cast<uint32_t>(n);
  x.XOffset = 0;
  x.YOffset = static_cast<uint32_t>(d_->rowsDelivered);
  x.BytesWritten = static_cast<uint32_t>(n) * s.bytesPerRow;
  // Advanced only now, because the fill and YOffset above need the number of the strip's first
  // row.
  d_->rowsDelivered += n;
  ++d_->stripsDelivered;
  // The strip that completes the page says so itself; no empty strip follows it.
  return d_->rowsDelivered >= s.rows ? TWRC_XFERDONE : TWRC_SUCCESS;
}

uint16_t ForwardingManager::Native(TW_HANDLE* out) {
  FakeSource& s = d_->Source();
  ++d_->nativeTransfers;
  // Four bytes per colour: 256 entries for 8 bits, 2 for 1 bit and no table for other depths.
  const std::size_t table = s.bitsPerPixel == 8 ? 1024 : s.bitsPerPixel == 1 ? 8 : 0;
  // Bitmap lines are padded to four bytes: 10 pixels of 24 bits are 240 bits, and (240 + 31) / 32
  // * 4 gives 32 bytes.
  const std::size_t line = (static_cast<std::size_t>(s.width) * s.bitsPerPixel + 31) / 32 * 4;
  TW_HANDLE h = TwAlloc(40 + table + line * static_cast<std::size_t>(s.rows));
  auto* p = static_cast<uint8_t*>(TwLock(h));
  BitmapInfoHeader bh{};
  bh.biSize = 40;
  bh.biWidth = s.width;
  bh.biHeight = s.rows;
  bh.biPlanes = 1;
  bh.biBitCount = static_cast<uint16_t>(s.bitsPerPixel);
  std::memcpy(p, &bh, 40);
  // Entry i gets i in its three colour bytes, which makes the 8-bit table a ramp of greys.
  for (std::size_t i = 0; i < table / 4; ++i) std::memset(p + 40 + 4 * i, static_cast<int>(i), 3);
  for (int32_t y = 0; y < s.rows; ++y)  // bottom line first
    std::memset(p + 40 + table + line * static_cast<std::size_t>(s.rows - 1 - y), y & 0xFF, line);
  *out = h;
  return TWRC_XFERDONE;
}

}  // namespace

// Packs a Fix32 with the whole part in the low half: Fix(8, 0x8000) is 8.5, stored as 0x80000008.
// The detour through uint16_t keeps the sign bits of a negative whole part out of the fraction.
int32_t Fix(int16_t whole, uint16_t frac) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint16_t>(whole)) |
                              static_cast<uint32_t>(frac) << 16);
}

int FakeDsm::SetCount(uint16_t cap) const {
  return static_cast<int>(std::count_if(sets.begin(), sets.end(),
                                        [cap](const auto& s) { return s.first == cap; }));
}

// Searches from the newest entry back; INT32_MIN means that the capability was not set.
int32_t FakeDsm::LastSet(uint16_t cap) const {
  for (auto it = sets.rbegin(); it != sets.rend(); ++it)
    if (it->first == cap) return it->second;
  return INT32_MIN;
}

bool FakeDsm::Called(const std::string& triplet) const {
  return std::find(triplets.begin(), triplets.end(), triplet) != triplets.end();
}

// Every manager made by this factory shares the one dsm, so its log and source settings outlast a
// single manager.
SourceManagerFactory FakeSourceManagers(std::shared_ptr<FakeDsm> dsm) {
  return [dsm]() -> std::unique_ptr<TwainSourceManager> {
    return std::make_unique<ForwardingManager>(dsm);
  };
}

// The factory itself is valid but yields a null pointer, for tests of a session that gets no
// manager.
SourceManagerFactory NoSourceManager() {
  return [] { return std::unique_ptr<TwainSourceManager>(); };
}

}  // namespace capturon::testing
