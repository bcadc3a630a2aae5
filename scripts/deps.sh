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

# Installs those of the Debian packages named that are missing; apt-get runs only then.
lanecat_install() {
  local missing=()
  local p
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=900 update -qq
  "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${missing[@]}"
}

lanecat_install_deps() { lanecat_install "${LANECAT_PACKAGES[@]}"; }

# Configures PRESET quietly and builds TARGETs (everything when none) on JOBS jobs; the build's
# own output is the caller's to keep or drop.
#   lanecat_configure_build PRESET JOBS [TARGET...]
lanecat_configure_build() {
  local preset=$1 jobs=$2
  shift 2
  cmake --preset "$preset" >/dev/null
  local targets=()
  [ $# -gt 0 ] && targets=(--target "$@")
  cmake --build --preset "$preset" -j "$jobs" "${targets[@]}"
}

# What every script that builds the game natively begins with: the packages, then the build.
#   lanecat_build PRESET JOBS [TARGET...]
lanecat_build() {
  lanecat_install_deps
  lanecat_configure_build "$@"
}
