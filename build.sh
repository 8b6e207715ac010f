#!/usr/bin/env bash
# Set-up, build and test of Hollam and Brolux on Debian 12.
#   ./build.sh run    installs what is missing, builds build/release and starts Hollam
#   ./build.sh test   installs what is missing, builds build/test with sanitizers and runs ctest
#   ./build.sh build  installs what is missing and builds build/release
#   ./build.sh fuzz   builds the libFuzzer targets with clang in build/fuzz
#   ./build.sh tsan   builds the tests of threaded code with ThreadSanitizer in build/tsan and runs them
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(
    build-essential cmake ninja-build pkg-config clang ccache clang-format
    qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev qt6-image-formats-plugins
    libgeos-dev libpolyclipping-dev zlib1g-dev libminizip-dev libmimalloc-dev
    libjpeg-dev libpng-dev libtiff-dev libopenjp2-7-dev libmng-dev
    libglu1-mesa-dev libgl-dev libgl1-mesa-dri
    libgtest-dev libgmock-dev libbenchmark-dev libdxflib-dev libnest2d-dev libnlopt-cxx-dev admesh python3-ezdxf librecad poppler-utils unzip zip
    libcgal-dev libgmp-dev libmpfr-dev linuxcnc-uspace
    fonts-liberation xvfb xauth
)

install_missing_packages() {
    local missing=() p
    for p in "${PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
    done
    ((${#missing[@]})) || return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y "${missing[@]}"
}

jobs() { nproc 2>/dev/null || echo 4; }

configure_and_build() {
    local dir=$1 type=$2
    shift 2
    local launcher=()
    if command -v ccache >/dev/null 2>&1; then
        # Paths relative to the tree, so clones and worktrees share the cache; the sources
        # that use the precompiled Qt headers are cached too.
        export CCACHE_BASEDIR="$PWD"
        export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
        launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    fi
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "${launcher[@]}" "$@"
    cmake --build "$dir" -j "$(jobs)"
}

# Test executables and test names that hold threaded code.
TSAN_TARGETS=(test_core test_platform test_drawing test_geokernel)
TSAN_TESTS='MemSnapshot|MioMemFile|PrivateProfile|IniFile|IniSave|DrawingEntryTest|UndoTest|DrawingSaveSafetyTest.SaveDuringABackup|RecordPool'

configure_tsan() {
    local launcher=()
    if command -v ccache >/dev/null 2>&1; then
        export CCACHE_BASEDIR="$PWD"
        launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    fi
    cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" \
        -DHOLLAM_SANITIZE=OFF -DHOLLAM_TESTS=ON \
        -DCMAKE_C_FLAGS="-fsanitize=thread -fno-omit-frame-pointer" \
        -DCMAKE_CXX_FLAGS="-fsanitize=thread -fno-omit-frame-pointer" \
        -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=thread"
}

start_hollam() {
    local exe=build/release/apps/hollam/Hollam
    if [ ! -x "$exe" ]; then
        echo "Hollam is not built yet: the application shell is still to come." >&2
        exit 1
    fi
    exec "$exe" "$@"
}

command=${1:-}
[ $# -gt 0 ] && shift
case "$command" in
    run)
        install_missing_packages
        configure_and_build build/release Release -DHOLLAM_TESTS=OFF
        start_hollam "$@"
        ;;
    build)
        install_missing_packages
        configure_and_build build/release Release -DHOLLAM_TESTS=OFF
        ;;
    test)
        install_missing_packages
        # Line tables are all the sanitizers' reports need, at a third of the disk.
        configure_and_build build/test RelWithDebInfo -DHOLLAM_SANITIZE=ON -DHOLLAM_TESTS=ON \
            -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
        ctest --test-dir build/test --output-on-failure -j "$(jobs)"
        ;;
    fuzz)
        install_missing_packages
        configure_and_build build/fuzz RelWithDebInfo -DHOLLAM_FUZZ=ON -DHOLLAM_TESTS=OFF \
            -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
        ;;
    tsan)
        install_missing_packages
        configure_tsan
        cmake --build build/tsan -j "$(jobs)" --target "${TSAN_TARGETS[@]}"
        TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/tests/support/tsan.supp" \
            ctest --test-dir build/tsan --output-on-failure -j "$(jobs)" -R "$TSAN_TESTS"
        ;;
    *)
        echo "usage: $0 run|test|build|fuzz|tsan" >&2
        exit 2
        ;;
esac
