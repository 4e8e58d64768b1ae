// Writes the site's files that come from the core, the colour list and the
// other files: index.html with the core's texts (calc/texts.hpp), the table
// and the report that the core gives for its fields' first values, so that
// they stand in its first paint before any script has run, the texts
// page.js shows, its footer with the build's version, and its style sheet;
// the manifest with the core's texts; the colours of the page and the
// manifest (resources/colours.txt, the window's); and last the service
// worker, with the list of the site's files it keeps and the size and
// digest of each file of the build. The page's scripts then take over.
//
//   node prerender.mjs SOURCE_DIR SITE_DIR PAGE_TEXTS COLOURS VERSION WORKER FILE...
//
// SOURCE_DIR holds index.html, style.css, manifest.webmanifest and page.js
// as written; SITE_DIR the core, the scripts and the icons already;
// PAGE_TEXTS is the program that prints the core's texts
// (web/page_texts.cpp); WORKER the service worker's template; FILE... the
// site's files. In the sources, {{text.NAME}} stands for the text of that
// name, {{colour.NAME}} for that colour as #rrggbb and {{file.NAME}} for
// the file's versioned address: NAME?v= and the first digits of its
// SHA-256, which browsers may keep unasked (web/serve.py says so to them),
// since a new build of the file is a new address.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {createHash} from 'node:crypto';
import {readFileSync, writeFileSync} from 'node:fs';
import {createRequire} from 'node:module';
import {join} from 'node:path';

const [source, site, pageTexts, colourList, version, workerTemplate, ...siteFiles] = process.argv.slice(2);
const require = createRequire(import.meta.url);
const {bindCore, escapeMarkup, tableRows, tableRowsMarkup} = require(join(site, 'core.js'));
const createTempoliftCore = require(join(site, 'tempolift_core.js'));
const core = bindCore(await createTempoliftCore({wasmBinary: readFileSync(join(site, 'tempolift_core.wasm'))}));
const {texts, messages} = JSON.parse(execFileSync(process.execPath, [pageTexts], {encoding: 'utf8'}));
// The colour list's lines of a name, a colour and what it colours.
const colours = Object.fromEntries(readFileSync(colourList, 'utf8').split('\n').filter(line => /^[a-z]/.test(line))
  .map(line => line.split(/ +/, 2)));
const longColour = colour => colour.length === 4 ? `#${[...colour.slice(1)].map(digit => digit + digit).join('')}` : colour;

const digest = name => createHash('sha256').update(readFileSync(join(site, name))).digest('hex');
// The page, and the manifest that page.js links by its name, are asked for
// again at each visit: their addresses stay.
const UNVERSIONED = ['index.html', 'manifest.webmanifest'];
const VERSION_LENGTH = 16;  // web/serve.py's
const address = name => UNVERSIONED.includes(name) ? name : `${name}?v=${digest(name).slice(0, VERSION_LENGTH)}`;

// The file with each {{text.NAME}}, {{colour.NAME}} and {{file.NAME}}
// replaced, the texts escaped as the file needs it; a name not in the
// lists stops the build.
function withTexts(name, escape) {
  const versioned = Object.fromEntries(siteFiles.filter(file => !UNVERSIONED.includes(file)).map(file => [file, file]));
  const named = {text: texts, colour: colours, file: versioned};
  return readFileSync(join(source, name), 'utf8').replace(/\{\{(text|colour|file)\.([\w.-]+)\}\}/g, (_, list, item) => {
    assert.ok(Object.hasOwn(named[list], item), `${name}: no ${list} named ${item}`);
    return list === 'text' ? escape(texts[item]) : list === 'colour' ? longColour(colours[item]) : address(item);
  });
}
const inMarkup = text => escapeMarkup(text).replace(/"/g, '&quot;');
const inJson = text => JSON.stringify(text).slice(1, -1);

// The manifest first: the page names its icons' addresses, and page.js links it.
writeFileSync(join(site, 'manifest.webmanifest'), withTexts('manifest.webmanifest', inJson));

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
// The style sheet goes into the page, with the list's colours.
const properties = Object.entries(colours).map(([name, colour]) => `  --${name.replace(/_/g, '-')}: ${colour};`);
const style = readFileSync(join(source, 'style.css'), 'utf8');
assert.equal(style.split('{{colour_properties}}').length, 2, 'style.css: no single {{colour_properties}}');
assert.ok(!style.includes('</'), 'style.css: "</" would end the page\'s style element');
fill('{{style_sheet}}', style.replace('{{colour_properties}}', () => properties.join('\n')).trimEnd());

// page.js and the page's own scripts name the texts they show TEXTS.NAME,
// and page.js shows message boxes by the names the core gives them: those
// texts and every message, as JSON that no "</script>" can end early.
const scriptSources = ['page.js', 'index.html'].map(name => readFileSync(join(source, name), 'utf8')).join('\n');
const scriptTexts = Object.fromEntries([...scriptSources.matchAll(/\bTEXTS\.(\w+)/g)]
  .map(([, text]) => {
    assert.ok(Object.hasOwn(texts, text), `page.js: the core has no text named ${text}`);
    return [text, texts[text]];
  }));
fill('{{page_script_texts}}', JSON.stringify({texts: scriptTexts, messages}).replace(/</g, '\\u003c'));
assert.ok(!page.includes('{{'), 'index.html: a place left unfilled');
writeFileSync(join(site, 'index.html'), page);

// The worker keeps the page as "./" (its address in the manifest and in
// links) and every other file at the address the page asks for, and the
// size and digest of each but the page, which a host may rewrite; its
// store is named after the digests of all.
const kept = siteFiles.filter(file => file !== 'index.html');
const built = Object.fromEntries(kept.map(file => [address(file), [readFileSync(join(site, file)).length, digest(file)]]));
const storeVersion = createHash('sha256').update(siteFiles.map(file => `${file} ${digest(file)}\n`).join('')).digest('hex');
const worker = readFileSync(workerTemplate, 'utf8')
  .replace('@SITE_VERSION@', () => storeVersion.slice(0, 16))
  .replace('@SITE_FILES@', () => JSON.stringify(['./', ...kept.map(address)]).slice(1, -1))
  .replace('@SITE_DIGESTS@', () => JSON.stringify(built).slice(1, -1));
assert.ok(!worker.includes('@SITE_'), 'service-worker.js: a place left unfilled');
writeFileSync(join(site, 'service-worker.js'), worker);
