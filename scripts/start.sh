#!/usr/bin/env bash
# Sets everything up and starts garage from its program folder dist/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh"
bash "$root/scripts/layout.sh"
exec "$root/dist/garage"
