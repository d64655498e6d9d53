#!/bin/sh
# Fails when any of the given binaries needs a Qt library, directly or through its libraries.
status=0
for binary in "$@"; do
    if [ ! -f "$binary" ]; then
        echo "$binary is missing" >&2
        status=1
        continue
    fi
    if ldd "$binary" | grep -i 'libqt'; then
        echo "$binary loads Qt" >&2
        status=1
    fi
done
exit $status
