// The WebAssembly core under Node.js writes the bytes drummap-export writes:
// every golden file, test kit and real file into every format, options
// included, and refuses what it refuses with the same reason; it finds each
// kind of .drm by its content; and every fuzz corpus input is read or refused
// with a reason, never a trap.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const os = require('node:os');
const { execFileSync, spawnSync } = require('node:child_process');

const source = path.resolve(__dirname, '..', '..');
const site = process.env.DRUMMAP_WEB_SITE || path.join(source, 'build', 'web', 'site');
const program = process.env.DRUMMAP_EXPORT || path.join(source, 'build', 'native', 'drummap-export');

async function loadCore() {
  const factory = require(path.join(site, 'drummap-core.js'));
  const module = await factory({ wasmBinary: fs.readFileSync(path.join(site, 'drummap-core.wasm')) });
  return require(path.join(site, 'core.js'))(module);
}

function inputs() {
  const files = [];
  for (const folder of ['tests/golden', 'examples/kits', 'tests/fixtures', 'tests/data/midnam', 'tests/data/reaper',
                        'tests/data/pitchlist', 'tests/data/csv', 'tests/data/ins', 'tests/data/sfz',
                        'tests/data/musescore']) {
    for (const name of fs.readdirSync(path.join(source, folder)).sort())
      if (name !== 'README.md') files.push(path.join(source, folder, name));
  }
  return files;
}

// The real files that are refused, with what the reason says: two
// instrument definition files without a drum kit or a note-name list, and
// the SFZ files without key labels (their defines, headers and includes are
// no names). Every other real file of these folders is written in every
// format.
const refusedRealFiles = new Map([
  ['tests/data/ins/empty-note-names-section.ins', 'no note-name list and no drum instrument'],
  ['tests/data/ins/soundfont-gs-annotations-no-drum-flag.ins', 'no note-name list and no drum instrument'],
  ['tests/data/sfz/body-groups-key-from-define.sfz', 'found no label_key opcode'],
  ['tests/data/sfz/body-keymap-defines.sfz', 'found no label_key opcode; 26 #define lines'],
  ['tests/data/sfz/body-program.sfz', 'found no label_key opcode'],
  ['tests/data/sfz/define-in-label-cc-number.sfz', 'found no label_key opcode; 5 #define lines; 8 label_cc opcodes'],
  ['tests/data/sfz/define-include-kit-program.sfz', 'found no label_key opcode'],
  ['tests/data/sfz/define-keymap.sfz', 'found no label_key opcode; 50 #define lines'],
  ['tests/data/sfz/sw-label-one-line-headers.sfz', 'found no label_key opcode; 4 headers'],
]);
const realFolders = ['tests/data/ins/', 'tests/data/sfz/', 'tests/data/musescore/'];

// Runs drummap-export into an empty folder: its exit status, what it said
// and the files it made.
function runProgram(work, args) {
  const out = path.join(work, 'out');
  fs.rmSync(out, { recursive: true, force: true });
  fs.mkdirSync(out);
  const run = spawnSync(program, [...args.slice(0, -1), '-o', out + '/', args[args.length - 1]]);
  return { status: run.status, stderr: run.stderr.toString(), out, made: fs.readdirSync(out) };
}

const optionSets = [
  { cli: [], web: {} },
  { cli: ['--no-note-names', '--keep-order', '--octave-of-note-60', '5'], web: { noteNames: false, keepOrder: true, octave: 5 } },
  { cli: ['--layout-by-piece', '--order-by-piece', '--colour-by-piece'],
    web: { layoutByPiece: true, orderByPiece: true, colourByPiece: true } },
];

test('the module writes what drummap-export writes', async () => {
  const core = await loadCore();
  const written = core.formats().filter((format) => format.written);
  assert.deepStrictEqual(written.map((format) => format.name),
                         ['xml', 'binary', 'midnam', 'reaper', 'pitchlist', 'csv', 'ins', 'sfz', 'musescore']);
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'drummap-web-'));
  let compared = 0;
  const refusals = new Map();  // real file -> the module's reasons
  const writtenReal = new Map();  // real file -> how many files written
  for (const file of inputs()) {
    const bytes = fs.readFileSync(file);
    const stem = path.basename(file).replace(/\.[^.]*$/, '');
    const relative = path.relative(source, file);
    const real = realFolders.some((folder) => relative.startsWith(folder));
    for (const options of optionSets) {
      for (const format of written) {
        const label = `${relative} -> ${format.name} ${options.cli.join(' ')}`;
        const result = core.convert(bytes, options.web, format.name, stem);
        const { status, stderr, out, made } = runProgram(work, ['--format', format.name, ...options.cli, file]);
        if (!result.ok) {
          assert.notStrictEqual(status, 0, `${label}: refused by the module (${result.reason}), written by the program`);
          assert.deepStrictEqual(made, [], label);
          assert.ok(stderr.includes(result.reason), `${label}: the module says "${result.reason}", the program ${stderr}`);
          if (real) refusals.set(relative, [...(refusals.get(relative) || []), result.reason]);
          continue;
        }
        assert.strictEqual(status, 0, `${label}: written by the module, refused by the program`);
        assert.deepStrictEqual(made, [result.fileName], label);
        assert.ok(Buffer.from(result.bytes).equals(fs.readFileSync(path.join(out, made[0]))), `${label}: other bytes`);
        if (real) writtenReal.set(relative, (writtenReal.get(relative) || 0) + 1);
        compared++;
      }
    }
  }
  // The real files: each refused in every format for its reason, or written
  // in every format, never some of each.
  assert.deepStrictEqual([...refusals.keys()].sort(), [...refusedRealFiles.keys()].sort());
  for (const [file, reasons] of refusals) {
    assert.strictEqual(reasons.length, written.length * optionSets.length, `${file}: refused only sometimes`);
    for (const reason of reasons) assert.ok(reason.includes(refusedRealFiles.get(file)), `${file}: ${reason}`);
    // An SFZ file without labels is still read, as holding no names (the
    // page lists it with that warning); the instrument definitions are not.
    const info = core.inspect(fs.readFileSync(path.join(source, file)), {});
    if (file.endsWith('.sfz')) {
      assert.ok(info.ok && info.named === 0, `${file}: ${JSON.stringify(info)}`);
      assert.ok(info.noNames.includes(refusedRealFiles.get(file)), `${file}: ${info.noNames}`);
    } else {
      assert.ok(!info.ok && info.reason.includes(refusedRealFiles.get(file)), `${file}: ${info.reason}`);
    }
  }
  assert.strictEqual(writtenReal.size, 12, `real files written: ${[...writtenReal.keys()].join(', ')}`);
  for (const [file, count] of writtenReal)
    assert.strictEqual(count, written.length * optionSets.length, `${file}: written only sometimes`);
  assert.ok(compared >= 560, `only ${compared} files compared`);
  fs.rmSync(work, { recursive: true, force: true });
});

// Each named note's piece, in the order of the rows: its word begins the
// Piece column, and its colour is the one --colour-by-piece writes (a pitch
// list holds it), for every input that is read.
test('the module gives each named note its piece and its colour by piece', async () => {
  const core = await loadCore();
  let coloured = 0;
  for (const file of inputs()) {
    const bytes = fs.readFileSync(file);
    const info = core.inspect(bytes, {});
    if (!info.ok) continue;
    const label = path.relative(source, file);
    assert.strictEqual(info.pieces.length, info.rows.length, label);
    const written = core.convert(bytes, { colourByPiece: true, noteNames: false }, 'pitchlist', 'x');
    const colours = new Map(written.ok ? [...Buffer.from(written.bytes).toString().matchAll(
      /pitch="(\d+)" name="[^"]*"(?: color="FF([0-9A-F]{6})")?/g)].map(([, note, colour]) => [note, colour]) : []);
    info.rows.forEach((row, index) => {
      const { word, colour } = info.pieces[index];
      assert.ok(row[row.length - 1].startsWith(word), `${label}: note ${row[0]} is "${row[row.length - 1]}", not ${word}`);
      if (!colour) return;
      assert.match(colour, /^#[0-9A-F]{6}$/);
      assert.strictEqual(colour, `#${colours.get(row[0])}`, `${label}: note ${row[0]}`);
      coloured++;
    });
  }
  assert.ok(coloured > 900, `only ${coloured} notes coloured`);
});

test('an instrument definition file\'s other lists are read as drummap-export reads them', async () => {
  const core = await loadCore();
  const file = path.join(source, 'tests/data/ins/gm-gs-xg-based-on-and-wildcards.ins');
  const bytes = fs.readFileSync(file);
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'drummap-web-'));
  // The list's name in other letter case; a list that is not there is
  // refused with the names of those that are.
  for (const [list, expected] of [['xg jazz KIT', 'XG Jazz Kit'], ['Roland GS SFX Set', 'Roland GS SFX Set'],
                                  ['no such list', null]]) {
    const info = core.inspect(bytes, { list });
    const result = core.convert(bytes, { list }, 'sfz', 'kits');
    const { status, stderr, out, made } = runProgram(work, ['--list', list, '--format', 'sfz', file]);
    if (expected === null) {
      assert.ok(!info.ok && !result.ok && status !== 0, list);
      assert.ok(result.reason.includes('(lists: General MIDI Drums, Roland GS Brush Set,'), result.reason);
      assert.ok(stderr.includes(result.reason), stderr);
      continue;
    }
    assert.strictEqual(info.list, expected);
    assert.strictEqual(info.title, expected);
    assert.ok(result.ok, `${list}: ${result.reason}`);
    assert.strictEqual(Buffer.from(result.bytes).toString().split('\n')[0], `// ${expected}`);
    assert.ok(Buffer.from(result.bytes).equals(fs.readFileSync(path.join(out, made[0]))), `${list}: other bytes`);
  }
  fs.rmSync(work, { recursive: true, force: true });
});

test('each kind of .drm is found by its content', async () => {
  const core = await loadCore();
  for (const [file, format] of [
    ['tests/fixtures/xml-every-setting.drm', 'xml'],
    ['tests/golden/acoustic.drm', 'binary'],
    ['tests/golden/electronic-kept.drm', 'binary'],
    ['tests/golden/acoustic-musescore.drm', 'musescore'],
    ['tests/data/musescore/french-names-ms1-format.drm', 'musescore'],
    ['tests/data/musescore/orchestral-ms3-numeric-heads.drm', 'musescore'],
    ['tests/data/musescore/marching-tenors-ms4-negative-lines.drm', 'musescore'],
  ]) {
    const info = core.inspect(fs.readFileSync(path.join(source, file)), {});
    assert.ok(info.ok, `${file}: ${info.reason}`);
    assert.strictEqual(info.format, format, file);
    assert.ok(info.named > 0, `${file}: no names read`);
    const shown = execFileSync(program, ['--show', path.join(source, file)], { stdio: 'pipe' }).toString();
    assert.ok(shown.includes(`format: ${format} (`), `${file}: drummap-export says ${shown.split('\n')[1]}`);
  }
  // The same map written as both .drm kinds keeps two file names.
  const kit = fs.readFileSync(path.join(source, 'examples/kits/acoustic.txt'));
  const names = ['xml', 'musescore'].map((format) => core.convert(kit, {}, format, 'acoustic').fileName);
  assert.deepStrictEqual(names, ['acoustic.drm', 'acoustic (MuseScore).drm']);
});

test('a second output of one name is named and titled as drummap-export names it', async () => {
  const core = await loadCore();
  const written = core.formats().filter((format) => format.written).map((format) => format.name);
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'drummap-web-'));
  // Three kits named k.txt in three folders: one run of the command line
  // into one folder, and one conversion of the page.
  const kits = [['a', 'k', 'Kick\n'], ['b', 'k', 'Snare\n'], ['c', 'k', 'Hat\n']];
  const files = kits.map(([folder, stem, text]) => {
    fs.mkdirSync(path.join(work, folder));
    const file = path.join(work, folder, `${stem}.txt`);
    fs.writeFileSync(file, text);
    return file;
  });
  const out = path.join(work, 'out');
  fs.mkdirSync(out);
  execFileSync(program, ['--format', written.join(','), '-o', out + '/', ...files], { stdio: 'pipe' });
  const taken = [];
  const models = [];
  for (const [index, file] of files.entries()) {
    for (const format of written) {
      const result = core.convert(fs.readFileSync(file), { fileTaken: taken, modelTaken: models }, format, kits[index][1]);
      assert.ok(result.ok, `${file} -> ${format}: ${result.reason}`);
      if (result.model !== undefined) models.push(result.model);
      taken.push(result.fileName);
      assert.ok(fs.existsSync(path.join(out, result.fileName)), `${result.fileName}: drummap-export wrote no such file`);
      assert.ok(Buffer.from(result.bytes).equals(fs.readFileSync(path.join(out, result.fileName))),
                `${result.fileName}: other bytes than drummap-export's`);
    }
  }
  assert.deepStrictEqual(taken.filter((name) => name.startsWith('k (3)')).sort(),
                         ['k (3).csv', 'k (3).drm', 'k (3).ins', 'k (3).midnam', 'k (3).pitchlist', 'k (3).sfz', 'k (3).txt']);
  const reaper = Buffer.from(core.convert(fs.readFileSync(files[1]), { fileTaken: taken.slice(0, written.length) }, 'reaper', 'k').bytes);
  assert.strictEqual(reaper.toString().split('\n')[0], '# k (2)');
  // Letters of either case are one name in a ZIP, whatever the script: a
  // fullwidth A after a fullwidth a.
  const kit = fs.readFileSync(files[0]);
  assert.strictEqual(core.convert(kit, { fileTaken: ['\uff41.drm'] }, 'xml', '\uff21').fileName, '\uff21 (2).drm');
  assert.strictEqual(core.convert(kit, { fileTaken: ['K (2).drm'] }, 'xml', 'k').fileName, 'k.drm');
  fs.rmSync(work, { recursive: true, force: true });
});

// A table of text as drummap-export --show prints it (formats/map_summary.h
// TableText): each column as wide as its widest cell, two blanks between.
function tableText(headings, rows) {
  const width = (cell) => [...cell].length;
  const widths = headings.map((heading, i) => Math.max(width(heading), ...rows.map((row) => width(row[i]))));
  const line = (cells) => cells.map((cell, i) => (i + 1 < cells.length ? cell + ' '.repeat(widths[i] - width(cell) + 2) : cell))
    .join('').replace(/ +$/, '');
  return [headings, ...rows].map(line).join('\n') + '\n';
}

// Real drum grooves moved between General MIDI, real maps of other makers
// and the kits, as drummap-export --remap-from --remap-to moves them: the
// moved file's bytes and name, the lines it says, the notes the part plays
// with where each goes (--show's table), and the remap's line; a part
// that is no MIDI file, one that plays nothing on the channel, and a map
// that names no note are refused with the program's reason.
test('the module moves drum parts as drummap-export does', async () => {
  const core = await loadCore();
  const grooves = fs.readdirSync(path.join(source, 'tests/data/midi')).filter((name) => name.endsWith('.mid'))
    .map((name) => path.join(source, 'tests/data/midi', name));
  assert.ok(grooves.length >= 8, `only ${grooves.length} grooves`);
  const maps = ['gm', 'gm2', 'examples/kits/acoustic.txt', 'tests/golden/electronic.midnam',
                'tests/data/musescore/gm-drumset-ms3.2.drm', 'tests/data/reaper/kit-underscores-left-right-descending.txt',
                'tests/data/midnam/two-letter-abbreviations.midnam', 'tests/data/sfz/labels-in-blocks-same-name-twice.sfz'];
  const mapOption = (map, key) => (map === 'gm' || map === 'gm2')
    ? { [`${key}Map`]: map, bytes: null }
    : { [`${key}Stem`]: path.basename(map).replace(/\.[^.]*$/, ''), bytes: fs.readFileSync(path.join(source, map)) };
  const mapArg = (map) => (map === 'gm' || map === 'gm2' ? map : path.join(source, map));
  const pairs = [];
  for (const from of maps) for (const to of maps) if (from !== to && (from === 'gm' || to === 'gm' || pairs.length % 3 === 0)) pairs.push([from, to]);
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'drummap-web-parts-'));
  let compared = 0;
  for (const [fromMap, toMap] of pairs) {
    const from = mapOption(fromMap, 'from');
    const to = mapOption(toMap, 'to');
    const mapsInfo = core.partMaps(from.bytes, to.bytes, { ...from, ...to, bytes: undefined });
    assert.ok(mapsInfo.ok, `${fromMap} -> ${toMap}: ${mapsInfo.reason}`);
    grooves.forEach((groove, index) => {
      const channel = index === 0 ? 'all' : '10';
      const label = `${path.basename(groove)}: ${fromMap} -> ${toMap}, channel ${channel}`;
      const stem = path.basename(groove).replace(/\.mid$/, '');
      const result = core.movePart(fs.readFileSync(groove), from.bytes, to.bytes,
                                   { ...from, ...to, bytes: undefined, partStem: stem, channel });
      const { status, stderr, out, made } = runProgram(work, ['--remap-from', mapArg(fromMap), '--remap-to', mapArg(toMap),
                                                              '--channel', channel, groove]);
      assert.strictEqual(status, 0, `${label}: ${stderr}`);
      assert.ok(result.ok, `${label}: ${result.reason}`);
      assert.deepStrictEqual(made, [result.fileName], label);
      assert.ok(Buffer.from(result.bytes).equals(fs.readFileSync(path.join(out, made[0]))), `${label}: other bytes`);
      const said = stderr.split('\n').filter((text) => text.startsWith(`drummap-export: ${groove}: `))
        .map((text) => text.slice(`drummap-export: ${groove}: `.length));
      assert.deepStrictEqual(result.report, said, label);
      const counts = stderr.split('\n').find((text) => text.includes(': remap to '));
      assert.strictEqual(mapsInfo.counts.replace(/^remap to [^:]*: /, ''), counts.replace(/^.*?: remap to [^:]*: /, ''), label);
      const shown = execFileSync(program, ['--show', '--remap-from', mapArg(fromMap), '--remap-to', mapArg(toMap),
                                           '--channel', channel, groove], { stdio: 'pipe' }).toString();
      assert.ok(shown.includes(tableText(result.headings, result.rows)), `${label}: another table than --show's:\n${shown}`);
      compared++;
    });
  }
  assert.ok(compared >= 100, `only ${compared} parts compared`);

  // Refusals, each with the program's reason.
  const notMidi = path.join(work, 'not-midi.mid');
  fs.writeFileSync(notMidi, 'a text, not a MIDI file');
  const otherChannel = path.join(work, 'channel-1.mid');
  // One track: a note-on and its note-off on channel 1 only.
  fs.writeFileSync(otherChannel, Buffer.from([0x4d, 0x54, 0x68, 0x64, 0, 0, 0, 6, 0, 0, 0, 1, 0, 96,
                                               0x4d, 0x54, 0x72, 0x6b, 0, 0, 0, 12, 0, 0x90, 36, 100, 10, 0x80, 36, 0,
                                               0, 0xff, 0x2f, 0]));
  const emptyMap = path.join(work, 'empty.sfz');
  fs.writeFileSync(emptyMap, '<region> sample=kick.wav\n');
  for (const [part, toMap, words] of [[notMidi, 'gm2', 'not a MIDI file'], [otherChannel, 'gm2', 'only on channel 1'],
                                      [grooves[1], emptyMap, 'no note names']]) {
    const to = toMap === 'gm2' ? { toMap } : { toStem: 'empty', bytes: fs.readFileSync(emptyMap) };
    const result = core.movePart(fs.readFileSync(part), null, to.bytes || null,
                                 { fromMap: 'gm', ...to, bytes: undefined, partStem: 'x' });
    const { status, stderr, made } = runProgram(work, ['--remap-from', 'gm', '--remap-to', toMap, part]);
    assert.ok(!result.ok && status !== 0 && made.length === 0, part);
    assert.ok(result.reason.includes(words), result.reason);
    assert.ok(stderr.includes(result.reason.replace(/^the kit's map \(empty\): /, '')), `${result.reason} / ${stderr}`);
  }
  fs.rmSync(work, { recursive: true, force: true });
});

test('every fuzz corpus input is read or refused with a reason', async () => {
  const core = await loadCore();
  let inputsRead = 0;
  for (const folder of ['corpus', 'regressions', 'readers-corpus', 'readers-regressions', 'ins-corpus',
                        'ins-regressions', 'sfz-corpus', 'sfz-regressions', 'musescore-corpus',
                        'musescore-regressions']) {
    const dir = path.join(source, 'tests', 'fuzz', folder);
    if (!fs.existsSync(dir)) continue;
    for (const name of fs.readdirSync(dir)) {
      const bytes = fs.readFileSync(path.join(dir, name));
      const result = core.inspect(bytes, {});
      if (!result.ok) assert.ok(result.reason.length > 0, `${folder}/${name}: refused without a reason`);
      for (const format of ['xml', 'midnam']) {
        const converted = core.convert(bytes, {}, format, name);
        assert.ok(converted.ok || converted.reason.length > 0, `${folder}/${name}: no reason`);
      }
      inputsRead++;
    }
  }
  assert.ok(inputsRead > 30, `only ${inputsRead} inputs`);
});
