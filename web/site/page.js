// The page: the window's two panels over the core compiled to WebAssembly.
// Every rule, decision, number and report comes from the core
// (web/binding.hpp); this file only carries texts between the fields, the
// core and the screen.
'use strict';

const byId = id => document.getElementById(id);

// The core's texts (calc/texts.hpp) that this file shows, each a property
// of TEXTS under its name, and its message boxes by name (kind, title,
// text): the build writes them into the page (web/prerender.mjs), finding
// here the names used. %1 in a text stands for what goes in.
const {texts: TEXTS, messages: MESSAGES} = JSON.parse(byId('texts').textContent);
const filled = (text, part) => text.replace('%1', () => part);

const fields = {
  bpm: byId('bpm'),
  span: byId('span'),
  start: byId('start'),
  target: byId('target'),
};

// --- The core -------------------------------------------------------------

// Why the core could not start, in the core's words (TEXTS); the browser's own
// text goes with it as a detail. unreachable, scriptFailure and showStopped
// are the page's (index.html).
class CoreFailure extends Error {
  constructor(cause, detail) {
    super(cause);
    this.detail = detail;
  }
}
const CORE_FILE = 'tempolift_core.wasm';
// Its address with the build's version, as index.html preloads it.
const coreAddress = document.querySelector('link[rel="preload"][as="fetch"]').getAttribute('href');

// A core that failed is fetched again from the server past the browser's
// copy, which may be what failed: at a later try, and at the next visit.
const FAILED_CORE = 'tempolift-failed-core';
let coreTries = 0;
function rememberCoreFailed(failed) {
  try {
    if (failed) {
      localStorage.setItem(FAILED_CORE, coreAddress);
    } else if (localStorage.getItem(FAILED_CORE) !== null) {
      localStorage.removeItem(FAILED_CORE);
    }
  } catch {
    // A browser that keeps nothing for the page (a private window may not) fetches as usual.
  }
}
function coreFailedBefore() {
  try {
    return localStorage.getItem(FAILED_CORE) === coreAddress;
  } catch {
    return false;
  }
}

// The core's file, fetched and compiled here rather than by emscripten's
// glue, so that each failure is told apart and none is left uncaught.
function instantiateCore(imports) {
  const again = coreTries++ > 0 || coreFailedBefore();
  return fetch(coreAddress, again ? {cache: 'reload'} : {}).then(response => {
    if (!response.ok) {
      throw new CoreFailure(unreachable(CORE_FILE), `HTTP ${response.status}`);
    }
    const streaming = response.headers.get('Content-Type') === 'application/wasm' && WebAssembly.instantiateStreaming;
    return (streaming ? WebAssembly.instantiateStreaming(response, imports)
                      : response.arrayBuffer().then(bytes => WebAssembly.instantiate(bytes, imports)))
      .catch(error => {
        throw new CoreFailure(filled(TEXTS.file_unreadable, CORE_FILE), error.message);
      });
  }, error => {
    throw new CoreFailure(unreachable(CORE_FILE), error.message);
  }).then(result => {
    rememberCoreFailed(false);
    return result;
  }, error => {
    rememberCoreFailed(true);
    throw error;
  });
}

function loadCore() {
  // The scripts that carry the core, which do not come back until the page is loaded again.
  if (typeof createTempoliftCore !== 'function') {
    return Promise.reject(new CoreFailure(scriptFailure('tempolift_core.js'), ''));
  }
  if (typeof bindCore !== 'function') {
    return Promise.reject(new CoreFailure(scriptFailure('core.js'), ''));
  }
  if (typeof WebAssembly !== 'object') {
    return Promise.reject(new CoreFailure(TEXTS.no_webassembly, ''));
  }
  return new Promise((resolve, reject) => {
    createTempoliftCore({
      instantiateWasm(imports, receive) {
        instantiateCore(imports).then(result => receive(result.instance), reject);
        return {};
      },
    }).then(module => resolve(bindCore(module)), reject);
  });
}

let core = loadCore();
const report = byId('report');
// What the report showed before a failure replaced it.
let reportBeforeFailure = null;

function showCoreFailure(error) {
  const [cause, detail] = error instanceof CoreFailure ? [error.message, error.detail]
                                                       : [TEXTS.calculation_stopped, String(error)];
  reportBeforeFailure ??= report.textContent;
  report.textContent = filled(TEXTS.core_failure, cause) + (detail ? `\n${filled(TEXTS.failure_detail, detail)}` : '');
  showStopped(cause);
}

// The page stands as the build wrote it, with the core's first table and
// report: once the core is there (at the first try or a later one) it
// takes that table as its own, for the fields' first values, whatever was
// typed meanwhile. Keys typed before have been kept and act now, as in the
// window: Return computes, typing alone does not.
let started = false;
// The core once it has started: what the table's keys ask of it cannot wait,
// since browsers let a page write the clipboard only while a key acts.
let startedCore = null;

async function startWith(loaded) {
  if (started) {
    return;
  }
  started = true;
  startedCore = loaded;
  const first = loaded.shiftTable(fields.bpm.defaultValue, fields.span.defaultValue);
  if (shownTable === '') {
    takeRows(first.text, first.baseRow);
  }
  await updateSpanArrows();
  performance.mark('tempolift-ready');
}

// The core for an action: a load that failed is tried again, once for all
// the actions waiting; null when it fails again (the report says why).
async function loadedCore() {
  const attempt = core;
  try {
    return await attempt;
  } catch {
    if (core === attempt) {
      core = loadCore();
    }
  }
  try {
    const loaded = await core;
    if (reportBeforeFailure !== null) {
      report.textContent = reportBeforeFailure;
      reportBeforeFailure = null;
      showStopped('');
    }
    startWith(loaded);
    return loaded;
  } catch (error) {
    showCoreFailure(error);
    return null;
  }
}

// --- Message dialogs ------------------------------------------------------

const dialog = byId('message');
// Where the keyboard goes when the dialog closes, and whether its text is selected.
let afterDialog = {element: null, selected: false};

// A message box; with a field at fault, the keyboard goes back to it with
// its text selected as the dialog closes, as in the window: what is typed
// next replaces it.
function showMessage({kind, title, text}, detail = '', faultyField = null) {
  dialog.className = kind;
  byId('message-title').textContent = title;
  byId('message-text').textContent = text;
  byId('message-detail').textContent = detail ? filled(TEXTS.failure_detail, detail) : '';
  // Two answers in a row (Return pressed twice while the core loads) share one dialog.
  if (!dialog.open) {
    afterDialog = {element: document.activeElement, selected: false};
    dialog.showModal();
  }
  if (faultyField) {
    afterDialog = {element: faultyField, selected: true};
  }
  byId('message-ok').focus();
}

dialog.addEventListener('close', () => {
  const {element, selected} = afterDialog;
  if (element && element.isConnected) {
    element.focus();
    if (selected) {
      element.select();
    }
  }
});

// --- Shift table ----------------------------------------------------------

const tableArea = byId('table-area');
const shiftTable = byId('shift-table');
const rowsBody = byId('rows');
// The shown table as the clipboard takes it: the page's only store of it.
let shownTable = '';
let shownRows = [];
let shownBase = -1;
// A row of each column's widest text, which fixes the columns' widths (index.html).
let shownSizer = null;
// Longer tables show only the rows in and near the view, like the window's:
// a browser takes seconds to lay out the 24575 rows of the largest.
const ALL_ROWS_UP_TO = 500;
let renderedRows = null;  // [first, last] of a long table's rows in the page

// rowHeight, rowsInView and centredScrollTop are the page's (index.html).

function spacer(rows) {
  return rows > 0 ? `<tr aria-hidden="true"><td colspan="4" style="height: ${rows * rowHeight(tableArea)}px"></td></tr>` : '';
}

// Puts the rows in view, and a view's worth on either side, into the page;
// the rest of a long table stands as empty space of its height.
function renderRows(scrollTop) {
  let markup;
  if (shownRows.length <= ALL_ROWS_UP_TO) {
    markup = tableRowsMarkup(shownRows, shownBase);
  } else {
    const margin = rowsInView(tableArea);
    const first = Math.max(0, Math.floor(scrollTop / rowHeight(tableArea)) - margin);
    const last = Math.min(shownRows.length, first + 3 * margin);
    if (renderedRows && renderedRows[0] === first && renderedRows[1] === last) {
      return;
    }
    renderedRows = [first, last];
    markup = spacer(first) + tableRowsMarkup(shownRows, shownBase, first, last) + spacer(shownRows.length - last);
  }
  // The first table is in the page as the build wrote it: left as it is,
  // it costs the first paint nothing.
  if (markup !== rowsBody.innerHTML) {
    rowsBody.innerHTML = markup;
    markChosenRows();
    nameKeyboardRow();
  }
}

// The rows chosen with the keyboard or the mouse, first and last included,
// and the one the keyboard is on; -1 when none is.
let chosen = {first: -1, last: -1, current: -1, anchor: -1};

function markChosenRows() {
  for (const row of rowsBody.rows) {
    const index = Number(row.getAttribute('aria-rowindex')) - 2;
    if (index >= 0) {
      row.setAttribute('aria-selected', index >= chosen.first && index <= chosen.last ? 'true' : 'false');
    }
  }
}

// Focus stays on the table; screen readers read the row named here, while
// it is in the page.
function nameKeyboardRow() {
  if (chosen.current >= 0 && byId(`row-${chosen.current}`)) {
    shiftTable.setAttribute('aria-activedescendant', `row-${chosen.current}`);
  } else {
    shiftTable.removeAttribute('aria-activedescendant');
  }
}

// Brings the row at index into the view, by whole rows.
function scrollToRow(index) {
  const top = index * rowHeight(tableArea);
  const visible = rowsInView(tableArea) * rowHeight(tableArea);
  if (top < tableArea.scrollTop) {
    tableArea.scrollTop = top;
  } else if (top + rowHeight(tableArea) > tableArea.scrollTop + visible) {
    tableArea.scrollTop = top + rowHeight(tableArea) - visible;
  }
}

// Puts the keyboard on a row: alone, or with the rows from the anchor to it.
function chooseRow(index, extend) {
  if (shownRows.length === 0) {
    return;
  }
  const current = Math.min(Math.max(index, 0), shownRows.length - 1);
  const anchor = extend && chosen.anchor >= 0 ? chosen.anchor : current;
  chosen = {first: Math.min(anchor, current), last: Math.max(anchor, current), current, anchor};
  scrollToRow(current);
  renderRows(tableArea.scrollTop);
  markChosenRows();
  nameKeyboardRow();
}

function chooseAllRows() {
  if (shownRows.length > 0) {
    chosen = {first: 0, last: shownRows.length - 1, current: chosen.current, anchor: chosen.anchor};
    markChosenRows();
  }
}

// Each column's longest text, its minus signs written as the wider plus
// signs, as a row the page measures and never shows.
function sizerRow(rows) {
  const widest = ['', '', '', ''];
  for (const row of rows) {
    row.split('\t').forEach((cell, column) => {
      if (cell.length > widest[column].length) {
        widest[column] = cell;
      }
    });
  }
  const row = document.createElement('tr');
  row.setAttribute('aria-hidden', 'true');
  row.innerHTML = widest.map(cell => `<td>${escapeMarkup(cell.replace(/-/g, '+'))}</td>`).join('');
  return row;
}

// Makes a table the shown one, as it stands in the page.
function takeRows(tableText, baseRow) {
  chosen = {first: -1, last: -1, current: -1, anchor: -1};
  nameKeyboardRow();
  shownTable = tableText;
  shownRows = tableRows(tableText);
  shownBase = baseRow;
  shownSizer = sizerRow(shownRows);
  renderedRows = null;
  tableArea.classList.toggle('long', shownRows.length > ALL_ROWS_UP_TO);
  shiftTable.setAttribute('aria-rowcount', shownRows.length + 1);
}

function showRows(tableText, baseRow) {
  takeRows(tableText, baseRow);
  // The new table's widths first: they decide whether a sideways scroll bar
  // takes room from the rows in view.
  rowsBody.replaceChildren();
  fixColumnWidths(tableArea, shownSizer);
  // The red row in the middle of the view (index.html), the page left where it is.
  const scrollTop = centredScrollTop(tableArea, baseRow);
  renderRows(scrollTop);
  tableArea.scrollTop = scrollTop;
}

// A zoom changes the widths of the texts; a window of another height, the rows in view.
addEventListener('resize', () => {
  if (shownSizer) {
    fixColumnWidths(tableArea, shownSizer);
  }
});
new ResizeObserver(() => {
  if (started) {
    renderRows(tableArea.scrollTop);
  }
}).observe(tableArea);

let renderPending = false;
tableArea.addEventListener('scroll', () => {
  if (shownRows.length > ALL_ROWS_UP_TO && !renderPending) {
    renderPending = true;
    requestAnimationFrame(() => {
      renderPending = false;
      renderRows(tableArea.scrollTop);
    });
  }
});

// The table's keys, as the window's table has them: arrows and Page keys
// move the chosen row (Shift extends the choice), Home and End go to the
// first and the last, Ctrl+A chooses them all, Ctrl+C copies the chosen rows
// without a message, as a shortcut does.
// Left and Right scroll a table wider than its frame.
const SIDEWAYS = {ArrowLeft: -1, ArrowRight: 1};
tableArea.addEventListener('keydown', event => {
  const command = event.ctrlKey || event.metaKey;
  const from = chosen.current >= 0 ? chosen.current : shownBase;
  const moves = {ArrowUp: from - 1, ArrowDown: from + 1, PageUp: from - rowsInView(tableArea), PageDown: from + rowsInView(tableArea),
                 Home: 0, End: shownRows.length - 1};
  if (command && event.key.toLowerCase() === 'a') {
    chooseAllRows();
  } else if (command && event.key.toLowerCase() === 'c') {
    if (chosen.first >= 0) {
      writeClipboard(startedCore.chosenRows(chosen.first, chosen.last),
                     startedCore.chosenRowsHtml(chosen.first, chosen.last)).catch(showCopyFailure);
    }
  } else if (event.key in SIDEWAYS && !event.altKey && !command) {
    tableArea.scrollLeft += SIDEWAYS[event.key] * tableArea.clientWidth / 4;
  } else if (event.key in moves && !event.altKey && !command) {
    chooseRow(chosen.current >= 0 || event.key === 'Home' || event.key === 'End' ? moves[event.key] : from,
              event.shiftKey);
  } else {
    return;
  }
  event.preventDefault();
});
rowsBody.addEventListener('click', event => {
  const row = event.target.closest('tr[aria-rowindex]');
  if (row) {
    chooseRow(Number(row.getAttribute('aria-rowindex')) - 2, event.shiftKey);
  }
});

// An action's answer from the core, once it is there: the message box it
// names, the field it finds at fault, and what replaces the shown table or
// report, shown.
async function act(ask, show) {
  const loaded = await loadedCore();
  if (!loaded) {
    return;
  }
  const answer = ask(loaded);
  if (answer.message) {
    showMessage(MESSAGES[answer.message], '', fields[answer.field] ?? null);
  }
  if (answer.replaces) {
    show(answer);
  }
}

function doCalcTable() {
  act(loaded => loaded.shiftTable(fields.bpm.value, fields.span.value), answer => showRows(answer.text, answer.baseRow));
}

// A copy as the core writes it: the text, and beside it the HTML table
// whose number cells carry their values, which spreadsheets paste as
// numbers whatever their language. The copy command comes first: its event
// hands both formats on as they are in every engine, where Firefox's
// ClipboardItem drops the cells' values from the HTML. Where the command is
// refused, ClipboardItem carries them (pages served over TLS, or from this
// machine).
async function writeClipboard(text, html) {
  if (copiedByCommand(text, html)) {
    return;
  }
  if (navigator.clipboard && window.isSecureContext && typeof ClipboardItem === 'function') {
    await navigator.clipboard.write([new ClipboardItem({
      'text/plain': new Blob([text], {type: 'text/plain'}),
      'text/html': new Blob([html], {type: 'text/html'}),
    })]);
    return;
  }
  throw new DOMException(TEXTS.copy_command_failed, 'NotAllowedError');
}

// The copy command on the selection of a field made for the purpose, its
// event answered with both formats; whether that event came.
function copiedByCommand(text, html) {
  const holder = document.createElement('textarea');
  holder.value = text;
  holder.setAttribute('readonly', '');
  holder.className = 'hidden';
  let filled = false;
  const fill = event => {
    event.clipboardData.setData('text/plain', text);
    event.clipboardData.setData('text/html', html);
    event.preventDefault();
    filled = true;
  };
  const focused = document.activeElement;
  document.addEventListener('copy', fill);
  document.body.appendChild(holder);
  holder.select();
  try {
    filled = document.execCommand('copy') && filled;
  } finally {
    document.removeEventListener('copy', fill);
    holder.remove();
    // Selecting the field took the focus: it goes back where it was.
    if (focused && focused.isConnected && document.activeElement !== focused) {
      focused.focus({preventScroll: true});
    }
  }
  return filled;
}

// "Erreur copie" with its cause in the core's words, the browser's own
// description as a detail.
function showCopyFailure(error) {
  const refused = error && error.name === 'NotAllowedError';
  showMessage(refused ? MESSAGES.copy_refused : MESSAGES.copy_failed,
              error && error.message ? error.message : String(error));
}

async function copyTable() {
  try {
    await writeClipboard(shownTable, startedCore ? startedCore.chosenRowsHtml(0, shownRows.length - 1) : '');
  } catch (error) {
    showCopyFailure(error);
    return;
  }
  showMessage(MESSAGES.copied);
}

// The span field's arrows and keys, as the window's spin box has them.
const spanArrows = {up: byId('span-up'), down: byId('span-down')};

async function stepSpan(steps) {
  const loaded = await loadedCore();
  if (loaded) {
    fields.span.value = loaded.steppedSpan(fields.span.value, steps);
    updateSpanArrows();
  }
}

async function updateSpanArrows() {
  const loaded = await loadedCore();
  if (!loaded) {
    return;
  }
  const text = fields.span.value;
  for (const [arrow, direction] of [[spanArrows.up, 1], [spanArrows.down, -1]]) {
    const stuck = !loaded.spanArrowLive(text, direction);
    // An arrow that goes dim under the pointer hands the focus to the field.
    if (stuck && document.activeElement === arrow) {
      fields.span.focus();
    }
    arrow.disabled = stuck;
  }
}

const SPAN_KEY_STEPS = {ArrowUp: 1, ArrowDown: -1, PageUp: 10, PageDown: -10};

fields.span.addEventListener('keydown', event => {
  const steps = SPAN_KEY_STEPS[event.key];
  if (steps !== undefined && !event.altKey && !event.ctrlKey && !event.metaKey) {
    event.preventDefault();
    stepSpan(steps);
  }
});
fields.span.addEventListener('input', updateSpanArrows);
spanArrows.up.addEventListener('click', () => stepSpan(1));
spanArrows.down.addEventListener('click', () => stepSpan(-1));

// --- Comparison -----------------------------------------------------------

// The exact tempo the start field shows rounded (a loop's), while its text
// is the one put there; NaN otherwise.
let startTempo = NaN;

function doCalcDelta() {
  act(loaded => loaded.comparison(fields.start.value, fields.target.value, fields.bpm.value, startTempo), answer => {
    if (report.textContent !== answer.text) {
      report.textContent = answer.text;
    }
  });
}

// --- The loop's dialog ------------------------------------------------------

const loop = {
  dialog: byId('loop'),
  length: byId('loop-length'),
  samples: byId('loop-samples'),
  rate: byId('loop-rate'),
  beats: byId('loop-beats'),
  bars: byId('loop-bars'),
  beatsPerBar: byId('loop-beats-per-bar'),
};
// The dialog's fields by the names the core gives the field at fault.
const LOOP_FIELDS = {loop_length: loop.length, loop_rate: loop.rate, loop_beats: loop.beats,
                     loop_beats_per_bar: loop.beatsPerBar};

// The rate counts for a length in samples, the beats per bar for bars: each
// is dimmed, and out of Tab's way, while it does not.
function showCountingFields() {
  for (const [field, counts] of [[loop.rate, loop.samples.checked], [loop.beatsPerBar, loop.bars.checked]]) {
    field.disabled = !counts;
    field.labels[0].classList.toggle('off', !counts);
  }
}

function openLoop() {
  showCountingFields();
  loop.dialog.showModal();
  loop.length.focus();
  loop.length.select();
}

// The loop's tempo into the start field, and the comparison from it; or the
// box that says which field gives none.
async function applyLoop() {
  const loaded = await loadedCore();
  if (!loaded) {
    return;
  }
  const answer = loaded.loopTempo({length: loop.length.value, rate: loop.rate.value, beats: loop.beats.value,
                                   beatsPerBar: loop.beatsPerBar.value, inSamples: loop.samples.checked,
                                   inBars: loop.bars.checked});
  if (answer.message) {
    showMessage(MESSAGES[answer.message], '', LOOP_FIELDS[answer.field] ?? null);
  }
  if (answer.found) {
    loop.dialog.close();
    fields.start.value = answer.text;
    startTempo = answer.tempo;
    doCalcDelta();
  }
}

// --- The setting on every instrument -------------------------------------

const instrumentsView = byId('instruments');
const instrumentTable = byId('instrument-table');
// The view's table as the clipboard takes it, and the keyboard's row.
let shownInstruments = '';
let instrumentRow = 0;

// The keyboard on a row of the view's table: chosen, and named for screen
// readers, which read it out.
function chooseInstrument(index) {
  const rows = byId('instrument-rows').rows;
  instrumentRow = Math.min(Math.max(index, 0), rows.length - 1);
  [...rows].forEach((row, place) => row.setAttribute('aria-selected', place === instrumentRow ? 'true' : 'false'));
  instrumentTable.setAttribute('aria-activedescendant', `instrument-${instrumentRow}`);
}

function showInstruments() {
  const asked = loaded => loaded.instruments(fields.start.value, fields.target.value, fields.bpm.value, startTempo);
  act(asked, answer => {
    shownInstruments = answer.text;
    byId('instruments-heading').textContent = answer.heading;
    byId('instrument-rows').innerHTML = instrumentRowsMarkup(tableRows(answer.text));
    byId('instrument-area').scrollLeft = 0;
    chooseInstrument(0);
    instrumentsView.showModal();
    instrumentTable.focus();
  });
}

async function copyInstruments() {
  try {
    await writeClipboard(shownInstruments);
  } catch (error) {
    showCopyFailure(error);
    return;
  }
  showMessage(MESSAGES.copied);
}

byId('show-instruments').addEventListener('click', showInstruments);
byId('copy-instruments').addEventListener('click', copyInstruments);
byId('close-instruments').addEventListener('click', () => instrumentsView.close());
instrumentsView.addEventListener('close', () => byId('show-instruments').focus());
// Up, Down, Home and End move the keyboard's row; Left and Right scroll a
// table wider than the view, as in the shift table.
byId('instrument-area').addEventListener('keydown', event => {
  const moves = {ArrowUp: instrumentRow - 1, ArrowDown: instrumentRow + 1, Home: 0, End: Infinity};
  if (event.altKey || event.ctrlKey || event.metaKey) {
    return;
  }
  if (event.key in SIDEWAYS) {
    event.currentTarget.scrollLeft += SIDEWAYS[event.key] * event.currentTarget.clientWidth / 4;
  } else if (event.key in moves) {
    chooseInstrument(moves[event.key]);
  } else {
    return;
  }
  event.preventDefault();
});
byId('instrument-rows').addEventListener('click', event => {
  const row = event.target.closest('tr');
  if (row) {
    chooseInstrument(row.sectionRowIndex);
  }
});

// --- Wiring and start ----------------------------------------------------

// Return in a field submits its form, as it runs the panel's handler in the window.
byId('table-form').addEventListener('submit', event => {
  event.preventDefault();
  doCalcTable();
});
byId('comparison-form').addEventListener('submit', event => {
  event.preventDefault();
  doCalcDelta();
});
byId('copy').addEventListener('click', copyTable);
fields.bpm.addEventListener('input', () => {
  fields.start.value = fields.bpm.value;
  startTempo = NaN;
});
// Typed, pasted or undone: the start is its text from then on.
fields.start.addEventListener('input', () => {
  startTempo = NaN;
});
byId('loop-open').addEventListener('click', openLoop);
byId('loop-form').addEventListener('submit', event => {
  event.preventDefault();
  applyLoop();
});
byId('loop-cancel').addEventListener('click', () => loop.dialog.close());
// Closed by either button or by Escape: the keyboard back on "Boucle…".
loop.dialog.addEventListener('close', () => byId('loop-open').focus());
for (const choice of [loop.samples, byId('loop-seconds'), loop.bars, byId('loop-as-beats')]) {
  choice.addEventListener('change', showCountingFields);
}

fields.bpm.focus();
fields.bpm.select();
core.then(startWith, showCoreFailure);

if ('serviceWorker' in navigator) {
  // A new build's worker takes over this page once it has stored the new
  // files: the next load is the new build, which the page says.
  const updating = navigator.serviceWorker.controller !== null;
  navigator.serviceWorker.addEventListener('controllerchange', () => {
    byId('update').hidden = !updating;
  });
}

// What makes the page an app, once the core has come or failed to: the
// manifest, for which Chromium fetches the 512-pixel icon at once, and the
// service worker, which fetches every file to store it. On a slow link they
// would share the core's download and delay the first answer.
function becomeApp() {
  const manifest = document.createElement('link');
  manifest.rel = 'manifest';
  manifest.href = 'manifest.webmanifest';
  document.head.append(manifest);
  navigator.serviceWorker?.register('service-worker.js', {updateViaCache: 'none'}).catch(() => {
    // Without it (a page opened from a file) the page works, online only.
  });
}
core.then(becomeApp, becomeApp);
byId('reload').addEventListener('click', () => location.reload());
