// Zandrel Tessaly - GPL-3.0-or-later
//
// The reader add-on in the page: it lends the page's text to the program
// and shows where the program reads.  Texts from the program arrive
// through the background in pieces of any length; they are joined and cut
// into commands here:
//
//   aG / AG / G   send the page's text ("AG": with the images' alt texts)
//   hA|hB s,l,#RRGGBB;   highlight l characters from s (hB: scroll to it)
//   uA / uB       remove that highlight
//   S text;       show a message        dFile:///path;  show a local file
//   r             read from the selection (the app bar's Read button)
//   I z.. x.. W..; X   the program's state: nothing to do in the page
//
// Positions count characters (code points) of the text that was sent, a
// line break "\r\n" counting two, as the program counts them.  The text is
// sent as it stands: the program never reads it as markup.  Highlights
// are drawn over the page and never change it.

(() => {
  const api = globalThis.browser ?? globalThis.chrome;
  if (globalThis.__zndlReader) return;
  globalThis.__zndlReader = true;

  const SKIP = new Set(["SCRIPT", "STYLE", "NOSCRIPT", "TEMPLATE", "IFRAME", "OBJECT", "SVG"]);
  const BREAK = "\r\n";
  let linked = false;
  let inbox = "";
  let segments = []; // {node, start, length} in characters of the sent text
  let selectionTimer = 0;

  const send = (text) => api.runtime.sendMessage({ kind: "send", text }).catch(() => {});
  const count = (s) => { let n = 0; for (const _ of s) n++; return n; };

  // ---- the page's text
  function isBlock(el) {
    const d = getComputedStyle(el).display;
    return d === "block" || d === "list-item" || d === "table-row" || d === "flex" || d === "grid";
  }

  function pageText(withAlt) {
    segments = [];
    let text = "";
    let length = 0;
    // The text's last two units: asking the text itself would flatten the
    // growing string at each block, which takes minutes on a long page.
    let tail = "";
    const add = (s, node) => {
      if (!s) return;
      const n = count(s);
      if (node) segments.push({ node, start: length, length: n });
      text += s;
      tail = (tail + s.slice(-2)).slice(-2);
      length += n;
    };
    const lineBreak = () => {
      if (length > 0 && tail !== BREAK) add(BREAK, null);
    };
    const walk = (el) => {
      for (let n = el.firstChild; n; n = n.nextSibling) {
        if (n.nodeType === Node.TEXT_NODE) {
          // One blank for each, so a position in the text sent is one in
          // the node.
          add(n.nodeValue.replace(/[\r\n\t]/g, " "), n);
        } else if (n.nodeType === Node.ELEMENT_NODE) {
          if (SKIP.has(n.tagName.toUpperCase())) continue;
          if (n.checkVisibility && !n.checkVisibility()) continue;
          if (n.tagName === "BR") { add(BREAK, null); continue; }
          if (n.tagName === "IMG") { if (withAlt && n.alt) add(" " + n.alt + " ", null); continue; }
          const block = isBlock(n);
          if (block) lineBreak();
          walk(n);
          if (block) lineBreak();
        }
      }
    };
    if (document.body) walk(document.body);
    return text;
  }

  function sendPageText(withAlt) {
    clearLayer("A");
    clearLayer("B");
    const text = pageText(withAlt);
    send("t" + new TextEncoder().encode(text).length + "," + text);
  }

  // ---- positions: characters of the sent text <-> places in the page
  function unitsOf(s, chars) { // UTF-16 units of the first chars characters
    let units = 0, n = 0;
    for (const ch of s) { if (n++ >= chars) break; units += ch.length; }
    return units;
  }

  function placeOf(pos) {
    for (const seg of segments) {
      if (pos >= seg.start && pos <= seg.start + seg.length)
        return { node: seg.node, offset: unitsOf(seg.node.nodeValue, pos - seg.start) };
    }
    return null;
  }

  function positionOf(node, offset) {
    for (const seg of segments) {
      if (seg.node === node) return seg.start + count(node.nodeValue.slice(0, offset));
    }
    return -1;
  }

  function rangeOf(start, length) {
    const a = placeOf(start), b = placeOf(start + length);
    if (!a || !b) return null;
    const r = document.createRange();
    r.setStart(a.node, a.offset);
    r.setEnd(b.node, b.offset);
    return r;
  }

  // ---- highlights: boxes over the page
  function layer(name) {
    let el = document.getElementById("zndl-reader-" + name);
    if (!el) {
      el = document.createElement("div");
      el.id = "zndl-reader-" + name;
      el.style.cssText = "position:absolute;left:0;top:0;pointer-events:none;z-index:2147483647";
      document.documentElement.appendChild(el);
    }
    return el;
  }

  function clearLayer(name) { layer(name).replaceChildren(); }

  // The boxes of the text from start, one a line.  A range's own client
  // rectangles would hold, besides its text's, the box of every element
  // inside it, drawn over the same words again; so each text node's part
  // is measured alone and the parts of a line are joined.
  function lineBoxes(start, length) {
    const boxes = [];
    for (const seg of segments) {
      const from = Math.max(start, seg.start), to = Math.min(start + length, seg.start + seg.length);
      if (to <= from) continue;
      const r = document.createRange();
      r.setStart(seg.node, unitsOf(seg.node.nodeValue, from - seg.start));
      r.setEnd(seg.node, unitsOf(seg.node.nodeValue, to - seg.start));
      for (const rect of r.getClientRects()) {
        if (rect.width <= 0 || rect.height <= 0) continue;
        let box = { left: rect.left, top: rect.top, right: rect.left + rect.width, bottom: rect.top + rect.height };
        for (let i = boxes.length - 1; i >= 0; i--) {
          const b = boxes[i];
          const shared = Math.min(b.bottom, box.bottom) - Math.max(b.top, box.top);
          const gap = Math.max(b.left, box.left) - Math.min(b.right, box.right);
          if (shared * 2 < Math.min(b.bottom - b.top, box.bottom - box.top) || gap > 1) continue;
          box = { left: Math.min(b.left, box.left), top: Math.min(b.top, box.top),
                  right: Math.max(b.right, box.right), bottom: Math.max(b.bottom, box.bottom) };
          boxes.splice(i, 1);
        }
        boxes.push(box);
      }
    }
    return boxes.map((b) => ({ left: b.left, top: b.top, width: b.right - b.left, height: b.bottom - b.top,
                               bottom: b.bottom }));
  }

  function highlight(name, start, length, colour, scroll) {
    clearLayer(name);
    const r = rangeOf(start, length);
    if (!r) return;
    const rects = length > 0 ? lineBoxes(start, length) : [r.getBoundingClientRect()];
    for (const rect of rects) {
      const box = document.createElement("div");
      const width = length > 0 ? rect.width : 2;
      box.style.cssText = `position:absolute;left:${rect.left + scrollX}px;top:${rect.top + scrollY}px;` +
        `width:${width}px;height:${rect.height}px;background:${colour};` +
        (length > 0 ? `opacity:${name === "A" ? 0.45 : 0.25};` : "");
      layer(name).appendChild(box);
    }
    if (scroll && rects.length) {
      const top = rects[0].top, bottom = rects[rects.length - 1].bottom;
      if (top < 0 || bottom > innerHeight) scrollBy({ top: top - innerHeight / 3 });
    }
  }

  // ---- messages in the page
  function showMessage(text) {
    const box = document.createElement("div");
    box.textContent = text; // plain text, never markup
    box.style.cssText = "position:fixed;left:10%;right:10%;top:1em;padding:1em;z-index:2147483647;" +
      "background:#ffffe0;color:#000;border:2px solid #444;font:16px sans-serif";
    box.addEventListener("click", () => box.remove());
    document.documentElement.appendChild(box);
    setTimeout(() => box.remove(), 10000);
  }

  // ---- the user's selection: "c" (and "r" when the program asks)
  function selectionSpan() {
    const s = getSelection();
    if (!s || s.rangeCount === 0) return null;
    const r = s.getRangeAt(0);
    const start = positionOf(r.startContainer, r.startOffset);
    const end = positionOf(r.endContainer, r.endOffset);
    if (start < 0 || end < start) return null;
    return { start, length: end - start };
  }

  document.addEventListener("selectionchange", () => {
    if (!linked) return;
    clearTimeout(selectionTimer);
    selectionTimer = setTimeout(() => {
      const span = selectionSpan();
      if (span) send(`c${span.start},${span.length};`);
    }, 300);
  });

  // ---- the program's texts
  function take(text) {
    inbox += text;
    for (;;) {
      const used = command(inbox);
      if (used === 0) break;
      inbox = inbox.slice(used);
    }
    if (inbox.length > 65536) inbox = ""; // a command that never ends
  }

  // Handles the command at the head of s; how many units it used, 0 when
  // it has not all arrived.
  function command(s) {
    if (!s) return 0;
    const upTo = (sep) => { const i = s.indexOf(sep); return i < 0 ? 0 : i + 1; };
    switch (s[0]) {
      case "a": case "A":
        if (s.length < 2) return 0;
        if (s[1] === "G") { sendPageText(s[0] === "A"); return 2; }
        return 1;
      case "G": sendPageText(false); return 1;
      case "z": case "x": return s.length < 3 ? 0 : 3;
      case "h": {
        const n = upTo(";");
        if (!n) return 0;
        const m = /^h([AB])(-?\d+),(\d+),(#[0-9A-F]{6});$/.exec(s.slice(0, n));
        if (m) highlight(m[1], +m[2], +m[3], m[4], m[1] === "B");
        return n;
      }
      case "u":
        if (s.length < 2) return 0;
        if (s[1] === "A" || s[1] === "B") clearLayer(s[1]);
        return 2;
      case "S": { const n = upTo(";"); if (n) showMessage(s.slice(1, n - 1)); return n; }
      case "d": {
        const n = upTo(";");
        if (n) api.runtime.sendMessage({ kind: "open", url: s.slice(1, n - 1) }).catch(() => {});
        return n;
      }
      case "W": return upTo(";");
      case "r": {
        const span = selectionSpan() ?? { start: 0, length: 0 };
        send(`r${span.start},${span.length};`);
        return 1;
      }
      default: return 1; // "I", "X" and anything unknown
    }
  }

  api.runtime.onMessage.addListener((message) => {
    if (message.kind === "program") take(message.text);
    if (message.kind === "notice") showMessage(message.text);
    if (message.kind === "linked") linked = true;
    if (message.kind === "unlinked") {
      linked = false;
      inbox = "";
      clearLayer("A");
      clearLayer("B");
    }
  });
})();
