#!/usr/bin/env bash
# Runs a test binary's tests as many fresh processes, a few at a time, and counts how each ended:
# what fails once in hundreds of runs (a race between threads, a heap spoilt at exit) shows here.
#   scripts/stress-tests.sh BINARY FILTER [RUNS] [AT_A_TIME]
# e.g. scripts/stress-tests.sh build-release/tests/test_platform 'TextReplacement.*' 2000 8
# Prints the number of runs that passed, failed and died of a signal, and keeps the output of
# every run that did not pass in a folder it names.
set -euo pipefail
binary=$(realpath "$1")
filter=$2
runs=${3:-2000}
at_a_time=${4:-8}
kept=$(mktemp -d /tmp/stress-tests.XXXXXX)
export QT_QPA_PLATFORM=offscreen BINARY=$binary FILTER=$filter KEPT=$kept

run_once() {
  local output status
  output=$("$BINARY" --gtest_filter="$FILTER" 2>&1) && status=0 || status=$?
  if [ "$status" -eq 0 ]; then
    echo passed
  else
    printf '%s\n' "$output" >"$KEPT/run$1.log"
    [ "$status" -gt 128 ] && echo "signal $((status - 128))" || echo failed
  fi
}
export -f run_once

seq "$runs" | xargs -P "$at_a_time" -I{} bash -c 'run_once {}' | sort | uniq -c
echo "output of the runs that did not pass: $kept"
