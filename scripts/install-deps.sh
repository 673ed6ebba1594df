#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test, benchmark and fuzz.
# Idempotent: packages already present are skipped, so a second run costs no download.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build pkg-config git clang libclang-rt-14-dev ccache
  clang-format clang-tidy
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev libpugixml-dev
  # engine libraries
  libglib2.0-dev libcairo2-dev libpango1.0-dev libzip-dev zlib1g-dev libpng-dev
  nlohmann-json3-dev
  # Markdown outlines are parsed as CommonMark by the reference parser
  libcmark-dev
  # the desktop application (Qt 6 Widgets; Qt Test is part of qt6-base-dev)
  qt6-base-dev
  # desktop integration (resources/linux/): the tests check the desktop entry with
  # desktop-file-validate and the file types with the shared MIME database and gio
  desktop-file-utils shared-mime-info libglib2.0-bin
  # fonts: metric-compatible "Arial", CJK, Thai, emoji for stock icons, DejaVu for tests
  fontconfig fonts-dejavu-core fonts-liberation2 fonts-noto-cjk fonts-thai-tlwg fonts-noto-color-emoji
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
