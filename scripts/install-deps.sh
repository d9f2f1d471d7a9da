#!/usr/bin/env bash
# Installs every Debian package listed in a package list (default scripts/packages.txt).
# Safe to run again.
# Usage: install-deps.sh [PACKAGE_LIST]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
list=${1:-$here/packages.txt}
mapfile -t wanted < <(grep -v -E '^\s*(#|$)' "$list")
# A name counts as present when a package of that name is installed or an installed
# package provides it (a node from another archive may provide npm, which then conflicts).
declare -A provided=()
while read -r name; do provided[$name]=1; done < <(dpkg-query -W -f='${db:Status-Abbrev}|${Provides}\n' |
  awk -F'|' '$1 ~ /^ii/ && $2 != "" { n = split($2, p, /, */); for (i = 1; i <= n; i++) { sub(/ .*/, "", p[i]); print p[i] } }')
missing=()
for p in "${wanted[@]}"; do
  [ -n "${provided[$p]:-}" ] && continue
  [[ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null)" == *"install ok installed"* ]] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && { echo "All packages present."; exit 0; }
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
