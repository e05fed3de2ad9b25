#!/usr/bin/env bash
# Installs a built tree into a temporary prefix and checks what a clinic's machine gets: the
# program, its shipped data under share/Velquin, the desktop entry, the icon, the metainfo and
# the plan file type, found by name and by content in the prefix's MIME database, and the program
# as its default application in the prefix's desktop entry cache; then that the
# uninstall leaves nothing of it, neither files nor the folders made for them.
# Usage: check-install.sh <build folder> <a plan file the program wrote>
set -euo pipefail
build=$1
plan=$2
scripts=$(cd "$(dirname "$0")" && pwd)
prefix=$(mktemp -d)
scratch=$(mktemp -d)
trap 'rm -rf "$prefix" "$scratch"' EXIT
# A folder that was there before the install (an empty one of the user's own) stays after the
# uninstall; the ones the install made go.
mkdir -p "$prefix/share/icons"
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
expect_file share/applications/org.velquin.velquin.desktop
expect_file share/icons/hicolor/scalable/apps/velquin.svg
expect_file share/mime/packages/velquin.xml
expect_file share/metainfo/org.velquin.velquin.metainfo.xml

# The desktop entry's file name is the metainfo's id, as the desktop's conventions have it.
desktop="$prefix/share/applications/org.velquin.velquin.desktop"
if [[ -f "$desktop" ]]; then
  # The installed program by its full path (PATH may not hold the prefix's bin folder), taking
  # every plan the file manager hands it.
  grep -qxF "Exec=$prefix/bin/velquin %F" "$desktop" ||
    { echo "desktop entry does not start $prefix/bin/velquin with its files: $(grep '^Exec=' "$desktop")"; fail=1; }
  grep -qx 'Icon=velquin' "$desktop" || { echo "desktop entry names another icon"; fail=1; }
  grep -q '^Keywords=.*fractionation;' "$desktop" || { echo "desktop entry has no Keywords"; fail=1; }
  if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$desktop" || fail=1
  fi
fi
metainfo="$prefix/share/metainfo/org.velquin.velquin.metainfo.xml"
if [[ -f "$metainfo" ]]; then
  grep -q '<id>org.velquin.velquin</id>' "$metainfo" || { echo "metainfo has another id"; fail=1; }
  grep -q '<launchable type="desktop-id">org.velquin.velquin.desktop</launchable>' "$metainfo" ||
    { echo "metainfo launches another desktop entry"; fail=1; }
  if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net --pedantic "$metainfo" >"$scratch/appstream.log" 2>&1 ||
      { cat "$scratch/appstream.log"; echo "metainfo does not validate"; fail=1; }
  fi
  # Its screenshots are the program's own, kept in packaging/screenshots at the size given.
  shots=0
  while read -r width height name; do
    shots=$((shots + 1))
    shot="$scripts/../packaging/screenshots/$name"
    if [[ ! -f "$shot" ]]; then
      echo "metainfo names a screenshot that is not kept: $name"
      fail=1
      continue
    fi
    size=$(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print(*struct.unpack(">II", d[16:24])) if d[:8]==b"\x89PNG\r\n\x1a\n" else print("not a PNG")' "$shot")
    [[ "$size" == "$width $height" ]] || { echo "$name is $size, the metainfo says $width $height"; fail=1; }
  done < <(sed -n 's|.*<image type="source" width="\([0-9]*\)" height="\([0-9]*\)">https://[^<]*/\([^/<]*\)</image>.*|\1 \2 \3|p' "$metainfo")
  [[ $shots -eq 2 ]] || { echo "metainfo has $shots screenshots, not 2"; fail=1; }
fi

# The plan file type: the install built the prefix's MIME database; a plan is known by its
# name and, renamed, by its first bytes. Only the prefix's database is asked.
if command -v update-mime-database >/dev/null; then
  [[ -f "$prefix/share/mime/mime.cache" ]] || { echo "install built no MIME database"; fail=1; }
  grep -q ':application/x-velquin-plan:\*\.vqn$' "$prefix/share/mime/globs2" 2>/dev/null ||
    { echo "MIME database has no *.vqn pattern"; fail=1; }
  cp "$plan" "$scratch/Smith_123.vqn"
  cp "$plan" "$scratch/plan-without-extension"
  printf 'not a plan: a text file under a plan name\n' >"$scratch/notes.vqn.txt"
  if command -v gio >/dev/null; then
    type_of() {
      XDG_DATA_HOME="$prefix/share" XDG_DATA_DIRS="$prefix/share" \
        gio info -a standard::content-type "$1" | sed -n 's/^ *standard::content-type: //p'
    }
    for file in Smith_123.vqn plan-without-extension; do
      found=$(type_of "$scratch/$file")
      [[ "$found" == application/x-velquin-plan ]] ||
        { echo "$file is taken for ${found:-nothing}, not a plan"; fail=1; }
    done
    found=$(type_of "$scratch/notes.vqn.txt")
    [[ "$found" != application/x-velquin-plan ]] || { echo "a text file is taken for a plan"; fail=1; }
  fi
fi
# The file manager opens a plan with the program: the install built the prefix's desktop entry
# cache, and the desktop's own lookup (gio) finds the entry for the plan file type.
if command -v update-desktop-database >/dev/null; then
  cache="$prefix/share/applications/mimeinfo.cache"
  grep -qx 'application/x-velquin-plan=org.velquin.velquin.desktop;' "$cache" 2>/dev/null ||
    { echo "install built no desktop entry cache naming the program for plans"; fail=1; }
  if command -v gio >/dev/null; then
    # The desktop takes an entry only when its program can be found: the entry names it by its
    # full path, so it is found with the prefix's bin folder off the PATH, as right after
    # make install PREFIX=~/.local and before the next login.
    mkdir -p "$scratch/config"
    found=$(XDG_DATA_HOME="$prefix/share" XDG_DATA_DIRS="$prefix/share" \
      XDG_CONFIG_HOME="$scratch/config" XDG_CONFIG_DIRS="$scratch/config" \
      gio mime application/x-velquin-plan 2>&1 | sed -n "s/^Default application for .*: //p")
    [[ "$found" == org.velquin.velquin.desktop ]] ||
      { echo "no default application for a plan (${found:-none})"; fail=1; }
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

# The uninstall removes every file the install made, and the folders made for them alone.
cp "$build/install_manifest.txt" "$scratch/manifest"
bash "$scripts/uninstall.sh" "$build" >/dev/null
while IFS= read -r file || [[ -n "$file" ]]; do
  [[ ! -e "$file" ]] || { echo "left after uninstall: ${file#$prefix/}"; fail=1; }
done <"$scratch/manifest"
[[ ! -e "$prefix/share/Velquin" ]] || { echo "left after uninstall: share/Velquin"; fail=1; }
[[ ! -e "$prefix/share/mime" ]] || { echo "left after uninstall: share/mime"; fail=1; }
# The folders the install made are gone, the one that was there before stays.
left=$(cd "$prefix" && find . -mindepth 1 ! -path ./share ! -path ./share/icons | sed 's|^\./||')
[[ -z "$left" ]] || { echo "left after uninstall:" $left; fail=1; }
[[ -d "$prefix/share/icons" ]] || { echo "uninstall removed a folder it did not make: share/icons"; fail=1; }
exit $fail
