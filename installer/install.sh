#!/bin/sh
# Starts Lumbra's installer from this setup folder.  vkdSetup takes the folder
# that holds its archives on its command line (it refuses to start without
# one): this launcher hands it the folder it lies in, wherever it is started from.
medium=$(CDPATH='' cd -- "$(dirname -- "$0")" && pwd -P) || exit 1
exec "$medium/vkdsetup" "$medium"
