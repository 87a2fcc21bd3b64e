#!/usr/bin/env bash
# Runs each fuzz target for a few seconds from its seed corpus: the committed seeds under
# fuzz/seeds and the test fixtures of the same kind (for the product database, the sample and
# the fixture databases that the fuzz build makes as plain SQLite files). A crash, a sanitizer
# report or a broken round trip stops with the failing input saved in the build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-fuzz}
seconds=${2:-15}
fixtures=tests/data
# The readers' targets write files: in memory when the machine has /dev/shm.
shm=/dev/shm
[ -d $shm ] && [ -w $shm ] || shm=$build
tmp=$(mktemp -d "$shm/hyx-fuzz.XXXXXX")
trap 'rm -rf "$tmp"' EXIT

for name in project_file water_file profile_file number product_database; do
    corpus=$build/corpus/$name
    seeds=$build/seeds/$name
    rm -rf "$seeds"
    mkdir -p "$corpus" "$seeds"
    [ -d fuzz/seeds/$name ] && cp fuzz/seeds/$name/* "$seeds"/
    case $name in
        water_file) cp $fixtures/*.h2o "$seeds"/ ;;
        profile_file) cp $fixtures/*.ini $fixtures/*.h2o "$seeds"/ ;;
        product_database) cp "$build"/fuzz/product_database_seeds/*.db "$seeds"/ ;;
    esac
    echo "== fuzz_$name for ${seconds}s"
    (cd "$build" && TMPDIR="$tmp" ./bin/fuzz_$name -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$PWD/crash-$name-" \
        "corpus/$name" "seeds/$name" 2>&1 | grep -E "^#|ERROR|Done|stat::number_of_executed_units|crash-" | tail -4)
done
