#!/usr/bin/env bash
# Lays out the program folder dist/: the programs, the delivered database
# (built only when none is there, so a workshop's data is never replaced)
# and the files the program reads. Settings already in dist/ are kept.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dist="${1:-$root/dist}"
mkdir -p "$dist"
# The programs go in without their debug information (about 4 MB instead of
# 100 MB); build/ keeps the debug build for developers. Each is written
# beside its place and moved in, so a running program is not disturbed.
install_program() {
  strip -o "$dist/.$2.new" "$1"
  chmod 0755 "$dist/.$2.new"
  mv -f "$dist/.$2.new" "$dist/$2"
}
install_program "$root/build/garage" garage
[ -f "$root/build/updater/kqup" ] && install_program "$root/build/updater/kqup" kqup
[ -f "$dist/DBKelowx.mdb" ] || "$root/build/garage-makedb" "$dist"
# The sample workbooks of the spreadsheet imports, made by the program's
# own writer so they always match the import.
"$root/build/garage-samples" "$dist"
# Files delivered with the program: replaced by each setup, except settings.
for f in "$root"/package/*; do
  name="$(basename "$f")"
  case "$name" in
    *.ini) [ -e "$dist/$name" ] || cp -r "$f" "$dist/" ;;
    *) cp -rf "$f" "$dist/" ;;
  esac
done
echo "program folder: $dist"
