#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need,
# only when one is missing, so a second run costs nothing.
set -euo pipefail

packages=(
  cmake ninja-build g++ ccache pkg-config
  qt6-base-dev libqt6sql6-sqlite libqt6sql6-psql libpq-dev qt6-svg-dev qtkeychain-qt6-dev libfontconfig-dev
  libcurl4-openssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev clang
  libxcb-xtest0-dev libxcb-damage0-dev
  postgresql python3-aiosmtpd
  fonts-dejavu-core fonts-noto-core fonts-cantarell xvfb poppler-utils
  appstream shared-mime-info desktop-file-utils libglib2.0-bin
  locales
  at-spi2-core dbus-daemon python3-pyatspi
  qt6ct
)

# The tests also run the windows under these decimal-comma locales (fr_FR groups thousands
# with a narrow no-break space); they are generated from the locales package when missing.
test_locales=(de_DE.UTF-8 fr_FR.UTF-8)

# A package counts as present once it is unpacked and configured: "installed", or installed with
# its triggers still to run ("triggers-pending", "triggers-awaited": an unattended upgrade running
# beside us leaves packages so until it has finished).
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null |
    grep -Eq '^install ok (installed|triggers-pending|triggers-awaited)$'; then
    missing+=("$p")
  fi
done

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

# Another package manager (unattended upgrades, a software centre) may hold the package locks:
# apt waits for them, up to the bound, rather than failing at once.
lock_wait_seconds=900
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing missing packages: ${missing[*]}"
  echo "(apt waits up to $((lock_wait_seconds / 60)) minutes for another package manager to finish)"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get -o DPkg::Lock::Timeout=$lock_wait_seconds update -q
  $SUDO apt-get -o DPkg::Lock::Timeout=$lock_wait_seconds install -y -q --no-install-recommends \
    "${missing[@]}"
fi

# A locale counts as present when `locale -a` lists it ("de_DE.utf8"). A missing one is
# enabled in /etc/locale.gen, so that a later locale-gen (the locales package runs one when it
# is upgraded) keeps it, and generated with the others listed there.
present() {
  local wanted
  wanted=$(printf '%s' "$1" | tr 'A-Z' 'a-z' | tr -d '-')
  locale -a 2>/dev/null | tr 'A-Z' 'a-z' | tr -d '-' | grep -qx "$wanted"
}
generate=0
for l in "${test_locales[@]}"; do
  if ! present "$l"; then
    if grep -Eq "^#? *${l//./\\.} UTF-8" /etc/locale.gen; then
      $SUDO sed -i -E "s/^# *(${l//./\\.} UTF-8)/\\1/" /etc/locale.gen
    else
      echo "$l UTF-8" | $SUDO tee -a /etc/locale.gen >/dev/null
    fi
    generate=1
  fi
done
if [ "$generate" -eq 1 ]; then
  echo "Generating the locales ${test_locales[*]}"
  $SUDO locale-gen
fi
for l in "${test_locales[@]}"; do
  if ! present "$l"; then
    echo "The locale $l could not be generated; the locale tests need it." >&2
    exit 1
  fi
done
