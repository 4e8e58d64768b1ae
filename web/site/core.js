// The core's C functions (web/binding.hpp) over JavaScript strings, for the
// page and for the tests under node.
'use strict';

// The outcomes of the core's calls, as web/binding.hpp numbers them.
const OUTCOMES = {
  TABLE_FILLED: 0,
  TABLE_INVALID_BPM: 1,
  TABLE_SPAN_UNREAD: 2,
  TABLE_TOO_LARGE: 3,
  COMPARISON_DONE: 0,
  COMPARISON_INVALID: 1,
  COMPARISON_OUT_OF_RANGE: 2,
};

// Texts go in through the core's heap, since a pasted text may be larger
// than its stack; each call answers with its outcome and the core's text.
function bindCore(module) {
  const call = (func, texts, ...numbers) => {
    const pointers = texts.map(text => {
      const size = module.lengthBytesUTF8(text) + 1;
      const pointer = module._malloc(size);
      module.stringToUTF8(text, pointer, size);
      return pointer;
    });
    try {
      return func(...pointers, ...numbers);
    } finally {
      pointers.forEach(pointer => module._free(pointer));
    }
  };
  const text = () => module.UTF8ToString(module._tempolift_text());
  return {
    shiftTable: (bpm, span) => ({
      outcome: call(module._tempolift_shift_table, [bpm, span]),
      text: text(),
      baseRow: module._tempolift_base_row(),
    }),
    comparison: (start, target) => ({outcome: call(module._tempolift_comparison, [start, target]), text: text()}),
    steppedSpan: (span, steps) => {
      call(module._tempolift_stepped_span, [span], steps);
      return text();
    },
  };
}

// Text as it may stand between tags.
function escapeMarkup(text) {
  return text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
}

// The rows of a table as the core writes it: its lines after the header
// line, each of four cells separated by tabs.
function tableRows(tableText) {
  return tableText.split('\n').slice(1);
}

// Rows first to last (excluded) as markup of the page's table body, each
// with its place for screen readers (the headings are row 1), not chosen,
// and an id the keyboard's row is named by; the row for 0 semitones has
// the class "base". The build writes the first table into the page with
// it, and the page every later one.
function tableRowsMarkup(rows, baseRow, first = 0, last = rows.length) {
  let markup = '';
  for (let index = first; index < last; ++index) {
    const cells = rows[index].split('\t').map(cell => `<td>${escapeMarkup(cell)}</td>`).join('');
    markup += `<tr id="row-${index}" aria-rowindex="${index + 2}" aria-selected="false"` +
              `${index === baseRow ? ' class="base"' : ''}>${cells}</tr>`;
  }
  return markup;
}

if (typeof module === 'object') {
  module.exports = {OUTCOMES, bindCore, escapeMarkup, tableRows, tableRowsMarkup};
}
