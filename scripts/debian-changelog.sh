#!/usr/bin/env bash
# Writes the Debian changelog of the drummap-export package from
# CHANGELOG.md: one entry per released version, newest first, its items as
# the entry's change lines, signed by MAINTAINER on the version's date.
# Usage: scripts/debian-changelog.sh CHANGELOG.md MAINTAINER > changelog
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 CHANGELOG.md MAINTAINER" >&2; exit 2; }
changelog=$1 maintainer=$2

# Prints the signature line of the version whose date is $1. Versions of
# one day are signed a minute apart, the newest last, as Debian wants every
# entry newer than the one below it.
signed=0
sign() {
  local seconds
  seconds=$(($(LC_ALL=C date -u -d "$1 12:00" +%s) - 60 * signed))
  signed=$((signed + 1))
  printf '\n -- %s  %s\n' "$maintainer" "$(LC_ALL=C date -u -R -d "@$seconds")"
}

version='' date='' in_item=0
while IFS= read -r line; do
  if [[ $line =~ ^##\ \[([0-9][^]]*)\]\ -\ ([0-9-]+) ]]; then
    [ -z "$version" ] || { sign "$date"; echo; }
    version=${BASH_REMATCH[1]} date=${BASH_REMATCH[2]} in_item=0
    printf 'drummap-export (%s) unstable; urgency=medium\n\n' "$version"
  elif [[ $line == "## "* ]]; then
    [ -z "$version" ] || { sign "$date"; echo; }
    version='' in_item=0  # [Unreleased]: not in the package
  elif [ -z "$version" ] || [[ $line == "### "* ]] || [ -z "$line" ]; then
    in_item=0
  elif [[ $line =~ ^-\ (.*) ]]; then
    printf '  * %s\n' "${BASH_REMATCH[1]}"
    in_item=1
  elif [ $in_item -eq 1 ]; then
    printf '    %s\n' "${line#"${line%%[! ]*}"}"
  else
    printf '  * %s\n' "$line"  # a paragraph of text: an item of its own
    in_item=1
  fi
done <"$changelog"
[ -z "$version" ] || sign "$date"
