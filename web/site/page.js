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
  dialog.className = kind;
  byId('message-title').textContent = title;
  byId('message-text').textContent = text;
  // Two answers in a row (Return pressed twice while the core loads) share one dialog.
  if (!dialog.open) {
    focusBeforeDialog = document.activeElement;
    dialog.showModal();
  }
  byId('message-ok').focus();
}

dialog.addEventListener('close', () => {
  if (focusBeforeDialog && focusBeforeDialog.isConnected) {
    focusBeforeDialog.focus();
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
// Longer tables show only the rows in and near the view, like the window's:
// a browser takes seconds to lay out the 24575 rows of the largest.
const ALL_ROWS_UP_TO = 500;
let renderedRows = null;  // [first, last] of a long table's rows in the page

const rowHeight = () => parseFloat(getComputedStyle(tableArea).getPropertyValue('--row-height'));
const headingHeight = () => tableArea.querySelector('th').getBoundingClientRect().height;

// Rows the table's view holds, its headings aside.
const rowsInView = () => Math.floor((tableArea.clientHeight - headingHeight()) / rowHeight());

function spacer(rows) {
  return rows > 0 ? `<tr aria-hidden="true"><td colspan="4" style="height: ${rows * rowHeight()}px"></td></tr>` : '';
}

// Puts the rows in view, and a view's worth on either side, into the page;
// the rest of a long table stands as empty space of its height.
function renderRows(scrollTop) {
  let markup;
  if (shownRows.length <= ALL_ROWS_UP_TO) {
    markup = tableRowsMarkup(shownRows, shownBase);
  } else {
    const margin = rowsInView();
    const first = Math.max(0, Math.floor(scrollTop / rowHeight()) - margin);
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

// Brings the row at index into the view, by whole rows.
function scrollToRow(index) {
  const top = index * rowHeight();
  const visible = rowsInView() * rowHeight();
  if (top < tableArea.scrollTop) {
    tableArea.scrollTop = top;
  } else if (top + rowHeight() > tableArea.scrollTop + visible) {
    tableArea.scrollTop = top + rowHeight() - visible;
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
  // Focus stays on the table; screen readers read the row named here.
  shiftTable.setAttribute('aria-activedescendant', `row-${current}`);
}

function chooseAllRows() {
  if (shownRows.length > 0) {
    chosen = {first: 0, last: shownRows.length - 1, current: chosen.current, anchor: chosen.anchor};
    markChosenRows();
  }
}

// The chosen rows as "Copier le tableau" puts the table: its header line first.
function chosenRowsText() {
  const lines = shownTable.split('\n');
  return [lines[0], ...lines.slice(chosen.first + 1, chosen.last + 2)].join('\n');
}

function showRows(tableText, baseRow) {
  chosen = {first: -1, last: -1, current: -1, anchor: -1};
  shiftTable.removeAttribute('aria-activedescendant');
  shownTable = tableText;
  shownRows = tableRows(tableText);
  shownBase = baseRow;
  renderedRows = null;
  tableArea.classList.toggle('long', shownRows.length > ALL_ROWS_UP_TO);
  shiftTable.setAttribute('aria-rowcount', shownRows.length + 1);
  // The red row in the middle of the view, whole rows above it, the page
  // left where it is.
  const scrollTop = Math.max(0, baseRow - Math.floor((rowsInView() - 1) / 2)) * rowHeight();
  renderRows(scrollTop);
  tableArea.scrollTop = scrollTop;
}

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
tableArea.addEventListener('keydown', event => {
  const command = event.ctrlKey || event.metaKey;
  const from = chosen.current >= 0 ? chosen.current : shownBase;
  const moves = {ArrowUp: from - 1, ArrowDown: from + 1, PageUp: from - rowsInView(), PageDown: from + rowsInView(),
                 Home: 0, End: shownRows.length - 1};
  if (command && event.key.toLowerCase() === 'a') {
    chooseAllRows();
  } else if (command && event.key.toLowerCase() === 'c') {
    if (chosen.first >= 0) {
      writeClipboard(chosenRowsText()).catch(showCopyFailure);
    }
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

// "Erreur copie" with the failure's own description.
function showCopyFailure(error) {
  showMessage(['critical', 'Erreur copie', String(error && error.message ? error.message : error)]);
}

async function copyTable() {
  try {
    await writeClipboard(shownTable);
  } catch (error) {
    showCopyFailure(error);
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
