// The program's entry on a bare PC, in the mode TORVANIX.CFG, the command line or a key at the
// boot prompt chooses: the menus (the default), on the PC's own screen, keyboard, speaker and
// clock until Terminate Test; or the check, on the machine's x87 where there is one and on the
// software unit otherwise, with the bare machine's own probes after the instruction probes; or
// the benchmarks' loops as --bench times them. The check's and the benchmarks' report goes to
// the serial port, the debug port and the screen as it is written, and back into the floppy's
// REPORT.TXT. Then the machine is switched off: at once for a script, after the report's pages
// for a person who chose the check at the boot prompt.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "bare_menus.h"
#include "bare_runs.h"
#include "barepc/bios_disk.h"
#include "barepc/bios_keyboard.h"
#include "barepc/boot_facts.h"
#include "barepc/boot_mode.h"
#include "barepc/floppy_volume.h"
#include "barepc/interrupts.h"
#include "barepc/machine.h"
#include "barepc/power.h"
#include "barepc/processor.h"
#include "barepc/real_mode.h"
#include "barepc/report_screen.h"
#include "barepc/report_sinks.h"
#include "barepc/runtime/runtime.h"
#include "fpu/float_unit.h"
#include "freestanding/number_digits.h"

extern "C" {
[[noreturn]] void BareMain(std::uint32_t magic, const void* information);
}

namespace torvanix::bare {

namespace {

constexpr std::uint32_t kLowArea = 0x1000;
constexpr std::uint16_t kFirstSerialPort = 0x3F8;
constexpr std::uint32_t kScreenCells = 0xB8000;
// The arena takes the memory from the image's end up to this much, or to the memory's end.
constexpr std::uint32_t kMostArena = 64 << 20;
constexpr std::uint32_t kOneMiB = 1 << 20;
// A guarded run on a bare PC is one instruction or one operation: no machine takes seconds.
constexpr std::chrono::seconds kPatience(5);
constexpr std::uint32_t kPromptTicks = 2 * kTicksPerSecondTimes1000 / 1000;
// The exit status of a run the program itself had to stop (an assertion, an exception).
constexpr int kStoppedStatus = 4;
constexpr const char* kConfigurationFile = "TORVANIX.CFG";
constexpr const char* kReportFile = "REPORT.TXT";
constexpr std::size_t kMostConfigurationBytes = 128;

// The machine as the run finds and keeps it.
struct Machine {
  BootFacts boot;
  ProcessorFacts processor;
  X87Facts x87;
  std::uint32_t startCr0 = 0;
  std::uint32_t checkCr0 = 0;
  RealMode realMode;
  SerialPort serial;
  DebugPort debug;
  VgaText screen{AtLinear<volatile std::uint16_t>(kScreenCells)};
  ReportSinks report;
  std::optional<BiosDisk> disk;
  std::optional<FloppyVolume> floppy;
  bool byPerson = false;
  // The check's unit: the software unit, by choice or for want of an x87.
  bool softwareUnit = false;
};
Machine* gMachine = nullptr;

// Returns the end of the memory above 1 MiB that the loader reports (4 MiB where it reports
// none).
std::uint32_t MemoryEnd(const BootFacts& boot) {
  const std::uint32_t kilobytes = boot.memoryAboveOneMiB != 0 ? boot.memoryAboveOneMiB : 3072;
  return kOneMiB + kilobytes * 1024;
}

// Ends the run with status, the machine switched off.
[[noreturn]] void End(Machine& machine, int status) {
  SwitchOff(status, machine.realMode, machine.screen);
}

// Stops a run that cannot go on: why and the exit line to every sink, then the machine off.
[[noreturn]] void StopRun(std::string_view why) {
  gMachine->report << why << "\ntorvanix exit " << kStoppedStatus << '\n';
  End(*gMachine, kStoppedStatus);
}
[[noreturn]] void StopOnException(const std::string& text) {
  StopRun("torvanix: the processor stopped the program: " + text);
}

// Opens the floppy the program came from, where its own loader booted it from one.
void OpenFloppy(Machine& machine) {
  if (!machine.boot.fromOurFloppy) return;
  machine.disk.emplace(machine.realMode, machine.boot.bootDrive);
  std::uint8_t boot[kSectorBytes];
  if (!machine.disk->Read(0, 1, boot)) return;
  const std::optional<VolumeLayout> layout = ReadLayout(boot);
  if (!layout) return;
  machine.disk->SetGeometry(layout->sectorsPerTrack, layout->heads);
  machine.floppy.emplace();
  if (!machine.floppy->Open(*machine.disk)) machine.floppy.reset();
}

// Returns the mode the floppy's TORVANIX.CFG or the command line names, or a key at the
// two-second prompt; the prompt shows on the screen and the serial port.
ModeChoice ChooseMode(Machine& machine) {
  std::optional<std::string> given;
  std::string origin = "the command line";
  if (machine.floppy) {
    given = machine.floppy->ReadFile(kConfigurationFile, kMostConfigurationBytes);
    origin = kConfigurationFile;
  } else if (machine.boot.commandLine[0] != '\0') {
    given = ModeWords(machine.boot.commandLine);
    if (given->empty()) given.reset();
  }
  ModeChoice choice = ChoiceOf(given, origin);
  const bool one = choice.request.mode == BootMode::Check;
  const std::string why = given && choice.note.empty() ? origin + " says so" : "the default";
  const std::string prompt =
      (choice.note.empty() ? "" : "torvanix: " + choice.note + "\n") +
      "torvanix: " + ModeName(choice.request.mode) + (one ? " starts" : " start") + " in 2 s (" +
      why + "); press C for the check and its report's pages here, M for the menus\n";
  machine.screen << prompt;
  machine.serial << prompt;
  const std::uint32_t start = TimerTicks();
  while (TimerTicks() - start < kPromptTicks) {
    if (const std::optional<BiosKey> key = TakeKey(machine.realMode)) {
      if (const std::optional<BootMode> mode = ModeOfKey(key->character)) {
        choice.request.mode = *mode;
        choice.byPerson = true;
        break;
      }
    }
    WaitForInterrupt();
  }
  return choice;
}

// Returns the machine as a run takes it.
BareMachine TheMachine(Machine& machine) {
  return {machine.processor, machine.x87, machine.checkCr0, machine.realMode};
}

// Writes the lines that head the report: the program, its mode and its loader, the
// processor, the x87 and CR0. (A configuration that names no mode the prompt has said.)
void WriteHeading(Machine& machine, const ModeChoice& choice) {
  TextSink& out = machine.report;
  out << "torvanix " TORVANIX_VERSION ": " << ModeName(choice.request.mode)
      << " on a bare PC, started by ";
  if (machine.boot.fromOurFloppy) {
    out << "the floppy's own loader from drive " << HexText(machine.boot.bootDrive, 2) << '\n';
  } else if (machine.boot.loaderName[0] != '\0') {
    out << machine.boot.loaderName << '\n';
  } else {
    out << "a Multiboot loader\n";
  }
  WriteMachineLines(out, TheMachine(machine), machine.startCr0, machine.softwareUnit,
                    choice.request.mode == BootMode::Check ? "check" : "run");
}

// Writes the report and its last line into the floppy's REPORT.TXT, with DOS's line ends;
// returns a line that says why not, or "".
std::string WriteBack(Machine& machine, const std::string& report, const std::string& lastLine) {
  if (!machine.boot.fromOurFloppy) return "";
  if (!machine.floppy) return "torvanix: REPORT.TXT not written: the floppy cannot be read";
  const std::string_view pieces[] = {report, lastLine, "\n"};
  switch (machine.floppy->WriteDosText(kReportFile, pieces)) {
    case FloppyVolume::Written::Whole:
      return "";
    case FloppyVolume::Written::NoRoom:
      return "torvanix: REPORT.TXT not written: the floppy has no room for it";
    case FloppyVolume::Written::NoEntry:
      return "torvanix: REPORT.TXT not written: the floppy's root directory is full";
    case FloppyVolume::Written::DiskError:
      break;
  }
  return "torvanix: REPORT.TXT not written whole: the floppy gave an error";
}

// Shows the summary screen, and for a person the report's pages until a key ends them.
void ShowTheEnd(Machine& machine, const std::vector<ProbeTally>& tallies, const std::string& total,
                const std::string& exitLine) {
  const std::vector<std::string> summary =
      SummaryScreen(tallies, total, exitLine, machine.byPerson);
  machine.screen.Show(summary);
  if (!machine.byPerson) return;
  ReportPager pager(LinesOf(machine.report.Text()));
  if (!pager.Press(WaitForKey(machine.realMode).scanCode)) return;
  do {
    machine.screen.Show(pager.Screen());
  } while (pager.Press(WaitForKey(machine.realMode).scanCode));
}

// Writes the report's copy on the floppy, which ends with the exit line too, then the exit
// line; returns the exit line.
std::string EndReport(Machine& machine, int status) {
  const std::string exitLine = "torvanix exit " + DecimalText(std::int64_t{status});
  const std::string unwritten = WriteBack(machine, machine.report.Text(), exitLine);
  if (!unwritten.empty()) machine.report << unwritten << '\n';
  machine.report << exitLine << '\n';
  return exitLine;
}

// A sink that counts what it takes.
struct ByteCount final : TextSink {
  std::size_t bytes = 0;
  void Write(std::string_view text) override { bytes += text.size(); }
};

// Room for what follows the check's report: a line on REPORT.TXT and the exit line.
constexpr std::size_t kReportTail = 256;

// Runs the check and its report; returns the exit status.
int RunTheCheck(Machine& machine) {
  // Step 1: the check and the bare machine's probes.
  const BareCheckRun run = RunBareCheckOnly(
      TheMachine(machine), {.softwareUnit = machine.softwareUnit, .patience = kPatience});
  // Step 2: the report, its length counted first, so that its copy takes one piece of
  // memory, not a string's growth.
  ByteCount length;
  WriteBareCheck(length, run);
  machine.report.Reserve(length.bytes + kReportTail);
  WriteBareCheck(machine.report, run);
  // Step 3: the copy on the floppy, the exit line and the summary screen.
  const BareCheckReport check = SummaryOf(run);
  const std::string exitLine = EndReport(machine, check.status);
  ShowTheEnd(machine, check.tallies, check.total, exitLine);
  return check.status;
}

// Runs the benchmarks' loops as --bench does and writes their report; returns 0.
int RunTheBenchmarks(Machine& machine, const ModeRequest& request) {
  RunBareBenchmarks(machine.report, machine.processor, machine.softwareUnit, request.repeat);
  EndReport(machine, 0);
  return 0;
}

// The menus' end: the exit line for a script on the serial and debug ports alone (the screen
// keeps the last menu), then the machine switched off.
[[noreturn]] void EndTheMenus(int status, TextSink& screen) {
  const std::string exitLine = "torvanix exit " + DecimalText(std::int64_t{status}) + "\n";
  gMachine->serial << exitLine;
  gMachine->debug << exitLine;
  SwitchOff(status, gMachine->realMode, screen);
}

}  // namespace

}  // namespace torvanix::bare

extern "C" void BareMain(std::uint32_t magic, const void* information) {
  using namespace torvanix::bare;
  // Step 1: what the loader said, before the program's memory covers it; memory; constructors.
  const BootFacts boot = ReadBootFacts(magic, information);
  StartRuntime(MemoryEnd(boot), kMostArena);
  static Machine machine;
  gMachine = &machine;
  machine.boot = boot;
  // Step 2: interrupts, the way into real mode, the report's sinks, the ways to stop.
  machine.realMode.Install(kLowArea, StartInterrupts());
  if (machine.serial.Open(kFirstSerialPort)) machine.report.Add(machine.serial);
  machine.report.Add(machine.debug);
  machine.screen.Clear();
  machine.report.Add(machine.screen);
  SetStopHandler(StopRun);
  SetUnexpectedExceptionHandler(StopOnException);
  // Step 3: the processor, its x87 and the CR0 the check runs with.
  machine.processor = IdentifyProcessor();
  machine.x87 = FindTheX87();
  machine.startCr0 = ReadControlRegister0();
  machine.checkCr0 = ControlRegisterForCheck(machine.startCr0, machine.processor, machine.x87);
  WriteControlRegister0(machine.checkCr0);
  // Step 4: the mode, then the run.
  OpenFloppy(machine);
  const ModeChoice choice = ChooseMode(machine);
  machine.byPerson = choice.byPerson;
  machine.softwareUnit = choice.request.softwareUnit || !machine.x87.present;
  const torvanix::FloatUnit& unit =
      machine.softwareUnit ? torvanix::SoftwareFloatUnit() : torvanix::X87FloatUnit();
  if (choice.request.mode == BootMode::Menus) RunPcMenus(unit, EndTheMenus);
  machine.screen.Clear();
  WriteHeading(machine, choice);
  if (choice.request.mode == BootMode::Bench)
    End(machine, RunTheBenchmarks(machine, choice.request));
  End(machine, RunTheCheck(machine));
}
