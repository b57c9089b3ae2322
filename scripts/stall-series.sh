#!/usr/bin/env bash
# The outside-in stall series (bench/bench_stalls.cpp): builds the benchmark and the pinger that
# watches the window from another process, and runs them on a virtual X display under openbox.
# Options go to the benchmark: scripts/stall-series.sh --benchmark_filter=CopyAndPasteOut
# MOZHOU_BENCH_MEGABYTES=10,50 runs other sizes of the size-bound cases.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
scripts/ensure-packages.sh "${BUILD_PACKAGES[@]}" "${RUNTIME_PACKAGES[@]}" "${WM_TEST_PACKAGES[@]}" \
  libbenchmark-dev libxcb1-dev manpages-zh cups printer-driver-cups-pdf
install_font_aliases
[ -f build/build.ninja ] && cmake -S . -B build -DMOZHOU_BENCHMARKS=ON >/dev/null
BUILD_TARGETS=(bench_stalls windowping)
configure_and_build build -DMOZHOU_BENCHMARKS=ON
scripts/start-cups.sh || echo "CUPS could not be started: the print case will be skipped" >&2
exec scripts/with-window-manager.sh build/bench/bench_stalls "$@"
