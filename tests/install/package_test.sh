#!/usr/bin/env bash
# cpack -G DEB from the build: the package's name, maintainer, dependencies
# and files (the same ones cmake --install puts in place, under /usr).
# Arguments: the build folder, and 1 when the window program is built.
source "$(dirname "$0")/scratch.sh"
build=$1
have_window=$2
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch" >"$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log"; fail "cpack"; }
deb=$(ls "$scratch"/veltrano_1.1_*.deb) || fail "no veltrano_1.1_<arch>.deb"

[ "$(dpkg-deb -f "$deb" Package)" = veltrano ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Maintainer)" = "Tamsworth <veltrano@tamsworth.invalid>" ] || fail "maintainer"
depends=$(dpkg-deb -f "$deb" Depends)
needed=(libqt6svg6 xdg-utils libc6 libstdc++6)
[ "$have_window" = 1 ] && needed+=(libqt6widgets6 libqt6gui6 libqt6core6 libqt6printsupport6)
for package in "${needed[@]}"; do
    [[ ",$depends," =~ [,\ ]"$package"[\ ,\(] ]] || fail "Depends lacks $package: $depends"
done

files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | LC_ALL=C sort)
expected=(./usr/bin/unins000 ./usr/bin/veltrano-convert ./usr/share/applications/veltrano.desktop
          ./usr/share/doc/veltrano/help.html ./usr/share/icons/hicolor/scalable/apps/veltrano.svg
          ./usr/share/man/man1/veltrano-convert.1.gz ./usr/share/man/man1/veltrano.1.gz
          ./usr/share/mime/packages/veltrano.xml)
[ "$have_window" = 1 ] && expected+=(./usr/bin/veltrano)
[ "$files" = "$(printf '%s\n' "${expected[@]}" | LC_ALL=C sort)" ] || fail "package files:"$'\n'"$files"

# The package's uninstaller hands over to the package manager when dpkg owns
# it, and the package leaves the MIME database to dpkg's trigger.
mkdir "$scratch/root"
dpkg-deb -x "$deb" "$scratch/root"
grep -q 'apt-get remove -y "$package"' "$scratch/root/usr/bin/unins000" || fail "unins000 does not use apt-get"
grep -q '^if \[ "no" = yes \]' "$scratch/root/usr/bin/unins000" || fail "package unins000 would touch the MIME database"

echo "package: all checks passed"
