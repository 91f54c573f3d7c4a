#!/usr/bin/env bash
# Times the real program from its process start to the first paint of the
# splash window with a catalogue of one million records, against `wc -l` of
# the same file, both in fresh processes, and reports the medians, their
# ratio and the program's peak memory at that moment.
#
#   bench/splash_time.sh [rounds]      (default 7)
#
# Environment: BUILD (default build), PROGRAM (default $BUILD/bin/plavorix),
# CATALOGUE (generated, the default: bench_catalogue's file; perturbed: the
# shipped records again and again, their numbers moved a little), PLATFORM
# (offscreen, the default, or
# xvfb to run under a virtual X display). The catalogue file is written by
# bench_catalogue to /tmp; the working folder is a temporary one, with a
# companion tool that does nothing, so no network is involved.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD:-$here/build}
rounds=${1:-7}
program=${PROGRAM:-$build/bin/plavorix}
[ -x "$program" ] || { echo "build the program first ($program)" >&2; exit 1; }
case "${CATALOGUE:-generated}" in
  generated) catalogue=$("$build/bench/bench_catalogue" --write-file) ;;
  perturbed) catalogue=$("$build/bench/bench_catalogue" --write-perturbed) ;;
  *) echo "CATALOGUE is generated or perturbed" >&2; exit 1 ;;
esac

work=$(mktemp -d /tmp/plavoria-splash.XXXXXX)
trap 'rm -rf "$work"' EXIT
cp "$here/data/planets.csv" "$work/"
ln -s "$catalogue" "$work/ast_com.csv"
printf '#!/bin/sh\nexit 0\n' >"$work/VERFETCH"
chmod +x "$work/VERFETCH"

case "${PLATFORM:-offscreen}" in
  offscreen) run=(env QT_QPA_PLATFORM=offscreen) ;;
  xvfb) run=(xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb) ;;
  *) echo "PLATFORM is offscreen or xvfb" >&2; exit 1 ;;
esac

median() { sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }

splash=() wc=() peak=0
for ((i = 0; i < rounds; i++)); do
  t0=$(date +%s%N)
  wc -l "$catalogue" >/dev/null
  t1=$(date +%s%N)
  wc+=($(((t1 - t0) / 1000)))

  t0=$(date +%s%N)
  out=$(cd "$work" && PLAVORIA_TIME_SPLASH=1 timeout 60 "${run[@]}" "$program" 2>/dev/null | grep "^splash-painted") || { echo "no splash painted" >&2; exit 1; }
  read -r _ t1 kb <<<"$out"
  splash+=($(((t1 - t0) / 1000)))
  ((kb > peak)) && peak=$kb
done
s=$(printf '%s\n' "${splash[@]}" | median)
w=$(printf '%s\n' "${wc[@]}" | median)
echo "rounds: $rounds, catalogue: $(wc -l <"$catalogue") lines, $(($(stat -Lc %s "$catalogue") / 1000000)) MB"
echo "process start -> splash painted: median $((s / 1000)) ms  (all: ${splash[*]} us)"
echo "wc -l of the catalogue:          median $((w / 1000)) ms  (all: ${wc[*]} us)"
awk -v s="$s" -v w="$w" 'BEGIN {printf "ratio: %.1f x wc -l\n", s / w}'
echo "peak memory at the splash: $((peak / 1024)) MB"
