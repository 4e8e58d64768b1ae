// The page: the window's two panels over the core compiled to WebAssembly.
// Every rule, number and report comes from the core (web/binding.hpp); this
// file only carries texts between the fields, the core and the screen.
'use strict';

// The window's message boxes: kind, title, text.
const MESSAGES = {
  invalidBpm: ['critical', 'BPM invalide', 'Entre un BPM positif (ex: 128 ou 172.5).'],
  invalidPair: ['critical', 'Entrées invalides', 'Entre deux BPM positifs (ex: 128 et 170).'],
  copied: ['information', 'Copié', 'Tableau copié dans le presse-papiers (tabulé).'],
};

const byId = id => document.getElementById(id);
const fields = {
  bpm: byId('bpm'),
  span: byId('span'),
  start: byId('start'),
  target: byId('target'),
};

const core = createTempoliftCore().then(bindCore);
const {TABLE_FILLED, TABLE_INVALID_BPM, TABLE_TOO_LARGE, COMPARISON_DONE, COMPARISON_INVALID} = OUTCOMES;

// --- Message dialogs ------------------------------------------------------

const dialog = byId('message');
let focusBeforeDialog = null;

function showMessage([kind, title, text]) {
  focusBeforeDialog = document.activeElement;
  dialog.className = kind;
  byId('message-title').textContent = title;
  byId('message-text').textContent = text;
  dialog.showModal();
  byId('message-ok').focus();
}

dialog.addEventListener('close', () => {
  if (focusBeforeDialog && focusBeforeDialog.isConnected) {
    focusBeforeDialog.focus();
  }
});

// --- Shift table ----------------------------------------------------------

const tableArea = byId('table-area');
const rowsBody = byId('rows');
// The shown table as the clipboard takes it: the page's only store of it.
let shownTable = '';

function showRows(tableText, baseRow) {
  const rows = tableRowsMarkup(tableText, baseRow);
  // The first table is in the page as the build wrote it: left as it is,
  // it costs the first paint nothing.
  if (rows !== rowsBody.innerHTML) {
    rowsBody.innerHTML = rows;
  }
  shownTable = tableText;
  const base = rowsBody.children[baseRow];
  if (base) {
    // The red row in the middle of the table's view, whole rows above it,
    // the page left where it is.
    const rowHeight = base.getBoundingClientRect().height;
    const headingHeight = tableArea.querySelector('thead').getBoundingClientRect().height;
    const visibleRows = Math.floor((tableArea.clientHeight - headingHeight) / rowHeight);
    tableArea.scrollTop = Math.max(0, baseRow - Math.floor((visibleRows - 1) / 2)) * rowHeight;
  }
}

async function doCalcTable() {
  const result = (await core).shiftTable(fields.bpm.value.trim(), fields.span.value);
  if (result.outcome === TABLE_INVALID_BPM) {
    showMessage(MESSAGES.invalidBpm);
  } else if (result.outcome === TABLE_FILLED || result.outcome === TABLE_TOO_LARGE) {
    showRows(result.text, result.baseRow);
  }
}

async function writeClipboard(text) {
  if (navigator.clipboard && window.isSecureContext) {
    await navigator.clipboard.writeText(text);
    return;
  }
  // Pages served without TLS have no clipboard API; the older command copies
  // the selection of a field made for the purpose.
  const holder = document.createElement('textarea');
  holder.value = text;
  holder.setAttribute('readonly', '');
  holder.className = 'hidden';
  document.body.appendChild(holder);
  holder.select();
  const copied = document.execCommand('copy');
  holder.remove();
  if (!copied) {
    throw new Error('Le navigateur a refusé la copie.');
  }
}

async function copyTable() {
  try {
    await writeClipboard(shownTable);
  } catch (error) {
    showMessage(['critical', 'Erreur copie', String(error && error.message ? error.message : error)]);
    return;
  }
  showMessage(MESSAGES.copied);
}

// The span field's arrows and keys, as the window's spin box has them.
const spanArrows = {up: byId('span-up'), down: byId('span-down')};

async function stepSpan(steps) {
  fields.span.value = (await core).steppedSpan(fields.span.value, steps);
  updateSpanArrows();
}

async function updateSpanArrows() {
  const steppedSpan = (await core).steppedSpan;
  const text = fields.span.value;
  spanArrows.up.disabled = steppedSpan(text, 1) === text;
  spanArrows.down.disabled = steppedSpan(text, -1) === text;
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

const report = byId('report');

async function doCalcDelta() {
  // An empty start field compares from the table's tempo.
  const start = fields.start.value.trim() === '' ? fields.bpm.value : fields.start.value;
  const result = (await core).comparison(start.trim(), fields.target.value.trim());
  if (result.outcome === COMPARISON_INVALID) {
    showMessage(MESSAGES.invalidPair);
  } else if (result.outcome === COMPARISON_DONE && report.textContent !== result.text) {
    report.textContent = result.text;
  }
}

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
});

fields.bpm.focus();
fields.bpm.select();
core.then(async () => {
  await doCalcTable();
  await doCalcDelta();
  await updateSpanArrows();
  performance.mark('tempolift-ready');
}, error => {
  report.textContent = `(le calcul n’a pas pu démarrer : ${error && error.message ? error.message : error})`;
});

if ('serviceWorker' in navigator) {
  navigator.serviceWorker.register('service-worker.js').catch(() => {
    // Without it (a page opened from a file) the page works, online only.
  });
}
