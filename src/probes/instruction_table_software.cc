// The instruction table on the software unit: every entry computes in integer arithmetic
// (soft/soft_machine.h), so it needs no reset; its FWAIT traps as the x87's does.
#include <cassert>
#include <csignal>

#include "probes/instruction_table.h"
#include "soft/soft_extended.h"
#include "soft/soft_machine.h"

namespace torvanix {

namespace {

using I = Instruction;

// Nothing to reset: the software unit keeps no state.
void Reset() {}

// The control word a reset gives, FNSTCW into the memory operand.
void ResetControlWord(X87Frame& frame) {
  frame.memory = {ControlWord::kReset, 0};
}

// FDIV, then FWAIT: an unmasked exception the division raised is pending (ES), and the
// waiting instruction delivers it as the x87 delivers it to a Linux process, by SIGFPE.
void DivideAndWait(X87Frame& frame) {
  soft::RunDivide(frame);
  if ((frame.status & StatusWord::kErrorSummary) != 0) std::raise(SIGFPE);
}

// FADD from a reset unit, as the operations run it.
ExtendedBits Add(ExtendedBits a, ExtendedBits b) {
  return soft::Add(a, b);
}

// The software unit has every instruction, FISTTP included.
bool Supports(Instruction) {
  return true;
}

// The software unit's registers hold every 80-bit pattern as it is.
ExtendedBits LoadStore(ExtendedBits bits) {
  return bits;
}

constexpr EntryList kEntries = {{
    {I::LoadSingle, soft::RunLoadSingle},
    {I::LoadDouble, soft::RunLoadDouble},
    {I::StoreSingle, soft::RunStoreSingle},
    {I::StoreDouble, soft::RunStoreDouble},
    {I::Add, soft::RunAdd},
    {I::Subtract, soft::RunSubtract},
    {I::Multiply, soft::RunMultiply},
    {I::Divide, soft::RunDivide},
    {I::SquareRoot, soft::RunSquareRoot},
    {I::ChangeSign, soft::RunChangeSign},
    {I::Absolute, soft::RunAbsolute},
    {I::PartialRemainder, soft::RunPartialRemainder},
    {I::RepeatedRemainder, soft::RunPartialRemainder},
    {I::RoundToInteger, soft::RunRoundToInteger},
    {I::Scale, soft::RunScale},
    {I::PartialTangent, soft::RunPartialTangent},
    {I::PartialArctangent, soft::RunPartialArctangent},
    {I::YLog2X, soft::RunYLog2X},
    {I::TwoToXMinusOne, soft::RunTwoToXMinusOne},
    {I::LoadPi, soft::RunLoadPi},
    {I::LoadLog2e, soft::RunLoadLog2e},
    {I::LoadOne, soft::RunLoadOne},
    {I::LoadZero, soft::RunLoadZero},
    {I::Compare, soft::RunCompareFlags},
    {I::ResetControlWord, ResetControlWord},
    {I::Sine, soft::RunSine},
    {I::Cosine, soft::RunCosine},
    {I::SineCosine, soft::RunSineCosine},
    {I::YLog2XPlusOne, soft::RunYLog2XPlusOne},
    {I::PartialRemainderNearest, soft::RunPartialRemainderNearest},
    {I::Extract, soft::RunExtract},
    {I::LoadInteger16, soft::RunLoadInteger16},
    {I::LoadInteger32, soft::RunLoadInteger32},
    {I::LoadInteger64, soft::RunLoadInteger64},
    {I::StoreInteger16, soft::RunStoreInteger16},
    {I::StoreInteger32, soft::RunStoreInteger32},
    {I::StoreInteger16Pop, soft::RunStoreInteger16Pop},
    {I::StoreInteger32Pop, soft::RunStoreInteger32Pop},
    {I::StoreInteger64Pop, soft::RunStoreInteger64Pop},
    {I::StoreTruncated16, soft::RunStoreTruncated16},
    {I::StoreTruncated32, soft::RunStoreTruncated32},
    {I::StoreTruncated64, soft::RunStoreTruncated64},
    {I::LoadPackedDecimal, soft::RunLoadPackedDecimal},
    {I::StorePackedDecimal, soft::RunStorePackedDecimal},
    {I::LoadLog2Ten, soft::RunLoadLog2Ten},
    {I::LoadLog10Two, soft::RunLoadLog10Two},
    {I::LoadLnTwo, soft::RunLoadLnTwo},
    {I::CompareStatus, soft::RunCompare},
    {I::ComparePop, soft::RunComparePop},
    {I::ComparePopTwice, soft::RunComparePopTwice},
    {I::CompareQuiet, soft::RunCompareQuiet},
    {I::CompareQuietFlags, soft::RunCompareQuietFlags},
    {I::Test, soft::RunTest},
    {I::Examine, soft::RunExamine},
    {I::Exchange, soft::RunExchange},
    {I::Free, soft::RunFree},
    {I::StoreTagWord, soft::RunStoreTagWord},
    {I::LoadControlWord, soft::RunLoadControlWord},
    {I::DivideAndWait, DivideAndWait},
}};
static_assert(InEnumerationOrder(kEntries));

}  // namespace

const InstructionTable& SoftInstructionTable() {
  static constexpr InstructionTable table{
      .name = "software",
      .Reset = Reset,
      .Add = Add,
      .Supports = Supports,
      .LoadStore = LoadStore,
      .entries = EntriesOf(kEntries),
  };
  return table;
}

const InstructionTable& InstructionTableOf([[maybe_unused]] UnitKind kind) {
  assert(kHasHardwareUnit || kind == UnitKind::Software);
#if TORVANIX_HAS_X87
  if (kind == UnitKind::Hardware) return X87InstructionTable();
#endif
  return SoftInstructionTable();
}

}  // namespace torvanix
