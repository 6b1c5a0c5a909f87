#!/usr/bin/env bash
# Checks the Debian package of drummap-export as Debian would and as a user
# meets it: lintian finds no error or warning; the package holds exactly
# its files and its description names every format; `dpkg -i` installs it on this machine with the dependencies
# that dpkg-shlibdeps gave it; the installed program runs, converts a golden
# file, has a manual page that shows every option of its --help, and bash
# completes its options, format names and other values; `dpkg -r` removes
# it and nothing of it remains.
# Usage: tests/deb/deb_test.sh drummap-export_VERSION_ARCH.deb
# Installs and removes packages: runs as root (or through sudo).
set -euo pipefail
export LC_ALL=C
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
[ $# -eq 1 ] || { echo "usage: $0 PACKAGE.deb" >&2; exit 2; }
deb=$(realpath "$1")
package=drummap-export

fail() {
  echo "deb_test: $*" >&2
  exit 1
}
as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }
installed() { dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; }

version=$(dpkg-deb -f "$deb" Version)
[ "$(basename "$deb")" = "${package}_${version}_$(dpkg --print-architecture).deb" ] ||
  fail "$deb is not named ${package}_${version}_ARCH.deb"
# The package is installed and removed here: a copy installed before would
# be lost.
if installed; then fail "$package is installed already; remove it first (dpkg -r $package)"; fi

work=$(mktemp -d)
cleanup() {
  if installed; then as_root dpkg -r "$package" >/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# --- The package as Debian checks it.
# (As root, lintian says that it would rather not be; it only reads the
# package.)
lintian_out=$(lintian --fail-on error,warning --tag-display-limit 0 "$deb" 2>&1 |
  { grep -v 'running with root privileges' || true; }) || fail "lintian finds errors or warnings:"$'\n'"$lintian_out"
echo "lintian: ${lintian_out:-no findings}"

expected="./usr/bin/drummap-export
./usr/share/bash-completion/completions/drummap-export
./usr/share/doc/drummap-export/changelog.gz
./usr/share/doc/drummap-export/copyright
./usr/share/man/man1/drummap-export.1.gz"
contents=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sort)
[ "$contents" = "$expected" ] || fail "the package holds other files than its own:"$'\n'"$contents"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libstdc++6; do
  sed 's/ *([^)]*)//g; s/, */\n/g' <<<"$depends" | grep -qxF "$library" ||
    fail "Depends lacks $library (from dpkg-shlibdeps): $depends"
done

# --- Installed.
as_root dpkg -i "$deb" >/dev/null || fail "dpkg -i $deb failed"
installed || fail "dpkg does not list $package as installed"
while IFS= read -r path; do
  [ -e "${path#.}" ] || fail "${path#.} is not installed$(
    excludes=$(grep -hs '^path-exclude' /etc/dpkg/dpkg.cfg.d/*) && echo " (dpkg leaves out: $excludes)")"
done <<<"$expected"
[ "$(command -v drummap-export)" = /usr/bin/drummap-export ] ||
  fail "drummap-export on the PATH is $(command -v drummap-export || echo nothing), not /usr/bin/drummap-export"
[ "$(drummap-export --version)" = "drummap-export $version" ] ||
  fail "--version says '$(drummap-export --version)', the package is $version"
drummap-export --format reaper -o - "$source_dir/tests/golden/acoustic.xml" >"$work/acoustic.txt" ||
  fail "the installed program failed to convert a golden file"
cmp -s "$work/acoustic.txt" "$source_dir/tests/golden/acoustic-reaper.txt" ||
  fail "the installed program wrote other bytes than the golden file"

# The manual page: found by man, and showing every option line of --help
# (names and values, "--format xml|binary|...,...") and the usage line.
[ "$(man -w drummap-export 2>&1)" = /usr/share/man/man1/drummap-export.1.gz ] ||
  fail "man -w drummap-export: $(man -w drummap-export 2>&1)"
page=$(LC_ALL=C MANWIDTH=500 man drummap-export 2>&1 | col -bx) || fail "man drummap-export failed: $page"
help=$(drummap-export --help)
# The package's description names every format that --help lists.
description=$(dpkg-deb -f "$deb" Description | tr '\n' ' ' | tr -s ' ' | tr '[:upper:]' '[:lower:]')
while read -r name; do
  grep -qF -- "$name" <<<"$description" || fail "the package's description does not name $name"
done < <(sed -n '/^Formats:/,/^[^ ]/s/^  [a-z]*  *\(the \|a \)\{0,1\}\(.*\) (\..*/\2/p' <<<"$help" |
  tr '[:upper:]' '[:lower:]')
mapfile -t option_lines < <(awk '/^  +-/ { sub(/^ +/, ""); sub(/  .*/, ""); print }' <<<"$help")
[ ${#option_lines[@]} -ge 15 ] || fail "--help lists only ${#option_lines[@]} options"
for line in "${option_lines[@]}"; do
  grep -qF -- "$line" <<<"$page" || fail "the manual page does not show the option '$line'"
done
usage=$(sed -n 's/^usage: //p' <<<"$help")
grep -qxF "       $usage" <<<"$(sed -n '/^SYNOPSIS/,/^DESCRIPTION/p' <<<"$page")" ||
  fail "the manual page's synopsis is not --help's usage line '$usage'"

# Bash completion, as an interactive bash gets it: bash-completion finds the
# script by the command's name and calls the function it registers, with
# the words of the command line so far.
files=$work/files
mkdir "$files"
touch "$files/acoustic.xml" "$files/acoustic.midnam" "$files/other.txt"
completion=/usr/share/bash-completion/completions/drummap-export
shellcheck -s bash "$completion" || fail "shellcheck finds faults in $completion"
complete_line() {  # command line (the word completed last, at the end)
  bash --norc --noprofile -c '
    . /usr/share/bash-completion/bash_completion
    __load_completion drummap-export || exit 3
    function=$(complete -p drummap-export | sed -n "s/.* -F \([^ ]*\) .*/\1/p")
    [ -n "$function" ] || exit 4
    COMP_LINE=$1 COMP_POINT=${#1}
    # Bash splits the line at its word breaks, = among them.
    read -ra COMP_WORDS <<<"${1//=/ = }"
    [[ $1 == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    "$function" drummap-export "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf "%s\n" "${COMPREPLY[@]}" | sort | paste -sd " " -
  ' bash "$1"
}
all_options=$(awk '{ gsub(/,/, " ", $1); print $1 }' < <(printf '%s\n' "${option_lines[@]}") |
  tr ' ' '\n' | sort | paste -sd ' ' -)
cases=(
  # command line|the completions, sorted
  "drummap-export --format m|midnam musescore"
  "drummap-export --format mi|midnam"
  "drummap-export --format xml,s|xml,sfz"
  "drummap-export --from i|ins"
  "drummap-export --format xml,p|xml,pitchlist"
  # A format already in the list is not offered again.
  "drummap-export --format midnam,reaper,m|midnam,reaper,musescore"
  "drummap-export --format xml,x|"
  "drummap-export --format xml,|xml,binary xml,csv xml,ins xml,midnam xml,musescore xml,pitchlist xml,reaper xml,sfz"
  "drummap-export --format=r|reaper"
  "drummap-export --from c|csv"
  "drummap-export --from k|kit"
  "drummap-export --octave-of-note-60 |3 4 5"
  "drummap-export --fill-empty |gm gm2"
  "drummap-export --channel |all"
  "drummap-export --channel a|all"
  "drummap-export --channel 1|"
  "drummap-export --remap-from $files/acoustic.m|$files/acoustic.midnam"
  "drummap-export --name |"
  "drummap-export --keep-|--keep-order --keep-prefixes"
  "drummap-export --no-|--no-layout-by-piece --no-note-names"
  "drummap-export -|$all_options"
  "drummap-export -o $files/acoustic.m|$files/acoustic.midnam"
  "drummap-export --strict $files/ac|$files/acoustic.midnam $files/acoustic.xml"
)
for case in "${cases[@]}"; do
  line=${case%%|*} expected=${case#*|}
  got=$(complete_line "$line") || fail "completing '$line' failed (status $?)"
  [ "$got" = "$expected" ] || fail "completing '$line' gives '$got', not '$expected'"
done
# The format names offered are those of --help's Formats section.
formats=$(sed -n '/^Formats:/,/^[^ ]/s/^  \([a-z]*\) .*/\1/p' <<<"$help" | sort | paste -sd ' ' -)
[ "$(complete_line "drummap-export --format ")" = "$formats" ] ||
  fail "--format completes other names than the formats of --help ($formats)"

# --- Removed: no file of the package remains, nor a folder that no other
# package owns.
as_root dpkg -r "$package" >/dev/null || fail "dpkg -r $package failed"
if installed; then fail "dpkg still lists $package as installed"; fi
status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
case $status in
  '' | *' not-installed') ;;
  *) fail "dpkg keeps a record of $package: $status" ;;
esac
while IFS= read -r entry; do
  path=${entry#.}
  path=${path%/}
  [ -n "$path" ] || continue
  if [ -d "$path" ] && dpkg -S "$path" >/dev/null 2>&1; then continue; fi
  if [ -e "$path" ] || [ -L "$path" ]; then fail "$path remains after dpkg -r"; fi
done < <(dpkg-deb --fsys-tarfile "$deb" | tar -t)
hash -r
if command -v drummap-export >/dev/null; then fail "drummap-export is still on the PATH"; fi
if man -w drummap-export >/dev/null 2>&1; then fail "man still finds drummap-export"; fi
echo "deb_test: $(basename "$deb") installed, checked and removed"
