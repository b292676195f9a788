#!/usr/bin/env bash
# Installs the missing packages of the given groups of packages.txt. Without apt, it only names them.
set -euo pipefail

list="$(dirname "${BASH_SOURCE[0]}")/packages.txt"
mapfile -t wanted < <(awk -v groups=" $* " '
  /^\[/ { chosen = index(groups, " " substr($0, 2, length($0) - 2) " "); next }
  chosen && /^[a-z]/' "$list")

if ! command -v apt-get >/dev/null; then
  echo "This is not a Debian system. Brask needs your system's counterparts of: ${wanted[*]}" >&2
  exit 0
fi

missing=()
for package in "${wanted[@]}"; do
  [[ "$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null)" == installed ]] || missing+=("$package")
done
((${#missing[@]})) || exit 0

echo "Installing: ${missing[*]}" >&2
as_root=()
((EUID == 0)) || as_root=(sudo)
"${as_root[@]}" apt-get update -qq >&2
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
