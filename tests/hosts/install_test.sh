#!/usr/bin/env bash
# Installs the given build, and uses it from the README's C program, built through CMake and through pkg-config.
source "$(dirname "$0")/common.sh"
"$1/bin/make_samples"
example=$here/../../examples/thumbnail

# Stripped and then moved: neither may upset the modules' digests or the packages' paths.
cmake --install "$1" --strip --prefix "$scratch/first"
mv first prefix

# With CMake's own choice of build tool, as the README's commands leave it.
cmake -S "$example" -B with-cmake -DCMAKE_PREFIX_PATH="$scratch/prefix"
cmake --build with-cmake

PKG_CONFIG_PATH=$(find "$scratch/prefix" -name pkgconfig)
export PKG_CONFIG_PATH
cc -std=c11 -Wall -Wextra -Wpedantic -Werror "$example/thumbnail.c" -o with-pkg-config \
    $(pkg-config --cflags --libs velkimage) -Wl,-rpath,"$(pkg-config --variable=libdir velkimage)"

for program in with-cmake/thumbnail ./with-pkg-config; do
    expect 0 '*libVelkImage.so.[0-9] => '"$scratch"'/prefix/*' ldd "$program"
    expect 0 $'photo.jpg: 160 x 80, *\nshot.dng: 48 x 32, *' "$program" photo.jpg shot.dng
done
