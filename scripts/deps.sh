#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the game need, when any is missing.
# Sourced by the other scripts; cheap when everything is present.
set -euo pipefail

LANECAT_PACKAGES=(
  g++ cmake ninja-build pkg-config
  libsdl2-dev libsdl2-mixer-dev libbullet-dev librecast-dev nlohmann-json3-dev libglm-dev
  libstb-dev libgtest-dev libgmock-dev libbenchmark-dev
  libgl1-mesa-dri libegl1 fonts-noto-cjk xvfb xauth
  clang libclang-rt-dev
)

lanecat_install_deps() {
  local missing=()
  local p
  for p in "${LANECAT_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# What every script that builds begins with: installs what is missing (nothing runs apt-get when
# all is there), configures PRESET quietly and builds TARGETs (everything when none) on JOBS
# jobs. The build's own output is the caller's to keep or drop.
#   lanecat_build PRESET JOBS [TARGET...]
lanecat_build() {
  local preset=$1 jobs=$2
  shift 2
  lanecat_install_deps
  cmake --preset "$preset" >/dev/null
  local targets=()
  [ $# -gt 0 ] && targets=(--target "$@")
  cmake --build --preset "$preset" -j "$jobs" "${targets[@]}"
}
