# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the install tests: a scratch folder removed on exit, and fail.
set -euo pipefail
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
