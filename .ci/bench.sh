#!/usr/bin/env bash
# Builds and runs the benchmarks and prints their figures: the whole session
# over a pipe (wall time against /bin/true, bytes written against full
# repaints, peak memory), the commands against --version and, with Google
# Benchmark, one NE555 calculation and one screen flush. A missed target is reported, not a failure; the
# script fails only when a build fails or the session goes wrong. Runs as
# root on Debian 12 (or later) and installs what a fresh machine lacks.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=.ci/lib.sh
. .ci/lib.sh

packages=()
command -v cmake >/dev/null || packages+=(cmake)
command -v g++ >/dev/null || packages+=(g++)
command -v make >/dev/null || packages+=(make)
[ -f /usr/include/benchmark/benchmark.h ] || packages+=(libbenchmark-dev)
install_packages "${packages[@]}"

build="build-bench"
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DZIM_BENCHMARKS=ON -DBUILD_TESTING=OFF
cmake --build "$build" -j "$jobs" --target zim zim_peak_rss zim_session_bench zim_micro_bench zim_output_bench \
  zim_command_bench

echo
"$build/bench/zim_session_bench" --runs "${ZIM_BENCH_RUNS:-400}"
echo
"$build/bench/zim_output_bench"
echo
"$build/bench/zim_command_bench" --runs "${ZIM_BENCH_RUNS:-300}"
echo
"$build/bench/zim_micro_bench" --benchmark_counters_tabular=true
