#!/usr/bin/env bash
# Builds the web page into build/web/site: the core in WebAssembly (preset
# web, with Debian's emscripten), the page's own files, and the ZIP library
# from the npm registry (web/package-lock.json), copied in at build time;
# then the service worker is told which files to keep offline.
set -euo pipefail
cd "$(dirname "$0")/.."
# em++ finds acorn, which its JavaScript optimiser needs, only through this.
export NODE_PATH=/usr/share/nodejs
cmake --preset web >/dev/null
cmake --build --preset web
(cd web && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
site=build/web/site
rm -rf "$site"
mkdir -p "$site"
cp web/page/* "$site/"
cp build/web/web/drummap-core.js build/web/web/drummap-core.wasm "$site/"
cp web/node_modules/fflate/umd/index.js "$site/fflate.js"
# The service worker keeps exactly these files offline, under a cache name
# made from their contents.
node web/stamp-service-worker.js "$site"
echo "the page is in $site"
