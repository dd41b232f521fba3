# Shared by the scripts that boot the image's kernel and initramfs under qemu-system-i386:
# software emulation (never KVM, which would test this machine's x87 instead of QEMU's), no
# network, the guest's first serial port into a file. Source it; it exits 77 (skipped)
# without qemu-system-i386.
# shellcheck shell=bash
set -u
limit_seconds=300  # a guest that neither finishes nor powers off
command -v qemu-system-i386 >/dev/null || { echo "qemu-system-i386 is not installed: skipped"; exit 77; }

# Boots IMAGE_FOLDER's kernel on a CPU model with one torvanix= parameter and its serial
# port written to LOG, until the guest powers off; prints how long that took. Returns 1,
# after the log's end, when QEMU failed or the guest was still running at the limit.
boot_kernel() {
  local image=$1 cpu=$2 parameter=$3 log=$4 started status elapsed_ms
  started=$(date +%s%N)
  timeout "$limit_seconds" qemu-system-i386 -accel tcg -cpu "$cpu" -m 128 -nic none \
    -display none -no-reboot -serial "file:$log" -kernel "$image/vmlinuz" \
    -initrd "$image/initrd.gz" -append "console=ttyS0,115200 quiet panic=1 torvanix=$parameter"
  status=$?
  elapsed_ms=$((($(date +%s%N) - started) / 1000000))
  if [ "$status" -ne 0 ]; then
    echo "FAIL: qemu -cpu $cpu: exit status $status (124: still running after $limit_seconds s)"
    tail -n 20 "$log"
    return 1
  fi
  echo "--- qemu -cpu $cpu, torvanix=$parameter: booted, ran and powered off in" \
    "$((elapsed_ms / 1000)).$((elapsed_ms % 1000 / 100)) s"
}
