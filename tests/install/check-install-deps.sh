#!/usr/bin/env bash
# The set-up's package check, run against a stand-in dpkg-query and apt-get: a package that is
# installed with its triggers still pending (as during an unattended upgrade) counts as present,
# so nothing is installed; a package that is missing is installed by an apt-get told to wait for
# the package locks rather than fail at once.
set -euo pipefail
script=$(cd "$(dirname "$0")/../../scripts" && pwd)/install-deps.sh
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail=0

fake_tools() { # $1: the status dpkg-query gives every package, $2: a package it calls missing
  rm -rf "$scratch/bin" && mkdir -p "$scratch/bin"
  cat >"$scratch/bin/dpkg-query" <<DPKG
#!/usr/bin/env bash
for a in "\$@"; do p=\$a; done
if [ "\$p" = "$2" ]; then echo -n "deinstall ok config-files"; else echo -n "$1"; fi
DPKG
  cat >"$scratch/bin/apt-get" <<'APT'
#!/usr/bin/env bash
echo "$*" >>"$APT_LOG"
APT
  cat >"$scratch/bin/locale" <<'LOC'
#!/usr/bin/env bash
printf 'C.utf8\nde_DE.utf8\nfr_FR.utf8\n'
LOC
  # The script asks for the account only to decide on sudo.
  cat >"$scratch/bin/id" <<'ID'
#!/usr/bin/env bash
echo 0
ID
  chmod +x "$scratch/bin"/*
}

run_case() { # name, status, missing package, expected apt-get calls
  fake_tools "$2" "$3"
  : >"$scratch/apt.log"
  if ! APT_LOG="$scratch/apt.log" PATH="$scratch/bin:/usr/bin:/bin" bash "$script" \
    >"$scratch/out" 2>&1; then
    echo "$1: the set-up failed:"; cat "$scratch/out"; fail=1; return
  fi
  local calls
  calls=$(wc -l <"$scratch/apt.log")
  if [ "$calls" -ne "$4" ]; then
    echo "$1: apt-get called $calls times, expected $4:"; cat "$scratch/apt.log"; fail=1
  fi
  if [ "$4" -gt 0 ] && grep -vq 'DPkg::Lock::Timeout=' "$scratch/apt.log"; then
    echo "$1: apt-get does not wait for the package locks:"; cat "$scratch/apt.log"; fail=1
  fi
  if [ "$4" -gt 0 ] && ! grep -q "install .* $3\$" "$scratch/apt.log"; then
    echo "$1: the missing package $3 is not installed:"; cat "$scratch/apt.log"; fail=1
  fi
}

run_case "all installed" "install ok installed" "" 0
run_case "triggers pending" "install ok triggers-pending" "" 0
run_case "triggers awaited" "install ok triggers-awaited" "" 0
run_case "one missing" "install ok installed" "qt6ct" 2
run_case "one missing while others await triggers" "install ok triggers-pending" "xvfb" 2
if [ "$fail" -eq 0 ]; then echo "install-deps: 5 cases passed"; fi
exit $fail
