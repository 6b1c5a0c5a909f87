#!/usr/bin/env bash
# Builds the web page and serves it on http://127.0.0.1:PORT/ (default 8080)
# for a person to try; Ctrl+C stops it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build-web.sh
exec node web/tests/serve.js build/web/site "${1:-8080}"
