#!/bin/sh
# The launcher entry and the AppStream metainfo pass their validators.
#   validate_metadata.sh DESKTOP_FILE METAINFO_FILE
# Exit 77 (skipped) only when a validator is not installed.
set -eu
for tool in desktop-file-validate:desktop-file-utils appstreamcli:appstream; do
  if ! command -v "${tool%%:*}" >/dev/null 2>&1; then
    echo "validate_metadata: SKIPPED: ${tool%%:*} is not installed (Debian package ${tool#*:})"
    exit 77
  fi
done
desktop-file-validate "$1"
appstreamcli validate --no-net "$2"
