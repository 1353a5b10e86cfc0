#!/usr/bin/env bash
# Lays out the program folder dist/: the programs, the delivered database
# (built only when none is there, so a workshop's data is never replaced)
# and the files the program reads. Settings already in dist/ are kept.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dist="${1:-$root/dist}"
mkdir -p "$dist"
cp -f "$root/build/garage" "$dist/"
[ -f "$root/build/updater/kqup" ] && cp -f "$root/build/updater/kqup" "$dist/"
[ -f "$dist/DBKelowx.mdb" ] || "$root/build/garage-makedb" "$dist"
# Files delivered with the program: replaced by each setup, except settings.
for f in "$root"/package/*; do
  name="$(basename "$f")"
  case "$name" in
    *.ini) [ -e "$dist/$name" ] || cp -r "$f" "$dist/" ;;
    *) cp -rf "$f" "$dist/" ;;
  esac
done
echo "program folder: $dist"
