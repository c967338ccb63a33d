#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian packages that scripts/package.sh made: what a distribution's
# checks say of them (lintian, hardening-check, appstreamcli,
# desktop-file-validate, mandoc), their names, dependencies and files; then
# both installed into a throwaway root, the programs run from PATH, the
# completion and the metadata found where the desktop looks, and both removed
# with nothing left behind.
# Arguments: the folder holding the packages and the project's version.
# Exits 77 (skipped) when the packages have not been made.
source "$(dirname "$0")/scratch.sh"
packages=$1
version=$2
arch=$(dpkg --print-architecture)
convertDeb=$packages/veltrano-convert_${version}_$arch.deb
windowDeb=$packages/veltrano_${version}_$arch.deb
if [ ! -f "$convertDeb" ] || [ ! -f "$windowDeb" ]; then
    echo "no packages in $packages: make them with scripts/package.sh" >&2
    exit 77
fi
appId=invalid.tamsworth.veltrano

# ---- What a distribution's checks say --------------------------------------------
# No error and no warning; the information lines are printed for the record.
lintian -I --pedantic --tag-display-limit 0 "$convertDeb" "$windowDeb" >"$scratch/lintian.log" 2>&1 || true
sed 's/^/lintian: /' "$scratch/lintian.log"
! grep -q '^[EW]: ' "$scratch/lintian.log" || fail "lintian reports errors or warnings"

for deb in "$convertDeb" "$windowDeb"; do
    dpkg-deb -x "$deb" "$scratch/contents"
done
contents=$scratch/contents
# Two of hardening-check's checks cannot pass here, so the build's compile
# commands stand in for them: control-flow protection needs every object
# linked in to be marked for it, and Debian 12's C library start files
# (Scrt1.o, crti.o) are not, so no program linked on Debian 12 is (not even
# /usr/bin/ls); and the window's own code makes no libc call whose size the
# compiler cannot prove (its copies go through Qt), so hardening-check finds
# no fortified call in it to count.
hardening-check --nocfprotection "$contents/usr/bin/veltrano-convert" >"$scratch/hardening.log" 2>&1 ||
    { cat "$scratch/hardening.log"; fail "hardening-check veltrano-convert"; }
hardening-check --nocfprotection --nofortify "$contents/usr/bin/veltrano" >"$scratch/hardening.log" 2>&1 ||
    { cat "$scratch/hardening.log"; fail "hardening-check veltrano"; }
unfortified=$(python3 -c '
import json, sys
for unit in json.load(open(sys.argv[1])):
    if not all(flag in unit["command"] for flag in ("-D_FORTIFY_SOURCE=", "-fstack-protector-strong", "-fcf-protection")):
        print(unit["file"])' "$packages/compile_commands.json")
[ -z "$unfortified" ] || fail "compiled without the hardening flags:"$'\n'"$unfortified"
for page in veltrano veltrano-convert; do
    zcat "$contents/usr/share/man/man1/$page.1.gz" | mandoc -Tlint -W warning || fail "mandoc -Tlint $page.1"
done
desktop-file-validate "$contents/usr/share/applications/$appId.desktop" || fail "desktop-file-validate"
appstreamcli validate --pedantic --no-net "$contents/usr/share/metainfo/$appId.metainfo.xml" >"$scratch/appstream.log" 2>&1 ||
    { cat "$scratch/appstream.log"; fail "appstreamcli validate"; }
# The metadata's release is this version, and its changelog's.
grep -q "<release version=\"$version\"" "$contents/usr/share/metainfo/$appId.metainfo.xml" ||
    fail "the metainfo's release is not $version"
[ "$(zcat "$contents/usr/share/doc/veltrano/changelog.gz" | dpkg-parsechangelog -l - -S Version)" = "$version" ] ||
    fail "the changelog's last entry is not $version"

# ---- Names, dependencies, files ---------------------------------------------------
field() { dpkg-deb -f "$1" "$2"; }
[ "$(field "$convertDeb" Package)" = veltrano-convert ] || fail "converter package name"
[ "$(field "$windowDeb" Package)" = veltrano ] || fail "window package name"
for deb in "$convertDeb" "$windowDeb"; do
    [ "$(field "$deb" Version)" = "$version" ] || fail "version of $deb"
    [ "$(field "$deb" Maintainer)" = "Tamsworth <veltrano@tamsworth.invalid>" ] || fail "maintainer of $deb"
done
# The converter needs the C and C++ runtime and nothing else.
convertDepends=$(field "$convertDeb" Depends)
for dependency in $(echo "$convertDepends" | tr ',' '\n' | sed 's/[ (].*//; /^$/d'); do
    case $dependency in libc6 | libstdc++6 | libgcc-s1) ;; *) fail "the converter depends on $dependency: $convertDepends" ;; esac
done
windowDepends=$(field "$windowDeb" Depends)
for needed in "veltrano-convert (= $version)" libqt6widgets6 libqt6gui6 libqt6core6 libqt6printsupport6 \
              libqt6svg6 xdg-utils; do
    [[ ",$windowDepends," == *[,\ ]"$needed"[\ ,\(]* ]] || fail "Depends lacks $needed: $windowDepends"
done

files() { dpkg-deb -c "$1" | awk '$1 !~ /^d/ {print $6}' | LC_ALL=C sort; }
expected() { printf '%s\n' "$@" | LC_ALL=C sort; }
convertFiles=(./usr/bin/veltrano-convert ./usr/share/bash-completion/completions/veltrano-convert
              ./usr/share/doc/veltrano-convert/changelog.gz ./usr/share/doc/veltrano-convert/copyright
              ./usr/share/man/man1/veltrano-convert.1.gz)
windowFiles=(./usr/bin/veltrano ./usr/lib/veltrano/unins000
             ./usr/share/applications/$appId.desktop ./usr/share/metainfo/$appId.metainfo.xml
             ./usr/share/doc/veltrano/changelog.gz ./usr/share/doc/veltrano/copyright
             ./usr/share/doc/veltrano/help.html ./usr/share/doc-base/veltrano
             ./usr/share/icons/hicolor/scalable/apps/veltrano.svg ./usr/share/man/man1/veltrano.1.gz
             ./usr/share/mime/packages/veltrano.xml)
[ "$(files "$convertDeb")" = "$(expected "${convertFiles[@]}")" ] ||
    fail "converter package files:"$'\n'"$(files "$convertDeb")"
[ "$(files "$windowDeb")" = "$(expected "${windowFiles[@]}")" ] ||
    fail "window package files:"$'\n'"$(files "$windowDeb")"
# The package's uninstaller has dpkg remove the packages and leaves the MIME
# database to dpkg's trigger.
grep -q 'exec dpkg --remove $packages' "$contents/usr/lib/veltrano/unins000" || fail "unins000 does not use dpkg"
grep -q '^if \[ "no" = yes \]' "$contents/usr/lib/veltrano/unins000" || fail "package unins000 would touch the MIME database"

# ---- Installed into a throwaway root ----------------------------------------------
# dpkg with a database of its own; the packages' dependencies are this
# system's, outside the root. Not root, fakeroot stands in.
root=$scratch/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
asRoot=()
[ "$(id -u)" -eq 0 ] || asRoot=(fakeroot)
rootDpkg() { "${asRoot[@]}" dpkg --root="$root" --log=/dev/null --force-depends --force-script-chrootless "$@" >"$scratch/dpkg.log" 2>&1 ||
             { cat "$scratch/dpkg.log"; fail "dpkg $*"; }; }
outsideDatabase() { (cd "$root" && find . -mindepth 1 -path ./var/lib/dpkg -prune -o -printf '%y %p\n' | LC_ALL=C sort); }
before=$(outsideDatabase)
rootDpkg --install "$convertDeb" "$windowDeb"

# Both programs from PATH.
export PATH=$root/usr/bin:$PATH
[ "$(command -v veltrano-convert)" = "$root/usr/bin/veltrano-convert" ] || fail "veltrano-convert is not on PATH"
veltrano-convert --version | grep -qF "$version" || fail "veltrano-convert --version"
printf 'begin end.\n' | veltrano-convert - | grep -q '<b>begin</b>' || fail "veltrano-convert does not convert"
QT_QPA_PLATFORM=offscreen veltrano --version | grep -qF "veltrano $version" || fail "veltrano --version"
# The uninstaller is not.
! command -v unins000 >/dev/null || fail "unins000 is on PATH"

# bash-completion finds the completion where it looks in the root's
# /usr/share, and completes options, encodings, folders and Pascal files.
mkdir -p "$scratch/work/pages"
touch "$scratch/work/"{unit.pas,project.lpr,main.PP,notes.txt}
complete_words() { # the command line's words; prints what completes the last
    (cd "$scratch/work" && XDG_DATA_DIRS=$root/usr/share bash -c '
        source /usr/share/bash-completion/bash_completion
        __load_completion veltrano-convert || exit 1
        COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
        "$(complete -p veltrano-convert | sed "s/.*-F \([^ ]*\) .*/\1/")" veltrano-convert "${COMP_WORDS[-1]}" "${COMP_WORDS[-2]}"
        printf "%s\n" "${COMPREPLY[@]}" | LC_ALL=C sort' bash "$@")
}
[ "$(complete_words veltrano-convert --line-n)" = "--line-numbers" ] || fail "completion of --line-n: $(complete_words veltrano-convert --line-n)"
complete_words veltrano-convert --encoding WINDOWS-125 | grep -qx WINDOWS-1251 || fail "completion of encodings"
[ "$(complete_words veltrano-convert -d '')" = "pages" ] || fail "completion of -d: $(complete_words veltrano-convert -d '')"
[ "$(complete_words veltrano-convert -n '')" = "$(printf 'main.PP\npages\nproject.lpr\nunit.pas')" ] ||
    fail "completion of files: $(complete_words veltrano-convert -n '')"

# The desktop finds the metadata, its desktop entry and icon.
appstreamcli validate-tree --pedantic --no-net "$root" >"$scratch/appstream.log" 2>&1 ||
    { cat "$scratch/appstream.log"; fail "appstreamcli validate-tree"; }
grep -qx "<launchable type=\"desktop-id\">$appId.desktop</launchable>" <(sed 's/^ *//' "$root/usr/share/metainfo/$appId.metainfo.xml") ||
    fail "the metainfo does not launch $appId.desktop"

rootDpkg --purge veltrano veltrano-convert
[ "$(outsideDatabase)" = "$before" ] || fail "removing the packages left behind:"$'\n'"$(diff <(echo "$before") <(outsideDatabase))"

echo "packages: all checks passed"
