// The page in a real browser (Debian's Chromium, driven by playwright-core),
// used as a person uses it: files chosen, formats ticked, "Convert" clicked,
// every download taken and compared byte for byte with what drummap-export
// writes; a refused file shows its reason; no request leaves the page's
// origin. Screenshots go to build/web/screenshots.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { chromium } = require('playwright-core');
const fflate = require('fflate');
const serve = require('./serve.js');

const source = path.resolve(__dirname, '..', '..');
const site = path.join(source, 'build', 'web', 'site');
const shots = path.join(source, 'build', 'web', 'screenshots');
const program = process.env.DRUMMAP_EXPORT || path.join(source, 'build', 'native', 'drummap-export');
const browserPath = process.env.CHROMIUM || '/usr/bin/chromium';

// The written formats and their descriptions, as --help lists them, and the
// formats read (--from).
const help = execFileSync(program, ['--help']).toString();
const formatLines = help.slice(help.indexOf('\nFormats:\n')).split('\n').slice(2)
  .map((text) => /^  (\w+) +(.*?) \(\.\w+\)/.exec(text)).filter(Boolean);
const writtenFormats = formatLines.map((match) => match[1]);
const writtenDescriptions = formatLines.map((match) => match[2]);
const readFormats = /--from (\S+)/.exec(help)[1].split('|');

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

// The conversion the page runs in its worker is done: the status counts
// the files made.
async function converted(page) {
  await page.waitForFunction(() => /files? ready\.$/.test(document.querySelector('#status').textContent),
                             null, { timeout: 120000 });
}

// The page served on localhost and Debian's Chromium, both closed after the
// test.
async function startBrowser(t) {
  const server = await serve(site, 0);
  const origin = `http://127.0.0.1:${server.address().port}`;
  const browser = await chromium.launch({
    executablePath: browserPath,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', '--disable-dev-shm-usage'],
  });
  t.after(async () => {
    await browser.close();
    server.close();
  });
  return { origin, browser };
}

test('the page converts as drummap-export does, and nothing leaves it', async (t) => {
  const { origin, browser } = await startBrowser(t);
  const context = await browser.newContext({ acceptDownloads: true, viewport: { width: 1000, height: 900 } });
  const page = await context.newPage();
  const requests = [];
  page.on('request', (request) => requests.push(request.url()));
  const errors = [];
  page.on('console', (message) => { if (message.type() === 'error') errors.push(message.text()); });

  const start = Date.now();
  await page.goto(origin + '/');
  await page.waitForSelector('body[data-ready="yes"]');
  const loadMs = Date.now() - start;

  // A check box for each format written, with its description from --help,
  // in its order; the hint names every format read.
  assert.ok(writtenFormats.includes('musescore') && writtenFormats.length >= 8, writtenFormats.join(','));
  const labels = await page.$$eval('#formats label', (nodes) => nodes.map((node) => node.textContent.trim()));
  assert.deepStrictEqual(labels, writtenDescriptions);
  assert.deepStrictEqual(await page.$$eval('#formats input', (nodes) => nodes.map((node) => node.value)),
                         writtenFormats);
  const hint = await page.textContent('#read-formats');
  assert.strictEqual(hint.split('; ').length, readFormats.length, hint);
  for (const description of [...writtenDescriptions, 'kit text', 'a CSV or TSV table'])
    assert.ok(hint.includes(description), `"${description}" is not in the hint: ${hint}`);
  for (const box of await page.$$('#formats input')) await box.check();

  const bad = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'drummap-page-')), 'picture.png');
  fs.writeFileSync(bad, Buffer.from([0x89, 0x50, 0x4e, 0x47, 0, 0, 0, 0]));
  await page.setInputFiles('#files', [...inputs, bad]);
  await page.waitForFunction((count) => document.querySelectorAll('#inputs li').length === count, inputs.length + 1);
  const refused = await page.textContent('#inputs li.refused');
  assert.ok(refused.includes('picture.png') && refused.includes('binary data (line 1 holds a NUL byte)'), refused);
  // Each new kind is read as its own format, the MuseScore .drm too.
  const listed = await page.$$eval('#inputs li', (nodes) => nodes.map((node) => node.textContent));
  newKinds.forEach(([, description, title], index) => {
    const input = inputs[inputs.length - newKinds.length + index];
    const said = `${description}, "${title || path.basename(input).replace(/\.[^.]*$/, '')}"`;
    const text = listed[inputs.length - newKinds.length + index];
    assert.ok(text.includes(said), `${text} does not say ${said}`);
  });
  fs.mkdirSync(shots, { recursive: true });
  await page.screenshot({ path: path.join(shots, 'web-page-formats.png'), fullPage: true });

  // What an input holds, as --show prints it.
  await page.click('#inputs li button >> nth=7');
  await page.waitForSelector('#details-table tbody tr');
  const cells = await page.$$eval('#details-table tbody tr:nth-child(2) td', (nodes) => nodes.map((n) => n.textContent));
  assert.deepStrictEqual(cells.slice(0, 4), ['12', 'C-1', 'Sub Drop', '12']);
  await page.screenshot({ path: path.join(shots, 'web-page-loaded.png'), fullPage: true });

  await page.click('#convert');
  await converted(page);
  const links = await page.$$('#results a');
  assert.strictEqual(links.length, inputs.length * writtenFormats.length);
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'drummap-page-out-'));
  const expected = path.join(work, 'expected');
  fs.mkdirSync(expected);
  // Each input on a page of its own below, so drummap-export gets each on
  // its own too; the ZIP holds all of them from one page, as one run.
  for (const input of inputs)
    execFileSync(program, ['--format', writtenFormats.join(','), '-o', expected + '/', input],
                 { stdio: 'pipe' });
  const expectedAll = path.join(work, 'expected-all');
  fs.mkdirSync(expectedAll);
  execFileSync(program, ['--format', writtenFormats.join(','), '-o', expectedAll + '/', ...inputs],
               { stdio: 'pipe' });
  // Every download, taken as a person takes it: a browser holds back a
  // page's downloads after ten or so, so each input gets a page of its own.
  const downloadsFrom = async (files) => {
    const downloadPage = await (await browser.newContext({ acceptDownloads: true })).newPage();
    downloadPage.on('request', (request) => requests.push(request.url()));
    await downloadPage.goto(origin + '/');
    await downloadPage.waitForSelector('body[data-ready="yes"]');
    for (const box of await downloadPage.$$('#formats input')) await box.check();
    await downloadPage.setInputFiles('#files', files);
    await downloadPage.waitForFunction((count) => document.querySelectorAll('#inputs li').length === count,
                                       files.length);
    await downloadPage.click('#convert');
    await converted(downloadPage);
    return downloadPage;
  };
  let compared = 0;
  for (const input of inputs) {
    const downloadPage = await downloadsFrom([input]);
    for (const link of await downloadPage.$$('#results a')) {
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
  await page.screenshot({ path: path.join(shots, 'web-page-converted.png'), fullPage: true });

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

  // A narrow screen, as a phone shows it.
  await page.setViewportSize({ width: 360, height: 800 });
  await page.screenshot({ path: path.join(shots, 'web-page-360.png'), fullPage: true });

  const foreign = requests.filter((url) => !url.startsWith(origin) && !url.startsWith('blob:') && !url.startsWith('data:'));
  assert.deepStrictEqual(foreign, [], 'requests to another origin');
  assert.deepStrictEqual(errors, [], 'errors in the console');
  console.log(`page ready in ${loadMs} ms; ${requests.length} requests, all to ${origin}`);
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
  await page.setInputFiles('#files', file);
  await page.waitForSelector('#inputs li');
  const listed = await page.textContent('#inputs li');
  assert.ok(listed.includes('Cakewalk instrument definitions'), listed);
  for (const box of await page.$$('#formats input')) await box.check();
  const formats = (await page.$$('#formats input')).length;

  await page.click('#convert');
  // A timer of the page fires, and the answer comes while files are still
  // being made.
  const during = await page.evaluate(() => new Promise((resolve) => setTimeout(() => resolve({
    status: document.querySelector('#status').textContent,
    made: document.querySelectorAll('#results li').length,
    busy: document.querySelector('#convert').disabled,
  }), 0)));
  assert.strictEqual(during.status, 'Converting...', JSON.stringify(during));
  assert.ok(during.made < formats, JSON.stringify(during));
  assert.ok(during.busy, JSON.stringify(during));

  await converted(page);
  assert.strictEqual((await page.$$('#results a')).length, formats);
  assert.strictEqual(await page.isDisabled('#convert'), false);
  assert.deepStrictEqual(errors, [], 'errors in the console');
});
