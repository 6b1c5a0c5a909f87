// Serves a folder on localhost, as any static host would: the page's files
// with their types and a tag of their version, compressed, nothing else.
// Used by the browser test, bench/web_load_bench.js and scripts/serve-web.sh.
'use strict';
const http = require('node:http');
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');

const kTypes = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.png': 'image/png', '.svg': 'image/svg+xml',
  '.webmanifest': 'application/manifest+json',
};

function serve(folder, port) {
  const compressed = new Map();  // path and tag -> the file's bytes, gzipped
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    const file = path.join(folder, name === '/' ? 'index.html' : path.normalize(name).replace(/^(\.\.[/\\])+/, ''));
    if (!file.startsWith(folder) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end('not found');
      return;
    }
    // Validated on every use, as static hosts allow: the browser asks with
    // the tag it holds and gets "not modified" for the same file.
    // Compressed for a browser that takes gzip, as hosts send text and
    // WebAssembly (PNG images are compressed already).
    const stat = fs.statSync(file);
    const gzip = path.extname(file) !== '.png' && /\bgzip\b/.test(request.headers['accept-encoding'] || '');
    const tag = `"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}${gzip ? '-gzip' : ''}"`;
    const headers = { 'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache',
                      ETag: tag, Vary: 'Accept-Encoding' };
    if (request.headers['if-none-match'] === tag) {
      response.writeHead(304, headers);
      response.end();
      return;
    }
    if (gzip) headers['Content-Encoding'] = 'gzip';
    response.writeHead(200, headers);
    if (!gzip) {
      fs.createReadStream(file).pipe(response);
      return;
    }
    if (!compressed.has(file + tag)) compressed.set(file + tag, zlib.gzipSync(fs.readFileSync(file), { level: 9 }));
    response.end(compressed.get(file + tag));
  });
  return new Promise((resolve) => server.listen(port, '127.0.0.1', () => resolve(server)));
}

module.exports = serve;

if (require.main === module) {
  const folder = path.resolve(process.argv[2] || '.');
  const port = Number(process.argv[3] || 8080);
  serve(folder, port).then(() => console.log(`the page: http://127.0.0.1:${port}/ (Ctrl+C stops)`));
}
