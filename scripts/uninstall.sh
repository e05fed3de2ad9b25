#!/usr/bin/env bash
# Removes what the last make install put under its prefix, as its install manifest lists it:
# the program, the shipped data, the desktop entry, the icon, the file type and the metainfo.
# Folders the install made and left empty go too (the shipped data's tree, and every folder the
# install recorded as made), and the MIME database and the desktop entry cache of the prefix are
# built again without the plan file type and the desktop entry.
# Usage: uninstall.sh <build folder>
set -euo pipefail
build=$1
manifest="$build/install_manifest.txt"
if [[ ! -f "$manifest" ]]; then
  echo "Nothing to uninstall: $manifest does not exist (make install writes it)."
  exit 0
fi

mime_folders=()
application_folders=()
while IFS= read -r file || [[ -n "$file" ]]; do
  [[ -n "$file" ]] || continue
  if [[ "$file" != /* ]]; then
    echo "skipped, not an absolute path: $file"
    continue
  fi
  case "$file" in
    */share/mime/packages/velquin.xml) mime_folders+=("${file%/packages/velquin.xml}") ;;
    */share/applications/org.velquin.velquin.desktop)
      application_folders+=("${file%/org.velquin.velquin.desktop}") ;;
  esac
  if [[ -e "$file" || -L "$file" ]]; then
    rm -f -- "$file"
    echo "removed $file"
  fi
  # The folders of this program only: the shipped data's tree.
  folder=$(dirname -- "$file")
  while [[ "$folder" == */share/Velquin || "$folder" == */share/Velquin/* ]]; do
    rmdir -- "$folder" 2>/dev/null || break
    folder=$(dirname -- "$folder")
  done
done < "$manifest"

for mime in "${mime_folders[@]}"; do
  [[ -d "$mime" ]] || continue
  if [[ -d "$mime/packages" ]] && [[ -n "$(ls -A "$mime/packages")" ]]; then
    if command -v update-mime-database >/dev/null; then
      update-mime-database "$mime" >/dev/null 2>&1 || true
    fi
  else
    # No definition is left: the database built from them is of no use.
    rm -rf -- "$mime"
  fi
done
# The desktop entry cache (mimeinfo.cache) the install built: built again from the entries
# left, or removed with the last of them.
for applications in "${application_folders[@]}"; do
  [[ -d "$applications" ]] || continue
  if compgen -G "$applications/*.desktop" >/dev/null; then
    if command -v update-desktop-database >/dev/null; then
      update-desktop-database "$applications" >/dev/null 2>&1 || true
    fi
  else
    rm -f -- "$applications/mimeinfo.cache"
  fi
done
# The folders the install made (its record, install_folders.txt), deepest first, each once it
# is empty; a folder that was there before the install is not in the record and stays.
folders="$build/install_folders.txt"
if [[ -f "$folders" ]]; then
  while IFS= read -r folder; do
    [[ "$folder" == /* && -d "$folder" ]] || continue
    rmdir -- "$folder" 2>/dev/null && echo "removed $folder/" || true
  done < <(awk 'NF { print length($0) "\t" $0 }' "$folders" | sort -rn | cut -f2-)
  rm -f -- "$folders"
fi
rm -f -- "$manifest"
