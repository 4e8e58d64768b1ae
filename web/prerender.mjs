// Writes the site's index.html: the page with the table and the report that
// the core gives for its fields' first values, so that they stand in its
// first paint, before any script has run; the page's scripts then take over.
//
//   node prerender.mjs SOURCE_HTML SITE_DIR    (after the core and core.js are in SITE_DIR)
import assert from 'node:assert/strict';
import {readFileSync, writeFileSync} from 'node:fs';
import {createRequire} from 'node:module';
import {join} from 'node:path';

const [source, site] = process.argv.slice(2);
const require = createRequire(import.meta.url);
const {bindCore, escapeMarkup, tableRows, tableRowsMarkup} = require(join(site, 'core.js'));
const createTempoliftCore = require(join(site, 'tempolift_core.js'));
const core = bindCore(await createTempoliftCore({wasmBinary: readFileSync(join(site, 'tempolift_core.wasm'))}));

let page = readFileSync(source, 'utf8');
const value = id => page.match(new RegExp(`id="${id}"[^>]* value="([^"]*)"`))[1];
// Each place to fill stands once in the page, empty.
const fill = (empty, filled) => {
  assert.equal(page.split(empty).length, 2, `${source}: no single ${empty}`);
  page = page.replace(empty, () => filled);
};

const table = core.shiftTable(value('bpm'), value('span'));
assert.equal(table.outcome, 'filled', 'the first table');
const comparison = core.comparison(value('start'), value('target'), value('bpm'));
assert.equal(comparison.outcome, 'done', 'the first comparison');
fill('<tbody id="rows"></tbody>', `<tbody id="rows">${tableRowsMarkup(tableRows(table.text), table.baseRow)}</tbody>`);
fill('aria-label="Résultat"></pre>', `aria-label="Résultat">${escapeMarkup(comparison.text)}</pre>`);
writeFileSync(join(site, 'index.html'), page);
