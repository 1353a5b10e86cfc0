#!/usr/bin/env bash
# Sets everything up, builds and runs every test headless.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh"
cd "$root/build"
# Every database test runs twice: on the embedded file and on a throw-away
# PostgreSQL server that pg_virtualenv starts for the run and removes after.
pg_virtualenv sh -c 'QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2'

