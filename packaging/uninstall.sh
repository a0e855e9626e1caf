#!/bin/sh
# Removes what the installation put in place: every file named in the list written beside this script at
# install time, then the program's own folders once they are empty. Files outside the installation's prefix
# are never touched, whatever the list says.
set -u

here=$(cd "$(dirname "$0")" && pwd -P) || exit 1
prefix=$(cd "$here/../.." && pwd -P) || exit 1
# The list names the prefix as it was given, which may pass through a symbolic link.
given=$(cd "$here/../.." && pwd) || exit 1
list="$here/installed-files"

if [ ! -r "$list" ]; then
    echo "uninstall: no list of installed files in $here" >&2
    exit 1
fi

failed=0
while IFS= read -r file; do
    case "$file" in
        "" | *"/../"* | *"/./"*) continue ;;
        "$prefix"/* | "$given"/*) ;;
        *) continue ;;
    esac
    if [ -e "$file" ] || [ -L "$file" ]; then
        rm -f -- "$file" || failed=1
    fi
done < "$list"

rm -f -- "$list" "$here/uninstall" || failed=1
for folder in "$prefix/libexec/quorvel" "$prefix/lib/quorvel" "$prefix/share/quorvel"; do
    [ -d "$folder" ] && find "$folder" -depth -type d -empty -delete
done
exit "$failed"
