#!/usr/bin/env bash
# Installs and builds what is missing, then starts a program. Paths in the arguments are relative to where you stand.
#   ./run.sh [ARGS]         brask-battle; without arguments, the sample battle
#   ./run.sh player [ARGS]  brask-player
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

program=brask-battle
if [[ "${1:-}" == player ]]; then
  program=brask-player
  shift
fi

# A terminal shows progress. Anywhere else a build that goes well has nothing to say.
build() {
  cd "$root"
  if [[ ! -f build/release/build.ninja ]]; then
    scripts/install-packages.sh build
    cmake --preset release --log-level=WARNING
  fi
  if [[ -t 2 ]]; then
    cmake --build --preset release --target "$program"
  elif ! log="$(cmake --build --preset release --target "$program" 2>&1)"; then
    echo "$log"
    return 1
  fi
}

(build) >&2 </dev/null  # Standard input and output belong to the program.
exec "$root/build/release/bin/$program" "$@"
