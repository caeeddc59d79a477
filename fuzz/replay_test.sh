#!/bin/sh
# fuzz/replay_test.sh REPLAY TARGET project|corpus
#
# Replays through REPLAY (a fuzz target built with fuzz_replay.cpp) the
# seeds that scripts/fuzz gives the fuzzer of TARGET: the project's, with
# the findings kept under tests/fixtures/regressions/TARGET/, or those of
# the shared corpus, skipped (status 77) without it.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
if [ "$3" = corpus ] && [ ! -d "$root/../shared/corpus" ]; then
  echo "no shared corpus at $root/../shared/corpus"
  exit 77
fi
seeds=$(mktemp -d)
trap 'rm -rf "$seeds"' EXIT
"$root/scripts/fuzz" --seeds "$2" "$seeds" "$3"
if [ "$3" = project ]; then
  "$1" "$seeds/" "$root/tests/fixtures/regressions/$2/"
else
  "$1" "$seeds/"
fi
