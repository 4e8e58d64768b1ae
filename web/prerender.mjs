// Writes the site's files that come from the core and the colour list:
// index.html with the core's texts (calc/texts.hpp), the table and the
// report that the core gives for its fields' first values, so that they
// stand in its first paint before any script has run, and the texts page.js
// shows, and its footer with the build's version; the manifest with the
// core's texts; and the colours of the three (resources/colours.txt, the
// window's). The page's scripts then take over.
//
//   node prerender.mjs SOURCE_DIR SITE_DIR PAGE_TEXTS COLOURS VERSION
//
// SOURCE_DIR holds index.html, style.css, manifest.webmanifest and page.js
// as written; SITE_DIR the core and core.js already; PAGE_TEXTS is the
// program that prints the core's texts (web/page_texts.cpp). In the
// sources, {{text.NAME}} stands for the text of that name and
// {{colour.NAME}} for that colour as #rrggbb.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {readFileSync, writeFileSync} from 'node:fs';
import {createRequire} from 'node:module';
import {join} from 'node:path';

const [source, site, pageTexts, colourList, version] = process.argv.slice(2);
const require = createRequire(import.meta.url);
const {bindCore, escapeMarkup, tableRows, tableRowsMarkup} = require(join(site, 'core.js'));
const createTempoliftCore = require(join(site, 'tempolift_core.js'));
const core = bindCore(await createTempoliftCore({wasmBinary: readFileSync(join(site, 'tempolift_core.wasm'))}));
const {texts, messages} = JSON.parse(execFileSync(process.execPath, [pageTexts], {encoding: 'utf8'}));
// The colour list's lines of a name, a colour and what it colours.
const colours = Object.fromEntries(readFileSync(colourList, 'utf8').split('\n').filter(line => /^[a-z]/.test(line))
  .map(line => line.split(/ +/, 2)));
const longColour = colour => colour.length === 4 ? `#${[...colour.slice(1)].map(digit => digit + digit).join('')}` : colour;

// The file with each {{text.NAME}} and {{colour.NAME}} replaced, the texts
// escaped as the file needs it; a name not in the lists stops the build.
function withTexts(name, escape) {
  const named = {text: texts, colour: colours};
  return readFileSync(join(source, name), 'utf8').replace(/\{\{(text|colour)\.(\w+)\}\}/g, (_, list, item) => {
    assert.ok(Object.hasOwn(named[list], item), `${name}: no ${list} named ${item}`);
    return list === 'text' ? escape(texts[item]) : longColour(colours[item]);
  });
}
const inMarkup = text => escapeMarkup(text).replace(/"/g, '&quot;');
const inJson = text => JSON.stringify(text).slice(1, -1);

let page = withTexts('index.html', inMarkup);
const value = id => page.match(new RegExp(`id="${id}"[^>]* value="([^"]*)"`))[1];
// Each place to fill stands once in the page.
const fill = (place, filled) => {
  assert.equal(page.split(place).length, 2, `index.html: no single ${place}`);
  page = page.replace(place, () => filled);
};

const table = core.shiftTable(value('bpm'), value('span'));
assert.ok(table.replaces && table.baseRow >= 0, 'the first table');
const comparison = core.comparison(value('start'), value('target'), value('bpm'));
assert.ok(comparison.replaces, 'the first comparison');
fill('{{first_table}}', tableRowsMarkup(tableRows(table.text), table.baseRow));
fill('{{first_report}}', escapeMarkup(comparison.text));
fill('{{version}}', escapeMarkup(version));

// page.js names the texts it shows TEXTS.NAME, and shows message boxes by
// the names the core gives them: those texts and every message, as JSON
// that no "</script>" can end early.
const scriptTexts = Object.fromEntries([...readFileSync(join(source, 'page.js'), 'utf8').matchAll(/\bTEXTS\.(\w+)/g)]
  .map(([, text]) => {
    assert.ok(Object.hasOwn(texts, text), `page.js: the core has no text named ${text}`);
    return [text, texts[text]];
  }));
fill('{{page_script_texts}}', JSON.stringify({texts: scriptTexts, messages}).replace(/</g, '\\u003c'));
assert.ok(!page.includes('{{'), 'index.html: a place left unfilled');
writeFileSync(join(site, 'index.html'), page);
writeFileSync(join(site, 'manifest.webmanifest'), withTexts('manifest.webmanifest', inJson));
const properties = Object.entries(colours).map(([name, colour]) => `  --${name.replace(/_/g, '-')}: ${colour};`);
const style = readFileSync(join(source, 'style.css'), 'utf8');
assert.equal(style.split('{{colour_properties}}').length, 2, 'style.css: no single {{colour_properties}}');
writeFileSync(join(site, 'style.css'), style.replace('{{colour_properties}}', () => properties.join('\n')));
