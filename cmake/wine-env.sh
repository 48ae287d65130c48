# Sourced with the build folder in $wine_build_dir: Wine headless, quiet and private to
# this build (its own prefix and temporary folder).
build_dir=$(cd "$wine_build_dir" && pwd)
export WINEPREFIX="$build_dir/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win32
export TMPDIR="$build_dir/tmp"
unset DISPLAY
mkdir -p "$TMPDIR"
