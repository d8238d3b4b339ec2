#!/usr/bin/env bash
# Checks the Debian package that `make package` built: validates its desktop entry and
# AppStream metadata, installs it, runs the installed command-line program, and fails on
# lintian errors (warnings are allowed).
set -euo pipefail
cd "$(dirname "$0")/.."

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)

desktop-file-validate packaging/io.github.quorvel.Quorvel.desktop
appstreamcli validate --no-net packaging/io.github.quorvel.Quorvel.metainfo.xml

debs=(build-package/quorvel_*.deb)
[ ${#debs[@]} -eq 1 ] || { echo "check-package.sh: expected one package, found: ${debs[*]}" >&2; exit 1; }
# --reinstall: a package of the same version may be installed already, from an earlier build.
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends --reinstall "./${debs[0]}"

derivative=$(/usr/bin/quorvel-cli 'x^2')
[ "$derivative" = '2*x' ] || { echo "check-package.sh: quorvel-cli 'x^2' printed '$derivative'" >&2; exit 1; }
echo "quorvel-cli 'x^2' = $derivative"

lintian --fail-on error "${debs[0]}"
