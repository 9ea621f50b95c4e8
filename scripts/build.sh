#!/usr/bin/env bash
# Configures and builds into build/ (or the folder given as $1, with extra cmake flags after it).
# BUILD_TARGETS names the targets to build (all of them when unset).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
shift || true
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
# shellcheck disable=SC2086 # a list of target names
ninja -C "$dir" ${BUILD_TARGETS:-}
