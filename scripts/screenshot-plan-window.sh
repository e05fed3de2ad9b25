#!/usr/bin/env bash
# Writes pictures of the plan window for review: plan-window.png as the GUI tests draw it
# (offscreen, Fusion, DejaVu Sans 9). Usage: scripts/screenshot-plan-window.sh [build-dir] [out-dir]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build}"
out="${2:-$build/screenshots}"
cmake --build "$build" --target test_plan
mkdir -p "$out"
VELQUIN_SCREENSHOT_DIR="$out" "$build/bin/test_plan" --gtest_filter='PlanWindowTest.Screenshot'
echo "Pictures in $out"
