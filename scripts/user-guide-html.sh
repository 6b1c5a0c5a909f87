#!/usr/bin/env bash
# Makes the user guide one HTML page for Setup's Start menu shortcut: the
# Markdown of docs/user-guide.md through cmark-gfm (GitHub's flavour, as the
# guide is written), its pictures inside the page as data: URLs, so that the
# one file is the whole guide.
# usage: scripts/user-guide-html.sh OUTPUT.html TITLE
set -euo pipefail
cd "$(dirname "$0")/.."
out=$1
title=$2
body=$(cmark-gfm --extension table --extension autolink docs/user-guide.md)
# Each picture the guide shows, from docs/.
for picture in docs/*.png; do
  name=${picture##*/}
  case $body in
    *"src=\"$name\""*) body=${body//src=\"$name\"/src=\"data:image/png;base64,$(base64 -w0 "$picture")\"} ;;
  esac
done
{
  printf '<!DOCTYPE html>\n<html lang="en">\n<head>\n<meta charset="utf-8">\n'
  printf '<meta name="viewport" content="width=device-width, initial-scale=1">\n'
  printf '<title>%s</title>\n' "$title"
  printf '<style>body{font-family:sans-serif;max-width:48em;margin:2em auto;padding:0 1em;line-height:1.45}'
  printf 'img{max-width:100%%}code,pre{background:#f4f4f4}pre{padding:.5em;overflow:auto}'
  printf 'table{border-collapse:collapse}td,th{border:1px solid #ccc;padding:.2em .5em}</style>\n'
  printf '</head>\n<body>\n%s\n</body>\n</html>\n' "$body"
} >"$out"
