// The program's entry when the DOS program's stub starts it (TORVANIX.EXE): the bare PC's
// program with DOS around it. The arguments are the program's own, from DOS's command tail;
// the reports go to standard output through DOS; the end goes back to the stub, which gives
// DOS back the machine as it found it and exits with the status as the ERRORLEVEL. The program
// writes nothing but standard output and standard error: no serial port, no debug port, no
// screen of its own, no disk.
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "bare_menus.h"
#include "bare_runs.h"
#include "barepc/bios_keyboard.h"
#include "barepc/boot_facts.h"
#include "barepc/dos_arguments.h"
#include "barepc/dos_output.h"
#include "barepc/interrupt_guard.h"
#include "barepc/interrupts.h"
#include "barepc/machine.h"
#include "barepc/processor.h"
#include "barepc/real_mode.h"
#include "barepc/runtime/runtime.h"
#include "compare_report/eval_mode.h"
#include "control/command_line.h"
#include "fpu/float_unit.h"
#include "freestanding/number_digits.h"
#include "probes/instruction_table.h"
#include "probes/probe_names.h"

extern "C" {
[[noreturn]] void BareMain(std::uint32_t magic, const void* information);
}

namespace torvanix::bare {

namespace {

// A guarded run is one instruction or one operation: no machine takes seconds.
constexpr std::chrono::seconds kPatience(5);
constexpr std::uint32_t kMostArena = 0xFFFFFFFF;  // whatever the stub kept
// The exit statuses beyond the modes' own: the program cannot run as asked, the report could
// not be written, the program had to stop, Ctrl-C or Ctrl-Break (as SIGINT ends a process).
constexpr int kRefusedStatus = 2;
constexpr int kStoppedStatus = 4;
constexpr int kBreakStatus = 130;
constexpr std::uint32_t kBiosBreakFlag = 0x471;  // the BIOS's data area: bit 7, Ctrl-Break seen
constexpr std::uint32_t kControlC = 3;

// The machine as the run finds and keeps it.
struct DosMachine {
  DosHandover dos;
  ProcessorFacts processor;
  X87Facts x87;
  std::uint32_t startCr0 = 0;
  std::uint32_t checkCr0 = 0;
  RealMode realMode;
  std::optional<RealModeDos> handles;
  std::optional<DosOutput> out;
  std::optional<DosOutput> err;
};
DosMachine* gMachine = nullptr;

// Returns the version of DOS as it says it: "5.00".
std::string DosVersionText(const DosHandover& dos) {
  const std::string minor = DecimalText(std::uint64_t{dos.dosMinor});
  return DecimalText(std::uint64_t{dos.dosMajor}) + "." + (minor.size() < 2 ? "0" : "") + minor;
}

// Goes back to DOS with status: what is held written (a report that could not be written
// makes the status kWriteErrorStatus, with a line on standard error), the x87 reset, and the
// timer's ticks in protected mode handed to the stub for DOS's clock.
[[noreturn]] void Leave(DosMachine& machine, int status) {
  machine.out->Flush();
  if (!machine.out->Error().empty()) {
    *machine.err << "torvanix: write error: " << machine.out->Error() << '\n';
    status = kWriteErrorStatus;
  }
  machine.err->Flush();
  if (machine.x87.present) {
    std::uint16_t found[2];
    FindX87(&found[0], &found[1]);  // FNINIT
  }
  machine.realMode.Leave(machine.dos.leave, static_cast<std::uint32_t>(status), TimerTicks());
}

// Writes a line of the program's own to standard output, and to standard error where that
// is not the console: a file keeps it, and a person sees it.
void Say(DosMachine& machine, const std::string& line) {
  if (!machine.out->AtLineStart()) *machine.out << '\n';
  *machine.out << line << '\n';
  if (!machine.out->IsConsole()) *machine.err << line << '\n';
}

// Stops a run that cannot go on: why and the exit line, then back to DOS.
[[noreturn]] void StopRun(std::string_view why) {
  Say(*gMachine, std::string(why));
  *gMachine->out << "torvanix exit " << kStoppedStatus << '\n';
  Leave(*gMachine, kStoppedStatus);
}
[[noreturn]] void StopOnException(const std::string& text) {
  StopRun("torvanix: the processor stopped the program: " + text);
}

// Returns the place of the first Ctrl-C in the BIOS's type-ahead buffer (0 the next key), or
// nothing: the buffer's words from its head to its tail, the key's character in the low byte,
// within the bounds the BIOS's data area gives (20h words from 40:1Eh where it gives none).
std::optional<int> ControlCWaiting() {
  const auto word = [](std::uint32_t address) {
    return static_cast<std::uint32_t>(*AtLinear<volatile std::uint16_t>(0x400 + address));
  };
  const std::uint32_t start = word(0x80) != 0 ? word(0x80) : 0x1E;
  const std::uint32_t end = word(0x82) != 0 ? word(0x82) : 0x3E;
  int place = 0;
  for (std::uint32_t key = word(0x1A); key != word(0x1C) && place < 64; ++place) {
    if ((word(key) & 0xFF) == kControlC) return place;
    key = key + 2 >= end ? start : key + 2;
  }
  return std::nullopt;
}

// Returns true where the BIOS saw Ctrl-Break (the flag in its data area, then cleared) or
// holds Ctrl-C among the keys typed ahead, which are then taken up to it, as DOS takes them
// at a Ctrl-C; other keys stay where they are.
bool TakeBreakKey(RealMode& realMode) {
  volatile std::uint8_t& flag = *AtLinear<volatile std::uint8_t>(kBiosBreakFlag);
  if ((flag & 0x80) != 0) {
    flag = flag & 0x7F;
    return true;
  }
  const std::optional<int> place = ControlCWaiting();
  if (!place) return false;
  for (int key = 0; key <= *place; ++key) WaitForKey(realMode);
  return true;
}

// Standard output with Ctrl-C and Ctrl-Break watched after each write DOS makes: DOS, where
// it notes them (on the console), calls the stub's handler, which sets the handover's flag;
// the BIOS notes Ctrl-Break itself and holds Ctrl-C as a key, wherever the report goes. The
// run stops at the line it was writing.
class Report final : public TextSink {
 public:
  explicit Report(DosMachine& machine)
      : machine_(machine), flag_(AtLinear<volatile std::uint8_t>(machine.dos.breakFlag)) {}
  void Write(std::string_view text) override {
    machine_.out->Write(text);
    if (machine_.out->Writes() == writesSeen_) return;
    writesSeen_ = machine_.out->Writes();
    if (*flag_ == 0 && !TakeBreakKey(machine_.realMode)) return;
    *flag_ = 0;
    Say(machine_, "torvanix: stopped by Ctrl-C or Ctrl-Break");
    *machine_.out << "torvanix exit " << kBreakStatus << '\n';
    Leave(machine_, kBreakStatus);
  }

 private:
  DosMachine& machine_;
  volatile std::uint8_t* flag_;
  std::size_t writesSeen_ = 0;
};

// Returns the arguments of DOS's command tail, as the program's command line takes them.
CommandLine ArgumentsOf(const char* tail) {
  const std::vector<std::string> words = DosArguments(tail);
  std::vector<const char*> arguments;
  for (const std::string& word : words) arguments.push_back(word.c_str());
  return ParseCommandLine(std::span<const char* const>(arguments.data(), arguments.size()));
}

// Returns true where the run computes on the software unit: asked for, or for want of an x87.
bool OnSoftwareUnit(const DosMachine& machine, const CommandLine& line) {
  return line.unit == UnitKind::Software || !machine.x87.present;
}

// Returns the machine as a run takes it.
BareMachine TheMachine(DosMachine& machine) {
  return {machine.processor, machine.x87, machine.checkCr0, machine.realMode};
}

// Writes the lines that head a report: the program, the run and DOS; the processor, the x87
// and CR0.
void WriteHeading(DosMachine& machine, TextSink& out, const CommandLine& line, const char* run) {
  out << "torvanix " TORVANIX_VERSION ": the " << run << " on a PC, started from DOS "
      << DosVersionText(machine.dos) << " in real mode\n";
  WriteMachineLines(out, TheMachine(machine), machine.startCr0, OnSoftwareUnit(machine, line), run);
}

// Runs the check with its heading; returns its status.
int RunTheCheck(DosMachine& machine, TextSink& out, const CommandLine& line) {
  WriteHeading(machine, out, line, "check");
  const BareCheckReport check =
      RunBareCheck(out, TheMachine(machine),
                   {.softwareUnit = OnSoftwareUnit(machine, line),
                    .verbose = line.verbose,
                    .instructionsOnly = line.instructions,
                    .patience = line.patience.count() != 0 ? line.patience : kPatience});
  out << "torvanix exit " << check.status << '\n';
  return check.status;
}

// Runs the benchmarks' loops as --bench does, with the check's heading; returns 0.
int RunTheBenchmarks(DosMachine& machine, TextSink& out, const CommandLine& line) {
  WriteHeading(machine, out, line, "benchmarks");
  RunBareBenchmarks(out, machine.processor, OnSoftwareUnit(machine, line), line.repeat);
  out << "torvanix exit 0\n";
  return 0;
}

// The menus' end: back to DOS, the last menu left on the screen.
[[noreturn]] void EndTheMenus(int status, TextSink&) {
  Leave(*gMachine, status);
}

// Runs --eval on the x87 against the software unit, or --eval --probe on the run's unit;
// returns its status.
int RunTheEvaluation(DosMachine& machine, TextSink& out, const CommandLine& line) {
  const auto patience = line.patience.count() != 0 ? line.patience : kPatience;
  if (!line.evalProbe.empty()) {
    const InstructionTable& table =
        OnSoftwareUnit(machine, line) ? SoftInstructionTable() : X87InstructionTable();
    InterruptGuard guard(patience);
    return RunProbeEvalMode(out, table, guard,
                            *FindProbe(InstructionProbes(), line.evalProbe).probe);
  }
  if (!machine.x87.present) {
    Say(machine,
        "torvanix: --eval compares the x87 with the software unit, and this PC has no x87");
    return kRefusedStatus;
  }
  const CompareUnits units{X87FloatUnit(), SoftwareFloatUnit(), X87InstructionTable(),
                           SoftInstructionTable()};
  InterruptGuard guard(patience);
  return RunEvalMode(out, units, guard, line.evalName, line.evalOperands);
}

// Runs what the command line asks for; returns the exit status.
int RunTheCommandLine(DosMachine& machine, const CommandLine& line) {
  Report out(machine);
  if (line.json || line.mode == RunMode::Compare || line.mode == RunMode::Merge) {
    Say(machine, "torvanix: --json, --compare and --merge are the Linux program's alone");
    return kRefusedStatus;
  }
  switch (line.mode) {
    case RunMode::Check:
      return RunTheCheck(machine, out, line);
    case RunMode::Eval:
      return RunTheEvaluation(machine, out, line);
    case RunMode::Help:
      out << "torvanix " TORVANIX_VERSION
             ": a test and benchmark of the x87 floating-point unit, from DOS\n"
          << DosHelpText();
      return 0;
    case RunMode::Version:
      out << "torvanix " TORVANIX_VERSION "\n";
      return 0;
    case RunMode::Bench:
      return RunTheBenchmarks(machine, out, line);
    case RunMode::Interactive:
      RunPcMenus(OnSoftwareUnit(machine, line) ? SoftwareFloatUnit() : X87FloatUnit(), EndTheMenus);
    case RunMode::Usage:
    case RunMode::Compare:
    case RunMode::Merge:
      break;
  }
  Say(machine, "torvanix: " + line.error + "; " + DosUsageText());
  return kRefusedStatus;
}

}  // namespace

}  // namespace torvanix::bare

extern "C" void BareMain(std::uint32_t magic, const void* information) {
  using namespace torvanix::bare;
  // Step 1: what the stub handed over, before the program's memory covers it; memory.
  const BootFacts boot = ReadBootFacts(magic, information);
  if (!boot.dos) StopProcessor();  // only the DOS program's stub starts this image
  StartRuntime(boot.dos->memoryEnd, kMostArena);
  static DosMachine machine;
  gMachine = &machine;
  machine.dos = *boot.dos;
  // Step 2: interrupts, the way into real mode, standard output and error, the ways to stop.
  machine.realMode.Install(machine.dos.lowArea, StartInterrupts());
  machine.handles.emplace(machine.realMode);
  machine.out.emplace(*machine.handles, kStandardOutput);
  machine.err.emplace(*machine.handles, kStandardError);
  SetStopHandler(StopRun);
  SetUnexpectedExceptionHandler(StopOnException);
  // Step 3: the processor, its x87 and the CR0 the check runs with.
  machine.processor = IdentifyProcessor();
  machine.x87 = FindTheX87();
  machine.startCr0 = ReadControlRegister0();
  machine.checkCr0 = ControlRegisterForCheck(machine.startCr0, machine.processor, machine.x87);
  WriteControlRegister0(machine.checkCr0);
  // Step 4: the command line's run, then back to DOS.
  Leave(machine, RunTheCommandLine(machine, ArgumentsOf(boot.commandLine)));
}
