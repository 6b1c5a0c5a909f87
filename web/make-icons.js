// Draws the page's app icons (web/page/icon-192.png, icon-512.png) from
// web/page/icon.svg in Debian's Chromium; run it after changing the drawing:
// node web/make-icons.js
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const { chromium } = require('playwright-core');

(async () => {
  const page = path.join(__dirname, 'page');
  const svg = fs.readFileSync(path.join(page, 'icon.svg')).toString('base64');
  const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium' });
  for (const size of [192, 512]) {
    const tab = await browser.newPage({ viewport: { width: size, height: size } });
    await tab.setContent(`<body style="margin:0"><img src="data:image/svg+xml;base64,${svg}" width="${size}" height="${size}"></body>`);
    await tab.locator('img').screenshot({ path: path.join(page, `icon-${size}.png`), omitBackground: true });
    await tab.close();
  }
  await browser.close();
})();
