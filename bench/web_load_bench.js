// The page's first visit in Debian's Chromium (playwright-core), served from
// localhost by web/tests/serve.js: every file the browser fetches (the page's
// own requests and the service worker's, which keeps the page's files
// offline) with the bytes the server sent for it, and the time from the
// start of the navigation to the page being ready to convert (the moment it
// marks its body data-ready, as performance.now() gives it in the page).
// Each load is a fresh browser context: no HTTP cache, no service worker.
// usage: node bench/web_load_bench.js [LOADS] [SITE]   (default 9 loads of
// build/web/site); prints the files of the first load and the median time.
'use strict';
const path = require('node:path');
const { chromium } = require(path.join(__dirname, '..', 'web', 'node_modules', 'playwright-core'));
const serve = require(path.join(__dirname, '..', 'web', 'tests', 'serve.js'));

const loads = Number(process.argv[2] || 9);
const site = path.resolve(process.argv[3] || path.join(__dirname, '..', 'build', 'web', 'site'));
const browserArgs = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                     '--disable-component-update', '--disable-sync', '--disable-dev-shm-usage'];

(async () => {
  const server = await serve(site, 0);
  const origin = `http://127.0.0.1:${server.address().port}`;
  let fetched = [];  // [path, bytes sent with the headers]
  server.prependListener('request', (request, response) => {
    const before = request.socket.bytesWritten;
    response.on('finish', () => {
      // The socket may not have flushed yet: counted when it has.
      setImmediate(() => fetched.push([request.url, request.socket.bytesWritten - before]));
    });
  });
  const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
                                          args: browserArgs });
  const times = [];
  let first = null;
  for (let load = 0; load < loads; load++) {
    fetched = [];
    const context = await browser.newContext();
    await context.addInitScript(() => {
      new MutationObserver((changes, observer) => {
        if (document.body && document.body.dataset.ready === 'yes') {
          window.readyAt = performance.now();
          observer.disconnect();
        }
      }).observe(document, { attributes: true, subtree: true, attributeFilter: ['data-ready'] });
    });
    const page = await context.newPage();
    await page.goto(origin + '/');
    await page.waitForFunction(() => window.readyAt !== undefined);
    times.push(await page.evaluate(() => window.readyAt));
    // The first visit ends when the service worker has kept the files.
    await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.ready;
      return registration.active.state;
    });
    await new Promise((resolve) => setTimeout(resolve, 200));
    if (first === null) first = fetched;
    await context.close();
  }
  await browser.close();
  server.close();
  server.closeAllConnections();
  let total = 0;
  for (const [url, bytes] of first) {
    console.log(`${String(bytes).padStart(8)}  ${url}`);
    total += bytes;
  }
  console.log(`${String(total).padStart(8)}  bytes sent in ${first.length} responses (headers included)`);
  const sorted = [...times].sort((a, b) => a - b);
  console.log(`ready to convert: median ${sorted[Math.floor(sorted.length / 2)].toFixed(0)} ms of ${loads} loads ` +
              `(${sorted.map((t) => t.toFixed(0)).join(' ')})`);
})();
