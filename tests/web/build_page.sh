#!/usr/bin/env bash
# Builds the page for the page tests as scripts/web does, from the preset web
# into build-web/, where what is built stays for the next run: only what
# changed is built again. Skipped without emscripten.
#
# build_page.sh PROJECT-DIR
set -u
# shellcheck source=../support/shell.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/shell.sh"
command -v emcc >/dev/null || skip "emscripten is not installed (Debian package emscripten)"
cd "$1" || fail "no project at $1"
cmake --preset web >/dev/null || fail "cannot configure the preset web"
cmake --build --preset web || fail "the page does not build"
