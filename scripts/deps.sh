#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and test, when they are missing.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-ttf-dev libfontconfig-dev fonts-wqy-microhei
  librecast-dev nlohmann-json3-dev libtomlplusplus-dev zlib1g-dev libdeflate-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth clang python3
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq || true
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
