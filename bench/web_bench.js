// Times the WebAssembly core under Node.js converting the inputs of
// bench/convert_bench.sh (run it first) into three formats, in memory, and
// prints the time with drummap-export's on the same inputs (files written).
// usage: node bench/web_bench.js [FOLDER]   (default /dev/shm/drummap-convert-bench)
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const { execFileSync } = require('node:child_process');

const source = path.resolve(__dirname, '..');
const work = process.argv[2] || '/dev/shm/drummap-convert-bench';
const site = path.join(source, 'build', 'web', 'site');

(async () => {
  const factory = require(path.join(site, 'drummap-core.js'));
  const load = Date.now();
  const module = await factory({ wasmBinary: fs.readFileSync(path.join(site, 'drummap-core.wasm')) });
  const core = require(path.join(site, 'core.js'))(module);
  const loadMs = Date.now() - load;
  const names = fs.readdirSync(path.join(work, 'in'));
  const inputs = names.map((name) => [name.replace(/\.[^.]*$/, ''), fs.readFileSync(path.join(work, 'in', name))]);
  const times = [];
  for (let run = 0; run < 5; run++) {
    const start = process.hrtime.bigint();
    let files = 0;
    for (const [stem, bytes] of inputs)
      for (const format of ['midnam', 'reaper', 'pitchlist']) files += core.convert(bytes, {}, format, stem).ok ? 1 : 0;
    times.push(Number(process.hrtime.bigint() - start) / 1e9);
    if (run === 0) console.log(`${inputs.length} inputs, ${files} files`);
  }
  times.sort((a, b) => a - b);
  const nativeTimes = [];
  for (let run = 0; run < 5; run++) {
    const out = path.join(work, 'web-bench-out');
    fs.rmSync(out, { recursive: true, force: true });
    fs.mkdirSync(out);
    const start = process.hrtime.bigint();
    try {
      execFileSync(path.join(source, 'build', 'bench', 'drummap-export'),
                   ['--format', 'midnam,reaper,pitchlist', '-o', out + '/', ...names.map((n) => path.join(work, 'in', n))],
                   { stdio: 'ignore' });
    } catch (error) {
      // Inputs that name nothing are refused; the others are written.
    }
    nativeTimes.push(Number(process.hrtime.bigint() - start) / 1e9);
  }
  nativeTimes.sort((a, b) => a - b);
  console.log(`module loaded in ${loadMs} ms`);
  console.log(`WebAssembly under Node.js: ${times[2].toFixed(3)} s (median of 5)`);
  console.log(`drummap-export, files written: ${nativeTimes[2].toFixed(3)} s (median of 5)`);
})();
