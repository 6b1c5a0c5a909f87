// The converter's own thread: the WebAssembly core runs here, one module
// instance for this worker (the core keeps globals while it works), so that
// reading or converting a file, however large or hostile, never holds up
// the page. Messages in: {id, call, args} with call one of DrumMapApi's
// (formats, inspect, convert, partMaps, movePart); out: {id, result} or
// {id, error}.
'use strict';
importScripts('drummap-core.js', 'core.js');

const ready = fetch('drummap-core.wasm')
  .then((response) => {
    if (!response.ok) throw new Error(`drummap-core.wasm: ${response.status} ${response.statusText}`);
    return response.arrayBuffer();
  })
  .then((wasm) => DrumMapCore({ wasmBinary: new Uint8Array(wasm) }))
  .then((module) => DrumMapApi(module));

const calls = new Set(['formats', 'inspect', 'convert', 'partMaps', 'movePart']);

self.onmessage = async (event) => {
  const { id, call, args } = event.data;
  try {
    if (!calls.has(call)) throw new Error(`no such call: ${call}`);
    const core = await ready;
    const result = core[call](...args);
    // A converted file's bytes move to the page rather than being copied.
    self.postMessage({ id, result }, result && result.bytes ? [result.bytes.buffer] : []);
  } catch (error) {
    self.postMessage({ id, error: error && error.message ? error.message : String(error) });
  }
};
