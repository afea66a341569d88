// The page: runs the program's core (zim-core.js and zim-core.wasm), draws
// its 80x25 screen as text in #screen after every call, and hands it the
// keys. Which codes a key gives is decided in the core's glue (keys.cc); here
// keys are only named.
"use strict";

(function () {
  const COLUMNS = 80;
  const ROWS = 25;
  const CELLS = COLUMNS * ROWS;

  // The keys a keydown names, in the order of WebKey (keys.h); then the
  // character keys.
  const NAMED_KEYS = [
    "ArrowUp", "ArrowDown", "ArrowLeft", "ArrowRight", "Home", "End", "PageUp", "PageDown", "Insert", "Delete",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "Enter", "Backspace", "Tab", "Escape", "Pause",
  ];
  const KEY_INDEX = new Map(NAMED_KEYS.map((name, i) => [name, i]));
  KEY_INDEX.set("Cancel", KEY_INDEX.get("Pause"));  // Ctrl-Break on some keyboards
  const CHARACTER = NAMED_KEYS.length;

  // The US-layout character of a key, by its physical code.
  const US_KEYS = {
    Minus: "-", Equal: "=", BracketLeft: "[", BracketRight: "]", Backslash: "\\", Semicolon: ";",
    Quote: "'", Backquote: "`", Comma: ",", Period: ".", Slash: "/", Space: " ",
  };
  function usKey(code) {
    let m = /^Key([A-Z])$/.exec(code);
    if (m) return m[1].toLowerCase().charCodeAt(0);
    m = /^(?:Digit|Numpad)([0-9])$/.exec(code);
    if (m) return m[1].charCodeAt(0);
    return US_KEYS[code] ? US_KEYS[code].charCodeAt(0) : 0;
  }

  const SHIFT = 1;
  const ALT = 2;
  const CTRL = 4;

  const screen = document.getElementById("screen");
  const status = document.getElementById("status");
  const again = document.getElementById("again");
  const input = document.getElementById("keys");

  let core = null;
  let glyphHtml = [];   // the HTML of each CP866 byte's glyph
  let rowHtml = [];     // what each row shows now
  let rowElements = [];
  let ended = false;

  function escapeHtml(text) {
    return text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;");
  }

  // Draws the core's screen: only the rows that changed are rebuilt.
  function draw() {
    const heap = core.HEAPU8;
    const frame = core._zim_frame();
    const cursorColumn = heap[frame + 2 * CELLS];
    const cursorRow = heap[frame + 2 * CELLS + 1];
    const done = heap[frame + 2 * CELLS + 2] !== 0;
    for (let r = 0; r < ROWS; ++r) {
      const parts = [];
      for (let c = 0; c < COLUMNS; ++c) {
        const i = r * COLUMNS + c;
        const colors = heap[frame + CELLS + i];
        const bg = colors >> 4;
        let cls = "f" + (colors & 15);
        if (bg !== 1) cls += " b" + bg;
        if (!done && r + 1 === cursorRow && c + 1 === cursorColumn) cls += " c";
        parts.push('<span class="' + cls + '">' + glyphHtml[heap[frame + i]] + "</span>");
      }
      const html = parts.join("");
      if (html !== rowHtml[r]) {
        rowElements[r].innerHTML = html;
        rowHtml[r] = html;
      }
    }
    if (window.zimFirstFrameMs === undefined) window.zimFirstFrameMs = performance.now();
    if (done && !ended) end(heap[frame + 2 * CELLS + 3]);
  }

  // The program has ended: the screen stays, the bar says how.
  function end(code) {
    ended = true;
    document.body.dataset.state = "ended";
    document.body.dataset.status = String(code);
    status.textContent = "Программа завершилась с кодом " + code + ".";
    // Not focused at once: the key that ended the program must not also
    // press the button on its way up.
    again.hidden = false;
  }

  function start() {
    ended = false;
    again.hidden = true;
    status.textContent = "";
    document.body.dataset.state = "running";
    delete document.body.dataset.status;
    core._zim_start();
    draw();
    input.focus();
  }

  function modifiersOf(event) {
    if (event.getModifierState && event.getModifierState("AltGraph")) return event.shiftKey ? SHIFT : 0;
    return (event.shiftKey ? SHIFT : 0) | (event.altKey ? ALT : 0) | (event.ctrlKey ? CTRL : 0);
  }

  function onKeyDown(event) {
    if (!core || ended || event.metaKey || event.isComposing) return;
    if (event.target === again) return;
    const modifiers = modifiersOf(event);
    let key = KEY_INDEX.get(event.key);
    let ch = 0;
    if (key === undefined) {
      const chars = Array.from(event.key);
      if (chars.length !== 1) return;  // "Shift", "Unidentified", ...: no key of the program
      // Ctrl-Shift-C and Ctrl-Shift-V copy and paste, as in a terminal window.
      if ((modifiers & CTRL) && (modifiers & SHIFT) && (event.code === "KeyC" || event.code === "KeyV")) return;
      key = CHARACTER;
      ch = chars[0].codePointAt(0);
    }
    if (core._zim_key_event(key, ch, usKey(event.code), modifiers)) {
      event.preventDefault();
      draw();
    }
  }

  // Text typed without a usable keydown (phone keyboards) or pasted: each
  // character as its key.
  function typeText(text) {
    if (!core || ended) return;
    for (const ch of text.replace(/\r\n/g, "\n")) {
      core._zim_paste(ch.codePointAt(0));
      if (ended) break;
    }
    draw();
  }

  function onBeforeInput(event) {
    if (!core || ended) return;
    if (event.inputType === "deleteContentBackward") {
      event.preventDefault();
      if (core._zim_key_event(KEY_INDEX.get("Backspace"), 0, 0, 0)) draw();
    } else if (event.inputType === "insertLineBreak" || event.inputType === "insertParagraph") {
      event.preventDefault();
      if (core._zim_key_event(KEY_INDEX.get("Enter"), 0, 0, 0)) draw();
    }
  }

  function onInput() {
    const text = input.value;
    input.value = "";
    if (text) typeText(text);
  }

  function onPaste(event) {
    if (event.target === again) return;
    event.preventDefault();
    typeText(event.clipboardData ? event.clipboardData.getData("text/plain") : "");
  }

  // The screen as large as the window allows, keeping its aspect; on a
  // narrow phone held upright, no smaller than can be read (the page then
  // scrolls sideways).
  const SMALLEST_FONT = 9;
  function fit() {
    const bar = document.getElementById("bar");
    screen.style.fontSize = "100px";
    const byWidth = (100 * window.innerWidth) / screen.offsetWidth;
    const byHeight = (100 * (window.innerHeight - bar.offsetHeight)) / screen.offsetHeight;
    let size = Math.min(byWidth, byHeight);
    if (size < SMALLEST_FONT && byHeight > size) size = Math.min(SMALLEST_FONT, byHeight);
    screen.style.fontSize = Math.floor(size * 100) / 100 + "px";
  }

  function init(instance) {
    core = instance;
    for (let code = 0; code < 256; ++code) glyphHtml.push(escapeHtml(String.fromCodePoint(core._zim_glyph(code))));
    for (let r = 0; r < ROWS; ++r) {
      const row = document.createElement("div");
      screen.appendChild(row);
      rowElements.push(row);
      rowHtml.push("");
    }
    document.addEventListener("keydown", onKeyDown);
    document.addEventListener("paste", onPaste);
    input.addEventListener("beforeinput", onBeforeInput);
    input.addEventListener("input", onInput);
    // A tap on the screen brings up the keyboard, unless text is being selected.
    screen.addEventListener("click", () => {
      const selection = window.getSelection();
      if (!selection || selection.isCollapsed) input.focus({ preventScroll: true });
    });
    again.addEventListener("click", start);
    window.addEventListener("resize", fit);
    start();
    fit();
  }

  createZimCore().then(init, (error) => {
    document.body.dataset.state = "failed";
    status.textContent = "Программа не загрузилась: " + error;
  });
})();
