// The instruction table on the machine's x87: each entry runs its instruction on the frame
// through FRSTOR and FNSAVE (x87/frame_instructions.h).
#include "probes/instruction_table.h"

// Only where there is an x87 to drive.
#if TORVANIX_HAS_X87
#include "x87/frame_instructions.h"
#include "x87/x87.h"

namespace torvanix {

namespace {

using I = Instruction;

// FADD from a reset unit, as the operations run it.
ExtendedBits Add(ExtendedBits a, ExtendedBits b) {
  x87::Reset();
  const x87::Extended left = x87::Load(a);
  ExtendedBits sum;
  x87::Store(x87::Add(left, x87::Load(b)), sum);
  return sum;
}

// FNINIT, then FNSTCW into the memory operand.
void ResetControlWord(X87Frame& frame) {
  x87::Reset();
  frame.memory = {x87::StoreControlWord(), 0};
}

// FLD m80, then FSTP m80.
ExtendedBits LoadStore(ExtendedBits bits) {
  x87::Reset();
  ExtendedBits stored;
  x87::Store(x87::Load(bits), stored);
  return stored;
}

// FCOMI and FUCOMI came with the P6, FISTTP with SSE3; the rest are the 387's.
bool Supports(Instruction instruction) {
  switch (instruction) {
    case I::Compare:
    case I::CompareQuietFlags:
      return x87::HasCompareFlags();
    case I::StoreTruncated16:
    case I::StoreTruncated32:
    case I::StoreTruncated64:
      return x87::HasStoreTruncated();
    default:
      return true;
  }
}

constexpr EntryList kEntries = {{
    {I::LoadSingle, x87::RunLoadSingle},
    {I::LoadDouble, x87::RunLoadDouble},
    {I::StoreSingle, x87::RunStoreSingle},
    {I::StoreDouble, x87::RunStoreDouble},
    {I::Add, x87::RunAdd},
    {I::Subtract, x87::RunSubtract},
    {I::Multiply, x87::RunMultiply},
    {I::Divide, x87::RunDivide},
    {I::SquareRoot, x87::RunSquareRoot},
    {I::ChangeSign, x87::RunChangeSign},
    {I::Absolute, x87::RunAbsolute},
    {I::PartialRemainder, x87::RunPartialRemainder},
    {I::RepeatedRemainder, x87::RunPartialRemainder},
    {I::RoundToInteger, x87::RunRoundToInteger},
    {I::Scale, x87::RunScale},
    {I::PartialTangent, x87::RunPartialTangent},
    {I::PartialArctangent, x87::RunPartialArctangent},
    {I::YLog2X, x87::RunYLog2X},
    {I::TwoToXMinusOne, x87::RunTwoToXMinusOne},
    {I::LoadPi, x87::RunLoadPi},
    {I::LoadLog2e, x87::RunLoadLog2e},
    {I::LoadOne, x87::RunLoadOne},
    {I::LoadZero, x87::RunLoadZero},
    {I::Compare, x87::RunCompareFlags},
    {I::ResetControlWord, ResetControlWord},
    {I::Sine, x87::RunSine},
    {I::Cosine, x87::RunCosine},
    {I::SineCosine, x87::RunSineCosine},
    {I::YLog2XPlusOne, x87::RunYLog2XPlusOne},
    {I::PartialRemainderNearest, x87::RunPartialRemainderNearest},
    {I::Extract, x87::RunExtract},
    {I::LoadInteger16, x87::RunLoadInteger16},
    {I::LoadInteger32, x87::RunLoadInteger32},
    {I::LoadInteger64, x87::RunLoadInteger64},
    {I::StoreInteger16, x87::RunStoreInteger16},
    {I::StoreInteger32, x87::RunStoreInteger32},
    {I::StoreInteger16Pop, x87::RunStoreInteger16Pop},
    {I::StoreInteger32Pop, x87::RunStoreInteger32Pop},
    {I::StoreInteger64Pop, x87::RunStoreInteger64Pop},
    {I::StoreTruncated16, x87::RunStoreTruncated16},
    {I::StoreTruncated32, x87::RunStoreTruncated32},
    {I::StoreTruncated64, x87::RunStoreTruncated64},
    {I::LoadPackedDecimal, x87::RunLoadPackedDecimal},
    {I::StorePackedDecimal, x87::RunStorePackedDecimal},
    {I::LoadLog2Ten, x87::RunLoadLog2Ten},
    {I::LoadLog10Two, x87::RunLoadLog10Two},
    {I::LoadLnTwo, x87::RunLoadLnTwo},
    {I::CompareStatus, x87::RunCompare},
    {I::ComparePop, x87::RunComparePop},
    {I::ComparePopTwice, x87::RunComparePopTwice},
    {I::CompareQuiet, x87::RunCompareQuiet},
    {I::CompareQuietFlags, x87::RunCompareQuietFlags},
    {I::Test, x87::RunTest},
    {I::Examine, x87::RunExamine},
    {I::Exchange, x87::RunExchange},
    {I::Free, x87::RunFree},
    {I::StoreTagWord, x87::RunStoreTagWord},
    {I::LoadControlWord, x87::RunLoadControlWord},
    {I::DivideAndWait, x87::RunDivideAndWait},
}};
static_assert(InEnumerationOrder(kEntries));

}  // namespace

const InstructionTable& X87InstructionTable() {
  static constexpr InstructionTable table{
      .name = "x87",
      .Reset = x87::Reset,
      .Add = Add,
      .Supports = Supports,
      .LoadStore = LoadStore,
      .entries = EntriesOf(kEntries),
  };
  return table;
}

}  // namespace torvanix
#endif
