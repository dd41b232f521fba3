#!/usr/bin/env bash
# The README's sharded runs as it prints them, with small numbers: the GNU parallel lines on
# this machine, then the Slurm array job on a one-node Slurm started here (MUNGE, slurmctld
# and slurmd, all on localhost, every file of theirs under one temporary folder), submitted
# with `sbatch --wait`. Each run's parts are joined with --merge and must give, byte for
# byte, the report of one whole run. The daemons are stopped by their process ids at the
# end, whatever ends the test.
# Usage: readme_shards.sh PROGRAM README
# Exit 77 (skipped) when not root (slurmd runs as root) or when a command is missing.
set -euo pipefail
program=$(realpath "$1")
readme=$2
# The README's numbers and the test's: sets per row, parts, processors per task.
sets=10000
parts=4
cpus=$(($(nproc) >= 2 ? 2 : 1))
wait_seconds=180  # the most that either sharded run may take

for command in parallel munged slurmctld slurmd sbatch sinfo squeue scancel python3; do
  command -v "$command" >/dev/null || { echo "no $command here: skipped"; exit 77; }
done
[ "$(id -u)" -eq 0 ] || { echo "slurmd runs as root: skipped"; exit 77; }

folder=$(mktemp -d)
daemons=()
# The ids of the jobs that this test's Slurm still holds, and of the processes of their tasks
# on its node, where it answers within 5 s.
Jobs() { timeout 5 squeue -h -o %A 2>/dev/null || true; }
TaskPids() { timeout 5 scontrol listpids 2>/dev/null | awk 'NR > 1 && $1 ~ /^[0-9]+$/ { print $1 }'; }
# Cancels what is left of the jobs of this test's Slurm and waits for their tasks to end (by
# their ids at the last), then stops the daemons it started by their ids; a failure shows the
# ends of their logs.
CleanUp() {
  local status=$?
  set +e
  if [ -n "${SLURM_CONF:-}" ]; then
    local jobs
    jobs=$(Jobs)
    # The job ids are words: one argument each.
    # shellcheck disable=SC2086
    [ -z "$jobs" ] || timeout 10 scancel --full $jobs 2>/dev/null
    for _ in $(seq 100); do [ -z "$(Jobs)$(TaskPids)" ] && break; sleep 0.1; done
    for pid in $(TaskPids); do kill -KILL "$pid" 2>/dev/null; done
    for _ in $(seq 50); do [ -z "$(Jobs)" ] && break; sleep 0.1; done
  fi
  for pid in "${daemons[@]}"; do kill -TERM "$pid" 2>/dev/null; done
  for pid in "${daemons[@]}"; do
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$pid" 2>/dev/null; then kill -KILL "$pid" 2>/dev/null; fi
  done
  if [ "$status" -ne 0 ]; then
    for log in "$folder"/*.log "$folder"/*.out; do
      [ -f "$log" ] && { echo "--- $log"; tail -n 20 "$log"; }
    done
  fi
  rm -rf "$folder"
  exit "$status"
}
trap CleanUp EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
fail() { echo "FAIL: $*"; exit 1; }

# Prints the README's code block that holds the line matching $1, with the test's numbers.
ReadmeBlock() {
  awk -v pattern="$1" '
    /^```/ { if (inside) { if (found) { printf "%s", text; exit } inside = 0 }
             else { inside = 1; text = ""; found = 0 }
             next }
    inside { text = text $0 "\n"; if ($0 ~ pattern) found = 1 }' "$readme" |
    sed -e "s/100000000/$sets/g" -e "s/\\b64\\b/$parts/g" -e "s/cpus-per-task=16/cpus-per-task=$cpus/"
}

# Compares the merged report in folder $1 with the whole run's.
SameAsWhole() {
  cmp -s "$folder/whole.txt" "$1/report.txt" ||
    fail "$1: the merged report differs from one whole run: $(diff "$folder/whole.txt" "$1/report.txt" | head -n 5)"
}

# Step 1: one whole run, whose report the parts must join into.
"$program" --compare "$sets" --seed 7 > "$folder/whole.txt" || [ $? -eq 1 ]
[ -s "$folder/whole.txt" ] || fail "no report from $program --compare $sets --seed 7"

# Step 2: GNU parallel, its program named by the path of the one under test.
mkdir "$folder/parallel"
ReadmeBlock '^parallel ' | sed "s|^torvanix=/usr/bin/torvanix |torvanix=$program |" \
  > "$folder/parallel/run.sh"
grep -q "^torvanix=$program " "$folder/parallel/run.sh" || fail "no torvanix= line in the README's parallel block"
(cd "$folder/parallel" && timeout "$wait_seconds" bash ./run.sh) ||
  fail "the README's parallel lines: status $?"
SameAsWhole "$folder/parallel"
echo "GNU parallel: $parts parts merged into the whole run's report"

# Step 3: MUNGE on its own key and socket, whose folders everyone may pass through.
chmod 711 "$folder"
mkdir -m 711 "$folder/munge"
dd if=/dev/urandom of="$folder/munge/munge.key" bs=1024 count=1 status=none
chmod 400 "$folder/munge/munge.key"
socket=$folder/munge/munge.socket
munged --foreground --socket="$socket" --key-file="$folder/munge/munge.key" \
  --log-file="$folder/munged.log" --pid-file="$folder/munge/munged.pid" \
  --seed-file="$folder/munge/munged.seed" > "$folder/munged.out" 2>&1 &
daemons+=($!)

# Step 4: slurmctld and slurmd on ports nothing else holds, the node being this machine.
read -r controller_port node_port < <(python3 -c '
import socket
held = [socket.socket() for _ in range(2)]
for s in held: s.bind(("127.0.0.1", 0))
print(*(s.getsockname()[1] for s in held))')
export SLURM_CONF=$folder/slurm.conf
mkdir "$folder/state" "$folder/spool"
cat > "$SLURM_CONF" <<EOF
ClusterName=torvanix
SlurmctldHost=$(hostname -s)(127.0.0.1)
SlurmctldPort=$controller_port
SlurmdPort=$node_port
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$socket
StateSaveLocation=$folder/state
SlurmdSpoolDir=$folder/spool
SlurmctldPidFile=$folder/slurmctld.pid
SlurmdPidFile=$folder/slurmd.pid
SlurmctldLogFile=$folder/slurmctld.log
SlurmdLogFile=$folder/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
MpiDefault=none
ReturnToService=2
KillWait=1
NodeName=localhost NodeAddr=127.0.0.1 CPUs=$(nproc) State=UNKNOWN
PartitionName=shards Nodes=localhost Default=YES MaxTime=INFINITE State=UP
EOF
for _ in $(seq 50); do [ -S "$socket" ] && break; sleep 0.1; done
[ -S "$socket" ] || fail "munged made no socket"
slurmctld -D -i -f "$SLURM_CONF" > "$folder/slurmctld.out" 2>&1 &
daemons+=($!)
slurmd -D -N localhost -f "$SLURM_CONF" > "$folder/slurmd.out" 2>&1 &
daemons+=($!)
state=""
deadline=$((SECONDS + 30))
while [ "$SECONDS" -lt "$deadline" ]; do
  state=$(timeout 5 sinfo -h -n localhost -o %T 2>/dev/null || true)
  [ "$state" = idle ] && break
  sleep 0.1
done
[ "$state" = idle ] || fail "the Slurm node is '$state', not idle, after 30 s"

# Step 5: the array job as the README prints it, submitted as it says; then the merge.
mkdir "$folder/slurm"
ReadmeBlock '^#SBATCH ' > "$folder/slurm/compare.sh"
head -n 1 "$folder/slurm/compare.sh" | grep -q '^#!/bin/sh' || fail "no array job in the README"
cd "$folder/slurm"
TORVANIX=$program timeout "$wait_seconds" sbatch --wait compare.sh ||
  { status=$?; [ "$status" -eq 1 ] || fail "sbatch --wait compare.sh: status $status"; }
for part in $(seq "$parts"); do
  [ -s "part$part.json" ] || fail "task $part left no part: $(cat slurm-*_"$part".out 2>/dev/null)"
done
"$program" --merge part*.json > report.txt || [ $? -eq 1 ] || fail "--merge part*.json: status $?"
SameAsWhole "$folder/slurm"
echo "Slurm: $parts tasks on $cpus processors each merged into the whole run's report"
