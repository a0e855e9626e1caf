#!/bin/sh
# "Quorvel -uninstall" in an installed tree, on a display of its own, the confirmation answered with the mouse
# through xdotool: Cancel ends the program with the settings and every installed file in place; Accept
# deletes the settings and the tree's uninstaller removes what was installed.
# Usage (under xvfb-run): UninstallSwitchTest.sh CMAKE BUILD_FOLDER
set -u
cmake=$1
build=$2

if [ -z "${DISPLAY:-}" ]; then
    echo "needs an X display (ctest gives it one)"
    exit 0
fi
scratch=$(mktemp -d) || exit 1
program=
trap '[ -n "$program" ] && kill "$program" 2>/dev/null; rm -rf "$scratch"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

root="$scratch/tree"
install_tree() {
    "$cmake" --install "$build" --prefix "$root" >"$scratch/install.log" 2>&1 || {
        cat "$scratch/install.log" >&2
        exit 1
    }
}
export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/config" XDG_STATE_HOME="$scratch/home/state"
export XDG_DATA_HOME="$scratch/home/data" QT_QPA_PLATFORM=xcb
unset QUORVEL_DISC_IMAGES DBUS_SESSION_BUS_ADDRESS
settings="$XDG_CONFIG_HOME/quorvel/Quorvel! Suite 99.ini"

# Waits up to 30 seconds for a condition (a shell command) to hold.
within() {
    tries=0
    until eval "$1"; do
        tries=$((tries + 1))
        [ "$tries" -lt 150 ] || return 1
        sleep 0.2
    done
}

# Starts the program with the switch and presses the box's first (Accept) or second (Cancel) button.
answer() {
    "$root/bin/Quorvel" -uninstall &
    program=$!
    box=$(timeout 60 xdotool search --sync --onlyvisible --pid "$program" --name '^Quorvel! Suite$' | head -n 1)
    if [ -z "$box" ]; then
        fail "no confirmation box appeared"
        return
    fi
    eval "$(xdotool getwindowgeometry --shell "$box")"
    # Two buttons share the bottom row evenly: Accept covers a third of the width, Cancel two thirds.
    case "$1" in
        accept) x=$((WIDTH / 3)) ;;
        cancel) x=$((WIDTH * 2 / 3)) ;;
    esac
    xdotool mousemove --window "$box" "$x" $((HEIGHT - 20)) click 1
    within '! kill -0 "$program" 2>/dev/null' || fail "the program did not end after $1"
    wait "$program"
    program=
}

install_tree
mkdir -p "$XDG_CONFIG_HOME/quorvel"
printf '[Settings]\nCurrentVersion=1.60\n' >"$settings"
answer cancel
[ -f "$settings" ] || fail "Cancel deleted the settings"
[ -f "$root/bin/Quorvel" ] || fail "Cancel ran the uninstaller"
[ -f "$root/libexec/quorvel/uninstall" ] || fail "Cancel ran the uninstaller"

install_tree
answer accept
[ ! -f "$settings" ] || fail "Accept kept the settings"
within '[ ! -e "$root/bin/Quorvel" ] && [ ! -e "$root/libexec/quorvel" ]' || fail "Accept left the installed files"

[ "$failures" -eq 0 ] || exit 1
echo "Cancel kept everything, Accept uninstalled"
