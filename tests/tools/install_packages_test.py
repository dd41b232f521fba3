#!/usr/bin/env python3
"""tools/install_packages.sh against stub dpkg, apt-get, sudo and id on its PATH: quiet when
nothing is missing, installing as root or through sudo, and otherwise printing the one command
that installs and stopping `make test` before it configures anything."""

import os
import pathlib
import subprocess
import tempfile
import unittest

SOURCE = pathlib.Path(__file__).resolve().parents[2]
SCRIPT = SOURCE / "tools" / "install_packages.sh"

# Each stub keeps its state in files of $STUB: foreign (dpkg's foreign architectures), absent
# (packages not installed, as NAME or NAME:ARCH) and log (every command that changes the
# machine). dpkg-query answers every other name as installed for amd64 and each foreign one.
STUBS = {
    "dpkg-query": """
shift 2
for name; do
  for arch in amd64 $(cat "$STUB/foreign"); do
    grep -qxF -e "$name" -e "$name:$arch" "$STUB/absent" || echo "installed $name:$arch"
  done
done
""",
    "dpkg": """
case $1 in
  --print-architecture) echo amd64 ;;
  --print-foreign-architectures) cat "$STUB/foreign" ;;
  --add-architecture) echo "dpkg $*" >>"$STUB/log"; echo "$2" >>"$STUB/foreign" ;;
esac
""",
    "apt-get": """
echo "apt-get $* ($DEBIAN_FRONTEND)" >>"$STUB/log"
[ "$1" = install ] || exit 0
for package; do
  grep -vxF -- "$package" "$STUB/absent" >"$STUB/kept"
  mv "$STUB/kept" "$STUB/absent"
done
""",
    "id": 'echo "$STUB_UID"\n',
    "sudo": """
[ -e "$STUB/sudo-allowed" ] || { echo "sudo: a password is required" >&2; exit 1; }
echo "sudo $*" >>"$STUB/log"
[ "$1" = -n ] && shift
exec "$@"
""",
}

ALL_GROUPS = ["test", "bench", "fuzz", "aarch64", "i386", "static", "floppy"]


class Machine:
    """A stub machine in a temporary directory: its packages, architectures, user and sudo."""

    def __init__(self, root, absent=(), foreign=("arm64", "i386"), uid=1000, sudo=False):
        self.stub = pathlib.Path(root) / "stub"
        (self.stub / "bin").mkdir(parents=True)
        for name, body in STUBS.items():
            path = self.stub / "bin" / name
            path.write_text("#!/bin/bash\n" + body)
            path.chmod(0o755)
        (self.stub / "absent").write_text("".join(p + "\n" for p in absent))
        (self.stub / "foreign").write_text("".join(a + "\n" for a in foreign))
        (self.stub / "log").write_text("")
        if sudo:
            (self.stub / "sudo-allowed").write_text("")
        self.env = {k: v for k, v in os.environ.items() if not k.startswith("MAKE")}
        self.env.update(PATH=f"{self.stub / 'bin'}:{os.environ['PATH']}", STUB=str(self.stub),
                        STUB_UID=str(uid))

    def run(self, *command, cwd=SOURCE):
        return subprocess.run(command, cwd=cwd, env=self.env, capture_output=True, text=True,
                              timeout=60)

    def install(self, *groups):
        return self.run(str(SCRIPT), *groups)

    def log(self):
        return (self.stub / "log").read_text().splitlines()


class InstallPackagesTest(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.TemporaryDirectory()
        self.addCleanup(self.root.cleanup)

    def assert_quiet(self, machine, *groups):
        logged = machine.log()
        result = machine.install(*groups)
        self.assertEqual((result.returncode, result.stdout, result.stderr), (0, "", ""))
        self.assertEqual(machine.log(), logged, "nothing more is installed")

    def test_nothing_missing_is_quiet_and_changes_nothing(self):
        self.assert_quiet(Machine(self.root.name), *ALL_GROUPS)
        self.assert_quiet(Machine(self.root.name + "/other"))

    def test_root_installs_what_is_missing(self):
        machine = Machine(self.root.name, absent=["libmpfr-dev", "nlohmann-json3-dev"], uid=0)
        result = machine.install()
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(machine.log(), [
            "apt-get update (noninteractive)",
            "apt-get install -y --no-install-recommends libmpfr-dev nlohmann-json3-dev "
            "(noninteractive)"])
        self.assert_quiet(machine)

    def test_sudo_adds_the_architecture_before_it_installs(self):
        machine = Machine(self.root.name, absent=["tmux"], foreign=["i386"], sudo=True)
        result = machine.install("aarch64")
        self.assertEqual(result.returncode, 0, result.stderr)
        through_sudo = [line for line in machine.log() if line.startswith("sudo ")]
        done = [line for line in machine.log() if not line.startswith("sudo ")]
        self.assertEqual(through_sudo[0], "sudo -n true")
        self.assertEqual(len(through_sudo), 1 + len(done))
        self.assertTrue(all(line.startswith("sudo -n ") for line in through_sudo))
        self.assertEqual(done[:2], ["dpkg --add-architecture arm64",
                                    "apt-get update (noninteractive)"])
        installed = done[2].split()
        self.assertEqual(installed[:4], ["apt-get", "install", "-y", "--no-install-recommends"])
        self.assertIn("tmux", installed)
        self.assertIn("libmpfr-dev:arm64", installed)
        self.assertNotIn("libmpfr-dev:i386", installed)
        self.assert_quiet(machine, "aarch64")

    def test_without_root_or_sudo_it_prints_the_one_command(self):
        machine = Machine(self.root.name, absent=["libgmp-dev"], foreign=["arm64"])
        result = machine.install("i386")
        self.assertEqual(result.returncode, 1)
        self.assertEqual(machine.log(), [])
        command = result.stderr.splitlines()[-1].strip()
        self.assertTrue(command.startswith(
            "sudo sh -c 'dpkg --add-architecture i386 && apt-get update && "
            "apt-get install -y --no-install-recommends "), command)
        for package in ["libgmp-dev", "libgmp-dev:i386", "libgtest-dev:i386"]:
            self.assertIn(f" {package} ", command.replace("'", " "))
        # The command as printed, run by someone whom sudo lets in, leaves nothing missing.
        (machine.stub / "sudo-allowed").write_text("")
        self.assertEqual(machine.run("bash", "-c", command).returncode, 0)
        self.assert_quiet(machine, "i386")

    def test_make_test_stops_before_it_configures(self):
        machine = Machine(self.root.name, absent=["libmpfr-dev"])
        build = pathlib.Path(self.root.name) / "build"
        result = machine.run("make", "test", f"BUILD_DIR={build}")
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("apt-get install -y --no-install-recommends libmpfr-dev", result.stderr)
        self.assertFalse(build.exists(), result.stdout)

    def test_an_unknown_group_is_a_usage_error(self):
        result = Machine(self.root.name).install("test", "everything")
        self.assertEqual(result.returncode, 2)
        self.assertIn("no group 'everything'", result.stderr)


if __name__ == "__main__":
    unittest.main()
