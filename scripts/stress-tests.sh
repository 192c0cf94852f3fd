#!/usr/bin/env bash
# Runs the test suite under load to find tests that fail only when the machine is busy: every
# CTest entry three times at once beside `stress-ng --cpu $(nproc)`, then lists each test that
# failed (GoogleTest case and program) and exits non-zero when any did. Builds nothing: run
# scripts/build.sh first.
#
#   scripts/stress-tests.sh [--build DIR] [--copies N] [--jobs N] [--rounds N]
#                           [--timeout S] [--deadline S] [REGEX]
#
# REGEX picks CTest entries by name (default: all). Entries are run through ctest so the
# environment CTest gives them stays (TZ, the platform, the private cupsd and keyring). Entries
# with a fixture or a resource lock share one service, so their copies run one after another
# (still beside the load); the others run --copies at once, --jobs entries at a time.
# --timeout bounds each copy (ctest's own time-out), --deadline the whole run: no entry starts
# after it. stress-ng stops when the script ends, however it ends.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

build="${KORDAL_BUILD_DIR:-$root/build}"
copies=3
jobs=2
rounds=1
timeout=600
deadline=5400
regex=""
while [ $# -gt 0 ]; do
  case "$1" in
  --build) build="$2"; shift 2 ;;
  --copies) copies="$2"; shift 2 ;;
  --jobs) jobs="$2"; shift 2 ;;
  --rounds) rounds="$2"; shift 2 ;;
  --timeout) timeout="$2"; shift 2 ;;
  --deadline) deadline="$2"; shift 2 ;;
  -h | --help) sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
  -*) echo "unknown option $1" >&2; exit 2 ;;
  *) regex="$1"; shift ;;
  esac
done
build="$(cd "$build" && pwd)"
if [ ! -f "$build/CTestTestfile.cmake" ]; then
  echo "$build has no tests: run scripts/build.sh first" >&2
  exit 2
fi
command -v stress-ng >/dev/null || { echo "stress-ng is missing (scripts/install-deps.sh)" >&2; exit 2; }

work="$(mktemp -d "${TMPDIR:-/tmp}/kordal-stress-XXXXXX")"
stress_pid=""
cleanup() {
  if [ -n "$stress_pid" ] && kill -0 "$stress_pid" 2>/dev/null; then
    kill -TERM "$stress_pid" 2>/dev/null || true
    wait "$stress_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The entries, one a line: "<name> <shared>", shared being 1 for an entry with a fixture or a
# resource lock (its copies must not overlap).
ctest --test-dir "$build" --show-only=json-v1 >"$work/tests.json"
cat >"$work/list.cmake" <<'EOF'
file(READ "${JSON}" json)
string(JSON count LENGTH "${json}" tests)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON name GET "${json}" tests ${i} name)
  set(shared 0)
  string(JSON props ERROR_VARIABLE none GET "${json}" tests ${i} properties)
  if(NOT none)
    string(JSON n LENGTH "${props}")
    if(n GREATER 0)
      math(EXPR lastp "${n} - 1")
      foreach(p RANGE ${lastp})
        string(JSON prop GET "${props}" ${p} name)
        if(prop MATCHES "^(FIXTURES_SETUP|FIXTURES_CLEANUP|FIXTURES_REQUIRED|RESOURCE_LOCK|RUN_SERIAL)$")
          set(shared 1)
        endif()
      endforeach()
    endif()
  endif()
  message("${name} ${shared}")
endforeach()
EOF
cmake -DJSON="$work/tests.json" -P "$work/list.cmake" 2>"$work/entries.all"
# Fixture setups and clean-ups run as part of the entries that need them.
grep -Ev '^kordal_[a-z0-9_]*_(start|stop) ' "$work/entries.all" >"$work/entries" || true
if [ -n "$regex" ]; then
  while read -r name shared; do
    if [[ "$name" =~ $regex ]]; then echo "$name $shared"; fi
  done <"$work/entries" >"$work/entries.picked"
  mv "$work/entries.picked" "$work/entries"
fi
total="$(wc -l <"$work/entries")"
if [ "$total" -eq 0 ]; then
  echo "no CTest entry matches '${regex}'" >&2
  exit 2
fi

cpus="$(nproc)"
echo "== $total entries, $copies copies each, $rounds round(s), beside stress-ng --cpu $cpus"
stress-ng --cpu "$cpus" --timeout "$((deadline + timeout))s" --quiet >/dev/null 2>&1 &
stress_pid=$!
started=$SECONDS

# One copy of an entry; its log and exit status in the work folder.
run_copy() {
  local name="$1" round="$2" copy="$3"
  local log="$work/log/$name.$round.$copy"
  local status=0
  ctest --test-dir "$build" -R "^${name}\$" --output-on-failure --timeout "$timeout" \
    >"$log" 2>&1 || status=$?
  echo "$status" >"$log.status"
}

# Every copy of an entry at once.
run_together() {
  local name="$1" round="$2" c
  for c in $(seq 1 "$copies"); do run_copy "$name" "$round" "$c" & done
  wait
}

# The entries that share a service or a folder, each copy after the other, in one queue beside
# the rest: two of them never overlap.
run_queue() {
  local round name c
  for round in $(seq 1 "$rounds"); do
    for name in "${queue[@]}"; do
      for c in $(seq 1 "$copies"); do
        [ $((SECONDS - started)) -lt "$deadline" ] || { touch "$work/late.$name.$round.$c"; continue; }
        run_copy "$name" "$round" "$c"
      done
    done
  done
}

mkdir -p "$work/log"
queue=()
pool=()
while read -r name shared; do
  if [ "$shared" = 1 ] || [[ "$name" != *_tests* ]]; then queue+=("$name"); else pool+=("$name"); fi
done <"$work/entries"
queue_pid=""
pids=()
running() {
  local n=0 pid
  for pid in "${pids[@]}"; do if kill -0 "$pid" 2>/dev/null; then n=$((n + 1)); fi; done
  echo "$n"
}
if [ ${#queue[@]} -gt 0 ]; then
  run_queue &
  queue_pid=$!
fi
for round in $(seq 1 "$rounds"); do
  for name in "${pool[@]}"; do
    if [ $((SECONDS - started)) -ge "$deadline" ]; then
      touch "$work/late.$name.$round"
      continue
    fi
    while [ "$(running)" -ge "$jobs" ]; do wait -n || true; done
    run_together "$name" "$round" &
    pids+=($!)
  done
done
for pid in "${pids[@]}" $queue_pid; do wait "$pid" || true; done
skipped="$(find "$work" -maxdepth 1 -name 'late.*' | wc -l)"

# What failed: each GoogleTest case by its program, or the entry itself when no case is named
# (a crash, a time-out, a non-GoogleTest check).
: >"$work/failures"
runs=0
for status_file in "$work"/log/*.status; do
  [ -e "$status_file" ] || continue
  runs=$((runs + 1))
  log="${status_file%.status}"
  base="$(basename "$log")"
  name="${base%.*.*}"
  cases="$(sed -n 's/^\[  FAILED  \] \([A-Za-z0-9_/.]*\)[ ,].*(.*/\1/p' "$log" | sort -u)"
  if [ -n "$cases" ]; then
    printf '%s\n' "$cases" | sed "s|^|$name |" >>"$work/failures"
  elif [ "$(cat "$status_file")" != 0 ]; then
    why="failed"
    grep -q '\*\*\*Timeout' "$log" && why="timed out"
    grep -q '\*\*\*Exception' "$log" && why="crashed"
    echo "$name ($why)" >>"$work/failures"
  fi
done

elapsed=$((SECONDS - started))
echo "== $runs copies run in ${elapsed}s"
if [ "$skipped" -gt 0 ]; then echo "== $skipped copies not started: the deadline of ${deadline}s passed"; fi
if [ -s "$work/failures" ]; then
  echo "== Failed (program, test, copies that failed):"
  sort "$work/failures" | uniq -c | awk '{c=$1; $1=""; sub(/^ /,""); printf "  %s  (%d)\n", $0, c}'
  count="$(sort -u "$work/failures" | wc -l)"
  echo "== $count failing tests"
  if [ -n "${KORDAL_STRESS_LOGS:-}" ]; then
    mkdir -p "$KORDAL_STRESS_LOGS"
    cp "$work"/log/* "$KORDAL_STRESS_LOGS"/
    echo "== logs in $KORDAL_STRESS_LOGS"
  fi
  exit 1
fi
echo "== no test failed"
[ "$skipped" -eq 0 ] || exit 1
