// The core compiled to WebAssembly, as the page loads it, under node against
// the native program: the golden cases of the command line, the native
// program on random tables, comparisons and loops, and the binding built
// natively on a few thousand random inputs and on the largest tables. Every
// text must be identical, character for character, every loop's tempo the
// same double; the page names the same version.
//
// Environment: TEMPOLIFT_SITE (build-web/site), TEMPOLIFT_BINDING_DRIVER,
// TEMPOLIFT_EXE, TEMPOLIFT_GOLDEN_DIR.
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import {readFileSync} from 'node:fs';
import {createRequire} from 'node:module';
import {join} from 'node:path';
import {test} from 'node:test';

const require = createRequire(import.meta.url);
const env = name => {
  const value = process.env[name];
  assert.ok(value, `${name} is not set (run through ctest; make web writes the site)`);
  return value;
};
const site = env('TEMPOLIFT_SITE');
const {bindCore} = require(join(site, 'core.js'));
const createTempoliftCore = require(join(site, 'tempolift_core.js'));
const core = bindCore(await createTempoliftCore({wasmBinary: readFileSync(join(site, 'tempolift_core.wasm'))}));

// --- Random inputs from a fixed seed, so a failure repeats --------------

let seed = 0x7e3b01f7;
function random() {
  // mulberry32
  seed = (seed + 0x6d2b79f5) | 0;
  let t = Math.imul(seed ^ (seed >>> 15), 1 | seed);
  t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
  return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
}
const below = n => Math.floor(random() * n);
const pick = items => items[below(items.length)];
const digits = count => Array.from({length: count}, () => String(below(10))).join('');

// 2^1023 and 2^53 written out whole: tables of these bases show every bit of
// each row's tempo in its digits.
const POWERS_OF_TWO = [2n ** 1023n, 2n ** 53n].map(String);

const EXTREME_TEMPOS = [
  '1.7976931348623157e308', '1e308', '8.98846567431158e307', '2.2250738585072014e-308', '4.9406564584124654e-324',
  '1e-320', '1e-300', '0.005', '127.995', '128.005', '0.0049999999999999999', '9'.repeat(400), '0.' + '0'.repeat(330) + '1',
  ...POWERS_OF_TWO,
];
const NOT_TEMPOS = ['', ' ', 'abc', '12a', '1,000.5', '1..5', '1,5,5', 'inf', '-Infinity', 'nan', '0', '-0', '-128', '1e400',
  '1e-400', '0x10', '１２８', '12 8'];

// A tempo as a musician or a stray paste would type it.
function tempoText() {
  let text;
  switch (below(8)) {
    case 0:
      return pick(EXTREME_TEMPOS);
    case 1:
      return pick(NOT_TEMPOS);
    case 2: // many digits, around and beyond the 17 a double needs
      text = `${digits(1 + below(25))}.${digits(below(25))}`;
      break;
    case 3: // with an exponent
      text = `${digits(1 + below(3))}.${digits(below(6))}e${pick(['', '+', '-'])}${below(330)}`;
      break;
    default: // log-uniform from 1e-4 to 1e7 with 0 to 4 decimals
      text = (10 ** (random() * 11 - 4)).toFixed(below(5));
  }
  if (random() < 0.3) {
    text = text.replace('.', ',');
  }
  return pick(['', '', ' ', '\t']) + text + pick(['', '', ' ', '\n']);
}

function spanText() {
  switch (below(6)) {
    case 0:
      return pick(['-1', '-3', '0', '12.7', '12,7', '-3.9', '1e2', 'abc', '', '99999999999999999999', '-99999999999999999999',
        '12288', '9223372036854775807', '1e300', 'nan', ' 7 ']);
    case 1:
      return String(49 + below(300));
    default:
      return String(below(49));
  }
}

// --- Both builds of the binding over the same calls ---------------------

// The native build of the binding answers a whole list of calls at once.
function nativeAnswers(calls) {
  const input = calls.map(call => call.map(field => `${field}\0`).join('')).join('');
  const run = spawnSync(env('TEMPOLIFT_BINDING_DRIVER'), {input, maxBuffer: 1 << 30, encoding: 'utf8'});
  assert.equal(run.status, 0, run.stderr);
  const fields = run.stdout.split('\0');
  return calls.map((_, index) => ({
    replaces: fields[6 * index] === '1',
    message: fields[6 * index + 1],
    field: fields[6 * index + 2],
    text: fields[6 * index + 3],
    baseRow: Number(fields[6 * index + 4]),
    last: fields[6 * index + 4],
    heading: fields[6 * index + 5],
  }));
}

function webAnswer([func, first, second, ...loop]) {
  switch (func) {
    case 'table':
      return core.shiftTable(first, second);
    case 'comparison':
      return core.comparison(first, second, '');
    case 'instruments':
      return core.instruments(first, second, '');
    case 'html':
      return {replaces: false, text: core.chosenRowsHtml(Number(first), Number(second))};
    case 'loop': {
      const [rate, beats, beatsUnit, beatsPerBar] = loop;
      const answer = core.loopTempo({length: first, rate, beats, beatsPerBar, inSamples: second === 'samples',
                                     inBars: beatsUnit === 'bars'});
      return {...answer, replaces: answer.found};
    }
    default:
      return {replaces: false, text: core.steppedSpan(first, Number(second))};
  }
}

// A loop's last field from the native build: its exact tempo, which reads
// back as the same double, or nothing when it has none.
function sameLoopDetail(web, nativeLast) {
  return web.found ? Number(nativeLast) === web.tempo : nativeLast === '';
}

// Reports the first few differences and counts them all. The message and
// the field at fault are the answers of tables, comparisons, instruments and
// loops alone, the base row of tables alone, the heading of instruments
// alone; a loop's last field is its tempo.
function assertSameAnswers(calls) {
  const native = nativeAnswers(calls);
  const differences = [];
  calls.forEach((call, index) => {
    const web = webAnswer(call);
    const expected = native[index];
    const decides = ['table', 'comparison', 'instruments', 'loop'].includes(call[0]);
    if (web.replaces !== expected.replaces || web.text !== expected.text ||
        (decides && (web.message !== expected.message || web.field !== expected.field)) ||
        (call[0] === 'table' && web.baseRow !== expected.baseRow) ||
        (call[0] === 'instruments' && web.replaces && web.heading !== expected.heading) ||
        (call[0] === 'loop' && !sameLoopDetail(web, expected.last))) {
      differences.push({call, web, native: expected});
    }
  });
  assert.deepEqual(differences.slice(0, 5), [], `${differences.length} of ${calls.length} calls differ`);
}

test('random tables with the HTML of their rows, comparisons, instruments and span steps: the same texts from both builds', () => {
  const calls = [];
  for (let i = 0; i < 2000; ++i) {
    calls.push(['table', tempoText(), spanText()]);
    // The HTML of a run of the table then shown, whatever it holds.
    const first = below(60) - 5;
    calls.push(['html', String(first), String(first + below(60) - 5)]);
  }
  for (let i = 0; i < 4000; ++i) {
    calls.push(['comparison', tempoText(), tempoText()]);
  }
  for (let i = 0; i < 1500; ++i) {
    calls.push(['instruments', tempoText(), tempoText()]);
  }
  for (let i = 0; i < 500; ++i) {
    calls.push(['step', spanText(), String(pick([1, -1, 10, -10, 2147483647, -2147483648]))]);
  }
  assertSameAnswers(calls);
});

// A count as typed in the loop's dialog.
function countText() {
  return below(3) === 0 ? spanText() : pick(['16', '4', '3', '44100', '48000', '330750', digits(1 + below(30))]);
}

test('random loops: the same tempo, texts and field at fault from both builds', () => {
  const calls = [];
  for (let i = 0; i < 3000; ++i) {
    const samples = random() < 0.5;
    calls.push(['loop', samples ? countText() : tempoText(), samples ? 'samples' : 'seconds', countText(), countText(),
                pick(['beats', 'bars']), countText()]);
  }
  assertSameAnswers(calls);
});

test('the largest tables, whose tempos show every bit of each ratio: the same texts, and HTML', () => {
  // 24575 rows each: every shift the table can compute, from bases whose
  // products with the ratios are exact.
  assertSameAnswers([...POWERS_OF_TWO, '1', '1e-300'].map(base => ['table', base, '12287']));
  assertSameAnswers([['table', POWERS_OF_TWO[0], '12287'], ['html', '0', '24574']]);
});

// --- The native program ---------------------------------------------------

function program(...args) {
  const run = spawnSync(env('TEMPOLIFT_EXE'), args, {
    encoding: 'utf8',
    maxBuffer: 1 << 30,
    // No display: the table goes to standard output.
    env: {PATH: process.env.PATH, LC_ALL: 'C.UTF-8'},
  });
  assert.equal(run.status, 0, run.stderr);
  return run.stdout;
}

const golden = name => readFileSync(join(env('TEMPOLIFT_GOLDEN_DIR'), name), 'utf8');

// The numbers of a comparison's first lines, which the window and the
// terminal lay out differently, and its last eight lines, which they share.
function comparisonParts(text, firstLines) {
  const lines = text.split('\n');
  return {
    numbers: lines.slice(0, firstLines).join(' ').match(/[-+]?\d+(\.\d+)?/g),
    settings: lines.slice(firstLines),
  };
}

function assertSameComparison(webText, terminalText, what) {
  assert.deepEqual(comparisonParts(webText, 4), comparisonParts(terminalText, 3), what);
}

test('the golden tables: the page\'s table is the command line\'s report', () => {
  const cases = [['128', '12', 'table_128_span12.txt'], ['128', '24', 'table_128_span24.txt'],
    ['12,5', '3', 'table_12.5_span3.txt'], ['128', '0', 'table_128_span0.txt'], ['128', '-3', 'table_header_only.txt'],
    ['128', '170', 'table_128_span170.txt'], ['1e300', '12', 'table_1e300_span12.txt']];
  for (const [bpm, span, name] of cases) {
    const {replaces, text} = core.shiftTable(bpm, span);
    assert.ok(replaces, name);
    assert.equal(`${text}\n`, golden(name), name);
  }
});

test('the golden comparisons: the page\'s report has the command line\'s numbers and settings', () => {
  const cases = [['128', '170', 'delta_128_170.txt'], ['128', '170.5', 'delta_128_170.5.txt'], ['140', '140', 'delta_equal.txt'],
    ['1', '1.6339154532410998', 'delta_tie_8.5.txt'], ['1', '0.4857659705768029', 'delta_tie_-12.5.txt']];
  for (const [start, target, name] of cases) {
    const {replaces, text} = core.comparison(start, target, '');
    assert.ok(replaces, name);
    assertSameComparison(text, golden(name), name);
  }
});

test('random tables and comparisons: the page shows what the native program prints', () => {
  // Tempos from 1 to 10^6 with up to three decimals, never read as zero.
  const tempo = () => (10 ** (random() * 6)).toFixed(below(4));
  for (let i = 0; i < 150; ++i) {
    const bpm = tempo();
    const span = String(below(49));
    const {replaces, text} = core.shiftTable(bpm, span);
    assert.ok(replaces, bpm);
    assert.equal(`${text}\n`, program(bpm, span), `${bpm} ${span}`);
  }
  for (let i = 0; i < 150; ++i) {
    const [start, target] = [tempo(), tempo()];
    const {replaces, text} = core.comparison(start, target, '');
    assert.ok(replaces, `${start} ${target}`);
    assertSameComparison(text, program(start, target, '--delta'), `${start} ${target}`);
  }
});

// The table of instruments: the command line's, to the byte, under its
// last line feed.
test('the golden tables of instruments, and random ones: the page\'s is the command line\'s', () => {
  for (const [start, target] of [['128', '170'], ['100', '420'], ['60', '1000']]) {
    const {replaces, text} = core.instruments(start, target, '');
    assert.ok(replaces, `${start} ${target}`);
    assert.equal(`${text}\n`, program('--instruments', start, target), `${start} ${target}`);
  }
  const tempo = () => (10 ** (random() * 6)).toFixed(below(4));
  for (let i = 0; i < 100; ++i) {
    const [start, target] = [tempo(), tempo()];
    const {replaces, text} = core.instruments(start, target, '');
    assert.ok(replaces, `${start} ${target}`);
    assert.equal(`${text}\n`, program('--instruments', start, target), `${start} ${target}`);
  }
});

// The instruments' view follows the start tempo as the report does: from a
// loop, the command line's table for the loop's exact tempo (written whole).
test('random loops: the page\'s start tempo, report and instruments from it are the command line\'s', () => {
  for (let i = 0; i < 100; ++i) {
    const samples = random() < 0.5;
    const rate = pick(['44100', '48000', '96000']);
    const length = samples ? String(20000 + below(2000000)) : (0.5 + random() * 30).toFixed(below(7)).replace('.', pick(['.', ',']));
    const bars = random() < 0.5;
    const beats = String(1 + below(bars ? 16 : 64));
    const perBar = pick(['3', '4', '5', '7']);
    const target = (60 + random() * 140).toFixed(below(3));
    const loop = core.loopTempo({length, rate, beats, beatsPerBar: perBar, inSamples: samples, inBars: bars});
    const words = [samples ? `${length}@${rate}` : length, bars ? `${beats}m${perBar}` : beats];
    assert.ok(loop.found, words.join(' '));
    assert.equal(`${loop.text}\n`, program('--loop', ...words), words.join(' '));
    const {replaces, text} = core.comparison(loop.text, target, '', loop.tempo);
    assert.ok(replaces, `${words.join(' ')} ${target}`);
    assertSameComparison(text, program('--loop', ...words, target), `${words.join(' ')} ${target}`);
    const instruments = core.instruments(loop.text, target, '', loop.tempo);
    assert.ok(instruments.replaces, `${words.join(' ')} ${target}`);
    assert.equal(`${instruments.text}\n`, program('--instruments', String(loop.tempo), target),
                 `${words.join(' ')} ${target}`);
  }
});

test('the page names the build that the command line names', () => {
  const footer = readFileSync(join(site, 'index.html'), 'utf8').match(/<footer[^>]*id="version"[^>]*>([^<]*)<\/footer>/);
  assert.ok(footer, 'no footer with the version');
  assert.equal(footer[1], program('--version').split('\n')[0]);
});
