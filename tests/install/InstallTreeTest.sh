#!/bin/sh
# Installs the build into a scratch prefix, moves the tree elsewhere, and checks that it is complete, that
# every program and library still finds the suite's libraries, and that the uninstaller removes exactly what
# was installed.
# Usage: InstallTreeTest.sh CMAKE BUILD_FOLDER
set -u
cmake=$1
build=$2

scratch=$(mktemp -d) || exit 1
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# A blank in the prefix catches an unquoted path anywhere on the way.
"$cmake" --install "$build" --prefix "$scratch/first place" >"$scratch/install.log" 2>&1 || {
    cat "$scratch/install.log" >&2
    exit 1
}
mv "$scratch/first place" "$scratch/moved tree"
root="$scratch/moved tree"

for file in bin/Quorvel lib/quorvel/libKorvaneACM.so lib/quorvel/libKorvaneControls.so lib/quorvel/wnaspi32.so \
    libexec/quorvel/quorvel-capture libexec/quorvel/uninstall libexec/quorvel/installed-files \
    share/quorvel/demo/demo.cue share/quorvel/demo/demo.bin share/quorvel/Help/index.html \
    share/applications/quorvel.desktop \
    share/icons/hicolor/scalable/apps/quorvel.svg; do
    [ -f "$root/$file" ] || fail "$file is not installed"
done
[ -d "$root/share/quorvel/Languages" ] || fail "share/quorvel/Languages is not installed"
desktop-file-validate "$root/share/applications/quorvel.desktop" >&2 || fail "the desktop entry is not valid"
grep -q '^Exec=Quorvel' "$root/share/applications/quorvel.desktop" || fail "the desktop entry does not start Quorvel"
grep -q '^Icon=quorvel$' "$root/share/applications/quorvel.desktop" || fail "the desktop entry names another icon"

# Search paths may only be relative to the file itself, and the moved tree must still resolve.
for file in "$root"/bin/* "$root"/lib/quorvel/* "$root"/libexec/quorvel/*; do
    readelf -h "$file" >/dev/null 2>&1 || continue
    name=${file#"$root"/}
    paths=$(readelf -d "$file" | sed -n 's/.*(R[UN]*PATH).*\[\(.*\)\]/\1/p')
    old_ifs=$IFS
    IFS=:
    for path in $paths; do
        case "$path" in
            '$ORIGIN' | '$ORIGIN'/*) ;;
            *) fail "$name searches $path" ;;
        esac
    done
    IFS=$old_ifs
    missing=$(ldd "$file" 2>&1 | grep 'not found')
    [ -z "$missing" ] || fail "$name misses $missing"
done

# The uninstaller takes only what the list names below its own prefix: a file of the user's in the program
# folder stays, and so do files that a tampered list points outside the tree.
echo "kept" >"$scratch/outside"
mkdir -p "$root/share/quorvel/Languages" && echo "mine" >"$root/share/quorvel/Languages/Mine.lng"
list="$root/libexec/quorvel/installed-files"
{
    echo "../outside"
    echo "$scratch/outside"
    echo "share/../../outside"
} >>"$list"
"$root/libexec/quorvel/uninstall" || fail "the uninstaller reported a failure"
[ -f "$scratch/outside" ] || fail "the uninstaller removed a file outside its tree"
[ -f "$root/share/quorvel/Languages/Mine.lng" ] || fail "the uninstaller removed a file it did not install"
left=$(cd "$root" && find . -type f ! -path ./share/quorvel/Languages/Mine.lng)
[ -z "$left" ] || fail "left after uninstalling: $left"
[ ! -e "$root/lib/quorvel" ] || fail "lib/quorvel is left after uninstalling"
[ ! -e "$root/libexec/quorvel" ] || fail "libexec/quorvel is left after uninstalling"

# A staged install (as a packager makes one) lists its files below the final prefix too.
DESTDIR="$scratch/stage" "$cmake" --install "$build" --prefix /opt/quorvel >"$scratch/install.log" 2>&1 ||
    fail "the staged install failed"
grep -qx 'bin/Quorvel' "$scratch/stage/opt/quorvel/libexec/quorvel/installed-files" ||
    fail "the staged install's list does not name bin/Quorvel"

[ "$failures" -eq 0 ] || exit 1
echo "installed, moved and uninstalled"
