#!/usr/bin/env bash
# Renders every clip recipe to a WAV (through the clip test's render path), then measures each
# with sox (length, peak, RMS) and draws a spectrogram PNG beside it, for listening and looking.
#   tools/render-clips.sh [out-dir]     (default build/clips; needs sox: apt-get install sox)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/build/clips}"
mkdir -p "$out"
tests="$root/build/debug/lanecat-tests"
[ -x "$tests" ] || { cmake --preset debug >/dev/null && cmake --build --preset debug -j 8; }
LANECAT_AUDIO_RENDER_DIR="$out" SDL_AUDIODRIVER=dummy "$tests" \
  --gtest_filter='AudioRecipeTest.ClipsRenderToWavFiles' >/dev/null
command -v sox >/dev/null || { echo "WAVs in $out (install sox to measure them)"; exit 0; }
printf '%-28s %8s %8s %8s\n' clip seconds peak rms
for f in "$out"/*.wav; do
  name="$(basename "$f" .wav)"
  # sox expands wildcards in file names ("??????????" is a clip name): pass it literally.
  stats="$(sox --no-glob "$f" -n stat 2>&1)"
  len="$(awk '/Length/ {print $3}' <<<"$stats")"
  peak="$(awk '/Maximum amplitude/ {a=$3} /Minimum amplitude/ {b=-$3} END {print (a>b?a:b)}' <<<"$stats")"
  rms="$(awk '/RMS     amplitude/ {print $3}' <<<"$stats")"
  printf '%-28s %8.3f %8.3f %8.3f\n' "$name" "$len" "$peak" "$rms"
  sox --no-glob "$f" -n spectrogram -x 600 -t "$name" -o "${f%.wav}.png" || true
done
