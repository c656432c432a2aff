// Zandrel Tessaly - GPL-3.0-or-later
//
// The reader add-on in a real Chromium (headless, driven over its
// DevTools pipe), as scripts/check-read-the-web runs it:
//
//   node chromium_check.mjs CHROMIUM HOST-PROGRAM EXTENSION-FOLDER
//
// with HOME a fresh folder of the account that runs it.  The tab is linked
// as the toolbar button links it (the background's own link()), and the
// page is served on 127.0.0.1.  Checked: with no manifest the page says
// why the program cannot be reached; with the manifest the program writes,
// and the program not running, the page says that; a linked tab that
// navigates keeps its "ZT" badge; the sentence box is one box a line over
// words inside inline elements; highlights land on the characters the
// program means after line ends, tabs and a paragraph separator.

import { spawn } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import path from "node:path";

const [chromium, host, extension] = process.argv.slice(2);
const EXTENSION_ID = "lgighndleeijlmjijhneonhoplbpkegg";
const home = process.env.HOME;
const manifest = path.join(home, ".config/chromium/NativeMessagingHosts/zndl_reader.json");
let passed = 0, failed = 0;

function check(what, ok, detail = "") {
  if (ok) passed++; else failed++;
  console.log(`${ok ? "ok" : "FAILED"}: ${what}${ok ? "" : ` (${detail})`}`);
}

// ---- the pages
const pages = {
  "/sentence": "<!doctype html><meta charset=utf-8><body style='font:20px monospace;margin:20px'>" +
    "<p>One <b>bold <i>new</i></b> word. Next one.</p><p id=q>Hello\n\t\tworld\u2029after</p></body>",
  "/other": "<!doctype html><meta charset=utf-8><body><p>Another page.</p></body>",
};
const server = http.createServer((req, res) => {
  const body = pages[req.url];
  res.writeHead(body ? 200 : 404, { "content-type": "text/html; charset=utf-8" });
  res.end(body ?? "");
});
await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
const base = `http://127.0.0.1:${server.address().port}`;

// ---- the browser, and its DevTools protocol over fds 3 and 4
// A profile of its own in the fresh home, where Chromium's own profile is
// (so the manifest goes where the program writes it), and no traffic of
// the browser's own: only the page served here is fetched.
const profile = path.join(home, ".config/chromium");
if (fs.existsSync(profile) && fs.readdirSync(profile).length) throw new Error(`${profile} is not empty`);
fs.mkdirSync(profile, { recursive: true });
const args = ["--headless", "--remote-debugging-pipe", "--no-first-run", "--no-default-browser-check",
  "--disable-gpu", "--disable-quic", "--disable-background-networking", "--disable-component-update",
  "--disable-sync", `--user-data-dir=${profile}`, "--disable-features=DisableLoadExtensionCommandLineSwitch",
  `--load-extension=${extension}`, `--disable-extensions-except=${extension}`, "about:blank"];
if (process.getuid() === 0) args.push("--no-sandbox"); // Chromium refuses root otherwise
const logPath = path.join(home, "chromium.log");
const log = fs.openSync(logPath, "w");
// A process group of its own, so that every process of this browser can
// be waited for at the end.
const browser = spawn(chromium, args, { stdio: ["ignore", log, log, "pipe", "pipe"], detached: true });
const exited = new Promise((resolve) => browser.on("exit", resolve));
let finishing = false;
browser.stdio[3].on("error", () => {}); // a browser gone: its exit says so
browser.on("exit", (code, signal) => {
  if (finishing) return;
  check("Chromium runs until the check ends", false,
    `it ended (${signal ?? code}): ${fs.readFileSync(logPath, "utf8").slice(-2000)}`);
  finish(1);
});
const calls = new Map();
const events = [];
let nextId = 1, inbox = Buffer.alloc(0);
browser.stdio[4].on("data", (chunk) => {
  inbox = Buffer.concat([inbox, chunk]);
  for (let end; (end = inbox.indexOf(0)) >= 0; inbox = inbox.subarray(end + 1)) {
    const m = JSON.parse(inbox.subarray(0, end).toString("utf8"));
    const call = m.id && calls.get(m.id);
    if (!call) { events.push(m); continue; }
    calls.delete(m.id);
    if (m.error) call.reject(new Error(`${call.method}: ${m.error.message}`));
    else call.resolve(m.result);
  }
});
function send(method, params = {}, sessionId = undefined) {
  const id = nextId++;
  browser.stdio[3].write(JSON.stringify({ id, method, params, sessionId }) + "\0");
  return new Promise((resolve, reject) => calls.set(id, { method, resolve, reject }));
}
async function evaluate(sessionId, expression) {
  const r = await send("Runtime.evaluate", { expression, awaitPromise: true, returnByValue: true }, sessionId);
  if (r.exceptionDetails) throw new Error(r.exceptionDetails.exception?.description ?? r.exceptionDetails.text);
  return r.result.value;
}
// What a user waits for, at most 20 s.
async function until(what, f, ms = 20000) {
  for (const end = Date.now() + ms; ;) {
    const v = await f();
    if (v) return v;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

// The processes of this browser still running: those of its group, and
// the crash handlers it starts in sessions of their own, which keep their
// database in the profile.
function browserProcesses() {
  const left = [];
  for (const pid of fs.readdirSync("/proc").filter((name) => /^\d+$/.test(name))) {
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, "utf8");
      const group = Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[2]);
      if (group === browser.pid || fs.readFileSync(`/proc/${pid}/cmdline`, "utf8").includes(profile)) left.push(Number(pid));
    } catch {
      // gone meanwhile
    }
  }
  return left;
}

// Chromium closes as a user closes it; the check ends once every process
// of it has, so nothing writes the profile while the home is removed.  A
// browser that does not close in its time is killed.
async function closeBrowser() {
  if (browser.exitCode === null && browser.signalCode === null) {
    send("Browser.close").catch(() => {});
    await Promise.race([exited, new Promise((resolve) => setTimeout(resolve, 20000))]);
  }
  for (const signal of ["SIGTERM", "SIGKILL"]) {
    try {
      await until("Chromium's processes to end", () => browserProcesses().length === 0);
      return;
    } catch {
      for (const pid of browserProcesses()) try { process.kill(pid, signal); } catch {}
    }
  }
  await until("Chromium's processes to end", () => browserProcesses().length === 0);
}

async function finish(code) {
  if (finishing) return;
  finishing = true;
  console.log(`chromium: ${passed} passed, ${failed} failed`);
  server.close();
  try {
    await closeBrowser();
  } catch (e) {
    console.log(`FAILED: Chromium ends with the check (${e.message})`);
    code = 1;
  }
  process.exit(code);
}

try {
  const background = await until("the add-on's background", async () =>
    (await send("Target.getTargets")).targetInfos.find((t) =>
      t.type === "service_worker" && t.url.startsWith(`chrome-extension://${EXTENSION_ID}/`)));
  const sw = (await send("Target.attachToTarget", { targetId: background.targetId, flatten: true })).sessionId;
  // The background's own name for the extension API ("browser" in a
  // Chromium of today, where "chrome" comes only a moment later), once its
  // script has run.
  await until("the add-on's background script", () => evaluate(sw,
    `typeof api === "object" && typeof links === "object"`));
  const { targetId } = await send("Target.createTarget", { url: base + "/sentence" });
  const page = (await send("Target.attachToTarget", { targetId, flatten: true })).sessionId;

  const tabOf = (url) => until(`the tab of ${url}`, () => evaluate(sw,
    `api.tabs.query({}).then((ts) => (ts.find((t) => t.url === ${JSON.stringify(url)} &&
       t.status === "complete") || {}).id || 0)`));
  // The page's script answers (its listener exists) once it runs.
  const scriptIn = (tabId) => until("the add-on's script in the page", () => evaluate(sw,
    `api.tabs.sendMessage(${tabId}, { kind: "ping" }).then(() => true,
       (e) => !/Receiving end does not exist/.test(e.message))`));
  const shown = (start) => until(`the page's message "${start}"`, () => evaluate(page,
    `[...document.documentElement.children].map((e) => e.textContent || "")
       .find((t) => t.startsWith(${JSON.stringify(start)})) || ""`));
  const clearShown = () => evaluate(page,
    `[...document.documentElement.children].filter((e) => !e.id && e.tagName === "DIV").forEach((e) => e.remove())`);
  const badge = (tabId) => evaluate(sw, `api.action.getBadgeText({ tabId: ${tabId} })`);
  const linked = (tabId) => evaluate(sw, `links.has(${tabId})`);

  let tab = await tabOf(base + "/sentence");
  await scriptIn(tab);

  // No manifest: Chromium cannot start the host.
  fs.rmSync(manifest, { force: true });
  await evaluate(sw, `link({ id: ${tab}, status: "complete" })`);
  const why = await shown("Zandrel Tessaly cannot be reached");
  check("without the manifest the page says why the program cannot be reached", /reached \(.+\)\./.test(why), why);
  check("and the tab is not left linked", !(await linked(tab)));
  await clearShown();

  // The manifest the program writes; the program is not running.
  fs.mkdirSync(path.dirname(manifest), { recursive: true });
  fs.writeFileSync(manifest, JSON.stringify({
    name: "zndl_reader", description: "Zandrel Tessaly reads web pages aloud", path: host, type: "stdio",
    allowed_origins: [`chrome-extension://${EXTENSION_ID}/`],
  }, null, 2) + "\n");
  await evaluate(sw, `link({ id: ${tab}, status: "complete" })`);
  const away = await shown("Zandrel Tessaly cannot be reached: it is not running");
  check("with the program not running the host says so in the page", away.includes("Read the Web"), away);
  check("and the tab stays linked, waiting", (await linked(tab)) && (await badge(tab)) === "ZT");
  await clearShown();

  // A linked tab navigates, and back.
  await send("Page.navigate", { url: base + "/other" }, page);
  tab = await tabOf(base + "/other");
  check("a linked tab that navigates keeps its badge", (await badge(tab)) === "ZT", await badge(tab));
  check("and stays linked", await linked(tab));
  await send("Page.navigate", { url: base + "/sentence" }, page);
  tab = await tabOf(base + "/sentence");
  await scriptIn(tab);
  await evaluate(sw, `toPage(${tab}, { kind: "linked" })`);

  // The page's text as the program gets it, and highlights the program sends.
  await evaluate(sw, `globalThis.sentToProgram = []; links.get(${tab}).postMessage = (t) => sentToProgram.push(t)`);
  await evaluate(sw, `toPage(${tab}, { kind: "program", text: "aG" })`);
  const t = await until("the page's text", () => evaluate(sw, `sentToProgram.find((t) => t[0] === "t") || ""`));
  const text = t.slice(t.indexOf(",") + 1);
  const at = (needle) => [...text.slice(0, text.indexOf(needle))].length;
  const boxes = (layer) => evaluate(page, `[...(document.getElementById("zndl-reader-${layer}")?.children ?? [])]
    .map((b) => { const r = b.getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; })`);
  // Where the browser lays out units [a, b) of the text node found by the script.
  const laidOut = (node, a, b) => evaluate(page, `(() => { const n = ${node}; const r = document.createRange();
    r.setStart(n, ${a}); r.setEnd(n, ${b}); const x = r.getBoundingClientRect(); return [x.left, x.top, x.width, x.height]; })()`);
  const near = (a, b) => a && b && a.every((v, i) => Math.abs(v - b[i]) <= 1);

  const sentence = "One bold new word.";
  await evaluate(sw, `toPage(${tab}, { kind: "program", text: "hB${at(sentence)},${[...sentence].length},#00FF00;" })`);
  const line = await until("the sentence box", () => boxes("B").then((b) => (b.length ? b : null)));
  check("the sentence box is one box on its one line", line.length === 1, JSON.stringify(line));
  await evaluate(sw, `toPage(${tab}, { kind: "program", text: "hA${at("bold")},4,#FFFF00;" })`);
  const word = await until("the word box", () => boxes("A").then((b) => (b.length ? b : null)));
  check("a word in an inline element gets one box, on the word", word.length === 1 &&
    near(word[0], await laidOut(`document.querySelector("b").firstChild`, 0, 4)), JSON.stringify(word));

  const q = `document.getElementById("q").firstChild`;
  for (const needle of ["world", "after"]) {
    await evaluate(sw, `toPage(${tab}, { kind: "program", text: "uA" })`);
    await evaluate(sw, `toPage(${tab}, { kind: "program", text: "hA${at(needle)},${needle.length},#FFFF00;" })`);
    const got = await until(`the box of "${needle}"`, () => boxes("A").then((b) => (b.length ? b : null)));
    const value = await evaluate(page, `${q}.nodeValue`);
    const want = await laidOut(q, value.indexOf(needle), value.indexOf(needle) + needle.length);
    check(`"${needle}" after line ends, tabs and a paragraph separator is highlighted where it is`,
      got.length === 1 && near(got[0], want), `${JSON.stringify(got)} against ${JSON.stringify(want)}`);
  }
  await finish(failed ? 1 : 0);
} catch (e) {
  check("the check ran to its end", false, e.message);
  await finish(1);
}
