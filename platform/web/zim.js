// The page: runs the program's core (zim-screen.js and its WebAssembly),
// draws its 80x25 screen as text in #screen after every call, and hands it
// the keys. Which codes a key gives is decided in the core's glue (keys.cc);
// here keys are only named. The design panel (#design) hands its form to the
// core's command layer (zim-design.js and its WebAssembly, loaded once the
// screen is shown) and shows the JSON that comes back. Around the screen
// the page speaks the visitor's language, Russian or English; the screen
// itself is the program's, in Russian.
"use strict";

(function () {
  // The screen's module is asked for first, so that it inflates and compiles
  // while the page is set up and laid out.
  const screenModule = compiledModule("zim-screen");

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

  // ---- The page's language --------------------------------------------------------
  // Russian when the browser's first language is, English otherwise; ?lang=ru
  // or ?lang=en in the address chooses (a file opened from disk takes it
  // too). The page's own elements carry their English in data-en (the text),
  // data-en-aria-label and data-en-placeholder; the texts made here are in
  // SAY, Russian first.

  function pageLanguage() {
    const asked = new URLSearchParams(location.search).get("lang");
    if (asked === "ru" || asked === "en") return asked;
    const first = (navigator.languages && navigator.languages[0]) || navigator.language || "";
    return /^ru(?:-|$)/i.test(first) ? "ru" : "en";
  }
  const LANGUAGE = pageLanguage();
  const ENGLISH = LANGUAGE === "en";
  // The core's name of the language (LanguageOf in design_main.cc).
  const CORE_LANGUAGE = ENGLISH ? 0 : 1;

  const SAY = {
    hintKeys: ["Прервать: <kbd>Ctrl+Break</kbd> или <kbd>Ctrl+\\</kbd>, уйти с экрана: <kbd>Ctrl+.</kbd>",
      "Break off: <kbd>Ctrl+Break</kbd> or <kbd>Ctrl+\\</kbd>, leave the screen: <kbd>Ctrl+.</kbd>"],
    hintTouch: ["Прервать программу: кнопка «%s»", "To break off the program: the %s button"],
    hintEndedKeys: ["<kbd>Enter</kbd> или <kbd>пробел</kbd> — начать заново",
      "<kbd>Enter</kbd> or <kbd>Space</kbd> starts again"],
    hintEndedTouch: ["Ещё раз: кнопка «%s»", "Once more: the %s button"],
    ended: ["Программа завершилась с кодом %s.", "The program ended with status %s."],
    failed: ["Программа не загрузилась: %s", "The program did not load: %s"],
    fromDisk: [". С диска открывайте zim.html, в нём всё в одном файле.",
      ". From disk, open zim.html: it holds everything in one file."],
    needRAndC: ["Задайте R и C: пять схем будут сравнены для них.",
      "Give R and C: the five circuits are compared for them."],
    needFrequency: ["Задайте частоту.", "Give a frequency."],
    needCircuit: ["Выберите одну схему.", "Choose one circuit."],
    needParts: ["Задайте %s: частота будет рассчитана для них.", "Give %s: the frequency is computed for them."],
    notAChoice: ["Такого нет среди вариантов: «%s».", "Not one of the choices: '%s'."],
    designFailed: ["Подбор деталей не загрузился: %s", "Choosing parts did not load: %s"],
    unreadable: ["Ответ программы не прочитан: %s", "The program's answer could not be read: %s"],
  };

  // The text `name` of SAY in the page's language, each %s replaced by the
  // next of `values`.
  function say(name, ...values) {
    let i = 0;
    return SAY[name][ENGLISH ? 1 : 0].replace(/%s/g, () => String(values[i++]));
  }

  function translatePage() {
    document.documentElement.lang = LANGUAGE;
    if (!ENGLISH) return;
    for (const element of document.querySelectorAll("[data-en]")) element.textContent = element.dataset.en;
    for (const element of document.querySelectorAll("[data-en-aria-label]")) {
      element.setAttribute("aria-label", element.dataset.enAriaLabel);
    }
    for (const element of document.querySelectorAll("[data-en-placeholder]")) {
      element.placeholder = element.dataset.enPlaceholder;
    }
  }
  translatePage();

  // ---- The screen --------------------------------------------------------------------

  const view = document.getElementById("view");
  const screen = document.getElementById("screen");
  const bar = document.getElementById("bar");
  const status = document.getElementById("status");
  const hint = document.getElementById("hint");
  const breakButton = document.getElementById("break");
  const again = document.getElementById("again");
  const sizeButton = document.getElementById("screen-size");
  const input = document.getElementById("keys");
  const said = document.getElementById("said");

  // Whether the visitor has a keyboard, as far as a page can tell: a touch
  // screen alone has none, and is told of the break button instead of the
  // keys; a mouse, or no pointer at all, comes with one.
  const coarsePointer = window.matchMedia("(any-pointer: coarse)");
  const finePointer = window.matchMedia("(any-pointer: fine)");
  function withKeyboard() {
    return finePointer.matches || !coarsePointer.matches;
  }

  let core = null;
  let glyphHtml = [];   // the HTML of each CP866 byte's glyph
  let glyphText = [];   // and its text
  let rowHtml = [];     // what each row shows now
  let rowText = [];
  let rowElements = [];
  let ended = false;
  // After the end: whether a key may start the program again (not the key
  // that ended it, which is still down).
  let armed = false;
  let inKeyDown = false;
  let composing = false;

  function escapeHtml(text) {
    return text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;");
  }

  function showHint() {
    if (document.body.dataset.state === "failed") return;
    if (withKeyboard()) {
      hint.innerHTML = say(ended ? "hintEndedKeys" : "hintKeys");
    } else {
      hint.textContent = ended ? say("hintEndedTouch", again.textContent) : say("hintTouch", breakButton.textContent);
    }
  }

  // What a screen reader hears: the rows whose text changed, once.
  function announce(lines) {
    if (lines.length) said.textContent = lines.join("\n");
  }

  // For the benchmark: when the screen's first text is in the page and the
  // script that put it there has let the browser show it.
  function markFirstFrame() {
    if (window.zimFirstFrameMs !== undefined) return;
    window.zimFirstFrameMs = null;
    const channel = new MessageChannel();
    channel.port1.onmessage = () => {
      window.zimFirstFrameMs = performance.now();
    };
    channel.port2.postMessage(0);
  }

  // Draws the core's screen: only the rows that changed are rebuilt.
  function draw() {
    const heap = core.HEAPU8;
    const frame = core._zim_frame();
    const cursorColumn = heap[frame + 2 * CELLS];
    const cursorRow = heap[frame + 2 * CELLS + 1];
    const done = heap[frame + 2 * CELLS + 2] !== 0;
    const changed = [];
    for (let r = 0; r < ROWS; ++r) {
      const parts = [];
      let text = "";
      for (let c = 0; c < COLUMNS; ++c) {
        const i = r * COLUMNS + c;
        const colors = heap[frame + CELLS + i];
        const bg = colors >> 4;
        let cls = "f" + (colors & 15);
        if (bg !== 1) cls += " b" + bg;
        if (!done && r + 1 === cursorRow && c + 1 === cursorColumn) cls += " c";
        parts.push('<span class="' + cls + '">' + glyphHtml[heap[frame + i]] + "</span>");
        text += glyphText[heap[frame + i]];
      }
      const html = parts.join("");
      if (html !== rowHtml[r]) {
        rowElements[r].innerHTML = html;
        rowHtml[r] = html;
      }
      text = text.trim();
      if (text !== rowText[r]) {
        if (text) changed.push(text);
        rowText[r] = text;
      }
    }
    announce(changed);
    markFirstFrame();
    if (done && !ended) end(heap[frame + 2 * CELLS + 3]);
  }

  // The program has ended: the screen stays, the bar says how, and Enter,
  // Space or the button start it again.
  function end(code) {
    ended = true;
    document.body.dataset.state = "ended";
    document.body.dataset.status = String(code);
    status.textContent = say("ended", code);
    const breakFocused = document.activeElement === breakButton;
    breakButton.hidden = true;
    again.hidden = false;
    showHint();
    // The key that ended the program must not also start it again (or press
    // the button on its way up): armed once it is released.
    if (!inKeyDown) arm(breakFocused);
  }

  // `fromBreak`: the break button had the focus, which its hiding took away.
  function arm(fromBreak) {
    armed = true;
    const focused = document.activeElement;
    if (fromBreak || focused === input || focused === document.body || focused === null) again.focus();
  }

  function start() {
    ended = false;
    armed = false;
    again.hidden = true;
    breakButton.hidden = false;
    status.textContent = "";
    document.body.dataset.state = "running";
    delete document.body.dataset.status;
    showHint();
    core._zim_start();
    draw();
    input.focus({ preventScroll: true });
  }

  // The bar's break button: the break key for a screen without a keyboard.
  function onBreak() {
    if (!core || ended) return;
    core._zim_break();
    draw();
  }
  function modifiersOf(event) {
    if (event.getModifierState && event.getModifierState("AltGraph")) return event.shiftKey ? SHIFT : 0;
    return (event.shiftKey ? SHIFT : 0) | (event.altKey ? ALT : 0) | (event.ctrlKey ? CTRL : 0);
  }

  // Whether the program's keys come from where `target` is: the screen and
  // its keyboard field, not the panel or the bar's buttons.
  function isScreenTarget(target) {
    return target === input || target === document.body || target === document.documentElement ||
      view.contains(target);
  }

  function onKeyDown(event) {
    if (!core || event.metaKey || !isScreenTarget(event.target)) return;
    // Keys that build a composition belong to the input method.
    if (composing || event.isComposing || event.keyCode === 229) return;
    if (ended) {
      if (armed && !event.repeat && !event.ctrlKey && !event.altKey && (event.key === "Enter" || event.key === " ")) {
        event.preventDefault();
        start();
      }
      return;
    }
    const modifiers = modifiersOf(event);
    // Ctrl-. is no key of the program: it leaves the screen for the rest of
    // the page, since Tab and Escape are the program's.
    if (modifiers === CTRL && (event.key === "." || event.code === "Period")) {
      event.preventDefault();
      document.getElementById("design-toggle").focus();
      return;
    }
    let key = KEY_INDEX.get(event.key);
    let ch = 0;
    if (key === undefined) {
      const chars = Array.from(event.key);
      if (chars.length !== 1) return;  // "Shift", "Unidentified", ...: no key of the program
      key = CHARACTER;
      ch = chars[0].codePointAt(0);
    }
    inKeyDown = true;
    try {
      if (core._zim_key_event(key, ch, usKey(event.code), modifiers)) {
        event.preventDefault();
        draw();
      }
    } finally {
      inKeyDown = false;
    }
  }

  function onKeyUp() {
    if (ended && !armed) arm();
  }

  // Text typed without a usable keydown (phone keyboards, input methods) or
  // pasted: each character as its key.
  function typeText(text) {
    if (!core || ended || !text) return;
    for (const ch of text.replace(/\r\n/g, "\n")) {
      core._zim_paste(ch.codePointAt(0));
    }
    draw();
  }

  function onBeforeInput(event) {
    if (!core || ended || composing || event.isComposing) return;
    if (event.inputType === "deleteContentBackward") {
      event.preventDefault();
      if (core._zim_key_event(KEY_INDEX.get("Backspace"), 0, 0, 0)) draw();
    } else if (event.inputType === "insertLineBreak" || event.inputType === "insertParagraph") {
      event.preventDefault();
      if (core._zim_key_event(KEY_INDEX.get("Enter"), 0, 0, 0)) draw();
    }
  }

  // Only committed text is typed: the steps of a composition are the input
  // method's, and what it commits comes with compositionend.
  function onInput(event) {
    if (composing || event.isComposing || /Composition/.test(event.inputType || "")) return;
    const text = input.value;
    input.value = "";
    typeText(text);
  }

  function onCompositionStart() {
    composing = true;
  }

  function onCompositionEnd(event) {
    composing = false;
    input.value = "";
    typeText(event.data || "");
  }

  function onPaste(event) {
    if (!isScreenTarget(event.target)) return;
    event.preventDefault();
    typeText(event.clipboardData ? event.clipboardData.getData("text/plain") : "");
  }

  // The screen as large as its place allows, keeping its aspect. Where the
  // whole width would be smaller than can be read (a phone held upright),
  // the bar's size button chooses between the whole width and a readable
  // size, at which #view scrolls sideways from column 1; the choice is kept
  // for the next visit. Sizes are tried on a probe of the screen's shape
  // (80ch by 25 rows of 1em, nothing in them), so that the screen itself is
  // laid out once, at the size chosen.
  const READABLE_FONT = 14;
  const SIZE_KEY = "zim-screen-size";
  const probe = document.createElement("div");
  probe.id = "screen-probe";
  probe.setAttribute("aria-hidden", "true");
  for (let r = 0; r < ROWS; ++r) {
    probe.appendChild(document.createElement("div"));
    const row = document.createElement("div");
    screen.appendChild(row);
    rowElements.push(row);
    rowHtml.push("");
    rowText.push("");
  }
  document.body.appendChild(probe);

  function storedSize() {
    try {
      return localStorage.getItem(SIZE_KEY);
    } catch (error) {
      return null;  // storage refused: the default, every visit
    }
  }
  let readable = storedSize() !== "whole";

  function probeBox(size) {
    probe.style.fontSize = size + "px";
    return probe.getBoundingClientRect();
  }

  function fit() {
    const width = view.clientWidth;
    const height = window.innerHeight - bar.offsetHeight;
    if (width <= 0 || height <= 0) return;
    // In proportion first, since glyph widths need not scale exactly with
    // the font; then down in small steps while it is still too large.
    const unit = 16;
    const box = probeBox(unit);
    const byWidth = (unit * width) / box.width;
    const byHeight = (unit * height) / box.height;
    const narrow = byWidth < READABLE_FONT && byHeight > byWidth;
    const scrolls = narrow && readable;
    let size = Math.floor((scrolls ? Math.min(READABLE_FONT, byHeight) : Math.min(byWidth, byHeight)) * 100) / 100;
    for (let step = 0; step < 40; ++step) {
      const tried = probeBox(size);
      if ((scrolls || tried.width <= width) && tried.height <= height) break;
      size = Math.round((size - 0.05) * 100) / 100;
    }
    if (screen.style.fontSize !== size + "px") screen.style.fontSize = size + "px";
    if (sizeButton.hidden === narrow) sizeButton.hidden = !narrow;
    sizeButton.setAttribute("aria-pressed", String(readable));
  }

  function onSizeButton() {
    readable = !readable;
    try {
      localStorage.setItem(SIZE_KEY, readable ? "readable" : "whole");
    } catch (error) {
      // kept for this visit only
    }
    fit();
  }

  // Runs `work` once the screen's first frame has been shown (or, in a
  // window that shows no frames, soon after).
  function afterFirstFrame(work) {
    let done = false;
    const once = () => {
      if (!done) {
        done = true;
        work();
      }
    };
    requestAnimationFrame(() => setTimeout(once, 0));
    setTimeout(once, 500);
  }

  function init(instance) {
    core = instance;
    for (let code = 0; code < 256; ++code) {
      const glyph = String.fromCodePoint(core._zim_glyph(code));
      glyphText.push(glyph);
      glyphHtml.push(escapeHtml(glyph));
    }
    document.addEventListener("keydown", onKeyDown);
    document.addEventListener("keyup", onKeyUp);
    document.addEventListener("paste", onPaste);
    input.addEventListener("beforeinput", onBeforeInput);
    input.addEventListener("input", onInput);
    input.addEventListener("compositionstart", onCompositionStart);
    input.addEventListener("compositionend", onCompositionEnd);
    // A tap on the screen brings up the keyboard, unless text is being selected.
    screen.addEventListener("click", () => {
      const selection = window.getSelection();
      if (!selection || selection.isCollapsed) input.focus({ preventScroll: true });
    });
    again.addEventListener("click", start);
    breakButton.addEventListener("click", onBreak);
    start();
    // The panel's module is loaded once the screen has been shown.
    afterFirstFrame(loadDesign);
  }

  // The screen's place is known before the core is: sized now, and again
  // whenever the window, the panel or the bar's lines change it.
  sizeButton.addEventListener("click", onSizeButton);
  window.addEventListener("resize", fit);
  if (window.ResizeObserver) {
    const observer = new ResizeObserver(fit);
    observer.observe(view);
    observer.observe(bar);
  }
  for (const query of [coarsePointer, finePointer]) {
    if (query.addEventListener) query.addEventListener("change", showHint);
  }

  // ---- The design panel ---------------------------------------------------------
  // The form's fields are the command line's words (solve, compare or calc,
  // with --json; and plot for the picture), each named as its option: a text
  // field or a choice gives --name=value, a ticked box the flag --name; a
  // command's own words (the circuit, calc's and compare's parts) are given
  // as words. The core runs them and the answer is its JSON, the table it
  // lays out, in the page's language, and its CSV. No arithmetic here, and
  // no knowledge of the columns.
  // Which fields count: a place marked data-in only in those views, one
  // marked data-resistors only for the circuits with that many resistors
  // (the core's choices say how many each has), and in the solve and calc
  // views only those that the view's commands take as options, or as words
  // (a place marked data-word); a field that does not count is hidden, and
  // neither sent nor kept in the address.
  // A link fills the form with values only: a choice that is not one of the
  // form's is a message beside its field, and every value goes to the core
  // as a value (--name=value), never as a word of its own.

  const panel = document.getElementById("design");
  const toggle = document.getElementById("design-toggle");
  const form = document.getElementById("design-form");
  const message = document.getElementById("design-message");
  const results = document.getElementById("design-results");
  const caption = document.getElementById("design-caption");
  const notes = document.getElementById("design-notes");
  const save = document.getElementById("design-save");
  const csvLink = document.getElementById("design-csv");
  const own = document.getElementById("design-own");
  const plot = document.getElementById("design-plot");
  const CAPTION = caption.textContent;
  const encoder = new TextEncoder();
  const decoder = new TextDecoder();
  const LINK = "#design";
  // The fields that the view and the circuit decide on, taken first from a link.
  const FIRST_FIELDS = ["view", "circuit"];
  // The options each command takes, by their names without the dashes, once
  // the core has said (its choices).
  let commandOptions = {};

  // The command layer's module, and whether the panel may run it: once it has
  // started, after the screen has been shown. Until then what the panel was
  // asked waits.
  let design = null;
  let ready = false;
  let waiting = null;  // "link", "form" or null

  function coreText(pointer) {
    return decoder.decode(design.HEAPU8.subarray(pointer, pointer + design._zim_text_size()));
  }

  // Hands `words` to the core, each ended by a 0 byte.
  function setWords(words) {
    const encoded = words.map((word) => encoder.encode(word.replace(/\0/g, "")));
    const size = encoded.reduce((total, bytes) => total + bytes.length + 1, 0);
    let at = design._zim_command_words(size);
    for (const bytes of encoded) {
      design.HEAPU8.set(bytes, at);
      at += bytes.length;
      design.HEAPU8[at++] = 0;
    }
  }

  // The command line `words` run by the core: its status and texts.
  function runCommand(words) {
    setWords(words);
    const status = design._zim_command(CORE_LANGUAGE);
    return {
      status: status,
      out: coreText(design._zim_command_text(0)),
      err: coreText(design._zim_command_text(1)),
      table: coreText(design._zim_command_text(2)),
      csv: coreText(design._zim_command_text(3)),
    };
  }

  // The selects' options from the core's tables; a select's data-default
  // names its choice where the core marks none.
  function fillChoices() {
    const lists = JSON.parse(coreText(design._zim_choices(CORE_LANGUAGE)));
    commandOptions = lists.options || {};
    for (const name of Object.keys(lists)) {
      const select = field(name);
      if (!select) continue;
      select.textContent = "";
      for (const choice of lists[name]) {
        const option = new Option(choice.label, choice.value);
        option.defaultSelected = choice.default || choice.value === select.dataset.default;
        option.selected = option.defaultSelected;
        if (choice.resistors) option.dataset.resistors = String(choice.resistors);
        if (choice.commands) option.dataset.commands = choice.commands.join(" ");
        select.appendChild(option);
      }
    }
  }

  // The command line's own name of the circuit that `name` stands for, or "".
  function circuitName(name) {
    setWords([name]);
    return coreText(design._zim_circuit());
  }

  function field(name) {
    return form.elements[name];
  }

  // The views, each with the commands it runs: their options are its fields.
  const VIEW_COMMANDS = { solve: ["solve", "plot"], compare: null, calc: ["calc"] };

  function formView() {
    const view = form.elements.view.value;
    return Object.prototype.hasOwnProperty.call(VIEW_COMMANDS, view) ? view : "solve";
  }

  // Whether `command` takes the field `name` as an option.
  function takes(command, name) {
    return (commandOptions[command] || []).includes(name);
  }

  // How many resistors the circuit chosen has, as the view counts them.
  function resistorsOf(view) {
    const circuit = field("circuit").selectedOptions[0];
    return view !== "compare" && circuit && circuit.dataset.resistors ? circuit.dataset.resistors : "1";
  }

  function valueOf(name) {
    return field(name).value.trim();
  }

  // The form's field names, each once, in the form's order.
  function fieldNames() {
    const names = [];
    for (const element of form.elements) {
      if (element.name && !names.includes(element.name)) names.push(element.name);
    }
    return names;
  }

  function isFlag(name) {
    return field(name).type === "checkbox";
  }

  function isChoice(name) {
    return name === "view" || field(name).tagName === "SELECT";
  }

  // Whether a select holds the choice it starts with (the command line's
  // default, which goes without saying).
  function atDefault(select) {
    return Array.from(select.options).some((option) => option.defaultSelected && option.selected);
  }

  // Shows the fields that count for the view and the circuit chosen, and
  // hides the others. In the solve view every field but the circuit is one
  // of the command's options: one it does not take is not shown, and a fold
  // with no field shown is not either.
  function layout() {
    const view = formView();
    const resistors = resistorsOf(view);
    const commands = VIEW_COMMANDS[view];
    panel.dataset.view = view;
    const hide = (place, hidden) => {
      if (place.hidden !== hidden) place.hidden = hidden;
    };
    for (const place of form.querySelectorAll(".field, .check, [data-in], [data-resistors]")) {
      const control = place.matches(".field, .check") ? place.querySelector("[name]") : null;
      hide(place, (place.dataset.in !== undefined && !place.dataset.in.split(" ").includes(view)) ||
        (place.dataset.resistors !== undefined && place.dataset.resistors !== resistors) ||
        Boolean(commands && control && place.dataset.word === undefined &&
          !commands.some((command) => takes(command, control.name))));
    }
    // A choice that only some commands take (every circuit at once) is
    // offered in their views alone.
    for (const option of field("circuit").options) {
      const hidden = Boolean(option.dataset.commands && !(commands || [])
        .some((command) => option.dataset.commands.split(" ").includes(command)));
      if (option.hidden !== hidden) option.hidden = option.disabled = hidden;
    }
    for (const fold of form.querySelectorAll("details")) {
      if (!fold.hidden && Array.from(fold.querySelectorAll(".field, .check")).every((place) => place.hidden)) {
        fold.hidden = true;
      }
    }
  }

  // Whether the field `name` counts: no place around it is hidden.
  function inUse(name) {
    for (let place = fieldPlace(name); place && place !== form; place = place.parentElement) {
      if (place.hidden) return false;
    }
    return true;
  }

  // ---- Messages beside the fields

  // The element a field's message goes after: its row, or the view's fieldset.
  function fieldPlace(name) {
    return name === "view" ? document.getElementById("design-view") : field(name).closest(".field, .check");
  }

  function fieldMessage(name, text) {
    const id = "design-" + name + "-message";
    let note = document.getElementById(id);
    if (!note) {
      note = document.createElement("p");
      note.id = id;
      note.className = "field-message";
      fieldPlace(name).after(note);
    }
    note.textContent = text;
    const target = name === "view" ? fieldPlace(name) : field(name);
    if (name !== "view") target.setAttribute("aria-invalid", "true");
    const described = (target.getAttribute("aria-describedby") || "").split(" ").filter((id) => id);
    if (!described.includes(id)) target.setAttribute("aria-describedby", described.concat(id).join(" "));
  }

  function clearFieldMessages() {
    for (const note of Array.from(form.querySelectorAll(".field-message"))) {
      for (const target of form.querySelectorAll('[aria-describedby~="' + note.id + '"]')) {
        const rest = target.getAttribute("aria-describedby").split(" ").filter((id) => id && id !== note.id);
        if (rest.length) target.setAttribute("aria-describedby", rest.join(" "));
        else target.removeAttribute("aria-describedby");
        target.removeAttribute("aria-invalid");
      }
      note.remove();
    }
  }

  function fieldMessages() {
    return Array.from(form.querySelectorAll(".field-message"), (note) => note.textContent);
  }

  // ---- The command of the form

  // The options of the form that `command` takes, as its words: the fields
  // that count, but those in `besides`.
  function optionWords(command, besides) {
    const words = [];
    const given = (name) => inUse(name) && valueOf(name) !== "";
    for (const name of fieldNames()) {
      if (besides.includes(name) || !inUse(name) || !takes(command, name)) continue;
      // The series of a part given, or given from one's own, is not used: the
      // command refuses it.
      const part = /^([rc])-series$/.exec(name);
      if (part && (given(part[1]) || given(part[1] + "-values"))) continue;
      const element = field(name);
      if (isFlag(name)) {
        if (element.checked) words.push("--" + name);
      } else if (valueOf(name) && !(isChoice(name) && atDefault(element))) {
        words.push("--" + name + "=" + valueOf(name));
      }
    }
    return words;
  }

  // The command line of the form; without words, with the note to show,
  // when it is not complete yet.
  function commandOfForm() {
    const view = formView();
    if (view === "compare") {
      if (!valueOf("r") || !valueOf("c")) return { missing: say("needRAndC") };
      // The words a command reads without a name before them come after
      // "--": one that starts with "-" is a value all the same, which gets
      // the command line's own message when it is not one.
      const words = ["compare", "--json"];
      if (valueOf("tol")) words.push("--tol=" + valueOf("tol"));
      return { words: words.concat(["--", valueOf("r"), valueOf("c")]) };
    }
    if (view === "calc") {
      // calc CIRCUIT R C, or calc astable R1 R2 C.
      const chosen = field("circuit").selectedOptions[0];
      if (chosen && chosen.disabled) return { missing: say("needCircuit") };
      const parts = resistorsOf(view) === "2" ? ["r1", "r2", "c"] : ["r", "c"];
      if (parts.some((name) => !valueOf(name))) {
        return { missing: say("needParts", parts.map((name) => name.toUpperCase()).join(", ")) };
      }
      const words = ["calc", "--json"].concat(optionWords("calc", []));
      return { words: words.concat(["--", valueOf("circuit")], parts.map(valueOf)) };
    }
    if (!valueOf("freq")) return { missing: say("needFrequency") };
    const words = ["solve", valueOf("circuit"), "--freq=" + valueOf("freq"), "--json"];
    return { words: words.concat(optionWords("solve", ["freq"])) };
  }

  function cell(row, tag, text) {
    const element = document.createElement(tag);
    element.textContent = text;
    row.appendChild(element);
    return element;
  }

  // Lines of the core's text, one block each, in `element`.
  function showLines(element, lines) {
    element.textContent = "";
    for (const line of lines.filter((text) => text)) {
      const block = document.createElement("span");
      block.className = "line";
      block.textContent = line;
      element.appendChild(block);
    }
  }

  // A row's data as an attribute's text: a number or a name as it is, a
  // list of them between blanks; null for an object.
  function dataText(value) {
    if (Array.isArray(value)) return value.every((item) => typeof item !== "object") ? value.join(" ") : null;
    return value !== null && typeof value === "object" ? null : String(value);
  }

  // The answer's table as the core laid it out: its caption, its header,
  // its rows of cells, each row carrying its data as the core gives it, and
  // the lines after the table.
  function render(answer, cells) {
    const thead = results.tHead;
    thead.textContent = "";
    const head = thead.insertRow();
    for (const name of cells.header) cell(head, "th", name).scope = "col";
    showLines(caption, cells.caption);
    results.removeAttribute("data-needed-r");
    results.removeAttribute("data-needed-c");
    for (const [part, value] of Object.entries(answer.needed || {})) {
      results.dataset["needed" + part.toUpperCase()] = String(value);
    }
    const data = cells.data || [];
    cells.rows.forEach((texts, i) => {
      const row = results.tBodies[0].insertRow();
      for (const [name, value] of Object.entries(data[i] || {})) {
        const text = dataText(value);
        if (text !== null) row.setAttribute("data-" + name, text);
      }
      texts.forEach((text, column) => {
        const one = cell(row, column === 0 ? "th" : "td", text);
        if (column === 0) one.scope = "row";
      });
    });
    showLines(notes, cells.notes || []);
    notes.hidden = !notes.childNodes.length;
    return cells.rows.length ? "" : cells.none;
  }

  // The CSV link: the rows as the command line's --csv writes them, saved
  // under the command's name; hidden where the command writes none.
  function offerCsv(csv, words) {
    save.hidden = !csv;
    if (!csv) {
      csvLink.removeAttribute("href");
      return;
    }
    csvLink.href = "data:text/csv;charset=utf-8," + encodeURIComponent(csv);
    csvLink.download = "zim-" + words.slice(0, words[0] === "solve" ? 2 : 1).join("-") + ".csv";
  }

  // The picture of frequency against R for the form's circuit and C (the
  // astable's against R2, for its R1), made by the core's plot command with
  // the options of the form it takes; none when the form gives no C, or R
  // instead.
  function plotWords() {
    if (formView() !== "solve" || !valueOf("c") || (inUse("r") && valueOf("r"))) return null;
    return ["plot", valueOf("circuit")].concat(optionWords("plot", []));
  }

  // The core's SVG is put in as markup: the HTML parser reads it several
  // times faster than an XML parse and an import, and markup put in so runs
  // no script.
  function showPlot() {
    const words = plotWords();
    const answer = words && runCommand(words);
    const shown = Boolean(answer && answer.status === 0 && answer.out.startsWith("<svg"));
    plot.innerHTML = shown ? answer.out : "";
    plot.hidden = !shown;
  }

  // The core's answer read: its JSON object and its table's cells, when
  // both have the shape the panel shows; else null.
  function answerOf(answer) {
    let json;
    let cells;
    try {
      json = JSON.parse(answer.out);
      cells = JSON.parse(answer.table);
    } catch (error) {
      return null;
    }
    const isList = (list) => Array.isArray(list);
    if (!json || typeof json !== "object" || !cells || !isList(cells.caption) || !isList(cells.header) ||
        !isList(cells.rows) || !cells.rows.every(isList)) {
      return null;
    }
    return { json: json, cells: cells };
  }

  // What a screen reader hears of the panel: its answer, once typing stops.
  let sayTimer = 0;
  function sayLater(text) {
    clearTimeout(sayTimer);
    sayTimer = setTimeout(() => {
      message.textContent = text;
    }, 600);
  }

  function showMessage(text, kind) {
    message.dataset.kind = kind;
    if (kind === "error") {
      clearTimeout(sayTimer);
      message.textContent = text;
    } else {
      sayLater(text);
    }
  }

  // No answer: the table empty, under its plain caption, and why.
  function noAnswer(text, kind) {
    results.tHead.textContent = "";
    results.removeAttribute("data-needed-r");
    results.removeAttribute("data-needed-c");
    caption.textContent = CAPTION;
    notes.textContent = "";
    notes.hidden = true;
    offerCsv("", []);
    showMessage(text, kind);
  }

  // Runs the form's command and shows its answer.
  function compute() {
    if (!ready) {
      waiting = waiting || "form";
      return;
    }
    layout();
    results.tBodies[0].textContent = "";
    showPlot();
    const command = commandOfForm();
    panel.dataset.answered = "true";
    if (!command.words) {
      noAnswer(command.missing, "note");
      return;
    }
    const answer = runCommand(command.words);
    if (answer.status !== 0) {
      noAnswer(answer.err.trim(), "error");
      return;
    }
    const read = answerOf(answer);
    if (!read) {
      noAnswer(say("unreadable", (answer.out.trim().split("\n")[0] || "").slice(0, 80)), "error");
      return;
    }
    const note = render(read.json, read.cells);
    offerCsv(answer.csv, command.words);
    showMessage(note || read.cells.caption.filter((line) => line).join("; ") + ". " + summary(), "result");
  }

  // The first row, as read aloud.
  function summary() {
    const row = results.tBodies[0].rows[0];
    if (!row) return "";
    return Array.from(row.cells, (c) => Array.from(c.childNodes, (n) => n.textContent).join(", ")).join("; ");
  }

  // The form in the address, by the command line's names: the fields that
  // count, values as typed, a ticked box as 1, a choice left at its default
  // (but the circuit) left out.
  function linkOfForm() {
    const params = new URLSearchParams();
    if (formView() !== "solve") params.set("view", formView());
    for (const name of fieldNames()) {
      if (name === "view" || !inUse(name)) continue;
      const element = field(name);
      if (isFlag(name)) {
        if (element.checked) params.set(name, "1");
      } else if (valueOf(name) && !(isChoice(name) && name !== "circuit" && atDefault(element))) {
        params.set(name, valueOf(name));
      }
    }
    const query = params.toString();
    return LINK + (query ? "?" + query : "");
  }

  // The form's own choice that a link's `value` names (any case; a circuit
  // by any of the command line's names for it), or null.
  function choiceOf(name, value) {
    const choices = name === "view" ? Array.from(form.elements.view, (radio) => radio.value)
      : Array.from(field(name).options, (option) => option.value);
    const same = (text) => choices.find((choice) => choice.toLowerCase() === text.toLowerCase());
    return same(value) || (name === "circuit" && same(circuitName(value))) || null;
  }

  // A box's state as a link gives it: 1 ticked, 0 not; null for neither.
  function flagOf(value) {
    return value === "1" ? true : value === "0" ? false : null;
  }

  // The form as a link fills it: the last of a repeated key, as on the
  // command line; keys that are no field of the form are passed over. A
  // choice or a box that a link gives wrong is said beside its field when
  // that field counts, and left as it was.
  function fillFromLink(hash) {
    const query = hash.indexOf("?") >= 0 ? hash.slice(hash.indexOf("?") + 1) : "";
    const params = new URLSearchParams(query);
    form.reset();
    clearFieldMessages();
    const take = (name) => {
      const all = params.getAll(name).map((value) => value.trim());
      if (!all.length) return;
      const value = all[all.length - 1];
      const known = isFlag(name) ? flagOf(value) : isChoice(name) ? choiceOf(name, value) : value;
      if (known === null) {
        if (inUse(name)) fieldMessage(name, say("notAChoice", value));
      } else if (isFlag(name)) {
        field(name).checked = known;
      } else {
        field(name).value = known;
      }
      layout();
    };
    // The view and the circuit first: they decide which fields count.
    layout();
    for (const name of FIRST_FIELDS) take(name);
    for (const name of fieldNames()) {
      if (!FIRST_FIELDS.includes(name)) take(name);
    }
    // The parts on hand in view when the link gives any.
    own.open = Array.from(own.querySelectorAll("input"))
      .some((input) => (input.type === "checkbox" ? input.checked : input.value.trim() !== ""));
  }

  function setOpen(open) {
    panel.hidden = !open;
    toggle.setAttribute("aria-expanded", String(open));
  }

  // A link's answer is what its visitor came for: brought into view when
  // its beginning (the message, the caption and the first row) is not
  // there, as on a small screen where the panel lies below the screen.
  function reveal() {
    const first = results.tBodies[0].rows[0] || caption;
    if (message.getBoundingClientRect().top < 0 || first.getBoundingClientRect().bottom > window.innerHeight) {
      message.scrollIntoView({ block: "start" });
    }
  }

  function isLink() {
    return location.hash === LINK || location.hash.startsWith(LINK + "?");
  }

  function onLink() {
    if (!isLink()) return;
    setOpen(true);
    if (!ready) {
      waiting = "link";
      return;
    }
    fillFromLink(location.hash);
    const invalid = fieldMessages();
    if (invalid.length) {
      layout();
      results.tBodies[0].textContent = "";
      panel.dataset.answered = "true";
      noAnswer(invalid[0], "error");
    } else {
      compute();
    }
    reveal();
  }

  function onFormInput(event) {
    clearFieldMessages();
    compute();
    history.replaceState(null, "", linkOfForm());
    // For the benchmark: from the key to the answer in the table.
    if (ready) window.zimDesignMs = performance.now() - event.timeStamp;
  }

  // The browser compiles the module's code a function at a time, when it
  // is first run: the panel's first answer would wait for all the code its
  // command runs. One command of each kind the panel runs, one a task from
  // the start, has the code ready before the first key (a key typed
  // meanwhile waits for one at most); their answers are not shown.
  const WARM_UP = [
    ["solve", "astable", "--freq=1k", "--duty=60", "--json"],
    ["solve", "nand", "--freq=1k", "--json"],
    ["solve", "all", "--freq=1k", "--c=100n", "--json"],
    ["solve", "ne555", "--freq=1k", "--c=100n", "--r-values=1k;2k2", "--r-combine", "--json"],
    ["plot", "ne555", "--c=100n", "--r-series=E24", "--freq=1k"],
    ["plot", "astable", "--r1=1k", "--c=100n", "--freq=1k"],
    ["compare", "4k7", "100n", "--json"],
    ["calc", "astable", "1k", "10k", "100n", "--json"],
  ];
  function warmUp(next) {
    if (next >= WARM_UP.length) return;
    setTimeout(() => {
      runCommand(WARM_UP[next]);
      warmUp(next + 1);
    }, 0);
  }

  // The command layer has started, after the screen was shown: what the
  // panel was asked meanwhile is answered now.
  function designReady(instance) {
    design = instance;
    fillChoices();
    ready = true;
    if (waiting === "link") onLink();
    else if (waiting === "form" && !panel.hidden) compute();
    waiting = null;
    warmUp(0);
  }

  form.addEventListener("input", onFormInput);
  // A choice or a box changed without an input event (as some drivers of
  // the page change them): answered, unless its input event was.
  form.addEventListener("change", (event) => {
    const target = event.target;
    if ((target.tagName === "SELECT" || target.type === "checkbox") && linkOfForm() !== location.hash) {
      onFormInput(event);
    }
  });
  form.addEventListener("submit", (event) => event.preventDefault());
  toggle.addEventListener("click", () => {
    const open = panel.hidden;
    setOpen(open);
    if (open) {
      compute();
      history.replaceState(null, "", linkOfForm());
    } else {
      history.replaceState(null, "", location.pathname + location.search);
    }
  });
  window.addEventListener("hashchange", onLink);

  // ---- Starting --------------------------------------------------------------------

  function failed(error) {
    document.body.dataset.state = "failed";
    breakButton.hidden = true;
    hint.textContent = "";
    let text = say("failed", error);
    // A page opened from disk may not fetch its module: zim.html has it inside.
    if (location.protocol === "file:") text += say("fromDisk");
    status.textContent = text;
  }

  // The modules come deflated: inside zim.html in base64 (a data block with
  // the id `name`-wasm), and beside the site's loaders as `name`.wasm.deflate.
  // Inflated here as they arrive, compiled and handed to their loaders,
  // which then fetch nothing.
  function moduleBytes(name) {
    const embedded = document.getElementById(name + "-wasm");
    const file = name + ".wasm.deflate";
    const deflated = embedded
      ? Promise.resolve(
        new Blob([Uint8Array.from(atob(embedded.textContent.trim()), (ch) => ch.charCodeAt(0))]).stream())
      : fetch(file).then((response) => {
        if (!response.ok) throw new Error(file + ": " + response.status + " " + response.statusText);
        return response.body;
      });
    return deflated.then((stream) =>
      new Response(stream.pipeThrough(new DecompressionStream("deflate-raw"))).arrayBuffer());
  }

  // The module `name`, compiled as soon as it is in.
  function compiledModule(name) {
    return moduleBytes(name).then((wasm) => WebAssembly.compile(wasm));
  }

  // The core that `factory` (a loader) makes of the `compiled` module: the
  // loader only instantiates it.
  function instantiate(factory, compiled) {
    return new Promise((resolve, reject) => {
      factory({
        instantiateWasm(imports, receive) {
          WebAssembly.instantiate(compiled, imports).then((instance) => receive(instance, compiled), reject);
          return {};
        },
      }).then(resolve, reject);
    });
  }

  // The panel module's loader: inside zim.html, beside the page on the site.
  const DESIGN_LOADER = "zim-design.js";
  function designLoader() {
    if (typeof createZimDesign !== "undefined") return Promise.resolve();
    return new Promise((resolve, reject) => {
      const script = document.createElement("script");
      script.src = DESIGN_LOADER;
      script.onload = resolve;
      script.onerror = () => reject(new Error(DESIGN_LOADER));
      document.body.appendChild(script);
    });
  }

  // The panel's module, after the screen's: the screen does not wait for it.
  // Should it not load, the screen goes on and the panel says why.
  function loadDesign() {
    Promise.all([compiledModule("zim-design"), designLoader()])
      .then(([compiled]) => instantiate(createZimDesign, compiled))
      .then(designReady, (error) => {
        layout();
        noAnswer(say("designFailed", error), "error");
      });
  }

  // The bar as it is while the program runs, and the panel a link opens,
  // before the screen's size is taken: so that nothing moves once it shows.
  breakButton.hidden = false;
  showHint();
  layout();
  onLink();
  fit();
  screenModule.then((compiled) => instantiate(createZimScreen, compiled)).then(init, failed);
})();
