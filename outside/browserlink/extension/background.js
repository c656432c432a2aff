// Zandrel Tessaly - GPL-3.0-or-later
//
// The reader add-on's background: one link per tab the user chose to read
// (the toolbar button links and unlinks it).  Each link is a port to the
// native-messaging host, which carries its texts to the program; the
// program opens one document window per link.  The page's own script
// (content.js) answers the program and follows its highlight; this script
// only relays and reports the tab's life: "a" on linking, "L" while the
// tab loads, "p" once a page has loaded, "f" when the tab is chosen.

const HOST = "zndl_reader";
const api = globalThis.browser ?? globalThis.chrome;
const links = new Map(); // tab id -> native port

function send(tabId, text) {
  const port = links.get(tabId);
  if (port) port.postMessage(text);
}

function toPage(tabId, message) {
  api.tabs.sendMessage(tabId, message).catch(() => {}); // a page without the script
}

function unlink(tabId) {
  const port = links.get(tabId);
  if (!port) return;
  links.delete(tabId);
  port.disconnect();
  toPage(tabId, { kind: "unlinked" });
  api.action.setBadgeText({ tabId, text: "" });
}

// Said in the page when the host cannot be started or ends before the
// program (or the host, while it waits for the program) said anything.
function cannotReach(why) {
  const reason = why ? ` (${String(why).replace(/[.\s]+$/, "")})` : "";
  return `Zandrel Tessaly cannot be reached${reason}. Start Zandrel Tessaly and choose Read the Web, ` +
    "which sets this browser up for it, then press the button again.";
}

function link(tab) {
  let port;
  try {
    port = api.runtime.connectNative(HOST);
  } catch (e) {
    toPage(tab.id, { kind: "notice", text: cannotReach(e && e.message) });
    return;
  }
  let answered = false;
  links.set(tab.id, port);
  port.onMessage.addListener((text) => {
    answered = true;
    if (typeof text === "string") toPage(tab.id, { kind: "program", text });
  });
  port.onDisconnect.addListener((p) => {
    // Chromium gives the reason as runtime.lastError (unread, it is only
    // logged), Firefox as the port's error.
    const error = api.runtime.lastError || (p && p.error) || port.error;
    if (links.get(tab.id) === port) {
      links.delete(tab.id);
      toPage(tab.id, { kind: "unlinked" });
      api.action.setBadgeText({ tabId: tab.id, text: "" });
      if (!answered) toPage(tab.id, { kind: "notice", text: cannotReach(error && error.message) });
    }
  });
  api.action.setBadgeText({ tabId: tab.id, text: "ZT" });
  toPage(tab.id, { kind: "linked" });
  send(tab.id, "a");
  send(tab.id, tab.status === "complete" ? "p" : "L");
}

api.action.onClicked.addListener((tab) => {
  if (links.has(tab.id)) unlink(tab.id);
  else link(tab);
});

api.tabs.onUpdated.addListener((tabId, change) => {
  if (!links.has(tabId) || !change.status) return;
  // Chromium drops a tab's badge when the tab navigates; the tab is still
  // linked, so it gets it again.
  api.action.setBadgeText({ tabId, text: "ZT" });
  if (change.status === "loading") send(tabId, "L");
  if (change.status === "complete") {
    toPage(tabId, { kind: "linked" });
    send(tabId, "p");
  }
});

api.tabs.onActivated.addListener(({ tabId }) => send(tabId, "f"));
api.tabs.onRemoved.addListener((tabId) => unlink(tabId));

// The page's answers to the program, and local files the program shows.
api.runtime.onMessage.addListener((message, sender) => {
  const tabId = sender.tab && sender.tab.id;
  if (tabId === undefined || !links.has(tabId)) return;
  if (message.kind === "send") send(tabId, message.text);
  if (message.kind === "open") api.tabs.update(tabId, { url: message.url }).catch(() => {});
});
