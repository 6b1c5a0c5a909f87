// The WebAssembly core under Node.js writes the bytes drummap-export writes:
// every golden file, test kit and real file into every format, options
// included; and every fuzz corpus input is read or refused with a reason,
// never a trap.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const os = require('node:os');
const { execFileSync } = require('node:child_process');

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
                        'tests/data/pitchlist', 'tests/data/csv']) {
    for (const name of fs.readdirSync(path.join(source, folder)).sort())
      if (name !== 'README.md') files.push(path.join(source, folder, name));
  }
  return files;
}

const optionSets = [
  { cli: [], web: {} },
  { cli: ['--no-note-names', '--keep-order', '--octave-of-note-60', '5'], web: { noteNames: false, keepOrder: true, octave: 5 } },
];

test('the module writes what drummap-export writes', async () => {
  const core = await loadCore();
  const written = core.formats().filter((format) => format.written);
  assert.deepStrictEqual(written.map((format) => format.name), ['xml', 'binary', 'midnam', 'reaper', 'pitchlist']);
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'drummap-web-'));
  let compared = 0;
  for (const file of inputs()) {
    const bytes = fs.readFileSync(file);
    const stem = path.basename(file).replace(/\.[^.]*$/, '');
    for (const options of optionSets) {
      for (const format of written) {
        const label = `${path.relative(source, file)} -> ${format.name} ${options.cli.join(' ')}`;
        const result = core.convert(bytes, options.web, format.name, stem);
        const out = path.join(work, 'out');
        fs.rmSync(out, { recursive: true, force: true });
        fs.mkdirSync(out);
        let status = 0;
        try {
          execFileSync(program, ['--format', format.name, ...options.cli, '-o', out + '/', file], { stdio: 'pipe' });
        } catch (error) {
          status = error.status;
        }
        const made = fs.readdirSync(out);
        if (!result.ok) {
          assert.notStrictEqual(status, 0, `${label}: refused by the module (${result.reason}), written by the program`);
          assert.deepStrictEqual(made, [], label);
          continue;
        }
        assert.strictEqual(status, 0, `${label}: written by the module, refused by the program`);
        assert.deepStrictEqual(made, [result.fileName], label);
        assert.ok(Buffer.from(result.bytes).equals(fs.readFileSync(path.join(out, made[0]))), `${label}: other bytes`);
        compared++;
      }
    }
  }
  assert.ok(compared >= 150, `only ${compared} files compared`);
  fs.rmSync(work, { recursive: true, force: true });
});

test('every fuzz corpus input is read or refused with a reason', async () => {
  const core = await loadCore();
  let inputsRead = 0;
  for (const folder of ['corpus', 'regressions', 'readers-corpus', 'readers-regressions']) {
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
