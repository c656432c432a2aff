// Zandrel Tessaly - GPL-3.0-or-later
//
// The reader add-on's scripts in a stand-in browser: each script runs in a
// context of its own with a fake extension API and, for the page's script,
// a small DOM whose text is laid out in lines of fixed-width characters.
// The stand-in behaves where the add-on's faults were found as the
// browsers do: Chromium drops a tab's badge when the tab navigates and
// gives a failed native port's reason as runtime.lastError, and a range's
// client rectangles hold the box of every element inside it as well as
// its text's.

import { test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import vm from "node:vm";

const extension = join(dirname(fileURLToPath(import.meta.url)), "..", "extension");
const script = (name) => readFileSync(join(extension, name), "utf8");

function event() {
  const listeners = [];
  return {
    addListener: (f) => listeners.push(f),
    fire: (...args) => listeners.forEach((f) => f(...args)),
  };
}

// ---- the background, with a Chromium-like extension API

function chromiumBackground() {
  const pages = []; // {tabId, message}
  const badges = new Map();
  const ports = [];
  const api = {
    runtime: {
      lastError: undefined,
      connectNative(name) {
        const port = {
          name, sent: [], onMessage: event(), onDisconnect: event(),
          postMessage(text) { this.sent.push(text); },
          disconnect() {},
        };
        ports.push(port);
        return port;
      },
      onMessage: event(),
    },
    tabs: {
      sendMessage: (tabId, message) => { pages.push({ tabId, message }); return Promise.resolve(); },
      update: () => Promise.resolve(),
      onUpdated: event(), onActivated: event(), onRemoved: event(),
    },
    action: {
      setBadgeText: ({ tabId, text }) => badges.set(tabId, text),
      onClicked: event(),
    },
  };
  vm.runInNewContext(script("background.js"), { chrome: api });
  return {
    api, pages, badges, ports,
    press: (tab) => api.action.onClicked.fire(tab),
    // The tab goes to another page: Chromium resets its badge, then tells.
    navigate(tabId) {
      badges.delete(tabId);
      api.tabs.onUpdated.fire(tabId, { status: "loading" });
      api.tabs.onUpdated.fire(tabId, { status: "complete" });
    },
    // The host could not be started, or ended: Chromium sets lastError
    // while the listeners run.
    hostGone(port, why) {
      api.runtime.lastError = why ? { message: why } : undefined;
      port.onDisconnect.fire(port);
      api.runtime.lastError = undefined;
    },
    notices: (tabId) => pages.filter((p) => p.tabId === tabId && p.message.kind === "notice")
      .map((p) => p.message.text),
  };
}

test("a linked tab keeps its badge when it navigates, and the next press unlinks it", () => {
  const b = chromiumBackground();
  b.press({ id: 4, status: "complete" });
  assert.equal(b.badges.get(4), "ZT");
  b.navigate(4);
  assert.equal(b.badges.get(4), "ZT");
  assert.deepEqual(b.ports[0].sent, ["a", "p", "L", "p"]);
  b.press({ id: 4, status: "complete" });
  assert.equal(b.badges.get(4), "");
  b.navigate(4); // unlinked: no badge comes back
  assert.equal(b.badges.get(4), undefined);
  assert.equal(b.ports.length, 1);
});

test("a host that cannot be reached is said in the page, with the browser's reason", () => {
  const b = chromiumBackground();
  b.press({ id: 7, status: "complete" });
  b.hostGone(b.ports[0], "Specified native messaging host not found.");
  assert.deepEqual(b.notices(7), [
    "Zandrel Tessaly cannot be reached (Specified native messaging host not found). Start Zandrel " +
      "Tessaly and choose Read the Web, which sets this browser up for it, then press the button again.",
  ]);
  assert.equal(b.badges.get(7), "");

  // Firefox: the reason is the port's error.
  b.press({ id: 8, status: "complete" });
  b.ports[1].error = { message: "No such native application zndl_reader" };
  b.hostGone(b.ports[1]);
  assert.match(b.notices(8)[0], /^Zandrel Tessaly cannot be reached \(No such native application zndl_reader\)\./);

  // A link the program answered ends without a word (the student closed
  // its window), as does one the student unlinked.
  b.press({ id: 9, status: "complete" });
  b.ports[2].onMessage.fire("I");
  b.hostGone(b.ports[2], "Native host has exited.");
  b.press({ id: 10, status: "complete" });
  b.press({ id: 10, status: "complete" });
  b.hostGone(b.ports[3], "Native host has exited.");
  assert.deepEqual(b.notices(9), []);
  assert.deepEqual(b.notices(10), []);
});

test("a browser that refuses the native port at once is said in the page", () => {
  const b = chromiumBackground();
  b.api.runtime.connectNative = () => { throw new Error("Access to the native port is not allowed."); };
  b.press({ id: 3, status: "complete" });
  assert.match(b.notices(3)[0], /^Zandrel Tessaly cannot be reached \(Access to the native port is not allowed\)/);
  b.api.runtime.connectNative = () => { throw new Error("unused"); };
  b.press({ id: 3, status: "complete" }); // not linked: it tries again
  assert.equal(b.notices(3).length, 2);
});

// ---- the page, with a small DOM laid out in lines

const CHAR = 10; // every character is 10 px wide

class Text {
  constructor(value, line, x) {
    this.nodeType = 3;
    this.nodeValue = value;
    this.line = line; // its top; every line is 20 px high
    this.x = x;
    this.nextSibling = null;
    this.parent = null;
  }
  // The box of UTF-16 units [a, b).
  box(a, b) {
    return { left: this.x + CHAR * a, top: this.line, width: CHAR * (b - a), height: 20 };
  }
}

class Element {
  constructor(tagName, display, children) {
    this.nodeType = 1;
    this.tagName = tagName;
    this.display = display;
    this.style = {};
    this.kids = [];
    this.nextSibling = null;
    this.parent = null;
    this.append(...children);
  }
  get firstChild() { return this.kids[0] ?? null; }
  append(...nodes) {
    for (const n of nodes) {
      if (this.kids.length) this.kids[this.kids.length - 1].nextSibling = n;
      n.nextSibling = null;
      n.parent = this;
      this.kids.push(n);
    }
  }
  appendChild(n) { this.append(n); return n; }
  replaceChildren() { this.kids = []; }
  remove() {}
  addEventListener() {}
  checkVisibility() { return true; }
  texts() { return this.kids.flatMap((k) => (k.nodeType === 3 ? [k] : k.texts())); }
}

// A range's client rectangles as browsers give them: the text's boxes and
// the box of each element wholly inside the range.
class Range {
  setStart(node, offset) { this.a = { node, offset }; }
  setEnd(node, offset) { this.b = { node, offset }; }
  getClientRects() {
    const { a, b } = this;
    if (a.node === b.node) return b.offset > a.offset ? [a.node.box(a.offset, b.offset)] : [];
    const all = page.body.texts();
    const from = all.indexOf(a.node), to = all.indexOf(b.node);
    const rects = [a.node.box(a.offset, a.node.nodeValue.length)];
    const inside = new Set(all.slice(from + 1, to));
    const elements = (el) => el.kids.filter((k) => k.nodeType === 1).flatMap((k) => [k, ...elements(k)]);
    for (const el of elements(page.body)) {
      const texts = el.texts();
      if (texts.length && texts.every((t) => inside.has(t))) {
        const boxes = texts.map((t) => t.box(0, t.nodeValue.length));
        const left = Math.min(...boxes.map((r) => r.left)), right = Math.max(...boxes.map((r) => r.left + r.width));
        rects.push({ left, top: boxes[0].top, width: right - left, height: 20 });
      }
    }
    for (const t of inside) rects.push(t.box(0, t.nodeValue.length));
    if (b.offset > 0) rects.push(b.node.box(0, b.offset));
    return rects;
  }
  getBoundingClientRect() { return this.a.node.box(this.a.offset, this.a.offset); }
}

let page = null;

function pageScript(body) {
  const sent = [];
  const listeners = [];
  const byId = new Map();
  const root = new Element("HTML", "block", []);
  page = { body, sent };
  const document = {
    body,
    documentElement: root,
    getElementById: (id) => byId.get(id) ?? null,
    createElement(tag) {
      const el = new Element(tag.toUpperCase(), "block", []);
      Object.defineProperty(el, "id", { set: (v) => byId.set(v, el), get: () => "" });
      return el;
    },
    createRange: () => new Range(),
    addEventListener() {},
  };
  const api = {
    runtime: {
      sendMessage: (m) => { sent.push(m); return Promise.resolve(); },
      onMessage: { addListener: (f) => listeners.push(f) },
    },
  };
  vm.runInNewContext(script("content.js"), {
    chrome: api, document, Node: { TEXT_NODE: 3, ELEMENT_NODE: 1 },
    getComputedStyle: (el) => ({ display: el.display }), getSelection: () => null,
    scrollX: 0, scrollY: 0, innerHeight: 600, scrollBy() {}, setTimeout: () => 0, clearTimeout() {},
    TextEncoder,
  });
  const program = (text) => listeners.forEach((f) => f({ kind: "program", text }));
  program("aG");
  const t = sent.find((m) => m.kind === "send" && m.text[0] === "t").text;
  return {
    text: t.slice(t.indexOf(",") + 1).replace(/\r\n$/, ""), // without the paragraph's end
    program,
    message: (m) => listeners.forEach((f) => f(m)),
    boxes: (name) => byId.get("zndl-reader-" + name).kids.map((k) => {
      const num = (prop) => Number(new RegExp(`${prop}:(-?[\\d.]+)px`).exec(k.style.cssText)[1]);
      return { left: num("left"), top: num("top"), width: num("width") };
    }),
    shown: () => root.kids.filter((k) => !k.id && k.textContent !== undefined).map((k) => k.textContent),
  };
}

test("the sentence box is drawn once a line over words inside inline elements", () => {
  // "One <b>bold <i>new</i></b> word." on one line, "Next line." on the
  // next, in one paragraph.
  const one = new Text("One ", 0, 0), bold = new Text("bold ", 0, 40), nw = new Text("new", 0, 90);
  const word = new Text(" word.", 0, 120), next = new Text("Next line.", 20, 0);
  const p = new Element("P", "block", [one, new Element("B", "inline", [bold, new Element("I", "inline", [nw])]),
    word, next]);
  const pg = pageScript(new Element("BODY", "block", [p]));
  assert.equal(pg.text, "One bold new word.Next line.");
  pg.program("hB0,22,#00FF00;");
  assert.deepEqual(pg.boxes("B"), [
    { left: 0, top: 0, width: 180 },
    { left: 0, top: 20, width: 40 },
  ]);
  // A word wholly inside the element: one box too.
  pg.program("hA4,4,#FFFF00;");
  assert.deepEqual(pg.boxes("A"), [{ left: 40, top: 0, width: 40 }]);
});

test("positions in the page agree with the program's through any character", () => {
  // Each case: a text node's value and a character in it that the program
  // highlights where it finds it in the text sent.
  const cases = [
    { value: "a\u2029b", target: "b", what: "a paragraph separator counts one" },
    { value: "a\u2028b", target: "b", what: "a line separator counts one" },
    { value: "Hello\n\t\tworld", target: "w", what: "each line end and tab is one blank" },
    { value: "Hi\r\n there", target: "t", what: "a CR LF in the source is two blanks" },
    { value: "\u{1F600}\uFEFFx", target: "x", what: "an emoji is one character of two units" },
    { value: "e\u0301e!", target: "!", what: "a combining mark is a character" },
  ];
  for (const c of cases) {
    const node = new Text(c.value, 0, 0);
    const pg = pageScript(new Element("BODY", "block", [new Element("P", "block", [node])]));
    assert.equal([...pg.text].length, [...c.value].length, c.what);
    pg.program(`hA${[...pg.text].indexOf(c.target)},1,#FFFF00;`);
    assert.deepEqual(pg.boxes("A"), [{ left: CHAR * c.value.indexOf(c.target), top: 0, width: CHAR * c.target.length }],
                     c.what);
  }
});

test("a notice from the background is shown in the page as text", () => {
  const pg = pageScript(new Element("BODY", "block", [new Element("P", "block", [new Text("x", 0, 0)])]));
  pg.message({ kind: "notice", text: "Zandrel Tessaly cannot be reached. <b>" });
  assert.deepEqual(pg.shown(), ["Zandrel Tessaly cannot be reached. <b>"]);
});

test("a long page's text is gathered at once", () => {
  // 3000 paragraphs, about 330 kB: the text must not be copied again at
  // each paragraph (a browser took minutes over a page of 760 kB).
  const paragraphs = [];
  for (let i = 0; i < 3000; i++)
    paragraphs.push(new Element("P", "block", [new Text(`Paragraph ${i}: the quick brown fox jumps over the lazy dog, and reading aloud follows every word.`, i * 20, 0)]));
  const started = performance.now();
  const pg = pageScript(new Element("BODY", "block", paragraphs));
  const took = performance.now() - started;
  assert.equal(pg.text.split("\r\n").length, 3000);
  assert.ok(pg.text.startsWith("Paragraph 0: the quick") && pg.text.endsWith("every word."));
  assert.ok(took < 5000, `the text took ${Math.round(took)} ms`);
});
