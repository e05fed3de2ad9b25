#!/usr/bin/env bash
# Writes pictures of the graph window, one per graph type, for review.
# Usage: scripts/screenshot-graph-window.sh [build-dir] [out-dir]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build}"
out="${2:-$build/screenshots}"
cmake --build "$build" --target test_graphs
mkdir -p "$out"
VELQUIN_SCREENSHOT_DIR="$out" "$build/bin/test_graphs" --gtest_filter='PlotWndwTest.Screenshot'
echo "Pictures in $out"
