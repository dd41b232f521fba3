// The software unit's register stack: reads and pushes with their faults, the masked
// responses to them, and the status word each instruction leaves.
#include "soft/soft_machine.h"

#include "base/x87_constants.h"
#include "soft/soft_extended.h"
#include "soft/soft_round.h"

namespace torvanix::soft {
namespace {

constexpr std::uint16_t kStackUnderflow = StatusWord::kInvalid | StatusWord::kStackFault;
constexpr std::uint16_t kStackOverflow = kStackUnderflow | StatusWord::kCondition1;

// One instruction's run on a frame: its environment, and the status word written back at
// the end. conditions are the condition codes the instruction sets (C1 always).
class Run {
 public:
  Run(X87Frame& frame, std::uint16_t conditions)
      : frame_(frame), conditions_(conditions | StatusWord::kCondition1) {
    env.control = frame.control;
  }
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;
  // Writes the status: the exception flags accumulate, the condition codes the instruction
  // sets are replaced, and ES and B follow the unmasked flags.
  ~Run() {
    std::uint16_t status =
        frame_.status | (env.raised & (StatusWord::kExceptions | StatusWord::kStackFault));
    status = static_cast<std::uint16_t>((status & ~conditions_) | (env.raised & conditions_));
    const bool unmasked = (status & StatusWord::kExceptions & ~frame_.control) != 0;
    status = unmasked ? status | StatusWord::kErrorSummary | StatusWord::kBusy
                      : status & ~(StatusWord::kErrorSummary | StatusWord::kBusy);
    frame_.status = status;
  }

  // Returns true when ST(0) to ST(count - 1) all hold values; otherwise raises the stack
  // underflow and returns false, the caller then giving the masked response.
  bool Holds(int count) {
    for (int i = 0; i < count; ++i) {
      if (frame_.IsEmpty(i)) {
        env.Raise(kStackUnderflow);
        return false;
      }
    }
    return true;
  }
  // Returns true when a push has room; otherwise raises the stack overflow.
  bool HasRoom() {
    if (!frame_.IsEmpty(7)) {
      env.Raise(kStackOverflow);
      return false;
    }
    return true;
  }
  ExtendedBits operator[](int i) const { return frame_.stack[i]; }
  void Set(int i, ExtendedBits value) {
    frame_.stack[i] = value;
    frame_.SetTag(i, TagFor(value));
  }
  void Push(ExtendedBits value) {
    frame_.MoveTop(-1);
    Set(0, value);
  }
  // Pushes value, or the indefinite onto a full stack.
  void PushChecked(ExtendedBits value) { Push(HasRoom() ? value : DefaultNaN()); }
  void Pop() {
    frame_.SetTag(0, TagWord::kEmpty);
    frame_.MoveTop(1);
  }
  void Free(int i) { frame_.SetTag(i, TagWord::kEmpty); }
  X87Frame& frame() { return frame_; }

  Environment env;

 private:
  X87Frame& frame_;
  std::uint16_t conditions_;
};

constexpr std::uint16_t kCompareCodes =
    StatusWord::kCondition0 | StatusWord::kCondition2 | StatusWord::kCondition3;

// ST(0) = op(ST(0), ST(1)), the indefinite when either is empty.
template <ExtendedBits (*kOperation)(ExtendedBits, ExtendedBits, Environment&)>
void Binary(X87Frame& frame) {
  Run run(frame, 0);
  run.Set(0, run.Holds(2) ? kOperation(run[0], run[1], run.env) : DefaultNaN());
}

// ST(0) = op(ST(0)).
template <ExtendedBits (*kOperation)(ExtendedBits, Environment&)>
void Unary(X87Frame& frame) {
  Run run(frame, 0);
  run.Set(0, run.Holds(1) ? kOperation(run[0], run.env) : DefaultNaN());
}

// ST(1) = op(ST(1), ST(0)), then a pop.
template <ExtendedBits (*kOperation)(ExtendedBits, ExtendedBits, Environment&)>
void IntoSecond(X87Frame& frame) {
  Run run(frame, 0);
  run.Set(1, run.Holds(2) ? kOperation(run[1], run[0], run.env) : DefaultNaN());
  run.Pop();
}

// A load that pushes the value load gives.
template <ExtendedBits (*kLoad)(const X87Frame&, Environment&)>
void Load(X87Frame& frame) {
  Run run(frame, 0);
  const ExtendedBits value = kLoad(frame, run.env);
  run.PushChecked(value);
}

// A store of ST(0) to the memory operand, the indefinite of its format from an empty one;
// pops when pop is set.
template <std::uint64_t (*kStore)(ExtendedBits, Environment&), bool kPop>
void Store(X87Frame& frame, ExtendedBits indefinite) {
  Run run(frame, 0);
  frame.memory = run.Holds(1) ? ExtendedBits{kStore(run[0], run.env), 0} : indefinite;
  if (kPop) run.Pop();
}

// FPREM and FPREM1 through their one form.
ExtendedBits Remainder(ExtendedBits a, ExtendedBits b, Environment& env) {
  return PartialRemainder(a, b, false, env);
}
ExtendedBits RemainderNearest(ExtendedBits a, ExtendedBits b, Environment& env) {
  return PartialRemainder(a, b, true, env);
}

// The sign operations raise nothing.
ExtendedBits ChangeSignOf(ExtendedBits x, Environment&) {
  return ChangeSign(x);
}
ExtendedBits AbsoluteOf(ExtendedBits x, Environment&) {
  return Absolute(x);
}

// The loads' sources: the memory operand's pattern, or a constant.
ExtendedBits SingleOperand(const X87Frame& frame, Environment& env) {
  return LoadSingle(static_cast<std::uint32_t>(frame.memory.significand), env);
}
ExtendedBits DoubleOperand(const X87Frame& frame, Environment& env) {
  return LoadDouble(frame.memory.significand, env);
}
template <typename Integer>
ExtendedBits IntegerOperand(const X87Frame& frame, Environment&) {
  return LoadInteger(static_cast<Integer>(frame.memory.significand));
}
ExtendedBits PackedOperand(const X87Frame& frame, Environment&) {
  return LoadPackedDecimal(frame.memory);
}
template <ExtendedBits (*kConstant)(Environment&)>
ExtendedBits ConstantOperand(const X87Frame&, Environment& env) {
  return kConstant(env);
}
ExtendedBits One(Environment&) {
  return LoadOne();
}
ExtendedBits PositiveZero(Environment&) {
  return LoadZero();
}

// The stores' conversions.
std::uint64_t SingleOf(ExtendedBits x, Environment& env) {
  return StoreSingle(x, env);
}
std::uint64_t DoubleOf(ExtendedBits x, Environment& env) {
  return StoreDouble(x, env);
}
template <int kBits, bool kTruncating>
std::uint64_t IntegerOf(ExtendedBits x, Environment& env) {
  return StoreInteger(x, kBits, kTruncating, env);
}

// The indefinites the stores give for an empty register.
constexpr ExtendedBits kSingleIndefinite = {SingleFormat::kDefaultNaN, 0};
constexpr ExtendedBits kDoubleIndefinite = {DoubleFormat::kDefaultNaN, 0};
constexpr ExtendedBits IntegerIndefinite(int bits) {
  return {std::uint64_t{1} << (bits - 1), 0};
}

// Two results from ST(0), the top one pushed: an empty ST(0) or a full stack leaves the
// indefinite in both; a range error (C2) leaves ST(0) as it is, pushing nothing.
template <StackPair (*kOperation)(ExtendedBits, Environment&)>
void PushingPair(X87Frame& frame, std::uint16_t conditions) {
  Run run(frame, conditions);
  if (!run.Holds(1) || !run.HasRoom()) {
    run.Set(0, DefaultNaN());
    run.Push(DefaultNaN());
    return;
  }
  const StackPair pair = kOperation(run[0], run.env);
  if (run.env.Raised(StatusWord::kCondition2)) return;
  run.Set(0, pair.below);
  run.Push(pair.top);
}

// FPTAN's pair: 1 over tan t; from 2^63 on C2 and t alone.
StackPair TangentPair(ExtendedBits t, Environment& env) {
  const Operand operand = Unpack(t);
  const bool finite = operand.kind == ExtendedClass::Normal || IsDenormalClass(operand.kind);
  if (finite && operand.value.exponent >= kTrigonometricRangeExponent) {
    env.Raise(StatusWord::kCondition2);
    return {t, t};
  }
  const torvanix::TangentPair<ExtendedBits> pair = PartialTangent(t, env);
  return {pair.x, pair.y};
}

// The comparison's order as C3 C2 C0, or as EFLAGS.
std::uint16_t CodesOf(Order order) {
  switch (order) {
    case Order::Below:
      return StatusWord::kCondition0;
    case Order::Equal:
      return StatusWord::kCondition3;
    case Order::Above:
      return 0;
    case Order::Unordered:
      break;
  }
  return kCompareCodes;
}
ComparisonFlags FlagsOf(Order order) {
  switch (order) {
    case Order::Below:
      return {.carry = true};
    case Order::Equal:
      return {.zero = true};
    case Order::Above:
      return {};
    case Order::Unordered:
      break;
  }
  return {.carry = true, .parity = true, .zero = true};
}

// FCOM, FCOMP, FCOMPP, FUCOM: ST(0) with ST(1) into C3 C2 C0, then pops pops.
void CompareCodes(X87Frame& frame, bool quiet, int pops) {
  Run run(frame, kCompareCodes);
  const Order order = run.Holds(2) ? Compare(run[0], run[1], quiet, run.env) : Order::Unordered;
  run.env.Raise(CodesOf(order));
  for (int i = 0; i < pops; ++i) run.Pop();
}

// FCOMI and FUCOMI: ST(0) with ST(1) into EFLAGS.
void CompareIntoFlags(X87Frame& frame, bool quiet) {
  Run run(frame, 0);
  const Order order = run.Holds(2) ? Compare(run[0], run[1], quiet, run.env) : Order::Unordered;
  frame.eflags = FlagsOf(order);
}

}  // namespace

void RunAdd(X87Frame& frame) {
  Binary<Add>(frame);
}
void RunSubtract(X87Frame& frame) {
  Binary<Subtract>(frame);
}
void RunMultiply(X87Frame& frame) {
  Binary<Multiply>(frame);
}
void RunDivide(X87Frame& frame) {
  Binary<Divide>(frame);
}
void RunScale(X87Frame& frame) {
  Binary<Scale>(frame);
}

void RunPartialRemainder(X87Frame& frame) {
  Run run(frame, kCompareCodes);
  run.Set(0, run.Holds(2) ? Remainder(run[0], run[1], run.env) : DefaultNaN());
}
void RunPartialRemainderNearest(X87Frame& frame) {
  Run run(frame, kCompareCodes);
  run.Set(0, run.Holds(2) ? RemainderNearest(run[0], run[1], run.env) : DefaultNaN());
}

void RunSquareRoot(X87Frame& frame) {
  Unary<SquareRoot>(frame);
}
void RunChangeSign(X87Frame& frame) {
  Unary<ChangeSignOf>(frame);
}
void RunAbsolute(X87Frame& frame) {
  Unary<AbsoluteOf>(frame);
}
void RunRoundToInteger(X87Frame& frame) {
  Unary<RoundToInteger>(frame);
}
void RunTwoToXMinusOne(X87Frame& frame) {
  Unary<TwoToXMinusOne>(frame);
}

void RunSine(X87Frame& frame) {
  Run run(frame, StatusWord::kCondition2);
  run.Set(0, run.Holds(1) ? Sine(run[0], run.env) : DefaultNaN());
}
void RunCosine(X87Frame& frame) {
  Run run(frame, StatusWord::kCondition2);
  run.Set(0, run.Holds(1) ? Cosine(run[0], run.env) : DefaultNaN());
}

void RunPartialArctangent(X87Frame& frame) {
  IntoSecond<PartialArctangent>(frame);
}
void RunYLog2X(X87Frame& frame) {
  IntoSecond<YLog2X>(frame);
}
void RunYLog2XPlusOne(X87Frame& frame) {
  IntoSecond<YLog2XPlusOne>(frame);
}

void RunPartialTangent(X87Frame& frame) {
  PushingPair<TangentPair>(frame, StatusWord::kCondition2);
}
void RunSineCosine(X87Frame& frame) {
  PushingPair<SineCosine>(frame, StatusWord::kCondition2);
}
void RunExtract(X87Frame& frame) {
  PushingPair<Extract>(frame, 0);
}

void RunLoadSingle(X87Frame& frame) {
  Load<SingleOperand>(frame);
}
void RunLoadDouble(X87Frame& frame) {
  Load<DoubleOperand>(frame);
}
void RunLoadInteger16(X87Frame& frame) {
  Load<IntegerOperand<std::int16_t>>(frame);
}
void RunLoadInteger32(X87Frame& frame) {
  Load<IntegerOperand<std::int32_t>>(frame);
}
void RunLoadInteger64(X87Frame& frame) {
  Load<IntegerOperand<std::int64_t>>(frame);
}
void RunLoadPackedDecimal(X87Frame& frame) {
  Load<PackedOperand>(frame);
}
void RunLoadOne(X87Frame& frame) {
  Load<ConstantOperand<One>>(frame);
}
void RunLoadZero(X87Frame& frame) {
  Load<ConstantOperand<PositiveZero>>(frame);
}
void RunLoadPi(X87Frame& frame) {
  Load<ConstantOperand<LoadPi>>(frame);
}
void RunLoadLog2e(X87Frame& frame) {
  Load<ConstantOperand<LoadLog2e>>(frame);
}
void RunLoadLog2Ten(X87Frame& frame) {
  Load<ConstantOperand<LoadLog2Ten>>(frame);
}
void RunLoadLog10Two(X87Frame& frame) {
  Load<ConstantOperand<LoadLog10Two>>(frame);
}
void RunLoadLnTwo(X87Frame& frame) {
  Load<ConstantOperand<LoadLnTwo>>(frame);
}

void RunStoreSingle(X87Frame& frame) {
  Store<SingleOf, true>(frame, kSingleIndefinite);
}
void RunStoreDouble(X87Frame& frame) {
  Store<DoubleOf, true>(frame, kDoubleIndefinite);
}
void RunStoreInteger16(X87Frame& frame) {
  Store<IntegerOf<16, false>, false>(frame, IntegerIndefinite(16));
}
void RunStoreInteger32(X87Frame& frame) {
  Store<IntegerOf<32, false>, false>(frame, IntegerIndefinite(32));
}
void RunStoreInteger16Pop(X87Frame& frame) {
  Store<IntegerOf<16, false>, true>(frame, IntegerIndefinite(16));
}
void RunStoreInteger32Pop(X87Frame& frame) {
  Store<IntegerOf<32, false>, true>(frame, IntegerIndefinite(32));
}
void RunStoreInteger64Pop(X87Frame& frame) {
  Store<IntegerOf<64, false>, true>(frame, IntegerIndefinite(64));
}
void RunStoreTruncated16(X87Frame& frame) {
  Store<IntegerOf<16, true>, true>(frame, IntegerIndefinite(16));
}
void RunStoreTruncated32(X87Frame& frame) {
  Store<IntegerOf<32, true>, true>(frame, IntegerIndefinite(32));
}
void RunStoreTruncated64(X87Frame& frame) {
  Store<IntegerOf<64, true>, true>(frame, IntegerIndefinite(64));
}
void RunStorePackedDecimal(X87Frame& frame) {
  Run run(frame, 0);
  frame.memory = run.Holds(1) ? StorePackedDecimal(run[0], run.env) : kPackedIndefinite;
  run.Pop();
}

void RunCompareFlags(X87Frame& frame) {
  CompareIntoFlags(frame, false);
}
void RunCompareQuietFlags(X87Frame& frame) {
  CompareIntoFlags(frame, true);
}
void RunCompare(X87Frame& frame) {
  CompareCodes(frame, false, 0);
}
void RunComparePop(X87Frame& frame) {
  CompareCodes(frame, false, 1);
}
void RunComparePopTwice(X87Frame& frame) {
  CompareCodes(frame, false, 2);
}
void RunCompareQuiet(X87Frame& frame) {
  CompareCodes(frame, true, 0);
}

void RunTest(X87Frame& frame) {
  Run run(frame, kCompareCodes);
  const Order order =
      run.Holds(1) ? Compare(run[0], Zero(false), false, run.env) : Order::Unordered;
  run.env.Raise(CodesOf(order));
}

void RunExamine(X87Frame& frame) {
  Run run(frame, kCompareCodes);
  // An empty register is 101 (C3 C0), with C1 the sign of whatever it still holds.
  const std::uint16_t codes = Examine(run[0]);
  run.env.Raise(frame.IsEmpty(0) ? (codes & StatusWord::kCondition1) | StatusWord::kCondition3 |
                                       StatusWord::kCondition0
                                 : codes);
}

void RunExchange(X87Frame& frame) {
  Run run(frame, 0);
  // An empty register takes the indefinite before the exchange.
  if (!run.Holds(2)) {
    if (frame.IsEmpty(0)) run.Set(0, DefaultNaN());
    if (frame.IsEmpty(1)) run.Set(1, DefaultNaN());
  }
  const ExtendedBits top = run[0];
  run.Set(0, run[1]);
  run.Set(1, top);
}

void RunFree(X87Frame& frame) {
  Run run(frame, 0);
  run.Free(1);
}

void RunStoreTagWord(X87Frame& frame) {
  // FNSTENV reports each register's tag from what it holds, an empty one as empty.
  std::uint16_t tags = 0;
  for (int i = 0; i < 8; ++i) {
    const std::uint16_t tag = frame.IsEmpty(i) ? TagWord::kEmpty : TagFor(frame.stack[i]);
    tags = static_cast<std::uint16_t>(tags | tag << (2 * frame.PhysicalOf(i)));
  }
  frame.memory = {tags, 0};
}

void RunLoadControlWord(X87Frame& frame) {
  // FLDCW keeps the bits it keeps; bit 6 reads back as 1.
  frame.control = static_cast<std::uint16_t>((frame.memory.significand & ControlWord::kKept) |
                                             ControlWord::kReadsAsOne);
  frame.memory = {frame.control, 0};
}

}  // namespace torvanix::soft
