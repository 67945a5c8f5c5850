# Shared by scripts/build, scripts/test and scripts/bench.

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build_dir="${VARN_BUILD_DIR:-$root/build}"

packages=(
    cmake ninja-build g++ pkg-config ccache
    juce-modules-source
    libasound2-dev libfreetype-dev libfontconfig1-dev libx11-dev libxext-dev libxinerama-dev
    libxrandr-dev libxcursor-dev libxcomposite-dev libxrender-dev libgl-dev
    zlib1g-dev libpng-dev libjpeg-dev
    fonts-dejavu-core
    locales # the tests build a decimal-comma locale from its sources
    libxsimd-dev
    libgtest-dev libbenchmark-dev
    xvfb xauth libxtst-dev # the editor tests run real windows and click through the X test extension
)

install_dependencies() {
    local missing=()
    local package
    for package in "${packages[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        sudo="sudo"
    fi
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
}

configure_and_build() {
    local launcher=()
    if command -v ccache >/dev/null 2>&1; then
        # Paths relative to the checkout let clones share cached objects.
        export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
        launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
    fi
    if [ ! -f "$build_dir/build.ninja" ]; then
        cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" "$@"
    fi
    cmake --build "$build_dir"
}

bundle_path() {
    find "$build_dir/VarnRozu_artefacts" -maxdepth 3 -name '*.vst3' -type d | head -n 1
}
