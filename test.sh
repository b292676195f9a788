#!/usr/bin/env bash
# Installs what is missing, builds everything into build/release and runs the tests.
# Arguments go to CTest: ./test.sh -L spell runs one label.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

scripts/install-packages.sh build test
cmake --preset release -DBRASK_WARNINGS_AS_ERRORS="${CI:-OFF}"
cmake --build --preset release
ctest --preset release -j "$(nproc)" "$@"
