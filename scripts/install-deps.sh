#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need,
# only when one is missing, so a second run costs nothing.
set -euo pipefail

packages=(
  cmake ninja-build g++ ccache pkg-config
  qt6-base-dev libqt6sql6-sqlite libqt6sql6-psql libpq-dev qt6-svg-dev qtkeychain-qt6-dev
  libcurl4-openssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev clang
  postgresql python3-aiosmtpd
  fonts-dejavu-core xvfb poppler-utils
  appstream shared-mime-info desktop-file-utils libglib2.0-bin
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing missing packages: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
