#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# cmake --install into scratch prefixes, then the uninstaller it wrote: the
# installed files are in place and work, and unins000 asks first, then takes
# away exactly them and the folders the installation created, also when run
# twice, after installing twice, and from a DESTDIR staging tree.
# Arguments: the build folder, 1 when the window program is built, and the
# project's version.
source "$(dirname "$0")/scratch.sh"
build=$1
have_window=$2
version=$3
tree() { (cd "$1" && find . -mindepth 1 -printf '%y %p\n' | LC_ALL=C sort); }
install_into() { cmake --install "$build" --prefix "$1" >"$scratch/install.log" || { cat "$scratch/install.log"; fail "install into $1"; }; }
same_tree() {
    local now
    now=$(tree "$1")
    [ "$now" = "$2" ] || { diff <(echo "$2") <(echo "$now") >&2; fail "$3"; }
}

installed=(bin/veltrano-convert lib/veltrano/unins000
           share/doc/veltrano/help.html share/doc/veltrano/copyright share/doc/veltrano/changelog.gz
           share/doc/veltrano-convert/copyright share/doc/veltrano-convert/changelog.gz
           share/doc-base/veltrano
           share/applications/invalid.tamsworth.veltrano.desktop
           share/metainfo/invalid.tamsworth.veltrano.metainfo.xml
           share/icons/hicolor/scalable/apps/veltrano.svg share/mime/packages/veltrano.xml
           share/man/man1/veltrano.1.gz share/man/man1/veltrano-convert.1.gz
           share/bash-completion/completions/veltrano-convert)
[ "$have_window" = 1 ] && installed+=(bin/veltrano)

# 1. A prefix that already holds other software: a foreign program beside
#    ours, a foreign man page, and an empty folder the install also uses.
prefix=$scratch/prefix
mkdir -p "$prefix/bin" "$prefix/share/man/man1" "$prefix/share/applications"
echo '#!/bin/sh' >"$prefix/bin/other-tool"
echo '.TH OTHER 1' >"$prefix/share/man/man1/other.1"
before=$(tree "$prefix")

install_into "$prefix"
for f in "${installed[@]}"; do
    [ -f "$prefix/$f" ] || fail "not installed: $f"
done
for f in "${installed[@]}"; do
    case $f in bin/* | lib/veltrano/*) [ -x "$prefix/$f" ] || fail "not executable: $f" ;; esac
done
# Nothing else came, apart from the MIME database generated from our types.
added=$(comm -13 <(echo "$before" | grep '^f ') <(tree "$prefix" | grep '^f ') |
        awk '!/^f \.\/share\/mime\// || /^f \.\/share\/mime\/packages\//')
expected=$(printf 'f ./%s\n' "${installed[@]}" | LC_ALL=C sort)
[ "$added" = "$expected" ] || fail "the install added other files:"$'\n'"$added"

# No program, installed or in the build, has the loader search folders for
# libraries: an empty entry in such a path is the current folder.
search_path() { readelf -d "$1" | sed -n 's/.*(\(RPATH\|RUNPATH\)).*\[\(.*\)\]/\2/p'; }
programs=("$prefix/bin/veltrano-convert" "$build/src/cli/veltrano-convert")
[ "$have_window" = 1 ] && programs+=("$prefix/bin/veltrano" "$build/src/app/veltrano")
for program in "${programs[@]}"; do
    [ -z "$(search_path "$program")" ] || fail "$program has a library search path: $(search_path "$program")"
done

"$prefix/bin/veltrano-convert" --version | grep -qF "veltrano-convert (Veltrano) $version" || fail "installed converter does not run"
printf 'begin\n' >"$scratch/one.pas"
"$prefix/bin/veltrano-convert" -o - "$scratch/one.pas" | grep -q '<b>begin</b>' || fail "installed converter does not convert"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$prefix/share/applications/invalid.tamsworth.veltrano.desktop" || fail "desktop entry"
fi
grep -qx 'Exec=veltrano %f' "$prefix/share/applications/invalid.tamsworth.veltrano.desktop" || fail "desktop entry Exec"
if command -v man >/dev/null; then
    for page in veltrano veltrano-convert; do
        warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$prefix/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
        [ -z "$warnings" ] || fail "man page $page: $warnings"
    done
fi
if command -v update-mime-database >/dev/null; then
    for ext in dpr dpk pp lpr; do
        grep -q "text/x-pascal:\*\.$ext\$" "$prefix/share/mime/globs2" || fail "MIME database lacks *.$ext"
    done
fi

uninstaller=$prefix/lib/veltrano/unins000
cp "$uninstaller" "$scratch/unins000.copy"
installedTree=$(tree "$prefix")

# It asks first. Without a terminal to ask on, and without --yes, it
# removes nothing; on a terminal, only "y" or "yes" removes.
"$uninstaller" </dev/null 2>"$scratch/unins000.err" && fail "unins000 without a terminal or --yes succeeded"
grep -q 'nothing removed' "$scratch/unins000.err" || fail "unins000 did not say why: $(cat "$scratch/unins000.err")"
same_tree "$prefix" "$installedTree" "unins000 without a terminal or --yes removed something"
"$uninstaller" --yes --yes 2>/dev/null && fail "unins000 took two arguments"
"$uninstaller" --force 2>/dev/null && fail "unins000 took an unknown option"
same_tree "$prefix" "$installedTree" "unins000 with a wrong command line removed something"
# script gives the uninstaller a terminal and passes the answer typed on it.
if script -qec true /dev/null </dev/null >/dev/null 2>&1; then
    for answer in '' n no; do
        printf '%s\n' "$answer" | script -qec "$uninstaller" /dev/null >"$scratch/question.log" 2>&1 &&
            fail "unins000 answered '$answer' succeeded"
        grep -q "Remove Veltrano $version from $prefix? \[y/N\]" "$scratch/question.log" ||
            fail "unins000 did not ask: $(cat "$scratch/question.log")"
        same_tree "$prefix" "$installedTree" "unins000 answered '$answer' removed something"
    done
    printf 'y\n' | script -qec "$uninstaller" /dev/null >"$scratch/question.log" 2>&1 ||
        fail "unins000 answered y failed: $(cat "$scratch/question.log")"
else
    echo "no terminal to be had: unins000's question is not tried" >&2
    "$uninstaller" --yes || fail "unins000 --yes failed"
fi
same_tree "$prefix" "$before" "unins000 did not restore the prefix as it was"

# Run again (put back where it was): nothing more goes.
mkdir -p "$prefix/lib/veltrano"
cp "$scratch/unins000.copy" "$uninstaller"
"$uninstaller" --yes || fail "second run of unins000 failed"
same_tree "$prefix" "$before" "second run of unins000 changed the prefix"

# 2. Installed twice over itself: the second uninstaller still knows which
#    folders and generated files the first installation created.
fresh=$scratch/fresh
mkdir "$fresh"
install_into "$fresh"
install_into "$fresh"
"$fresh/lib/veltrano/unins000" --yes || fail "unins000 after a second install failed"
same_tree "$fresh" "" "unins000 after a second install left something behind"

# 3. Staged with DESTDIR, as a package build does: the uninstaller finds its
#    prefix from its own place, and leaves the MIME database to the package
#    manager.
stage=$scratch/stage
DESTDIR=$stage cmake --install "$build" --prefix /opt/veltrano >"$scratch/install.log" || fail "DESTDIR install"
[ ! -e "$stage/opt/veltrano/share/mime/mime.cache" ] || fail "DESTDIR install updated the MIME database"
"$stage/opt/veltrano/lib/veltrano/unins000" --yes || fail "unins000 in DESTDIR failed"
same_tree "$stage" "$(printf 'd ./opt\nd ./opt/veltrano')" "unins000 in DESTDIR left something behind"

# 4. Owned by a Debian package: unins000 has dpkg remove both packages, and
#    deletes nothing itself; not root, it asks through pkexec first. Stand-ins
#    for dpkg-query, dpkg, pkexec and id record the calls.
install_into "$fresh"
uninstaller=$fresh/lib/veltrano/unins000
fake=$scratch/fakebin
mkdir "$fake"
cat >"$fake/dpkg-query" <<'EOF_FAKE'
#!/bin/sh
case $1 in
    -S) echo "veltrano: $3" ;;
    -W) echo "install ok installed" ;;
esac
EOF_FAKE
printf '#!/bin/sh\necho "dpkg $*" >>"%s"\n' "$scratch/calls.log" >"$fake/dpkg"
printf '#!/bin/sh\necho "pkexec $*" >>"%s"\n' "$scratch/calls.log" >"$fake/pkexec"
chmod +x "$fake"/*
installedTree=$(tree "$fresh")
calls() { cat "$scratch/calls.log" 2>/dev/null; rm -f "$scratch/calls.log"; }

PATH=$fake:$PATH "$uninstaller" </dev/null 2>/dev/null && fail "unins000 of a package removed it without asking"
[ -z "$(calls)" ] || fail "unins000 of a package called something without asking"
PATH=$fake:$PATH "$uninstaller" --yes || fail "unins000 --yes of a package failed"
[ "$(calls)" = "dpkg --remove veltrano veltrano-convert" ] || fail "package removal not through dpkg"
printf '#!/bin/sh\necho 1000\n' >"$fake/id" && chmod +x "$fake/id"
PATH=$fake:$PATH "$uninstaller" || fail "unins000 of a package, not root, failed"
[ "$(calls)" = "pkexec $uninstaller --yes" ] || fail "not root, unins000 did not ask through pkexec"
same_tree "$fresh" "$installedTree" "unins000 of a package deleted files itself"

echo "install and uninstall: all checks passed"
