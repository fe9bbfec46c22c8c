#!/usr/bin/env bash
# Builds the fuzz targets (fuzz preset: clang, libFuzzer, ASan, UBSan) and runs
# each one for a while, seeded from the content it parses.
#
#   scripts/fuzz.sh [-t SECONDS] [-j JOBS] [NAME...]
#
# NAME is a target without its "fuzz_" prefix (tile_map, level_file, ...);
# none means all. SECONDS is each target's run time (default 5), JOBS the
# build's parallel jobs (default: ninja's). Inputs that found new paths are
# kept in build/fuzz/corpus/<name> for the next run; an input that crashed a
# target is written to build/fuzz/artifacts/ and the script exits non-zero
# after running the rest.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=5
jobs=""
while getopts "t:j:" opt; do
  case $opt in
    t) seconds=$OPTARG ;;
    j) jobs=$OPTARG ;;
    *) echo "usage: $0 [-t SECONDS] [-j JOBS] [NAME...]" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
case $seconds in ''|*[!0-9]*) echo "fuzz: -t takes whole seconds" >&2; exit 2 ;; esac
case $jobs in *[!0-9]*) echo "fuzz: -j takes a number" >&2; exit 2 ;; esac

# Seed folders of each target, besides its own fuzz/seeds/<name>.
declare -A CONTENT_SEEDS=(
  [tile_map]="content/maps"
  [level_file]="content/levels"
  [health_curve]="content/curves"
  [upgrade_catalogue]="content/upgrades"
  [translation]="content/translations"
  [sound_recipe]="content/audio"
  [scenario_file]="content/scenarios"
)

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz ${jobs:+-j "$jobs"}

out=build/fuzz
mkdir -p "$out/artifacts"

if [ $# -eq 0 ]; then
  names=()
  for src in fuzz/*.cpp; do
    names+=("$(basename "$src" .cpp)")
  done
else
  names=("$@")
fi

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
failed=()
for name in "${names[@]}"; do
  bin="$out/fuzz/fuzz_$name"
  if [ ! -x "$bin" ]; then
    echo "fuzz: no target named '$name'" >&2
    failed+=("$name")
    continue
  fi
  corpus="$out/corpus/$name"
  mkdir -p "$corpus"
  seeds=()
  [ -d "fuzz/seeds/$name" ] && seeds+=("fuzz/seeds/$name")
  for dir in ${CONTENT_SEEDS[$name]:-}; do seeds+=("$dir"); done
  # Targets that write files (the save slots) do it below TMPDIR: keep that
  # in the build folder and start it empty.
  scratch="$out/tmp/$name"
  rm -rf "$scratch"
  mkdir -p "$scratch"
  echo "fuzz: $name for ${seconds}s"
  # -timeout: one input taking this long is a hang, reported like a crash.
  if ! TMPDIR="$PWD/$scratch" "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$out/artifacts/$name-" "$corpus" "${seeds[@]}" >"$out/$name.log" 2>&1; then
    failed+=("$name")
    echo "fuzz: $name FAILED, last lines of $out/$name.log:" >&2
    tail -n 40 "$out/$name.log" >&2
  else
    grep -E '^stat::number_of_executed_units' "$out/$name.log" | sed "s/^/fuzz: $name /" || true
  fi
done

if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzz: failures in ${failed[*]} (inputs in $out/artifacts/)" >&2
  exit 1
fi
echo "fuzz: ${#names[@]} targets ran clean"
