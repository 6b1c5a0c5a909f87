// The page in a real browser (Debian's Chromium, driven by playwright-core),
// used as a person uses it: programs ticked, files chosen, every download
// of the grid taken and compared byte for byte with what drummap-export
// writes, with its losses as drummap-export says them; a refused file shows
// its reason; no request leaves the page's origin. Screenshots go to
// build/web/screenshots.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync, spawnSync } = require('node:child_process');
const { chromium } = require('playwright-core');
const fflate = require('fflate');
const serve = require('./serve.js');
const stampServiceWorker = require('../stamp-service-worker.js');

const source = path.resolve(__dirname, '..', '..');
const site = path.join(source, 'build', 'web', 'site');
const shots = path.join(source, 'build', 'web', 'screenshots');
const program = process.env.DRUMMAP_EXPORT || path.join(source, 'build', 'native', 'drummap-export');
const browserPath = process.env.CHROMIUM || '/usr/bin/chromium';

// The written formats and their extensions, as --help lists them, and the
// formats read (--from).
const help = execFileSync(program, ['--help']).toString();
const formatLines = help.slice(help.indexOf('\nFormats:\n')).split('\n').slice(2)
  .map((text) => /^  (\w+) +(.*?) \(\.(\w+)\)/.exec(text)).filter(Boolean);
const writtenFormats = formatLines.map((match) => match[1]);
const extensionOf = new Map(formatLines.map((match) => [match[1], match[3]]));
const readFormats = /--from (\S+)/.exec(help)[1].split('|');

// The programs of the user guide's page section: "| program | file, `.ext` |".
const guide = fs.readFileSync(path.join(source, 'docs', 'user-guide.md'), 'utf8');
const guidePrograms = guide.slice(guide.indexOf('## Converting in your browser')).split('\n## ')[0]
  .split('\n').map((text) => /^ *\| ([^|]+?) \| ([^|]+?), `\.(\w+)` \|$/.exec(text)).filter(Boolean)
  .map((match) => ({ program: match[1], file: match[2], extension: match[3] }));

// The golden files, the kits, the made fixture and a real file of each kind
// that only the newest formats read, each under a name of its own (as a
// person's files would be), so that every output's name is its input's.
const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'drummap-page-in-'));
// Each with its description and title on the page (the file's name when the
// file gives none).
const newKinds = [
  ['tests/data/ins/gm-gs-xg-based-on-and-wildcards.ins', 'Cakewalk instrument definitions', 'General MIDI Drums'],
  ['tests/data/sfz/labels-in-blocks-same-name-twice.sfz', 'SFZ key labels', null],
  ['tests/data/musescore/french-names-ms1-format.drm', 'a MuseScore drumset', null],
];
const inputs = [
  'tests/golden/acoustic.xml', 'tests/golden/acoustic.drm', 'tests/golden/electronic.midnam',
  'tests/golden/acoustic-reaper.txt', 'tests/golden/electronic.pitchlist', 'examples/kits/acoustic.txt',
  'examples/kits/electronic.txt', 'tests/fixtures/xml-every-setting.drm', 'tests/golden/acoustic.ins',
  'tests/golden/electronic-musescore.drm', ...newKinds.map(([file]) => file),
].map((file, index) => {
  const copy = path.join(folder, `${index + 1}-${path.basename(file)}`);
  fs.copyFileSync(path.join(source, file), copy);
  return copy;
});

// The page has read its files and shown the grid: the status counts the
// files made, after more conversions than `before`.
async function converted(page, before = 0) {
  await page.waitForFunction((count) => Number(document.body.dataset.conversions || 0) > count &&
                                        /files? ready\.$/.test(document.querySelector('#status').textContent),
                             before, { timeout: 120000 });
}
const conversions = (page) => page.evaluate(() => Number(document.body.dataset.conversions || 0));
// The page has read its files, whatever it made of them.
const read = (page) => page.waitForFunction(() => Number(document.body.dataset.conversions || 0) > 0);

const browserArgs = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                     '--disable-component-update', '--disable-sync', '--disable-dev-shm-usage'];

// The page served on localhost and Debian's Chromium, both closed after the
// test.
async function startBrowser(t, folder = site) {
  const server = await serve(folder, 0);
  const origin = `http://127.0.0.1:${server.address().port}`;
  const browser = await chromium.launch({
    executablePath: browserPath,
    args: browserArgs,
  });
  t.after(async () => {
    await browser.close();
    server.close();
    server.closeAllConnections();
  });
  return { origin, browser, server };
}

async function openPage(context, origin) {
  const page = await context.newPage();
  await page.goto(origin + '/');
  await page.waitForSelector('body[data-ready="yes"]');
  return page;
}

// Ticks the programs of these formats (all of them when none are given).
async function choosePrograms(page, formats) {
  for (const box of await page.$$('#programs input'))
    if (!formats || formats.includes(await box.getAttribute('value'))) await box.check();
}

// What drummap-export said of each file it wrote: its losses, by file name.
function lossesSaid(stderr) {
  const said = new Map();
  for (const text of stderr.split('\n')) {
    const match = / -> .*\/([^/]+?): (.*)$/.exec(text);
    if (match) said.set(match[1], [...(said.get(match[1]) || []), match[2]]);
  }
  return said;
}

test('the page converts as drummap-export does, and nothing leaves it', async (t) => {
  const { origin, browser } = await startBrowser(t);
  const context = await browser.newContext({ acceptDownloads: true, viewport: { width: 1280, height: 800 } });
  const page = await context.newPage();
  const requests = [];
  context.on('request', (request) => requests.push(request.url()));
  const errors = [];
  page.on('console', (message) => { if (message.type() === 'error') errors.push(message.text()); });
  page.on('pageerror', (error) => errors.push(error.message));

  const start = Date.now();
  await page.goto(origin + '/');
  await page.waitForSelector('body[data-ready="yes"]');
  const loadMs = Date.now() - start;

  // A program for each format written, as the user guide names it, with the
  // file it gives and its extension; none ticked on a first visit. The hint
  // names every format read.
  assert.ok(writtenFormats.includes('musescore') && writtenFormats.length >= 9, writtenFormats.join(','));
  const choices = await page.$$eval('#programs label', (nodes) => nodes.map((node) => ({
    format: node.querySelector('input').value, checked: node.querySelector('input').checked,
    program: node.querySelector('.program').textContent, gives: node.querySelector('.gives').textContent,
  })));
  assert.deepStrictEqual(choices.map((choice) => choice.format).sort(), [...writtenFormats].sort());
  assert.deepStrictEqual(choices.map((choice) => ({ program: choice.program, gives: choice.gives })),
                         guidePrograms.map((row) => ({ program: row.program, gives: `${row.file}, .${row.extension}` })));
  for (const choice of choices) {
    assert.ok(choice.gives.endsWith(`.${extensionOf.get(choice.format)}`), JSON.stringify(choice));
    assert.strictEqual(choice.checked, false, choice.program);
  }
  const hint = await page.textContent('#read-formats');
  assert.strictEqual(hint.split('; ').length, readFormats.length, hint);
  for (const description of ['kit text', 'a CSV or TSV table', 'a MIDI name document', 'a MuseScore drumset'])
    assert.ok(hint.includes(description), `"${description}" is not in the hint: ${hint}`);

  // The programs chosen are there on the next visit, and nothing else is
  // kept in the page's storage.
  await choosePrograms(page, ['reaper', 'musescore']);
  await page.reload();
  await page.waitForSelector('body[data-ready="yes"]');
  assert.deepStrictEqual(await page.$$eval('#programs input:checked', (nodes) => nodes.map((node) => node.value)),
                         ['reaper', 'musescore']);
  assert.deepStrictEqual(await page.evaluate(() => Object.keys(localStorage)), ['drummap-export.programs']);
  await choosePrograms(page);

  const bad = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'drummap-page-')), 'picture.png');
  fs.writeFileSync(bad, Buffer.from([0x89, 0x50, 0x4e, 0x47, 0, 0, 0, 0]));
  await page.setInputFiles('#files', [...inputs, bad]);
  await converted(page);
  // A row for each input, a column for each program; the refused file says
  // why in its row.
  const rows = await page.$$('#grid tbody tr');
  assert.strictEqual(rows.length, inputs.length + 1);
  assert.strictEqual((await page.$$('#grid thead th')).length, writtenFormats.length + 1);
  const refused = await page.textContent('#grid tbody tr.refused');
  assert.ok(refused.includes('picture.png') && refused.includes('binary data (line 1 holds a NUL byte)'), refused);
  // Each new kind is read as its own format, the MuseScore .drm too.
  const listed = await page.$$eval('#grid tbody th', (nodes) => nodes.map((node) => node.textContent));
  newKinds.forEach(([, description, title], index) => {
    const input = inputs[inputs.length - newKinds.length + index];
    const said = `${description}, "${title || path.basename(input).replace(/\.[^.]*$/, '')}"`;
    const text = listed[inputs.length - newKinds.length + index];
    assert.ok(text.includes(said), `${text} does not say ${said}`);
  });

  // Fourteen files into every program fit on one screen of 1,280 x 800:
  // the grid with its heading and buttons, and no sideways scrolling.
  const fit = await page.evaluate(() => ({
    height: document.querySelector('#results-section').getBoundingClientRect().height,
    width: document.documentElement.scrollWidth,
    gridWidth: document.querySelector('.grid-wrap').scrollWidth,
  }));
  assert.ok(fit.height <= 800 && fit.width <= 1280 && fit.gridWidth <= 1280, JSON.stringify(fit));
  // A name cut to its column keeps its end in sight: " (MuseScore).drm".
  const hiddenEnds = await page.$$eval('#grid .download', (nodes) => nodes.filter((node) => {
    const cell = node.closest('td').getBoundingClientRect();
    return node.querySelector('.extension').getBoundingClientRect().right > cell.right;
  }).map((node) => node.textContent));
  assert.deepStrictEqual(hiddenEnds, []);
  fs.mkdirSync(shots, { recursive: true });
  await page.evaluate(() => document.querySelector('#results-section').scrollIntoView());
  await page.screenshot({ path: path.join(shots, 'web-page-grid.png') });

  // What an input holds, as --show prints it.
  await page.click('#grid tbody tr:nth-child(8) .input-name');
  await page.waitForSelector('#details-table tbody tr');
  const cells = await page.$$eval('#details-table tbody tr:nth-child(2) td', (nodes) => nodes.map((n) => n.textContent));
  assert.deepStrictEqual(cells.slice(0, 4), ['12', 'C-1', 'Sub Drop', '12']);
  assert.strictEqual(await page.getAttribute('#grid tbody tr:nth-child(8) .input-name', 'aria-pressed'), 'true');
  await page.screenshot({ path: path.join(shots, 'web-page-loaded.png'), fullPage: true });

  // The kit's map by octave: 128 notes, each named one labelled and in the
  // colour that --colour-by-piece gives it (as a pitch list holds it), its
  // settings on hover and on focus; the --show table below with its Piece
  // column.
  await page.click('#grid tbody tr:nth-child(6) .input-name');
  await page.waitForFunction(() => document.querySelector('#details-heading').textContent.endsWith('acoustic.txt'));
  assert.strictEqual(await page.evaluate(() => document.activeElement.id), 'details-heading');
  assert.strictEqual((await page.$$('#keys tbody .number')).length, 128);
  const keys = await page.$$eval('#keys .key', (nodes) => nodes.map((node) => ({
    note: node.dataset.note, colour: node.dataset.colour, name: node.querySelector('.name').textContent,
    tint: getComputedStyle(node).backgroundColor,
  })));
  const colourRun = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'drummap-page-colours-')), 'out.pitchlist');
  execFileSync(program, ['--colour-by-piece', '--no-note-names', '--format', 'pitchlist', '-o', colourRun, inputs[5]]);
  const pitches = [...fs.readFileSync(colourRun, 'utf8').matchAll(/pitch="(\d+)" name="([^"]*)"(?: color="FF([0-9A-F]{6})")?/g)];
  assert.deepStrictEqual(keys.map((key) => [key.note, key.name, key.colour]),
                         pitches.map(([, note, name, colour]) => [note, name.replace(/&amp;/g, '&'), colour ? `#${colour}` : '']));
  assert.ok(keys.filter((key) => key.colour).length > 30, 'few pieces coloured');
  assert.strictEqual(new Set(keys.map((key) => key.tint)).size, new Set(keys.map((key) => key.colour)).size);
  const legend = await page.$$eval('#legend li', (nodes) => nodes.map((node) => node.textContent));
  for (const word of ['kick', 'snare', 'hi-hat', 'tom', 'crash', 'ride']) assert.ok(legend.includes(word), legend.join());
  await page.hover('#keys .key[data-note="42"]');
  assert.strictEqual(await page.textContent('#key-info'), '42 F#1 Ride Bell; piece: ride 1, bell');
  assert.strictEqual(await page.getAttribute('#keys .key[data-note="42"]', 'title'), '42 F#1 Ride Bell; piece: ride 1, bell');
  await page.focus('#keys .key[data-note="36"]');
  await page.keyboard.press('Tab');
  assert.strictEqual(await page.textContent('#key-info'), '37 C#1 Tom High; piece: tom 2 of 6');
  assert.strictEqual(await page.$$eval('#details-table th', (nodes) => nodes.map((node) => node.textContent).pop()), 'Piece');
  await page.locator('#details').screenshot({ path: path.join(shots, 'web-page-keyboard.png') });

  const links = await page.$$('#grid a.download');
  assert.strictEqual(links.length, inputs.length * writtenFormats.length);
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'drummap-page-out-'));
  const expected = path.join(work, 'expected');
  fs.mkdirSync(expected);
  // Each input on a page of its own below, so drummap-export gets each on
  // its own too; the ZIP holds all of them from one page, as one run.
  const losses = new Map();
  for (const input of inputs) {
    const run = spawnSync(program, ['--format', writtenFormats.join(','), '-o', expected + '/', input]);
    assert.strictEqual(run.status, 0, run.stderr.toString());
    for (const [name, said] of lossesSaid(run.stderr.toString())) losses.set(name, said);
  }
  // Each loss said once in its cell: a few words, the whole of what
  // drummap-export says for hover and screen readers.
  const said = await page.$$eval('#grid a.download', (nodes) => nodes.map((node) => {
    const cell = node.closest('td');
    const described = node.getAttribute('aria-describedby');
    return {
      name: node.textContent, short: cell.querySelector('.short') ? cell.querySelector('.short').textContent : '',
      title: cell.querySelector('.short') ? cell.querySelector('.short').title : '',
      described: described ? document.getElementById(described).textContent : '',
    };
  }));
  let withLosses = 0;
  for (const cell of said) {
    const lines = losses.get(cell.name) || [];
    if (!lines.length) {
      assert.deepStrictEqual([cell.short, cell.described], ['', ''], cell.name);
      continue;
    }
    withLosses++;
    assert.strictEqual(cell.described, `Not carried over: ${lines.join('; ')}`, cell.name);
    assert.strictEqual(cell.title, cell.described, cell.name);
    assert.ok(cell.short.length > 0 && cell.short.length < cell.described.length, `${cell.name}: ${cell.short}`);
  }
  assert.ok(withLosses > 20, `only ${withLosses} cells with losses`);
  // The few words of some losses.
  const shortOf = (name) => said.find((cell) => cell.name === name).short;
  assert.strictEqual(shortOf('8-xml-every-setting (5.x).drm'), 'no settings; names cut to 11 bytes; no map name');
  assert.strictEqual(shortOf('8-xml-every-setting.pitchlist'), 'no settings');
  assert.strictEqual(shortOf('8-xml-every-setting.txt'), 'no settings; no list order');
  assert.strictEqual(shortOf('3-electronic.sfz'), 'characters replaced');
  assert.strictEqual(shortOf('8-xml-every-setting (MuseScore).drm'),
                     'no output notes, channels, mutes; no list order; no map name; no display notes; voices changed');
  assert.strictEqual(shortOf('13-french-names-ms1-format.midnam'), 'no staff settings');

  const expectedAll = path.join(work, 'expected-all');
  fs.mkdirSync(expectedAll);
  execFileSync(program, ['--format', writtenFormats.join(','), '-o', expectedAll + '/', ...inputs],
               { stdio: 'pipe' });
  // Every download, taken as a person takes it: a browser holds back a
  // page's downloads after ten or so, so each input gets a page of its own.
  const downloadsFrom = async (files) => {
    const downloadPage = await openPage(await browser.newContext({ acceptDownloads: true }), origin);
    downloadPage.on('request', (request) => requests.push(request.url()));
    await choosePrograms(downloadPage);
    await downloadPage.setInputFiles('#files', files);
    await converted(downloadPage);
    return downloadPage;
  };
  let compared = 0;
  for (const input of inputs) {
    const downloadPage = await downloadsFrom([input]);
    for (const link of await downloadPage.$$('#grid a.download')) {
      const [download] = await Promise.all([downloadPage.waitForEvent('download'), link.click()]);
      const name = download.suggestedFilename();
      const got = fs.readFileSync(await download.path());
      assert.ok(fs.existsSync(path.join(expected, name)), `${name}: drummap-export wrote no such file`);
      assert.ok(got.equals(fs.readFileSync(path.join(expected, name))), `${name}: other bytes than drummap-export's`);
      compared++;
    }
    await downloadPage.context().close();
  }
  assert.strictEqual(compared, inputs.length * writtenFormats.length);

  // Download all, in a page of its own (a browser takes a page's download
  // after many others for one nobody asked for): one ZIP of the same files,
  // whose MIDI name documents name models of their own, as one run's do.
  const zipPage = await downloadsFrom(inputs);
  const [zipDownload] = await Promise.all([zipPage.waitForEvent('download'), zipPage.click('#download-all')]);
  const zip = fflate.unzipSync(new Uint8Array(fs.readFileSync(await zipDownload.path())));
  assert.strictEqual(Object.keys(zip).length, inputs.length * writtenFormats.length);
  for (const [name, bytes] of Object.entries(zip))
    assert.ok(Buffer.from(bytes).equals(fs.readFileSync(path.join(expectedAll, name))), `${name} in the ZIP`);
  const models = Object.entries(zip).filter(([name]) => name.endsWith('.midnam'))
    .map(([, bytes]) => /<Model>(.*?)<\/Model>/.exec(Buffer.from(bytes).toString())[1]);
  assert.strictEqual(new Set(models).size, inputs.length, `models in the ZIP: ${models.join(', ')}`);

  // Two inputs of one file name: the ZIP numbers the second's files and
  // titles them as drummap-export does in one run ("k (2)").
  const twins = ['Kick\n', 'Snare\n'].map((text, index) => {
    const file = path.join(folder, `twin-${index}`, 'k.txt');
    fs.mkdirSync(path.dirname(file));
    fs.writeFileSync(file, text);
    return file;
  });
  const expectedTwins = path.join(work, 'expected-twins');
  fs.mkdirSync(expectedTwins);
  execFileSync(program, ['--format', writtenFormats.join(','), '-o', expectedTwins + '/', ...twins], { stdio: 'pipe' });
  const twinsPage = await downloadsFrom(twins);
  const [twinsDownload] = await Promise.all([twinsPage.waitForEvent('download'), twinsPage.click('#download-all')]);
  const twinsZip = fflate.unzipSync(new Uint8Array(fs.readFileSync(await twinsDownload.path())));
  assert.deepStrictEqual(Object.keys(twinsZip).sort(), fs.readdirSync(expectedTwins).sort());
  for (const [name, bytes] of Object.entries(twinsZip))
    assert.ok(Buffer.from(bytes).equals(fs.readFileSync(path.join(expectedTwins, name))), `${name} in the ZIP`);

  // Removing a file takes its row and its downloads away.
  const before = await conversions(page);
  await page.click('#grid tbody tr:nth-child(1) .remove');
  await converted(page, before);
  assert.strictEqual((await page.$$('#grid tbody tr')).length, inputs.length);
  assert.strictEqual((await page.$$('#grid a.download')).length, (inputs.length - 1) * writtenFormats.length);

  // A narrow screen, as a phone shows it: nothing wider than the screen but
  // the grid, which scrolls on its own.
  await page.setViewportSize({ width: 360, height: 800 });
  assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= 360), 'the page is wider than a phone');
  await page.screenshot({ path: path.join(shots, 'web-page-360.png'), fullPage: true });

  const foreign = requests.filter((url) => !url.startsWith(origin) && !url.startsWith('blob:') && !url.startsWith('data:'));
  assert.deepStrictEqual(foreign, [], 'requests to another origin');
  assert.deepStrictEqual(errors, [], 'errors in the console');
  console.log(`page ready in ${loadMs} ms; ${requests.length} requests, all to ${origin}; ` +
              `results of ${inputs.length + 1} files for ${writtenFormats.length} programs ${Math.round(fit.height)} px high`);
});

// A file of several note-name lists or models gets a chooser on its row;
// the list or model chosen (by keyboard, which keeps its place as the grid
// is shown again) is converted as drummap-export --list and --model convert
// it, the document's own name for its lists and models as --show gives them.
test('a file of several lists or models converts the one chosen, as --list and --model do', async (t) => {
  const { origin, browser } = await startBrowser(t);
  const page = await openPage(await browser.newContext({ acceptDownloads: true }), origin);
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'drummap-page-lists-'));
  const models = path.join(work, 'two-models.midnam');
  fs.writeFileSync(models, `<?xml version="1.0" encoding="UTF-8"?>
<MIDINameDocument>
  <MasterDeviceNames><Manufacturer>Maker</Manufacturer><Model>First kit</Model>
    <NoteNameList Name="First notes"><Note Number="36" Name="Kick"/><Note Number="38" Name="Snare"/></NoteNameList>
  </MasterDeviceNames>
  <MasterDeviceNames><Manufacturer>Maker</Manufacturer><Model>Second kit</Model>
    <NoteNameList Name="Second notes"><Note Number="35" Name="Kick 2"/><Note Number="42" Name="Hat"/></NoteNameList>
  </MasterDeviceNames>
</MIDINameDocument>
`);
  const files = [path.join(source, 'tests/data/ins/gm-gs-xg-based-on-and-wildcards.ins'),
                 path.join(source, 'tests/data/midnam/two-letter-abbreviations.midnam'), models];
  const formats = ['midnam', 'sfz', 'csv'];
  await choosePrograms(page, formats);
  await page.setInputFiles('#files', files);
  await converted(page);
  const shown = (file, args = []) => execFileSync(program, ['--show', ...args, file], { stdio: 'pipe' }).toString();
  const listsOf = (text) => /^note-name lists: (.*)$/m.exec(text)[1].replace(' (read)', '').split(', ');
  const row = (index) => `#grid tbody tr:nth-child(${index + 1})`;
  // Each row's lists as --show lists them, the one read chosen; models
  // only where there are several.
  for (const [index, file] of files.entries()) {
    const options = await page.$$eval(`${row(index)} select[data-choose="list"] option`,
                                      (nodes) => nodes.map((node) => [node.textContent, node.selected]));
    const text = shown(file);
    assert.deepStrictEqual(options.map(([name]) => name), listsOf(text), file);
    assert.strictEqual(options.find(([, selected]) => selected)[0], /^note-name lists: .*?([^,]*) \(read\)/m.exec(text)[1].trim());
  }
  assert.deepStrictEqual(await page.$$eval('select[data-choose="model"] option', (nodes) => nodes.map((node) => node.value)),
                         ['First kit', 'Second kit']);

  // The second list of each multi-list file (the first where the second is
  // the one read), and the second model, chosen with the keyboard.
  const choices = [[0, 'list', []], [1, 'list', []], [2, 'model', []]];
  for (const choice of choices) {
    const [index, key] = choice;
    const select = `${row(index)} select[data-choose="${key}"]`;
    const read = await page.$eval(select, (node) => node.selectedIndex);
    const before = await conversions(page);
    await page.focus(select);
    await page.keyboard.press(read === 1 ? 'ArrowUp' : 'ArrowDown');
    await converted(page, before);
    assert.strictEqual(await page.evaluate(() => document.activeElement.dataset.choose), key, 'the focus left the chooser');
    assert.strictEqual(await page.$eval(select, (node) => node.selectedIndex), read === 1 ? 0 : 1);
    choice[2] = [key === 'list' ? '--list' : '--model', await page.$eval(select, (node) => node.value)];
  }
  assert.deepStrictEqual(choices.map(([, , args]) => args),
                         [['--list', 'Roland GS Brush Set'], ['--list', 'Factory Drums Notes'], ['--model', 'Second kit']]);
  // The model's own list is read with it.
  assert.strictEqual(await page.$eval(`${row(2)} select[data-choose="list"]`, (node) => node.value), 'Second notes');
  for (const [index, , args] of choices) {
    const expected = path.join(work, `expected-${index}`);
    fs.mkdirSync(expected);
    execFileSync(program, [...args, '--format', formats.join(','), '-o', expected + '/', files[index]], { stdio: 'pipe' });
    const links = await page.$$(`${row(index)} a.download`);
    assert.strictEqual(links.length, formats.length);
    for (const link of links) {
      const [download] = await Promise.all([page.waitForEvent('download'), link.click()]);
      const name = download.suggestedFilename();
      assert.ok(fs.readFileSync(await download.path()).equals(fs.readFileSync(path.join(expected, name))),
                `${name} (${args.join(' ')}): other bytes than drummap-export's`);
    }
  }
  await page.click(`${row(2)} .input-name`);
  await page.waitForFunction(() => document.querySelector('#details-summary').textContent.includes('Second notes (read'));
  assert.ok((await page.textContent('#details-summary')).includes('title: Second kit'));
  assert.deepStrictEqual(errors, []);
});

// A table pasted from a spreadsheet (tabs between the cells, as a
// spreadsheet copies them; a header row; notes by number and by name) is
// an input of its own, named as the file "NAME.csv" would be, and converts
// as drummap-export --from csv converts such a file. An empty paste adds
// nothing and says what to paste.
test('a table pasted from a spreadsheet converts as drummap-export --from csv does', async (t) => {
  const { origin, browser } = await startBrowser(t);
  const page = await openPage(await browser.newContext({ acceptDownloads: true }), origin);
  const formats = ['xml', 'reaper', 'musescore'];
  await choosePrograms(page, formats);
  await page.click('#paste summary');
  await page.click('#paste-add');
  assert.match(await page.textContent('#status'), /^Paste a table first/);
  assert.strictEqual(await page.$('#grid tbody tr'), null);
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'drummap-page-paste-'));
  const tables = [
    ['My kit', 'Group\tInstrument\tMIDI Note\nKick\tKick Deep\t36\nSnare\tSnare Centre\tD1\nHats\tHi-Hat Closed\t42\n'],
    ['Pasted table', '35\tAcoustic Bass Drum\n37\tSide Stick\n46\tOpen Hi-Hat\n'],
  ];
  for (const [name, text] of tables) {
    const before = await conversions(page);
    await page.fill('#paste-text', text);
    if (name !== 'Pasted table') await page.fill('#paste-name', name);
    else await page.fill('#paste-name', '');
    await page.click('#paste-add');
    await converted(page, before);
    assert.strictEqual(await page.inputValue('#paste-text'), '');
    const file = path.join(work, `${name}.csv`);
    fs.writeFileSync(file, text);
    const expected = path.join(work, name);
    fs.mkdirSync(expected);
    execFileSync(program, ['--from', 'csv', '--format', formats.join(','), '-o', expected + '/', file], { stdio: 'pipe' });
    const links = await page.$$('#grid tbody tr:last-child a.download');
    assert.strictEqual(links.length, formats.length);
    for (const link of links) {
      const [download] = await Promise.all([page.waitForEvent('download'), link.click()]);
      const got = download.suggestedFilename();
      assert.ok(got.startsWith(name), got);
      assert.ok(fs.readFileSync(await download.path()).equals(fs.readFileSync(path.join(expected, got))),
                `${got}: other bytes than drummap-export's`);
    }
  }
  const rows = await page.$$eval('#grid tbody th', (nodes) => nodes.map((node) => node.textContent));
  assert.ok(rows[0].startsWith('My kit.csv') && rows[0].includes('3 named notes'), rows[0]);
  assert.ok(rows[1].startsWith('Pasted table.csv'), rows[1]);
});

// axe-core's rules (from the npm registry; its own file put into the page)
// at each step a person takes, in the light and the dark theme: the first
// visit, files in the grid with a refused one and choosers, a file's map,
// the options and the paste box open; no violation in any. Every control
// is reached with Tab, and used with the keyboard alone: a program ticked,
// a map shown, a file downloaded. Screenshots of each theme at 1,280 and
// 360 px wide.
const axeSource = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');

async function axeViolations(page) {
  if (!(await page.evaluate(() => typeof axe !== 'undefined'))) await page.evaluate(axeSource);
  const result = await page.evaluate(() => axe.run(document, { resultTypes: ['violations'] }));
  return result.violations.map((violation) =>
    `${violation.id}: ${violation.help} (${violation.nodes.map((node) => node.target.join(' ')).slice(0, 3).join(', ')})`);
}

for (const scheme of ['light', 'dark']) {
  test(`axe-core finds no violation at any step, and the keyboard reaches every control (${scheme})`, async (t) => {
    const { origin, browser } = await startBrowser(t);
    const context = await browser.newContext({ acceptDownloads: true, colorScheme: scheme,
                                               viewport: { width: 1280, height: 800 } });
    const page = await openPage(context, origin);
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    const steps = [];
    const check = async (step) => steps.push([step, await axeViolations(page)]);
    const background = await page.evaluate(() => getComputedStyle(document.body).backgroundColor);
    assert.strictEqual(background, scheme === 'dark' ? 'rgb(22, 22, 22)' : 'rgb(250, 250, 250)');
    await check('first visit');

    // The keyboard alone: Tab past the links to the page's two parts to the
    // first program, tick it with the space bar; it is remembered.
    for (let presses = 0; presses < 3; presses++) await page.keyboard.press('Tab');
    assert.strictEqual(await page.evaluate(() => document.activeElement.value), 'xml');
    await page.keyboard.press('Space');
    assert.deepStrictEqual(await page.evaluate(() => JSON.parse(localStorage.getItem('drummap-export.programs'))), ['xml']);
    await choosePrograms(page);
    const bad = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'drummap-page-axe-')), 'picture.png');
    fs.writeFileSync(bad, Buffer.from([0x89, 0x50, 0x4e, 0x47, 0, 0, 0, 0]));
    await page.setInputFiles('#files', [...inputs, path.join(source, 'tests/data/midnam/two-letter-abbreviations.midnam'), bad]);
    await converted(page);
    await check('files in the grid');
    await page.screenshot({ path: path.join(shots, `page-${scheme}-1280-top.png`) });
    await page.evaluate(() => document.querySelector('#results-section').scrollIntoView());
    await page.screenshot({ path: path.join(shots, `page-${scheme}-1280.png`) });
    await page.setViewportSize({ width: 360, height: 800 });
    await page.evaluate(() => document.querySelector('#results-section').scrollIntoView());
    await page.screenshot({ path: path.join(shots, `page-${scheme}-360.png`) });
    await page.setViewportSize({ width: 1280, height: 800 });

    // Every control is reached with Tab, in the order of the page.
    const controls = await page.$$eval('a[href], button:not([disabled]), input, select, textarea, summary',
                                       (nodes) => nodes.filter((node) => node.checkVisibility())
                                         .map((node, index) => { node.dataset.control = String(index); return index; }));
    await page.focus('#programs input');
    const reached = new Set();
    for (let presses = 0; presses < controls.length + 5; presses++) {
      reached.add(await page.evaluate(() => document.activeElement.dataset.control));
      await page.keyboard.press('Tab');
    }
    const missed = await page.$$eval('[data-control]', (nodes, seen) => nodes.filter((node) => !seen.includes(node.dataset.control))
      .map((node) => node.outerHTML.slice(0, 80)), [...reached]);
    assert.deepStrictEqual(missed, [], 'controls that Tab does not reach');

    // A map shown and a file downloaded with Enter.
    await page.focus('#grid tbody tr:nth-child(6) .input-name');
    await page.keyboard.press('Enter');
    await page.waitForSelector('#keys .key');
    assert.strictEqual(await page.evaluate(() => document.activeElement.id), 'details-heading');
    await page.keyboard.press('Tab');
    assert.strictEqual(await page.evaluate(() => document.activeElement.className), 'key');
    assert.notStrictEqual(await page.textContent('#key-info'), '');
    await check('a map shown');
    await page.locator('#details').screenshot({ path: path.join(shots, `page-${scheme}-keyboard.png`) });
    await page.focus('#grid tbody tr:nth-child(1) a.download');
    const [download] = await Promise.all([page.waitForEvent('download'), page.keyboard.press('Enter')]);
    assert.strictEqual(download.suggestedFilename(), '1-acoustic.drm');

    await page.focus('#options summary');
    await page.keyboard.press('Enter');
    await page.focus('#paste summary');
    await page.keyboard.press('Enter');
    assert.ok(await page.evaluate(() => document.querySelector('#options').open && document.querySelector('#paste').open));
    await check('options and paste open');
    await page.evaluate(() => window.scrollTo(0, 0));
    await page.screenshot({ path: path.join(shots, `page-${scheme}-1280-full.png`), fullPage: true });

    await page.setViewportSize({ width: 360, height: 800 });
    await check('a phone');
    assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= 360), 'the page is wider than a phone');
    await page.evaluate(() => window.scrollTo(0, 0));
    await page.screenshot({ path: path.join(shots, `page-${scheme}-360-full.png`), fullPage: true });

    assert.deepStrictEqual(steps.filter(([, violations]) => violations.length), [], 'axe-core violations');
    assert.deepStrictEqual(errors, []);
  });
}

// The page's second part, as a person uses it: a map of step 2 chosen as
// the kit's, General MIDI as the part's, real grooves chosen; each moved
// part downloaded, the ZIP of them, and the lines said equal to one run of
// drummap-export --remap-from gm --remap-to over the same grooves; the
// remap's line and its table with the "How" column; a map added in this
// part as the part's map, every channel, General MIDI 2 as the kit's; a
// file that is no MIDI file refused with its reason; no axe-core violation.
test('drum parts move to another kit as drummap-export moves them', async (t) => {
  const { origin, browser } = await startBrowser(t);
  const page = await openPage(await browser.newContext({ acceptDownloads: true }), origin);
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  const moves = () => page.evaluate(() => Number(document.body.dataset.partMoves || 0));
  const moved = async (before) => page.waitForFunction((count) => Number(document.body.dataset.partMoves || 0) > count &&
    /parts? moved\.$|^Refused/.test(document.querySelector('#parts-status').textContent), before, { timeout: 120000 });
  const kit = path.join(source, 'examples/kits/acoustic.txt');
  const grooves = fs.readdirSync(path.join(source, 'tests/data/midi')).filter((name) => name.endsWith('.mid')).sort()
    .map((name) => path.join(source, 'tests/data/midi', name));
  await page.setInputFiles('#files', kit);
  await read(page);
  assert.deepStrictEqual(await page.$$eval('#part-to option', (nodes) => nodes.map((node) => node.textContent)),
                         ['Choose the kit\'s map', 'General MIDI', 'General MIDI 2', 'acoustic.txt']);
  assert.strictEqual(await page.$eval('#part-from', (node) => node.selectedOptions[0].textContent), 'General MIDI');
  let before = await moves();
  await page.setInputFiles('#part-files', grooves);
  await page.waitForFunction(() => /^Choose the kit's map/.test(document.querySelector('#parts-status').textContent));
  before = await moves();
  await page.selectOption('#part-to', { label: 'acoustic.txt' });
  await moved(before);
  assert.strictEqual(await page.textContent('#parts-status'), `${grooves.length} parts moved.`);

  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'drummap-page-parts-'));
  const expected = path.join(work, 'expected');
  fs.mkdirSync(expected);
  const run = spawnSync(program, ['--remap-from', 'gm', '--remap-to', kit, '-o', expected + '/', ...grooves]);
  assert.strictEqual(run.status, 0, run.stderr.toString());
  const said = run.stderr.toString().split('\n');
  // The remap, as drummap-export says it, and its table of where each note
  // goes and how.
  const counts = said.find((text) => text.startsWith('drummap-export: gm: remap to '));
  assert.strictEqual((await page.textContent('#remap-counts')).replace(/^remap to [^:]*: /, ''),
                     counts.replace(/^drummap-export: gm: remap to [^:]*: /, ''));
  assert.deepStrictEqual(await page.$$eval('#remap-table thead th', (nodes) => nodes.map((node) => node.textContent)),
                         ['Note', 'Key', 'Name', 'Piece', 'To', 'To name', 'How']);
  assert.strictEqual((await page.$$('#remap-table tbody tr')).length, 47);
  const rows = await page.$$('#parts > tbody > tr');
  assert.strictEqual(rows.length, grooves.length);
  for (const [index, groove] of grooves.entries()) {
    const row = rows[index];
    const report = await row.$$eval('.report li', (nodes) => nodes.map((node) => node.textContent));
    assert.deepStrictEqual(report, said.filter((text) => text.startsWith(`drummap-export: ${groove}: `))
      .map((text) => text.slice(`drummap-export: ${groove}: `.length)), groove);
    assert.ok((await row.$$('.part-notes tbody tr')).length > 3, `${groove}: the notes it plays`);
    const [download] = await Promise.all([page.waitForEvent('download'), (await row.$('a.download')).click()]);
    const name = download.suggestedFilename();
    assert.ok(name.endsWith(' (acoustic).mid'), name);
    assert.ok(fs.readFileSync(await download.path()).equals(fs.readFileSync(path.join(expected, name))),
              `${name}: other bytes than drummap-export's`);
  }
  assert.deepStrictEqual(await axeViolations(page), []);
  await page.locator('#parts-section').screenshot({ path: path.join(shots, 'page-parts.png') });

  // The ZIP of them, from a page of its own (a browser holds back a page's
  // downloads after ten or so).
  const zipPage = await openPage(await browser.newContext({ acceptDownloads: true }), origin);
  await zipPage.setInputFiles('#files', kit);
  await read(zipPage);
  await zipPage.selectOption('#part-to', { label: 'acoustic.txt' });
  const zipBefore = await zipPage.evaluate(() => Number(document.body.dataset.partMoves || 0));
  await zipPage.setInputFiles('#part-files', grooves);
  await zipPage.waitForFunction((count) => Number(document.body.dataset.partMoves || 0) > count &&
    /parts moved\.$/.test(document.querySelector('#parts-status').textContent), zipBefore);
  const [zipDownload] = await Promise.all([zipPage.waitForEvent('download'), zipPage.click('#parts-download-all')]);
  const zip = fflate.unzipSync(new Uint8Array(fs.readFileSync(await zipDownload.path())));
  assert.deepStrictEqual(Object.keys(zip).sort(), fs.readdirSync(expected).sort());
  for (const [name, bytes] of Object.entries(zip))
    assert.ok(Buffer.from(bytes).equals(fs.readFileSync(path.join(expected, name))), `${name} in the ZIP`);

  // A map added here as the part's, every channel, to General MIDI 2; a
  // file that is no MIDI file refused with its reason.
  const other = path.join(source, 'tests/golden/electronic.midnam');
  await page.setInputFiles('#part-map-files', other);
  await page.waitForFunction(() => [...document.querySelectorAll('#part-from option')].some((node) => node.textContent === 'electronic.midnam'));
  const bad = path.join(work, 'notes.mid');
  fs.writeFileSync(bad, 'a text, not a MIDI file');
  await page.click('#parts-clear');
  before = await moves();
  await page.setInputFiles('#part-files', [grooves[2], bad]);
  await moved(before);
  before = await moves();
  await page.selectOption('#part-from', { label: 'electronic.midnam' });
  await moved(before);
  before = await moves();
  await page.selectOption('#part-to', { label: 'General MIDI 2' });
  await moved(before);
  before = await moves();
  await page.selectOption('#part-channel', 'all');
  await moved(before);
  const second = path.join(work, 'second');
  fs.mkdirSync(second);
  const secondRun = spawnSync(program, ['--remap-from', other, '--remap-to', 'gm2', '--channel', 'all', '-o', second + '/', grooves[2]]);
  assert.strictEqual(secondRun.status, 0, secondRun.stderr.toString());
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#parts > tbody > tr:nth-child(1) a.download')]);
  assert.deepStrictEqual([download.suggestedFilename()], fs.readdirSync(second));
  assert.ok(fs.readFileSync(await download.path()).equals(fs.readFileSync(path.join(second, download.suggestedFilename()))));
  const refused = await page.textContent('#parts > tbody > tr.refused');
  assert.ok(refused.includes('notes.mid') && refused.includes('not a MIDI file: it does not begin with MThd'), refused);
  assert.deepStrictEqual(await axeViolations(page), []);
  assert.deepStrictEqual(errors, []);
});

// The service worker of the page has taken it over, and what its caches
// hold: [[name, paths]].
async function offlineCaches(page) {
  return page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller)
      await new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve, { once: true }));
    const names = await caches.keys();
    return Promise.all(names.map(async (name) =>
      [name, (await (await caches.open(name)).keys()).map((request) => new URL(request.url).pathname).sort()]));
  });
}

// Offline and installable: after one visit the page keeps its own files
// (and nothing else) in one cache; with no network and no server it loads
// again and converts to drummap-export's bytes; Chromium finds nothing that
// keeps it from being installed; and a new build (one file changed, the
// service worker stamped again as scripts/build-web.sh stamps it) replaces
// the cache on the next visit.
test('the page loads and converts offline, and a new build replaces its cache', async (t) => {
  const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'drummap-page-site-'));
  fs.cpSync(site, copy, { recursive: true });
  const server = await serve(copy, 0);
  const origin = `http://127.0.0.1:${server.address().port}`;
  // A profile of its own: Chromium installs no app from a private window.
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'drummap-page-profile-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: browserPath, acceptDownloads: true, args: browserArgs,
  });
  t.after(async () => {
    await context.close();
    server.close();
    server.closeAllConnections();
    fs.rmSync(profile, { recursive: true, force: true });
  });
  const errors = [];
  const page = await openPage(context, origin);
  page.on('pageerror', (error) => errors.push(error.message));
  const files = ['/', ...fs.readdirSync(copy).filter((name) => name !== 'sw.js').map((name) => `/${name}`)].sort();
  const first = await offlineCaches(page);
  assert.strictEqual(first.length, 1, JSON.stringify(first));
  assert.match(first[0][0], /^drummap-page-[0-9a-f]{16}$/);
  assert.deepStrictEqual(first[0][1], files);
  const cdp = await context.newCDPSession(page);
  assert.deepStrictEqual((await cdp.send('Page.getInstallabilityErrors')).installabilityErrors, []);
  const manifest = await cdp.send('Page.getAppManifest');
  assert.deepStrictEqual(manifest.errors, []);

  // No network, no server.
  await context.setOffline(true);
  server.close();
  server.closeAllConnections();
  await page.reload();
  await page.waitForSelector('body[data-ready="yes"]');
  await choosePrograms(page, ['pitchlist', 'midnam']);
  const input = inputs[2];
  await page.setInputFiles('#files', input);
  await converted(page);
  const expected = fs.mkdtempSync(path.join(os.tmpdir(), 'drummap-page-offline-'));
  execFileSync(program, ['--format', 'midnam,pitchlist', '-o', expected + '/', input], { stdio: 'pipe' });
  const links = await page.$$('#grid a.download');
  assert.strictEqual(links.length, 2);
  for (const link of links) {
    const [download] = await Promise.all([page.waitForEvent('download'), link.click()]);
    const got = fs.readFileSync(await download.path());
    assert.ok(got.equals(fs.readFileSync(path.join(expected, download.suggestedFilename()))),
              `${download.suggestedFilename()}: other bytes offline`);
  }

  // A new build on the same address: the next visit brings its files and
  // leaves one cache, the new one.
  fs.appendFileSync(path.join(copy, 'style.css'), '\n/* a new build */\n');
  stampServiceWorker(copy);
  await context.setOffline(false);
  const again = await serve(copy, Number(new URL(origin).port));
  t.after(() => {
    again.close();
    again.closeAllConnections();
  });
  await page.reload();
  await page.waitForSelector('body[data-ready="yes"]');
  await page.evaluate(() => navigator.serviceWorker.getRegistration().then((registration) => registration.update()));
  // Polled here: a promise that waitForFunction is given counts as true.
  for (let tries = 0; ; tries++) {
    const state = await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      return { active: registration.active && registration.active.state, installing: !!registration.installing,
               waiting: !!registration.waiting, caches: await caches.keys() };
    });
    if (state.active === 'activated' && !state.installing && !state.waiting && state.caches.length === 1 &&
        state.caches[0] !== first[0][0]) break;
    assert.ok(tries < 300, `the new build is not taken: ${JSON.stringify(state)}`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  await page.reload();
  await page.waitForSelector('body[data-ready="yes"]');
  const second = await offlineCaches(page);
  assert.strictEqual(second.length, 1, JSON.stringify(second.map(([name]) => name)));
  assert.deepStrictEqual(second[0][1], files);
  assert.ok((await page.evaluate(() => fetch('style.css').then((response) => response.text()))).includes('a new build'));
  assert.deepStrictEqual(errors, []);
});

// Cakewalk instrument definitions at the size limit that once took minutes
// to read: note-name lists by the ten thousand, then a drum instrument whose
// keys each name a list the file lacks.
function worstCaseInstrumentDefinitions() {
  const limit = 8 * 1024 * 1024 - 4096;
  const parts = ['.Note Names\r\n'];
  let size = parts[0].length;
  for (let i = 0; size < limit / 2; i++) {
    parts.push(`[List ${i}]\r\n36=Kick ${i}\r\n`);
    size += parts[parts.length - 1].length;
  }
  parts.push('.Instrument Definitions\r\n[Kit]\r\nDrum[*,*]=1\r\n');
  size += parts[parts.length - 1].length;
  for (let i = 0; size < limit - 40; i++) {
    parts.push(`Key[${i},0]=Missing\r\n`);
    size += parts[parts.length - 1].length;
  }
  return parts.join('');
}

// The core runs in a worker: while a worst-case input is converted into
// every format, the page still runs its own code (a timer, the answer to
// evaluate()), and it answers before the conversion is done. Were the core
// called on the page's thread, the page would answer only once all the
// files were made.
test('a worst-case input never holds up the page', async (t) => {
  const { origin, browser } = await startBrowser(t);
  const page = await browser.newPage();
  const errors = [];
  page.on('console', (message) => { if (message.type() === 'error') errors.push(message.text()); });
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(origin + '/');
  await page.waitForSelector('body[data-ready="yes"]');
  // The page's own thread has no WebAssembly core of its own.
  assert.strictEqual(await page.evaluate(() => typeof DrumMapCore), 'undefined');

  const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'drummap-page-big-')), 'big.ins');
  fs.writeFileSync(file, worstCaseInstrumentDefinitions(), 'latin1');
  await choosePrograms(page);
  const formats = (await page.$$('#programs input')).length;
  await page.setInputFiles('#files', file);
  await page.waitForFunction(() => document.querySelector('#status').textContent === 'Converting...');
  // A timer of the page fires, and the answer comes while files are still
  // being made.
  const during = await page.evaluate(() => new Promise((resolve) => setTimeout(() => resolve({
    status: document.querySelector('#status').textContent,
    made: document.querySelectorAll('#grid a.download').length,
    busy: document.querySelector('#grid').getAttribute('aria-busy'),
  }), 0)));
  assert.strictEqual(during.status, 'Converting...', JSON.stringify(during));
  assert.ok(during.made < formats, JSON.stringify(during));
  assert.strictEqual(during.busy, 'true', JSON.stringify(during));

  await converted(page);
  assert.strictEqual((await page.$$('#grid a.download')).length, formats);
  const listed = await page.textContent('#grid tbody th');
  assert.ok(listed.includes('Cakewalk instrument definitions'), listed);
  assert.deepStrictEqual(errors, [], 'errors in the console');
});
