// Writes into the built page's service worker (sw.js) the files it keeps
// offline (every file of the page but itself) and a cache name made from
// their contents, so that any change of the page gives a new cache that
// replaces the old one. Used by scripts/build-web.sh and the browser test:
// node web/stamp-service-worker.js build/web/site
'use strict';
const crypto = require('node:crypto');
const fs = require('node:fs');
const path = require('node:path');

function stampServiceWorker(site) {
  const worker = path.join(site, 'sw.js');
  const files = fs.readdirSync(site).filter((name) => name !== 'sw.js' && fs.statSync(path.join(site, name)).isFile()).sort();
  const hash = crypto.createHash('sha256');
  for (const name of files) hash.update(name).update('\0').update(fs.readFileSync(path.join(site, name)));
  const version = hash.digest('hex').slice(0, 16);
  const text = fs.readFileSync(worker, 'utf8')
    .replace(/^const kCache = .*;$/m, `const kCache = 'drummap-page-${version}';`)
    .replace(/^const kFiles = .*;$/m, `const kFiles = ${JSON.stringify(['./', ...files])};`);
  fs.writeFileSync(worker, text);
  return { version, files };
}

module.exports = stampServiceWorker;

if (require.main === module) {
  const { version, files } = stampServiceWorker(path.resolve(process.argv[2] || '.'));
  console.log(`sw.js keeps ${files.length} files offline in drummap-page-${version}`);
}
