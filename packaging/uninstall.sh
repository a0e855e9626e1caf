#!/bin/sh
# Removes what the installation put in place: every file named in the list written beside this script at
# install time, then the program's own folders once they are empty. The list names files below the
# installation's prefix, which is found from where this script lies, so a tree that was moved is removed too.
# A line that would leave the prefix is skipped, whatever the list says.
set -u

here=$(cd "$(dirname "$0")" && pwd -P) || exit 1
prefix=$(cd "$here/../.." && pwd -P) || exit 1
list="$here/installed-files"

if [ ! -r "$list" ]; then
    echo "uninstall: no list of installed files in $here" >&2
    exit 1
fi

failed=0
while IFS= read -r file || [ -n "$file" ]; do
    case "$file" in
        "" | /* | .. | ../* | */.. | */../*) continue ;;
    esac
    if [ -e "$prefix/$file" ] || [ -L "$prefix/$file" ]; then
        rm -f -- "$prefix/$file" || failed=1
    fi
done <"$list"

rm -f -- "$list" "$here/uninstall" || failed=1
for folder in "$prefix/libexec/quorvel" "$prefix/lib/quorvel" "$prefix/share/quorvel"; do
    if [ -d "$folder" ]; then
        find "$folder" -depth -type d -empty -delete || failed=1
    fi
done
exit "$failed"
