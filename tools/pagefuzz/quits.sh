#!/usr/bin/env bash
# Quits the page fuzz at random moments, many times over: one run a seed,
# each quitting at its seed's moment with pages under way, and says how
# many crashed, how many ended with another status (5: the run itself saw
# its process outlive the quit by 2 s), and how long the quits took (from
# the quit to the process's end, wall clock, less the time the fuzz's own
# local server took to stop: it stands in for the far end).
#
#   tools/pagefuzz/quits.sh PAGEFUZZ FIRST_SEED LAST_SEED [JOBS] [-- more pagefuzz options]
#   tools/pagefuzz/quits.sh build/tools/pagefuzz/pagefuzz 1 1000 3
#
# The output of every run that did not end cleanly, or took 2 s or more to
# quit, is kept in $QUITS_LOGS (a new folder under /tmp by default).
# Exit status: 0 when every run quit cleanly within 2 s.
set -euo pipefail

if [ $# -lt 3 ]; then
  sed -n '2,12p' "$0"
  exit 1
fi
fuzz=$(realpath "$1")
first=$2
last=$3
jobs=${4:-3}
shift $(($# >= 4 ? 4 : 3))
[ "${1:-}" = "--" ] && shift
logs=${QUITS_LOGS:-$(mktemp -d /tmp/pagefuzz-quits-XXXXXX)}
mkdir -p "$logs"

one() {
  local seed=$1
  shift
  local log="$logs/seed-$seed.log"
  local status=0
  timeout -s KILL 180 "$fuzz" --pages 40 --seed "$seed" --quit-at-random "$@" >"$log" 2>&1 || status=$?
  local ended
  ended=$EPOCHREALTIME
  local quit
  quit=$(sed -n 's/^pagefuzz: quit .*; at \([0-9.]*\)$/\1/p' "$log")
  local ms=-1
  local server
  server=$(sed -n 's/^pagefuzz: .*the local server took \([0-9]*\) ms to stop$/\1/p' "$log")
  [ -n "$quit" ] && ms=$(echo "($ended - $quit) * 1000 / 1 - ${server:-0}" | bc)
  echo "$seed $status $ms"
  if [ "$status" = 0 ] && [ "$ms" -ge 0 ] && [ "$ms" -lt 2000 ]; then
    rm -f "$log"
  fi
}
export -f one
export fuzz logs

seq "$first" "$last" | xargs -P "$jobs" -I{} bash -c 'one "$@"' _ {} "$@" >"$logs/results.txt"

results="$logs/results.txt"
# Crashes are signals (a status of 128 and more; 137 also a run killed after 180 s).
crashed=$(awk '$2 >= 128 { printf " %s(%s)", $1, $2 }' "$results")
failed=$(awk '$2 != 0 && $2 < 128 { printf " %s(%s)", $1, $2 }' "$results")
unquit=$(awk '$2 == 0 && $3 < 0 { printf " %s", $1 }' "$results")
slow=$(awk '$2 == 0 && $3 >= 2000 { printf " %s(%s ms)", $1, $3 }' "$results")
count() { wc -w <<<"$1"; }
echo "quits: $(wc -l <"$results") runs; $(count "$crashed") crashed$crashed; $(count "$failed") other status$failed;" \
  "$(count "$unquit") never quit$unquit"
awk '$2 == 0 && $3 >= 0 { print $3 }' "$results" | sort -n | awk -v slow="$slow" -v slowCount="$(awk '$2 == 0 && $3 >= 2000' "$results" | wc -l)" '
  { t[++n] = $1 }
  END {
    if (n > 0)
      printf "quits: quit to end: median %d ms, 90th %d ms, longest %d ms; %d of 2 s or more%s\n",
        t[int((n + 1) / 2)], t[int(n * 0.9 + 0.5)], t[n], slowCount, slow
  }'
echo "quits: logs of the runs above in $logs"
[ -z "$crashed$failed$unquit$slow" ]
