#!/usr/bin/env bash
# Installs a built tree into a temporary prefix and checks what a clinic's machine gets: the
# program, its shipped data under share/Velquin, the desktop entry and the icon.
# Usage: check-install.sh <build folder>
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

fail=0
expect_file() {
  if [[ ! -f "$prefix/$1" ]]; then
    echo "missing: $1"
    fail=1
  fi
}
[[ -x "$prefix/bin/velquin" ]] || { echo "bin/velquin is not an installed program"; fail=1; }
for item in VelquinData/VelquinBiology.txt VelquinData/VelquinPresets.txt \
            VelquinData/VelquinTolerance.txt VelquinHolidays/USA.txt VelquinHolidays/Canada.txt \
            VelquinStaff/VelquinDoctors.txt VelquinStaff/VelquinPlanners.txt \
            VelquinStaff/VelquinResidents.txt VelquinUserGuide/Index.htm ReadMe.txt; do
  expect_file "share/Velquin/$item"
done
expect_file share/applications/velquin.desktop
expect_file share/icons/hicolor/scalable/apps/velquin.svg

desktop="$prefix/share/applications/velquin.desktop"
if [[ -f "$desktop" ]]; then
  grep -qx 'Exec=velquin %f' "$desktop" || { echo "desktop entry does not start velquin"; fail=1; }
  grep -qx 'Icon=velquin' "$desktop" || { echo "desktop entry names another icon"; fail=1; }
  if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$desktop" || fail=1
  fi
fi
# Readable by every account, writable by none but the installer.
if find "$prefix/share/Velquin" -type f ! -perm -0444 | grep -q .; then
  echo "shipped data not readable by every account"
  fail=1
fi
if find "$prefix/share/Velquin" -perm /0022 | grep -q .; then
  echo "shipped data writable by group or others"
  fail=1
fi
exit $fail
