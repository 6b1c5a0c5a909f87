// Times the WebAssembly core under Node.js against the same code compiled
// natively, doing the same work: each input of bench/convert_bench.sh (run it
// first) read and converted into three formats (midnam, reaper, pitchlist),
// one dm_convert call per output, in memory, with no file written on either
// side. The module is called as the page calls it (core.js: the input copied
// into the module, the result's JSON parsed and the file's bytes copied
// out); the native side is bench/web_convert_bench (bench preset), which
// calls dm_convert directly. Both print the median of 5 runs over all inputs.
// usage: node bench/web_bench.js [FOLDER]   (default /dev/shm/drummap-convert-bench;
// DRUMMAP_SITE=DIR times the module and core.js in DIR instead of build/web/site)
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const { execFileSync } = require('node:child_process');

const source = path.resolve(__dirname, '..');
const work = process.argv[2] || '/dev/shm/drummap-convert-bench';
// The built page (scripts/build-web.sh), or another build's folder.
const site = process.env.DRUMMAP_SITE ? path.resolve(process.env.DRUMMAP_SITE) : path.join(source, 'build', 'web', 'site');
const kRuns = 5;
const kFormats = ['midnam', 'reaper', 'pitchlist'];

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

(async () => {
  const factory = require(path.join(site, 'drummap-core.js'));
  const load = process.hrtime.bigint();
  const module = await factory({ wasmBinary: fs.readFileSync(path.join(site, 'drummap-core.wasm')) });
  const core = require(path.join(site, 'core.js'))(module);
  const loadMs = Number(process.hrtime.bigint() - load) / 1e6;
  // In the native side's order: by name.
  const names = fs.readdirSync(path.join(work, 'in')).sort();
  const inputs = names.map((name) => [name.replace(/\.[^.]*$/, ''), fs.readFileSync(path.join(work, 'in', name))]);
  const times = [];
  let files = 0;
  for (let run = 0; run < kRuns; run++) {
    files = 0;
    const start = process.hrtime.bigint();
    for (const [stem, bytes] of inputs)
      for (const format of kFormats) files += core.convert(bytes, {}, format, stem).ok ? 1 : 0;
    times.push(Number(process.hrtime.bigint() - start) / 1e9);
  }
  const native = execFileSync(path.join(source, 'build', 'bench', 'bench', 'web_convert_bench'), [work, String(kRuns)])
    .toString().trim().split('\n');
  const wasm = median(times);
  const nativeSeconds = Number(native[1]);
  console.log(`WebAssembly: ${inputs.length} inputs, ${files} files; native: ${native[0]}`);
  console.log(`module instantiated in ${loadMs.toFixed(1)} ms`);
  console.log(`WebAssembly under Node.js ${process.version}: ${wasm.toFixed(3)} s (median of ${kRuns})`);
  console.log(`native, same calls:      ${nativeSeconds.toFixed(3)} s (median of ${kRuns})`);
  console.log(`ratio: ${(wasm / nativeSeconds).toFixed(2)}`);
})();
