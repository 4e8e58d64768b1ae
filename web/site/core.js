// The core's C functions (web/binding.hpp) over JavaScript strings, for the
// page and for the tests under node.
'use strict';

// Texts go in through the core's heap, since a pasted text may be larger
// than its stack. A table or a comparison answers with what the core
// decided: the name of the message box to show (or ''), the field at fault
// (the page's fields by name: 'bpm', 'start', 'target', the loop dialog's
// 'loop_length', 'loop_rate', 'loop_beats', 'loop_beats_per_bar', or ''),
// whether its text replaces the shown table or report, the text, and the
// table's red row; a loop with its tempo, or the message and the field at
// fault.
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
  const answer = replaces => ({
    message: module.UTF8ToString(module._tempolift_message()),
    field: module.UTF8ToString(module._tempolift_field_at_fault()),
    replaces: replaces === 1,
    text: text(),
    baseRow: module._tempolift_base_row(),
  });
  return {
    shiftTable: (bpm, span) => answer(call(module._tempolift_shift_table, [bpm, span])),
    // An empty start field compares from the table's tempo; startTempo, a
    // number, is the exact tempo the start field shows rounded.
    comparison: (start, target, tableBpm, startTempo = NaN) =>
      answer(call(module._tempolift_comparison, [start, target, tableBpm], startTempo)),
    // A loop's tempo from the loop dialog's texts: the start field's text for
    // it and its exact value, or the message and the field at fault.
    loopTempo: ({length, rate, beats, beatsPerBar, inSamples, inBars}) => {
      const found = call(module._tempolift_loop_tempo, [length, rate, beats, beatsPerBar], inSamples ? 1 : 0,
                         inBars ? 1 : 0) === 1;
      return {
        message: module.UTF8ToString(module._tempolift_message()),
        found,
        text: text(),
        tempo: found ? module._tempolift_loop_value() : NaN,
        field: module.UTF8ToString(module._tempolift_field_at_fault()),
      };
    },
    // The same fields, startTempo too: every instrument's setting, the view's
    // heading too.
    instruments: (start, target, tableBpm, startTempo = NaN) => ({
      ...answer(call(module._tempolift_instruments, [start, target, tableBpm], startTempo)),
      heading: module.UTF8ToString(module._tempolift_heading()),
    }),
    // The copy of the shown table's rows first to last, under its header
    // line: as text, and as the HTML table spreadsheets paste as numbers.
    chosenRows: (first, last) => {
      module._tempolift_chosen_rows(first, last);
      return text();
    },
    chosenRowsHtml: (first, last) => {
      module._tempolift_chosen_rows_html(first, last);
      return text();
    },
    steppedSpan: (span, steps) => {
      call(module._tempolift_stepped_span, [span], steps);
      return text();
    },
    spanArrowLive: (span, direction) => call(module._tempolift_span_arrow_live, [span], direction) === 1,
  };
}

// Text as it may stand between tags.
function escapeMarkup(text) {
  return text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
}

// The rows of a table as the core writes it: its lines after the header
// line, each of its cells separated by tabs.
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

// The instruments' rows as markup of their table's body, none chosen, each
// with an id the keyboard's row is named by.
function instrumentRowsMarkup(rows) {
  return rows.map((row, index) => `<tr id="instrument-${index}" aria-selected="false">` +
                                  `${row.split('\t').map(cell => `<td>${escapeMarkup(cell)}</td>`).join('')}</tr>`).join('');
}

if (typeof module === 'object') {
  module.exports = {bindCore, escapeMarkup, tableRows, tableRowsMarkup, instrumentRowsMarkup};
}
