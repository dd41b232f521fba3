#!/usr/bin/env bash
# Builds the bootable PC image from Debian's packages and the static i386 program: the
# kernel (vmlinuz), the initramfs that holds busybox, the program and the init script
# (initrd.gz), both for an emulator's -kernel and -initrd, and two BIOS-bootable CD images
# (ISOLINUX by El Torito, hybrid: written to a disk they boot from there too): torvanix.iso
# with a boot menu, and torvanix-check.iso, which runs the check at once and powers off.
# Usage: image/build.sh path/to/static/i386/torvanix OUTPUT_FOLDER
set -euo pipefail
program=$1
output=$2
here=$(cd "$(dirname "$0")" && pwd)
max_iso_bytes=$((64 * 1024 * 1024))

die() { echo "image: $*" >&2; exit 1; }

# Prints the path of the one file of an installed Debian package whose path matches an
# extended regular expression.
package_file() {
  local package=$1 pattern=$2 found
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
    die "the Debian package $package is not installed"
  found=$(dpkg -L "$package" | grep -E "$pattern" | head -n 1)
  [ -n "$found" ] || die "$package has no file matching $pattern"
  echo "$found"
}

# Step 1: the parts, each from the package that provides it.
# The meta package names the current kernel's package, as in "linux-image-6.1.0-59-686 (= ...)".
kernel_package=$(dpkg-query -W -f='${Depends}' linux-image-686:i386 2>/dev/null | cut -d' ' -f1) ||
  die "the Debian package linux-image-686:i386 is not installed"
[ -n "$kernel_package" ] || die "linux-image-686:i386 names no kernel"
kernel=$(package_file "$kernel_package:i386" '^/boot/vmlinuz-')
speaker=$(package_file "$kernel_package:i386" '/pcspkr\.ko$')
busybox=$(package_file busybox-static:i386 '^/bin/busybox$')
isolinux=$(package_file isolinux '/isolinux\.bin$')
hybrid_mbr=$(package_file isolinux '/isohdpfx\.bin$')
bios_modules=$(dirname "$(package_file syslinux-common '/bios/ldlinux\.c32$')")
terminfo=$(package_file ncurses-base '/terminfo/l/linux$')
locale=$(dirname "$(package_file libc-bin '/locale/C\.utf8/LC_CTYPE$')")
command -v xorriso >/dev/null || die "xorriso (the Debian package xorriso) is not installed"
file -b "$program" | grep -q 'Intel 80386.*statically linked' ||
  die "$program is not a static i386 program (make static builds one)"

# Step 2: the initramfs's tree. Every busybox command is a link to busybox; the program is
# stripped of its debugging information, which is most of its size.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/root
mkdir -p "$root"/{bin,dev,proc,sys,run,root,usr/bin,lib/modules,usr/share/terminfo/l,usr/lib/locale}
cp "$busybox" "$root/bin/busybox"
"$busybox" --list-full | grep -v '^bin/busybox$' | while read -r applet; do
  mkdir -p "$root/$(dirname "$applet")"
  ln -s /bin/busybox "$root/$applet"
done
strip -o "$root/usr/bin/torvanix" "$program"
install -m 755 "$here/init" "$root/init"
cp "$speaker" "$root/lib/modules/pcspkr.ko"
cp "$terminfo" "$root/usr/share/terminfo/l/linux"
cp -r "$locale" "$root/usr/lib/locale/C.utf8"

# Step 3: the archive, compressed the way every kernel since 2.6 unpacks.
mkdir -p "$output"
python3 "$here/initramfs.py" "$root" "$work/initrd"
gzip -9 -n -c "$work/initrd" >"$output/initrd.gz"
cp "$kernel" "$output/vmlinuz"

# Step 4: the CDs, one with the boot menu and one that runs the check at once. isolinux.bin
# patches its own boot information table (-boot-info-table).
cd_root=$work/cd
mkdir -p "$cd_root/isolinux" "$cd_root/boot"
cp "$isolinux" "$bios_modules"/{ldlinux,menu,libutil}.c32 "$cd_root/isolinux/"
cp "$output/vmlinuz" "$output/initrd.gz" "$cd_root/boot/"
for cd in torvanix:isolinux.cfg torvanix-check:isolinux-check.cfg; do
  name=${cd%%:*}
  cp "$here/${cd#*:}" "$cd_root/isolinux/isolinux.cfg"
  xorriso -report_about SORRY -as mkisofs -o "$output/$name.iso" -V TORVANIX -J -R \
    -isohybrid-mbr "$hybrid_mbr" -c isolinux/boot.cat -b isolinux/isolinux.bin \
    -no-emul-boot -boot-load-size 4 -boot-info-table "$cd_root" 2>"$work/xorriso.log" ||
    { cat "$work/xorriso.log" >&2; die "xorriso could not write $name.iso"; }
done

iso_bytes=$(stat -c %s "$output/torvanix.iso")
((iso_bytes < max_iso_bytes)) || die "torvanix.iso has $iso_bytes bytes, over 64 MiB"
echo "image: $output/torvanix.iso ($((iso_bytes / 1024)) KiB), torvanix-check.iso," \
  "vmlinuz ($(basename "$kernel")), initrd.gz"
