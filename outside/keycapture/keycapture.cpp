// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/keycapture/keycapture.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>  // the X11 connection of the program
#include <X11/keysym.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <vector>

#include "platform/core/errors.h"
#include "platform/core/eventloop.h"
#include "platform/forms/keyfilter.h"
#include "platform/forms/runtime.h"

namespace zt::keycapture {
namespace {

// The modifiers that tell hot keys apart. Masking an event's state with them drops the locks:
// Control with Num Lock on is 4 + 16 = 20, and 20 & 13 leaves 4, the value stored in the grab.
constexpr uint16_t kFlagMods = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_1;
// Caps Lock, and Num Lock on the modifier it has on every common keyboard
// map: a hot key is grabbed with each of their combinations.
constexpr uint16_t kLockMods[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2,
                                  XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};

// The keysym of a Windows key code, 0 for one without.
uint32_t KeysymOf(int32_t code) {
  // Letters map to the lower-case keysyms, the ones a key gives unshifted: 67 becomes XK_a + 2,
  // XK_c. The ranges below work the same way, as their keysyms run in sequence too.
  if (code >= 65 && code <= 90) return XK_a + (code - 65);
  if (code >= 48 && code <= 57) return XK_0 + (code - 48);
  if (code >= 96 && code <= 105) return XK_KP_0 + (code - 96);
  if (code >= 112 && code <= 135) return XK_F1 + (code - 112);
  struct Pair {
    int32_t code;
    uint32_t sym;
  };
  static const Pair pairs[] = {
      {8, XK_BackSpace}, {9, XK_Tab},    {13, XK_Return}, {19, XK_Pause},  {27, XK_Escape},
      {32, XK_space},    {33, XK_Prior}, {34, XK_Next},   {35, XK_End},    {36, XK_Home},
      {37, XK_Left},     {38, XK_Up},    {39, XK_Right},  {40, XK_Down},   {45, XK_Insert},
      {46, XK_Delete},   {187, XK_equal}, {189, XK_minus}, {219, XK_bracketleft},
      {221, XK_bracketright}, {192, XK_grave}};
  for (const Pair& p : pairs)
    if (p.code == code) return p.sym;
  return 0;
}

// The key that gives the keysym, plain or shifted; 0 when none does.
xcb_keycode_t KeycodeOf(xcb_connection_t* c, uint32_t sym) {
  const xcb_setup_t* setup = xcb_get_setup(c);
  const int first = setup->min_keycode;
  const int count = setup->max_keycode - first + 1;
  xcb_get_keyboard_mapping_reply_t* reply =
      xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, setup->min_keycode, count), nullptr);
  if (!reply) return 0;
  const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
  const int per = reply->keysyms_per_keycode;
  xcb_keycode_t found = 0;
  // The whole plain column is searched before the shifted one, so a key giving the symbol without
  // Shift wins. The second column is needed for symbols such as the keypad digits, which common
  // maps keep there.
  for (int column = 0; column < per && column < 2 && !found; ++column) {
    for (int k = 0; k < count; ++k) {
      if (syms[k * per + column] == sym) {
        found = static_cast<xcb_keycode_t>(first + k);
        break;
      }
    }
  }
  std::free(reply);
  return found;
}

}  // namespace

// The state behind Trapsel, in two separate paths: the program's own keys come through filter to
// Raise, and grabbed hot keys come as raw X events to nativeEventFilter.
struct Trapsel::Impl final : QAbstractNativeEventFilter {
  struct Grab {
    int32_t id = 0;
    xcb_keycode_t keycode = 0;
    uint16_t mods = 0;
  };

  KeyCaptureEvents* sink = nullptr;
  bool swallow = false;
  std::unique_ptr<zt::forms::KeyFilter> filter;
  xcb_connection_t* connection = nullptr;
  xcb_window_t root = 0;
  std::vector<Grab> grabs;
  // Starts at 1 because RegisterHotKey answers 0 for failure.
  int32_t nextId = 1;
  // Posted hot keys find the control gone once this is.
  std::shared_ptr<Impl*> self = std::make_shared<Impl*>(this);

  // Hands a key to the sink and answers whether it was swallowed: either SwallowKey was called
  // while the handler ran, or the key code is 0 afterwards.
  bool Raise(bool down, int& key, int& shift) {
    if (!sink) return false;
    const bool outer = swallow;  // a modal box in a handler nests keys
    swallow = false;
    int16_t k = static_cast<int16_t>(key), s = static_cast<int16_t>(shift);
    if (down)
      sink->KeyDown(k, s);
    else
      sink->KeyUp(k, s);
    key = k;
    const bool swallowed = swallow || k == 0;
    // Gives the outer key its own flag back, so keys handled inside a nested box cannot change
    // whether the outer one is swallowed.
    swallow = outer;
    return swallowed;
  }

  void Ungrab(const Grab& g) {
    // Mirrors the four grabs of RegisterHotKey. The requests are only queued here; the callers
    // flush.
    for (uint16_t lock : kLockMods) xcb_ungrab_key(connection, g.keycode, root, g.mods | lock);
  }

  // Every grabbed key comes to the root window, whoever has the focus
  // (the program itself too).
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t" || grabs.empty()) return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    // The top bit only marks events sent by another client, so it is masked off before the kind is
    // compared.
    const uint8_t kind = event->response_type & 0x7F;
    if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE) return false;
    // Press and release events share one layout in xcb, so this cast serves both.
    auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
    if (key->event != root) return false;
    const uint16_t mods = key->state & kFlagMods;
    for (const Grab& g : grabs) {
      if (g.keycode != key->detail || g.mods != mods) continue;
      if (kind == XCB_KEY_PRESS) {
        std::weak_ptr<Impl*> alive = self;
        const int32_t id = g.id;
        // Posted, so the handler runs from the UI loop and not inside Qt's event filtering. The
        // sink is read at delivery, so a change of Advise in between counts.
        zt::EventLoop::Ui().Post(
            [alive, id] {
              if (auto impl = alive.lock(); impl && (*impl)->sink) (*impl)->sink->HotKey(id);
            },
            "KeyCap_HotKey");
      }
      // The release is consumed as well, though only the press reports a hot key.
      return true;
    }
    return false;
  }
};

Trapsel::Trapsel() : d_(std::make_unique<Impl>()) {
  zt::forms::Runtime::Start();
  Impl& d = *d_;
  // The lambdas hold a reference to the Impl, which stays at one address behind d_ and owns the
  // filter.
  d.filter = std::make_unique<zt::forms::KeyFilter>(
      [&d](int& key, int& shift) { return d.Raise(true, key, shift); },
      [&d](int& key, int& shift) { return d.Raise(false, key, shift); });
  // Null when Qt does not run on X11. Then connection stays null, no hot key can be registered,
  // and only the key filter is at work.
  if (auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr) {
    d.connection = x11->connection();
    if (d.connection) {
      const xcb_setup_t* setup = xcb_get_setup(d.connection);
      d.root = xcb_setup_roots_iterator(setup).data->root;
      qGuiApp->installNativeEventFilter(&d);
    }
  }
}

// The grabs are given back while the Impl still exists, and flushed because xcb buffers requests.
Trapsel::~Trapsel() {
  if (d_->connection) {
    for (const Impl::Grab& g : d_->grabs) d_->Ungrab(g);
    xcb_flush(d_->connection);
    if (qGuiApp) qGuiApp->removeNativeEventFilter(d_.get());
  }
}

void Trapsel::Advise(KeyCaptureEvents* sink) { d_->sink = sink; }
// Counts only while a handler runs: Raise clears the flag before each call to the sink.
void Trapsel::SwallowKey() { d_->swallow = true; }

bool Trapsel::HotKeysAvailable(std::string* reason) const {
  if (d_->connection) return true;
  if (reason) *reason = "no X11 display: system-wide hot keys need an X11 session";
  return false;
}

// Answers a new id, or 0 without an X11 connection, for a key code with no keysym or no key on
// this keyboard, or when a grab is refused. With flag1 and flag3 the modifiers are 4 + 8 = 12,
// grabbed as 12, 14, 28 and 30.
int32_t Trapsel::RegisterHotKey(bool flag1, bool flag2, bool flag3, int32_t keyCode) {
  Impl& d = *d_;
  if (!d.connection) return 0;
  const uint32_t sym = KeysymOf(keyCode);
  const xcb_keycode_t keycode = sym ? KeycodeOf(d.connection, sym) : 0;
  if (keycode == 0) return 0;
  Impl::Grab grab;
  grab.keycode = keycode;
  grab.mods = static_cast<uint16_t>((flag1 ? XCB_MOD_MASK_CONTROL : 0) |
                                    (flag2 ? XCB_MOD_MASK_SHIFT : 0) | (flag3 ? XCB_MOD_MASK_1 : 0));
  // Asked one by one, so that a key another program holds is refused
  // whole, never half grabbed.
  for (std::size_t i = 0; i < std::size(kLockMods); ++i) {
    const xcb_void_cookie_t cookie = xcb_grab_key_checked(
        d.connection, 0, d.root, grab.mods | kLockMods[i], keycode, XCB_GRAB_MODE_ASYNC,
        XCB_GRAB_MODE_ASYNC);
    if (xcb_generic_error_t* error = xcb_request_check(d.connection, cookie)) {
      std::free(error);
      // Only the combinations before the refused one were granted, so only those are undone.
      for (std::size_t j = 0; j < i; ++j)
        xcb_ungrab_key(d.connection, keycode, d.root, grab.mods | kLockMods[j]);
      xcb_flush(d.connection);
      return 0;
    }
  }
  grab.id = d.nextId++;
  d.grabs.push_back(grab);
  return grab.id;
}

// Clears the caller's id even when no grab has it, so a second call with the same variable finds
// nothing to release.
void Trapsel::UnregisterHotKey(int32_t& id) {
  Impl& d = *d_;
  for (auto it = d.grabs.begin(); it != d.grabs.end(); ++it) {
    if (it->id != id) continue;
    d.Ungrab(*it);
    xcb_flush(d.connection);
    d.grabs.erase(it);
    break;
  }
  id = 0;
}

}  // namespace zt::keycapture
