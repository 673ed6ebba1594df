#!/usr/bin/env bash
# Installs what the comparison benchmarks need beyond the project's own dependencies: Graphviz
# (bench/render_vs_twopi.sh draws the same trees with twopi) and GNU time. They serve the
# benchmarks only, so scripts/install-deps.sh does not install them.
set -euo pipefail
missing=()
command -v twopi >/dev/null || missing+=(graphviz)
[ -x /usr/bin/time ] || missing+=(time)
[ ${#missing[@]} -gt 0 ] || exit 0
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing for the benchmarks: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
