#!/usr/bin/env bash
# Installs what the build and the tests need on a Debian machine, only when something is missing.
set -euo pipefail

packages=(g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-serialport-dev qt6-websockets-dev libqt6sql6-sqlite
  libgtest-dev libgmock-dev libssl-dev openssl xvfb xauth fonts-dejavu-core
  qt6-translations-l10n
  clang libclang-rt-14-dev clang-format)
# qt6-translations-l10n: Qt's own buttons and dialogs in Spanish. clang and its runtime libraries:
# the sanitizer build and the fuzz targets (libFuzzer, ASan, UBSan). clang-format: scripts/format.sh.

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
