#!/usr/bin/env bash
# Tries a Windows zip the way its README.txt tells a developer to use it: unpacks it into a folder
# whose path holds a blank, checks that the readme is the one of its architecture, then builds
# zip_host/host.c with each of the readme's command lines, as written, and runs every program
# under Wine beside bin/matlight.dll:
#   clang for the msvc target and clang-cl, both linking through lld-link against lib/matlight.lib,
#     with INCLUDE and LIB naming a stand-in for Microsoft's C runtime (msvc_runtime/);
#   MinGW-w64 against the import library and against the DLL itself;
#   CMake with matlight_DIR, under the project's cross toolchain file (which finds packages in
#     the target's root only);
#   pkg-config, in the folder with a blank (the array form) and in one without (the plain line).
# A line that the readme does not hold word for word fails the check.
#
# Usage: check_zip.sh ZIP x86|x64 WORK_DIR
set -euo pipefail
zip=$(realpath "$1")
arch=$2
work=$3
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

case $arch in
  x86) triple=i686-w64-mingw32 other=x86_64-w64-mingw32 msvc=i686-pc-windows-msvc bits=-m32
       machine=i386 ;;
  x64) triple=x86_64-w64-mingw32 other=i686-w64-mingw32 msvc=x86_64-pc-windows-msvc bits=-m64
       machine=i386:x86-64 ;;
  *) echo "usage: check_zip.sh ZIP x86|x64 WORK_DIR" >&2; exit 2 ;;
esac

fail() {
  echo "check_zip.sh ($arch): $*" >&2
  exit 1
}

rm -rf "$work"
mkdir -p "$work/hosts"
work=$(realpath "$work")
dir="$work/unpacked here/matlight"
mkdir -p "$dir"
unzip -q "$zip" -d "$dir"
readme=$work/README.txt
tr -d '\r' <"$dir/README.txt" >"$readme"

if ! head -n 1 "$readme" | grep -qF "for Windows ($( [ "$arch" = x86 ] && echo 32-bit x86 || echo x86-64, 64-bit))"; then
  fail "README.txt is not the $arch one: $(head -n 1 "$readme")"
fi
if grep -qF "$other" "$readme"; then
  fail "README.txt names the other architecture's compilers ($other)"
fi

# The readme's command line, indented by four blanks, exactly as given.
readme_line() {
  grep -qxF "    $1" "$readme" || fail "README.txt has no line '    $1'"
}

# Runs a program under Wine beside the DLL; it must print the header's version and "ok".
version=$(sed -n 's/^#define MATLIGHT_VERSION_STRING "\(.*\)"$/\1/p' "$dir/include/matlight/matlight.h")
cp "$dir/bin/matlight.dll" "$work/hosts/"
run_host() {
  local name=$1 out
  out=$(WINEPREFIX=$work/wineprefix "$root/scripts/wine-run" "$work/hosts/$name.exe" | tr -d '\r') ||
    fail "$name: the host failed: $out"
  [ "$out" = "matlight $version: ok" ] || fail "$name: the host printed '$out'"
  echo "$out"
}
# Runs one command line of the readme in the unpacked folder (a fixed line of this script, not
# outside input), then the program it made.
try() {
  local name=$1 made=$2 line=$3
  echo "--- $arch, $name: $line"
  rm -f "$dir/$made"
  (cd "$dir" && bash -c "$line") || fail "$name: the line failed"
  mv "$dir/$made" "$work/hosts/$name.exe"
  run_host "$name"
}
cp "$here/zip_host/host.c" "$dir/"

# The stand-in runtime: its header where INCLUDE points, libcmt.lib, oldnames.lib (which clang
# names too) and kernel32.lib where LIB points.
runtime=$work/msvc-runtime
mkdir -p "$runtime/include" "$runtime/lib"
cp "$here/msvc_runtime/stdio.h" "$runtime/include/"
clang --target=$msvc -O2 -Wall -Wextra -Werror -I"$runtime/include" -c \
  -ffreestanding "$here/msvc_runtime/runtime.c" -o "$runtime/runtime.obj"
echo "" | clang --target=$msvc -x c -c - -o "$runtime/empty.obj"
llvm-lib /out:"$runtime/lib/libcmt.lib" "$runtime/runtime.obj"
llvm-lib /out:"$runtime/lib/oldnames.lib" "$runtime/empty.obj"
if [ "$arch" = x86 ]; then
  cp "$here/msvc_host/kernel32.def" "$runtime/kernel32.def"
else
  sed 's/@[0-9]*$//' "$here/msvc_host/kernel32.def" >"$runtime/kernel32.def"
fi
llvm-dlltool -m $machine -k -d "$runtime/kernel32.def" -l "$runtime/lib/kernel32.lib"

# The Microsoft-style lines, with / for \ as the readme says for systems other than Windows.
line="clang --target=$msvc -fuse-ld=lld -Iinclude host.c lib\\matlight.lib"
readme_line "$line"
INCLUDE=$runtime/include LIB=$runtime/lib try clang-msvc a.exe "${line//\\//}"
line="clang-cl $bits -fuse-ld=lld /I include host.c /link lib\\matlight.lib"
readme_line "$line"
# Under the name the readme gives for Debian.
grep -qF "Debian 12 names clang-cl clang-cl-14" "$readme" ||
  fail "README.txt does not name Debian's clang-cl"
line=${line/clang-cl/clang-cl-14}
INCLUDE=$runtime/include LIB=$runtime/lib try clang-cl host.exe "${line//\\//}"

line="$triple-gcc -Iinclude host.c -Llib -lmatlight"
readme_line "$line"
try mingw-import-library a.exe "$line"
line="$triple-gcc -Iinclude host.c bin/matlight.dll"
readme_line "$line"
try mingw-dll a.exe "$line"

# CMake: the readme's package lines are the host project's own.
for line in "find_package(matlight 1.0 CONFIG REQUIRED)" \
            "target_link_libraries(host PRIVATE matlight::matlight)"; do
  readme_line "$line"
  grep -qxF "$line" "$here/zip_host/CMakeLists.txt" || fail "zip_host lacks '$line'"
done
readme_line "cmake -Dmatlight_DIR=C:/path/to/this/folder/lib/cmake/matlight ..."
toolchain=$root/cmake/toolchain-windows-$arch.cmake
grep -qx 'set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)' "$root/cmake/toolchain-mingw-w64.cmake" ||
  fail "the cross toolchain no longer finds packages in the target's root only"
echo "--- $arch, cmake: -Dmatlight_DIR=$dir/lib/cmake/matlight, --toolchain $(basename "$toolchain")"
cmake -S "$here/zip_host" -B "$work/cmake" -G Ninja --toolchain "$toolchain" \
  -DCMAKE_BUILD_TYPE=Release -Dmatlight_DIR="$dir/lib/cmake/matlight" >"$work/cmake.log" 2>&1 ||
  { cat "$work/cmake.log" >&2; fail "cmake: configuring the host failed"; }
cmake --build "$work/cmake" >>"$work/cmake.log" 2>&1 ||
  { cat "$work/cmake.log" >&2; fail "cmake: building the host failed"; }
mv "$work/cmake/host.exe" "$work/hosts/cmake.exe"
run_host cmake

# pkg-config: the array form where the path holds a blank, the plain line where it does not.
readme_line 'read -a flags <<< "$(pkg-config --cflags --libs matlight)"'
readme_line "$triple-gcc host.c \"\${flags[@]}\""
PKG_CONFIG_PATH=$dir/lib/pkgconfig try pkg-config-blank a.exe \
  "read -a flags <<< \"\$(pkg-config --cflags --libs matlight)\"
   $triple-gcc host.c \"\${flags[@]}\""
plain=$work/plain/matlight
mkdir -p "$plain"
unzip -q "$zip" -d "$plain"
cp "$here/zip_host/host.c" "$plain/"
line="$triple-gcc host.c \$(pkg-config --cflags --libs matlight)"
readme_line "$line"
dir=$plain PKG_CONFIG_PATH=$plain/lib/pkgconfig try pkg-config a.exe "$line"
echo "--- $arch: every line of README.txt that builds a host works as written"
