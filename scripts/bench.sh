#!/usr/bin/env bash
# bench.sh [benchmark arguments...]: builds the benchmark program in release mode in its own
# build folder (build/bench), runs every figure several times, counts under callgrind the
# instructions per point of each ingest form, those of a settings-file load, of a form
# description's read and of two layout figures at two sizes, of the first paint of a million
# points, of a data file's save and load, and of the floors they are held against, times a
# new user's first start (scripts/run.sh on a fresh clone, 2 cores, no compiler cache) beside
# the full build of the same clone on the same cores, and prints one table: figure, ours, peer, raw limit, ratio, goal, and "met",
# "missed" or (a line without a goal) "info" as each line's last word.
# PRAVIX_BENCH_REPETITIONS sets the runs per figure (5); the table shows medians over the runs.
# A goal against the peer (and the AddLabel growth) is judged on pairs: both sides' passes taken
# in turn within one run, each timed on its own, the verdict on the median of the pairs' ratios
# (bench/BenchSupport.h: TimePairs), which a slow stretch of the machine leaves as it is.
# PRAVIX_BENCH_JOBS sets the build's parallel jobs (4).
# PRAVIX_BENCH_FIRST_START=0 skips the first-start figures (half an hour on two cores); their
# lines then read "missed".
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/setup.sh

dir=build/bench
launcher=()
if command -v ccache > /dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
mkdir -p build
# Line tables (-g1) let callgrind name the source lines the instructions come from; they do
# not change the code. At -O3, g++ 12 warns of overlapping copies inside std::string's own
# concatenation that cannot happen (a known fault of that compiler): that warning is off here.
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O3 -DNDEBUG -g1 -Wno-restrict" -DPRAVIX_BENCH=ON \
  "${launcher[@]}" > "$dir.configure.log" 2>&1 || { cat "$dir.configure.log"; exit 1; }
cmake --build "$dir" -j "${PRAVIX_BENCH_JOBS:-4}" --target pravix_bench > "$dir.build.log" 2>&1 || {
  tail -50 "$dir.build.log"; exit 1; }

# The program writes the frames it painted as PNGs into the folder it runs in. The runs of
# all figures are shuffled together, so that ours and the peer's share the machine's quiet
# and busy minutes instead of each taking the minutes its turn fell in.
cd "$dir/bench"
export QT_QPA_PLATFORM=offscreen
./pravix_bench --benchmark_repetitions="${PRAVIX_BENCH_REPETITIONS:-5}" --benchmark_report_aggregates_only=true \
  --benchmark_enable_random_interleaving=true --benchmark_out=results.json --benchmark_out_format=json "$@" > run.log

# Instructions per point: one ingest of 200,000 points into a warm ring per form, counted
# inside the function that adds them and nowhere else.
points=200000
for form in standard compact compact_interval full_feature peer; do
  function=IngestPointsOurs
  [ "$form" = peer ] && function=IngestPointsPeer
  valgrind --tool=callgrind --callgrind-out-file="callgrind.$form.out" "--toggle-collect=$function*" \
    ./pravix_bench "--count-ingest=$form:$points" > "callgrind.$form.log" 2>&1 || true
  echo "$form $(sed -n 's/^totals: *\([0-9]*\).*/\1/p' "callgrind.$form.out")"
done | python3 -c "import json, sys; print(json.dumps({w[0]: int(w[1]) / $points for w in map(str.split, sys.stdin)
                                                  if len(w) == 2}))" > instructions.json

# Instructions of one settings-file load and of one form description read and freed, each at
# two sizes, counted inside that work alone: their ratios are the growth whatever else the
# machine is doing.
for figure in settings:4000:LoadSettingsOurs settings:8000:LoadSettingsOurs \
              form:2000:ReadAndFreeFormOurs form:4000:ReadAndFreeFormOurs; do
  IFS=: read -r kind size function <<< "$figure"
  valgrind --tool=callgrind --callgrind-out-file="callgrind.${kind}_$size.out" "--toggle-collect=$function*" \
    ./pravix_bench "--count-$kind=$size" > "callgrind.${kind}_$size.log" 2>&1 || true
  echo "$kind/$size $(sed -n 's/^totals: *\([0-9]*\).*/\1/p' "callgrind.${kind}_$size.out")"
done | python3 -c "import json, sys; print(json.dumps({w[0]: int(w[1]) for w in map(str.split, sys.stdin)
                                                  if len(w) == 2}))" > counted_instructions.json

# Instructions of the two layout figures at two sizes each (a file that makes the labels,
# loaded and painted; labels and X axes added from code, painted), of the first paint of a
# million points and of its floor (the same frame painted without its points, and one tight
# pass over the points' records), of the settings load's fuller floor (the file read, its
# channels made, its values converted), and of one save and one load of a data file of a
# million points, the plot's and each floor's (the same work done plainly), each counted in
# that work alone and added to the counted figures.
for figure in "label-count-file/8000|--count-label-count-file=8000|LoadCountedLabelsOurs" \
              "label-count-file/16000|--count-label-count-file=16000|LoadCountedLabelsOurs" \
              "add-from-code/2000|--count-add-from-code=2000|AddObjectsOurs" \
              "add-from-code/4000|--count-add-from-code=4000|AddObjectsOurs" \
              "frame/first_paint|--count-frame=first_paint|PaintFrameOurs" \
              "frame/floor|--count-frame=floor|PaintFrameOurs FrameFloorPass" \
              "settings_fuller_floor/8000|--count-settings-floor=8000|LoadSettingsFullerFloor" \
              "data_file/save/ours|--count-data-file=save/ours|SaveDataFileOurs" \
              "data_file/save/floor|--count-data-file=save/floor|SaveDataFileFloor" \
              "data_file/load/ours|--count-data-file=load/ours|LoadDataFileOurs" \
              "data_file/load/floor|--count-data-file=load/floor|LoadDataFileFloor"; do
  IFS='|' read -r name option functions <<< "$figure"
  out="callgrind.${name//\//_}.out"
  toggles=()
  for function in $functions; do toggles+=("--toggle-collect=$function*"); done
  valgrind --tool=callgrind --callgrind-out-file="$out" "${toggles[@]}" ./pravix_bench "$option" > "${out%.out}.log" 2>&1 || true
  echo "$name $(sed -n 's/^totals: *\([0-9]*\).*/\1/p' "$out")"
done | python3 -c "import json, sys
counted = json.load(open('counted_instructions.json'))
counted.update({w[0]: int(w[1]) for w in map(str.split, sys.stdin) if len(w) == 2})
json.dump(counted, open('counted_instructions.json', 'w'))"

# A new user's first start: a fresh clone of this commit, the packages installed, two cores,
# no compiler cache, until scripts/run.sh has saved its screenshot. Then the full build of the
# same clone (product, tools and tests) in a folder of its own, on the same cores. Their ratio
# is taken on processor time, which whatever else runs beside them does not change; the wall
# seconds tell a new user what to expect.
if [ "${PRAVIX_BENCH_FIRST_START:-1}" = 0 ]; then
  echo '{"note": "not measured"}' > first_start.json
else
  clone=$(mktemp -d)
  git -C "$root" clone -q "$root" "$clone/pravix"
  uncached=(env -u DISPLAY -u CMAKE_CXX_COMPILER_LAUNCHER -u CMAKE_C_COMPILER_LAUNCHER CCACHE_DISABLE=1 taskset -c 0,1)
  # Prints "<wall seconds> <processor seconds>" of the command with its children, or "None None".
  timed() {
    local TIMEFORMAT='%R %U %S' times status=0
    times=$( { time { (cd "$clone/pravix" && "${uncached[@]}" "$@") >> first_start.log 2>&1; }; } 2>&1 ) || status=1
    if [ "$status" = 0 ]; then
      awk '{print $1, $2 + $3}' <<< "$times"
    else
      echo None None
    fi
  }
  : > first_start.log
  read -r first first_cpu <<< "$(timed scripts/run.sh)"
  shot=False
  if [ "$first" != None ] && [ -s "$clone/pravix/build/screenshot.png" ]; then
    shot=True
    cp "$clone/pravix/build/screenshot.png" first_start_screenshot.png
  fi
  read -r full full_cpu <<< "$(timed scripts/build.sh build/full)"
  python3 -c "import json; print(json.dumps({'seconds': $first, 'cpu_seconds': $first_cpu, 'screenshot': $shot,
                                             'full_build_seconds': $full, 'full_build_cpu_seconds': $full_cpu}))" \
    > first_start.json
  rm -rf "$clone"
fi

python3 "$root/scripts/bench_table.py" results.json instructions.json first_start.json counted_instructions.json
