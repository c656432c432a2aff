// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/atspi/accessibilitybus.h"

#include <dbus/dbus.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "outside/atspi/atspifunctions.h"
#include "platform/core/errors.h"
#include "platform/core/module.h"

namespace zt::atspi {
namespace {

// Each call to another program waits at most this long.
constexpr int kCallTimeoutMs = 1500;
// Bounds the wait for the session bus's answer to GetAddress, and is handed to libatspi as the
// startup time, which gives programs that have just started longer to answer.
constexpr int kStartupTimeoutMs = 5000;
// A search of a window stops after this many objects.
constexpr int kMaxVisited = 5000;
// Bounds the recursion of Search. The window itself is depth 0, so objects down to 40 levels below
// it are looked at.
constexpr int kMaxDepth = 40;

// libatspi's calls; zt::Error when its module cannot be loaded.  Bus::Open
// loads it first, so every later call finds it there.
const AtspiFunctions& At() {
  // Looked up once. When the lookup throws, the static stays uninitialised and the next call tries
  // again, so a later Bus::Open can still succeed.
  static const AtspiFunctions* const functions =
      ModuleTable<AtspiFunctions>(kAtspiModule, kAtspiFactory);
  return *functions;
}

// Takes over error: the message is copied into why before the error is freed, because Raise does
// not return.
[[noreturn]] void Fail(GError* error, const char* what) {
  std::string why = std::string(what) + ": " + (error && error->message ? error->message : "no answer");
  if (error) g_error_free(error);
  zt::Raise(zt::errnum::kAutomationError, why);
}

// Takes over a string that glib allocated and frees it once copied; null becomes an empty string.
std::string TakeString(gchar* s) {
  std::string out = s ? s : "";
  g_free(s);
  return out;
}

// A filter for Search alone; an object that passes still needs a text interface. Focus and text
// events skip this test, so there an object of another role can become a document.
bool IsDocumentRole(AtspiRole role) {
  switch (role) {
    case ATSPI_ROLE_TEXT:
    case ATSPI_ROLE_DOCUMENT_TEXT:
    case ATSPI_ROLE_DOCUMENT_WEB:
    case ATSPI_ROLE_DOCUMENT_FRAME:
    case ATSPI_ROLE_TERMINAL:
    case ATSPI_ROLE_ENTRY:
    case ATSPI_ROLE_PARAGRAPH:
      return true;
    default:
      return false;
  }
}

// Owns two references: one it adds to obj, and the one on text that the caller already held. Apart
// from Alive and SameAs, the methods that use the object follow one pattern: call libatspi,
// release what came back, then Check, which throws if the call failed or the object has gone.
class AtspiDocument final : public TextDocument {
 public:
  // Takes a reference of its own to obj, which must have a text interface.
  AtspiDocument(AtspiAccessible* obj, AtspiText* text, int32_t pid, std::string appName)
      : obj_(static_cast<AtspiAccessible*>(At().objectRef(obj))), text_(text), pid_(pid),
        appName_(std::move(appName)) {}
  ~AtspiDocument() override {
    At().objectUnref(text_);
    At().objectUnref(obj_);
  }

  int32_t AppId() const override { return pid_; }
  std::string AppName() const override { return appName_; }

  // A failure is an answer here, so errors are freed and give false instead of a throw. Gone is
  // asked again after the call because a dropped connection can return a count with no error set.
  bool Alive() override {
    if (Gone()) return false;
    GError* error = nullptr;
    At().textGetCharacterCount(text_, &error);
    if (error) {
      g_error_free(error);
      return false;
    }
    if (Gone()) return false;
    AtspiStateSet* states = At().accessibleGetStateSet(obj_);
    const bool defunct = states && At().stateSetContains(states, ATSPI_STATE_DEFUNCT);
    if (states) At().objectUnref(states);
    return !defunct;
  }

  int32_t CharacterCount() override {
    GError* error = nullptr;
    const gint n = At().textGetCharacterCount(text_, &error);
    Check(error, "CharacterCount");
    return n;
  }

  std::string Text(int32_t start, int32_t end) override {
    GError* error = nullptr;
    gchar* s = At().textGetText(text_, start, end, &error);
    std::string out = TakeString(s);  // an empty text comes with a failure
    Check(error, "Text");
    return out;
  }

  // With no selection the caret stands in as an empty span: a caret at 7 gives {7, 7}.
  std::pair<int32_t, int32_t> Selection() override {
    GError* error = nullptr;
    const gint n = At().textGetNSelections(text_, &error);
    Check(error, "Selection");
    if (n > 0) {
      AtspiRange* r = At().textGetSelection(text_, 0, &error);
      // The range is released before Check, which may throw. If Check finds no cause but there is
      // still no range, the raise below keeps the null from being read.
      if (error || Gone() || !r) {
        g_free(r);
        Check(error, "Selection");
        zt::Raise(zt::errnum::kAutomationError, "Selection: no answer");
      }
      const std::pair<int32_t, int32_t> span{r->start_offset, r->end_offset};
      g_free(r);
      return span;
    }
    const gint caret = At().textGetCaretOffset(text_, &error);
    Check(error, "Selection");
    return {caret, caret};
  }

  void Select(int32_t start, int32_t end) override {
    GError* error = nullptr;
    // An empty or reversed span only moves the caret: Select(9, 4) clears the selections and puts
    // the caret at 9. Clearing comes first so that no old selection outlasts the move.
    if (end <= start) {
      ClearSelection();
      At().textSetCaretOffset(text_, start, &error);
      Check(error, "Select");
      return;
    }
    const gint n = At().textGetNSelections(text_, &error);
    Check(error, "Select");
    // Selection reads number 0 back, so an existing one is changed in place, and one is added just
    // when there is none.
    if (n > 0) At().textSetSelection(text_, 0, start, end, &error);
    else At().textAddSelection(text_, start, end, &error);
    Check(error, "Select");
  }

  void ClearSelection() override {
    GError* error = nullptr;
    const gint n = At().textGetNSelections(text_, &error);
    Check(error, "ClearSelection");
    // Runs from the last to the first, since removing one renumbers those after it: three
    // selections go as 2, 1, 0.
    for (gint i = n - 1; i >= 0; --i) {
      At().textRemoveSelection(text_, i, &error);
      Check(error, "ClearSelection");
    }
  }

  void ScrollTo(int32_t start, int32_t end) override {
    GError* error = nullptr;
    // ATSPI_SCROLL_ANYWHERE leaves it to the program where on the screen the text comes into view.
    At().textScrollSubstringTo(text_, start, end, ATSPI_SCROLL_ANYWHERE, &error);
    Check(error, "ScrollTo");
  }

  void Focus() override {
    // No call has been made yet, so this tests Gone alone; an object that has left is then
    // reported as gone and not as unable to take the focus.
    Check(nullptr, "Focus");
    AtspiComponent* c = At().accessibleGetComponentIface(obj_);
    if (!c) zt::Raise(zt::errnum::kAutomationError, "Focus: the object cannot take the focus");
    GError* error = nullptr;
    At().componentGrabFocus(c, &error);
    // Released before Check, which may throw.
    At().objectUnref(c);
    Check(error, "Focus");
  }

  // Two wrappers can stand for one object, so different pointers are compared by object path and
  // bus name. Both must match, because a path is unique only within one program's connection. A
  // missing part gives false.
  bool SameAs(const TextDocument& other) const override {
    const auto* o = dynamic_cast<const AtspiDocument*>(&other);
    if (!o) return false;
    if (o->obj_ == obj_) return true;
    const AtspiObject& a = obj_->parent;
    const AtspiObject& b = o->obj_->parent;
    return a.path && b.path && std::strcmp(a.path, b.path) == 0 && a.app && b.app && a.app->bus_name &&
           b.app->bus_name && std::strcmp(a.app->bus_name, b.app->bus_name) == 0;
  }

 private:
  // libatspi answers a call on a connection that has already dropped, or
  // an error reply on a program's own connection, with an empty result
  // and no error, until it has handled the program's leaving the bus.
  // So each call is checked against the connection and the object's
  // known state as well.
  bool Gone() const {
    const AtspiApplication* app = obj_->parent.app;
    if (!app || !app->bus || !dbus_connection_get_is_connected(app->bus)) return true;
    // Only the state libatspi already holds: asking costs a call.
    return obj_->states && (obj_->cached_properties & ATSPI_CACHE_STATES) &&
           At().stateSetContains(obj_->states, ATSPI_STATE_DEFUNCT);
  }
  // The error comes first, as it carries the bus's own words and Fail frees it. Callers must
  // release what they hold before calling this, since it throws.
  void Check(GError* error, const char* what) const {
    if (error) Fail(error, what);
    if (Gone())
      zt::Raise(zt::errnum::kAutomationError,
                std::string(what) + ": the object or its program has gone");
  }

  AtspiAccessible* obj_;
  AtspiText* text_;
  int32_t pid_;
  std::string appName_;
};

// Errors are not asked for, so a program that does not answer gets an empty name and its document
// can still be made.
std::string AppNameOf(AtspiAccessible* obj) {
  AtspiAccessible* app = At().accessibleGetApplication(obj, nullptr);
  if (!app) return {};
  std::string name = TakeString(At().accessibleGetName(app, nullptr));
  At().objectUnref(app);
  return name;
}

// A document for obj when it has a text interface; null otherwise.
std::shared_ptr<TextDocument> DocumentOf(AtspiAccessible* obj) {
  if (!obj) return nullptr;
  AtspiText* text = At().accessibleGetTextIface(obj);
  if (!text) return nullptr;
  GError* error = nullptr;
  const guint pid = At().accessibleGetProcessId(obj, &error);
  // A failure gives null and not a throw, so a search or an event just passes the object over. The
  // text reference is dropped here because no AtspiDocument will take it over.
  if (error) {
    g_error_free(error);
    At().objectUnref(text);
    return nullptr;
  }
  return std::make_shared<AtspiDocument>(obj, text, static_cast<int32_t>(pid), AppNameOf(obj));
}

// Handle matches these as prefixes, because a delivered type can carry further parts, such as
// object:text-changed:insert.
constexpr const char* kFocusEvents[] = {"object:state-changed:focused", "window:activate"};
constexpr const char* kDocumentEvents[] = {"object:text-changed", "document:load-complete",
                                           "object:text-selection-changed", "object:text-caret-moved"};

// One libatspi listener serves all the event kinds. Pump runs the glib main context, which calls
// OnEvent, which passes the event to Handle, which calls sink_. The sink is not owned, so it must
// outlive its use here or be replaced through SetListener.
class AtspiBus final : public Bus {
 public:
  AtspiBus() {
    // libatspi gets a bare pointer to this object, so the destructor has to deregister the
    // listener before the object goes.
    listener_ = At().eventListenerNew(&AtspiBus::OnEvent, this, nullptr);
    for (const char* kind : kFocusEvents) At().eventListenerRegister(listener_, kind, nullptr);
  }
  ~AtspiBus() override {
    WatchDocuments(false);
    for (const char* kind : kFocusEvents) At().eventListenerDeregister(listener_, kind, nullptr);
    At().objectUnref(listener_);
  }

  void WatchDocuments(bool on) override {
    // Keeps registering and deregistering in pairs: a repeated call would otherwise register the
    // same kinds twice. It also lets the destructor pass false at any time.
    if (on == watching_) return;
    watching_ = on;
    for (const char* kind : kDocumentEvents) {
      if (on) At().eventListenerRegister(listener_, kind, nullptr);
      else At().eventListenerDeregister(listener_, kind, nullptr);
    }
  }

  void Pump() override {
    // FALSE means it does not wait when nothing is pending. The limit of 1000 rounds stops a flood
    // of events from holding the UI thread; the rest waits for the next Pump.
    for (int i = 0; i < 1000 && g_main_context_iteration(nullptr, FALSE); ++i) {
    }
  }

  void SetListener(BusListener* listener) override { sink_ = listener; }

  std::shared_ptr<TextDocument> FocusedDocument() override {
    // Alive calls the other program, so this can take as long as the time-out. A dead document is
    // forgotten, and null is returned until another text object takes the focus.
    if (focused_ && !focused_->Alive()) focused_.reset();
    return focused_;
  }

  std::shared_ptr<TextDocument> FindDocument(const std::string& windowTitle) override {
    AtspiAccessible* desktop = At().getDesktop(0);
    if (!desktop) return nullptr;
    std::shared_ptr<TextDocument> found;
    // Shared by all the windows that bear the title, so kMaxVisited bounds the whole search and
    // not each window.
    int visited = 0;
    const gint apps = At().accessibleGetChildCount(desktop, nullptr);
    for (gint i = 0; i < apps && !found; ++i) {
      AtspiAccessible* app = At().accessibleGetChildAtIndex(desktop, i, nullptr);
      if (!app) continue;
      if (At().accessibleGetProcessId(app, nullptr) != static_cast<guint>(::getpid())) {
        const gint windows = At().accessibleGetChildCount(app, nullptr);
        for (gint w = 0; w < windows && !found; ++w) {
          AtspiAccessible* win = At().accessibleGetChildAtIndex(app, w, nullptr);
          if (!win) continue;
          // The title must match exactly. A matching window without a text object does not end the
          // search; the next one is tried.
          if (TakeString(At().accessibleGetName(win, nullptr)) == windowTitle)
            found = Search(win, 0, visited);
          At().objectUnref(win);
        }
      }
      At().objectUnref(app);
    }
    At().objectUnref(desktop);
    return found;
  }

 private:
  static std::shared_ptr<TextDocument> Search(AtspiAccessible* obj, int depth, int& visited) {
    // The count includes this object: number 5000 is still looked at, 5001 is refused.
    if (++visited > kMaxVisited || depth > kMaxDepth) return nullptr;
    // Tested before the children, so the outermost text object wins. One with a fitting role but
    // no document still has its children searched.
    if (IsDocumentRole(At().accessibleGetRole(obj, nullptr))) {
      if (auto doc = DocumentOf(obj)) return doc;
    }
    const gint n = At().accessibleGetChildCount(obj, nullptr);
    for (gint i = 0; i < n; ++i) {
      AtspiAccessible* child = At().accessibleGetChildAtIndex(obj, i, nullptr);
      if (!child) continue;
      auto doc = Search(child, depth + 1, visited);
      // A document found holds references of its own, so the child can be released before
      // returning.
      At().objectUnref(child);
      if (doc) return doc;
    }
    return nullptr;
  }

  static void OnEvent(AtspiEvent* event, void* data) {
    auto* self = static_cast<AtspiBus*>(data);
    // A C callback: nothing may escape into libatspi.
    zt::Guard("AccessibilityBus::OnEvent", [&] { self->Handle(event); });
    // The callback owns the event. Freeing it after Guard covers the case where Handle throws as
    // well.
    At().boxedFree(At().eventGetType(), event);
  }

  void Handle(AtspiEvent* event) {
    if (!event || !event->source || !event->type) return;
    const guint pid = At().accessibleGetProcessId(event->source, nullptr);
    if (pid == 0 || pid == static_cast<guint>(::getpid())) return;  // our own windows
    const std::string type = event->type;
    if (type.rfind("object:state-changed:focused", 0) == 0) {
      // A detail of 0 means the focus was lost. It is passed over, so focused_ still names the
      // last text object while the user is in our own windows.
      if (event->detail1 == 0) return;
      if (auto doc = DocumentOf(event->source)) {
        // Set before the sink is called, so a listener that asks for FocusedDocument gets the new
        // one. Focus on an object without text leaves the old one in place.
        focused_ = doc;
        if (sink_) sink_->FocusMoved(doc);
      }
    } else if (type.rfind("window:activate", 0) == 0) {
      if (sink_) sink_->WindowActivated(static_cast<int32_t>(pid));
    } else if (type.rfind("document:load-complete", 0) == 0) {
      if (sink_) sink_->DocumentLoaded(static_cast<int32_t>(pid));
    } else if (type.rfind("object:text-changed", 0) == 0) {
      // Each event makes a new AtspiDocument, so listeners must compare with SameAs and not by
      // pointer.
      if (auto doc = DocumentOf(event->source); doc && sink_) sink_->TextChanged(doc);
    } else if (type.rfind("object:text-selection-changed", 0) == 0 ||
               type.rfind("object:text-caret-moved", 0) == 0) {
      if (auto doc = DocumentOf(event->source); doc && sink_) sink_->SelectionMoved(doc);
    }
  }

  AtspiEventListener* listener_ = nullptr;
  bool watching_ = false;
  BusListener* sink_ = nullptr;
  std::shared_ptr<TextDocument> focused_;
};

// libatspi aborts the whole process when it cannot connect to the
// accessibility bus, so the bus is asked for and tried here first, the way
// libatspi finds it: the environment's address, else the session bus's
// org.a11y.Bus.
bool AccessibilityBusReachable() {
  std::string address;
  // A variable that is set but empty counts as not set.
  if (const char* env = std::getenv("AT_SPI_BUS_ADDRESS"); env && *env) {
    address = env;
  } else {
    DBusError err;
    dbus_error_init(&err);
    // A private connection can be closed below; the shared one must not be, as other code in the
    // process may use it.
    DBusConnection* session = dbus_bus_get_private(DBUS_BUS_SESSION, &err);
    if (!session) {
      dbus_error_free(&err);
      return false;
    }
    // libdbus ends the process by default when a bus connection drops; this turns that off.
    dbus_connection_set_exit_on_disconnect(session, FALSE);
    DBusMessage* call = dbus_message_new_method_call("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress");
    DBusMessage* reply =
        call ? dbus_connection_send_with_reply_and_block(session, call, kStartupTimeoutMs, &err) : nullptr;
    if (call) dbus_message_unref(call);
    const char* text = nullptr;
    // text points into the reply, so it is copied before the reply is released.
    if (reply && dbus_message_get_args(reply, &err, DBUS_TYPE_STRING, &text, DBUS_TYPE_INVALID) && text)
      address = text;
    if (reply) dbus_message_unref(reply);
    dbus_error_free(&err);
    dbus_connection_close(session);
    dbus_connection_unref(session);
    if (address.empty()) return false;
  }
  DBusError err;
  dbus_error_init(&err);
  // Opened just to see that the address answers, then closed; libatspi makes its own connection in
  // init.
  DBusConnection* bus = dbus_connection_open_private(address.c_str(), &err);
  dbus_error_free(&err);
  if (!bus) return false;
  dbus_connection_close(bus);
  dbus_connection_unref(bus);
  return true;
}

}  // namespace

std::unique_ptr<Bus> Bus::Open(std::string* error) {
  auto fail = [&](const char* why) -> std::unique_ptr<Bus> {
    if (error) *error = why;
    return nullptr;
  };
  // Without a session there is nobody to ask for the bus; libatspi would
  // only wait and warn.
  if (!std::getenv("DBUS_SESSION_BUS_ADDRESS") && !std::getenv("DISPLAY"))
    return fail("no desktop session");
  // Process-wide; a bus that could not be reached is asked again next time.
  static std::mutex initLock;
  static bool initialised = false;
  {
    std::lock_guard<std::mutex> hold(initLock);
    if (!initialised) {
      try {
        // Called for its throw: a module that cannot be loaded is reported here with its own
        // description, before any other call needs it.
        At();
      } catch (const zt::Error& e) {
        if (error) *error = e.Description();
        return nullptr;
      }
      // The order matters: init runs only once the bus has been reached. It returns 1 when
      // libatspi was already initialised, so only a negative result is a failure.
      if (!AccessibilityBusReachable() || At().init() < 0)
        return fail("the accessibility bus cannot be reached");
      initialised = true;
    }
  }
  At().setTimeout(kCallTimeoutMs, kStartupTimeoutMs);
  AtspiAccessible* desktop = At().getDesktop(0);
  if (!desktop) return fail("the accessibility bus has no desktop");
  GError* err = nullptr;
  // The count is not used. The call shows that the bus answers, which being connected does not
  // prove.
  At().accessibleGetChildCount(desktop, &err);
  At().objectUnref(desktop);
  if (err) {
    g_error_free(err);
    return fail("the accessibility bus does not answer");
  }
  return std::make_unique<AtspiBus>();
}

}  // namespace zt::atspi
