// The edge-case table of the floating-point operations and its evaluation through a unit.
// The operand patterns encode the decimal values in each row's name (converted once by a
// script); the expected patterns are the results the rules of the operations give.
// tests/fpu/float_cases_test.cc checks every row on the x87 under all rounding modes.
#include "fpu/float_cases.h"

#include <array>

#include "base/types.h"

namespace torvanix {

namespace {

// Holds known results as bit patterns and recomputes them on a chosen unit, so that a caller can
// compare the two as integers. A row goes from FloatEdgeCases into EvaluateFloatCase, which asks
// EntriesOf for the unit's functions for the operation, turns the patterns into operands and
// returns the pattern of the result. Comparing patterns instead of values tells -0 from +0 and one
// NaN from another, which == cannot do. A row's name can occur twice, once per precision, as with
// "0 / 0 is the default NaN", so a report needs the type beside the name.
constexpr std::array kCases = std::to_array<FloatCase>({
    {"1E38 * 1E38 overflows only when rounded", FloatOperation::Multiply, Precision::Single,
     0x7E967699, 0x7E967699, 0x7F800000},
    {"1E308 * 10 overflows", FloatOperation::Multiply, Precision::Double, 0x7FE1CCF385EBC8A0,
     0x4024000000000000, 0x7FF0000000000000},
    {"5 / 0 is +inf", FloatOperation::Divide, Precision::Double, 0x4014000000000000,
     0x0000000000000000, 0x7FF0000000000000},
    {"-5 / 0 is -inf", FloatOperation::Divide, Precision::Double, 0xC014000000000000,
     0x0000000000000000, 0xFFF0000000000000},
    {"5 / -0 is -inf", FloatOperation::Divide, Precision::Single, 0x40A00000, 0x80000000,
     0xFF800000},
    {"0 / 0 is the default NaN", FloatOperation::Divide, Precision::Double, 0x0000000000000000,
     0x0000000000000000, 0xFFF8000000000000},
    {"0 / 0 is the default NaN", FloatOperation::Divide, Precision::Single, 0x00000000, 0x00000000,
     0xFFC00000},
    {"-5 / +inf is -0", FloatOperation::Divide, Precision::Double, 0xC014000000000000,
     0x7FF0000000000000, 0x8000000000000000},
    {"inf / inf is the default NaN", FloatOperation::Divide, Precision::Double, 0x7FF0000000000000,
     0x7FF0000000000000, 0xFFF8000000000000},
    {"inf - inf is the default NaN", FloatOperation::Subtract, Precision::Double,
     0x7FF0000000000000, 0x7FF0000000000000, 0xFFF8000000000000},
    {"0 * inf is the default NaN", FloatOperation::Multiply, Precision::Single, 0x00000000,
     0x7F800000, 0xFFC00000},
    {"inf + inf is +inf (affine)", FloatOperation::Add, Precision::Double, 0x7FF0000000000000,
     0x7FF0000000000000, 0x7FF0000000000000},
    {"1 + (2^-53 + 2^-80): Extended halfway goes to even", FloatOperation::Add, Precision::Double,
     0x3FF0000000000000, 0x3CA0000002000000, 0x3FF0000000000000},
    {"1.5 - 2.5 is -1", FloatOperation::Subtract, Precision::Single, 0x3FC00000, 0x40200000,
     0xBF800000},
    {"sqrt -4 is 0", FloatOperation::SquareRoot, Precision::Double, 0xC010000000000000, 0,
     0x0000000000000000},
    {"sqrt -4 is 0", FloatOperation::SquareRoot, Precision::Single, 0xC0800000, 0, 0x00000000},
    {"sqrt -inf is 0", FloatOperation::SquareRoot, Precision::Double, 0xFFF0000000000000, 0,
     0x0000000000000000},
    {"sqrt 2", FloatOperation::SquareRoot, Precision::Double, 0x4000000000000000, 0,
     0x3FF6A09E667F3BCD},
    {"sqrt 2", FloatOperation::SquareRoot, Precision::Single, 0x40000000, 0, 0x3FB504F3},
    {"sqrt +inf is +inf", FloatOperation::SquareRoot, Precision::Double, 0x7FF0000000000000, 0,
     0x7FF0000000000000},
    {"sqrt -0 is -0", FloatOperation::SquareRoot, Precision::Double, 0x8000000000000000, 0,
     0x8000000000000000},
    {"ln -1 is 0", FloatOperation::NaturalLog, Precision::Double, 0xBFF0000000000000, 0,
     0x0000000000000000},
    {"ln -1 is 0", FloatOperation::NaturalLog, Precision::Single, 0xBF800000, 0, 0x00000000},
    {"ln -inf is 0", FloatOperation::NaturalLog, Precision::Double, 0xFFF0000000000000, 0,
     0x0000000000000000},
    {"ln 0 is -inf", FloatOperation::NaturalLog, Precision::Double, 0x0000000000000000, 0,
     0xFFF0000000000000},
    {"ln 0 is -inf", FloatOperation::NaturalLog, Precision::Single, 0x00000000, 0, 0xFF800000},
    {"ln 1 is +0", FloatOperation::NaturalLog, Precision::Double, 0x3FF0000000000000, 0,
     0x0000000000000000},
    {"ln 10", FloatOperation::NaturalLog, Precision::Double, 0x4024000000000000, 0,
     0x40026BB1BBB55516},
    {"ln +inf is +inf", FloatOperation::NaturalLog, Precision::Double, 0x7FF0000000000000, 0,
     0x7FF0000000000000},
    {"exp 0 is 1", FloatOperation::Exponential, Precision::Double, 0x0000000000000000, 0,
     0x3FF0000000000000},
    {"exp 1", FloatOperation::Exponential, Precision::Double, 0x3FF0000000000000, 0,
     0x4005BF0A8B145769},
    {"exp 1", FloatOperation::Exponential, Precision::Single, 0x3F800000, 0, 0x402DF854},
    {"exp 1000 is +inf", FloatOperation::Exponential, Precision::Double, 0x408F400000000000, 0,
     0x7FF0000000000000},
    {"exp 89 is +inf", FloatOperation::Exponential, Precision::Single, 0x42B20000, 0, 0x7F800000},
    {"exp -1000 is 0", FloatOperation::Exponential, Precision::Double, 0xC08F400000000000, 0,
     0x0000000000000000},
    {"exp +inf is the NaN with sign clear", FloatOperation::Exponential, Precision::Double,
     0x7FF0000000000000, 0, 0x7FF8000000000000},
    {"exp -inf is the NaN with sign clear", FloatOperation::Exponential, Precision::Double,
     0xFFF0000000000000, 0, 0x7FF8000000000000},
    {"exp -inf is the NaN with sign clear", FloatOperation::Exponential, Precision::Single,
     0xFF800000, 0, 0x7FC00000},
    {"2 ^ 10 is 1024", FloatOperation::Power, Precision::Double, 0x4000000000000000,
     0x4024000000000000, 0x4090000000000000},
    {"10 ^ 15 is 1E+15 exactly", FloatOperation::Power, Precision::Double, 0x4024000000000000,
     0x402E000000000000, 0x430C6BF526340000},
    {"9.99 ^ 20", FloatOperation::Power, Precision::Double, 0x4023FAE147AE147B, 0x4034000000000000,
     0x4415412427B83F20},
    {"-2 ^ 3 is -8", FloatOperation::Power, Precision::Double, 0xC000000000000000,
     0x4008000000000000, 0xC020000000000000},
    {"-2 ^ 3 is -8", FloatOperation::Power, Precision::Single, 0xC0000000, 0x40400000, 0xC1000000},
    {"-2 ^ 2 is 4", FloatOperation::Power, Precision::Double, 0xC000000000000000,
     0x4000000000000000, 0x4010000000000000},
    {"-8 ^ 0.5 is 0", FloatOperation::Power, Precision::Double, 0xC020000000000000,
     0x3FE0000000000000, 0x0000000000000000},
    {"0 ^ 0 is 1", FloatOperation::Power, Precision::Double, 0x0000000000000000, 0x0000000000000000,
     0x3FF0000000000000},
    {"0 ^ 5 is 0", FloatOperation::Power, Precision::Double, 0x0000000000000000, 0x4014000000000000,
     0x0000000000000000},
    {"0 ^ -1 is 0", FloatOperation::Power, Precision::Double, 0x0000000000000000,
     0xBFF0000000000000, 0x0000000000000000},
    {"0 ^ +inf is 0", FloatOperation::Power, Precision::Single, 0x00000000, 0x7F800000, 0x00000000},
    {"+inf ^ 2 is the NaN with sign clear", FloatOperation::Power, Precision::Double,
     0x7FF0000000000000, 0x4000000000000000, 0x7FF8000000000000},
    {"-inf ^ 3 is that NaN negated", FloatOperation::Power, Precision::Double, 0xFFF0000000000000,
     0x4008000000000000, 0xFFF8000000000000},
    {"2 ^ +inf is the NaN with sign clear", FloatOperation::Power, Precision::Double,
     0x4000000000000000, 0x7FF0000000000000, 0x7FF8000000000000},
    {"-2 ^ +inf counts as even", FloatOperation::Power, Precision::Double, 0xC000000000000000,
     0x7FF0000000000000, 0x7FF8000000000000},
    {"atan 1", FloatOperation::Arctangent, Precision::Double, 0x3FF0000000000000, 0,
     0x3FE921FB54442D18},
    {"atan -1", FloatOperation::Arctangent, Precision::Double, 0xBFF0000000000000, 0,
     0xBFE921FB54442D18},
    {"atan 0 is 0", FloatOperation::Arctangent, Precision::Double, 0x0000000000000000, 0,
     0x0000000000000000},
    {"atan -0 is -0", FloatOperation::Arctangent, Precision::Double, 0x8000000000000000, 0,
     0x8000000000000000},
    {"atan 1E300", FloatOperation::Arctangent, Precision::Double, 0x7E37E43C8800759C, 0,
     0x3FF921FB54442D18},
    {"atan +inf is Pi64 / 2", FloatOperation::Arctangent, Precision::Double, 0x7FF0000000000000, 0,
     0x3FF921FB54442D18},
    {"sin 1", FloatOperation::Sine, Precision::Double, 0x3FF0000000000000, 0, 0x3FEAED548F090CEE},
    {"cos 1", FloatOperation::Cosine, Precision::Double, 0x3FF0000000000000, 0, 0x3FE14A280FB5068C},
    {"tan 1", FloatOperation::Tangent, Precision::Double, 0x3FF0000000000000, 0,
     0x3FF8EB245CBEE3A6},
    {"sin -1", FloatOperation::Sine, Precision::Double, 0xBFF0000000000000, 0, 0xBFEAED548F090CEE},
    {"cos -1", FloatOperation::Cosine, Precision::Double, 0xBFF0000000000000, 0,
     0x3FE14A280FB5068C},
    {"tan -1", FloatOperation::Tangent, Precision::Double, 0xBFF0000000000000, 0,
     0xBFF8EB245CBEE3A6},
    {"sin 1", FloatOperation::Sine, Precision::Single, 0x3F800000, 0, 0x3F576AA4},
    {"sin 0 is 0", FloatOperation::Sine, Precision::Double, 0x0000000000000000, 0,
     0x0000000000000000},
    {"cos 0 is 1", FloatOperation::Cosine, Precision::Double, 0x0000000000000000, 0,
     0x3FF0000000000000},
    {"sin of the Double nearest pi is Pi64 minus it", FloatOperation::Sine, Precision::Double,
     0x400921FB54442D18, 0, 0x3CA1A80000000000},
    {"cos of the Double nearest pi is -1", FloatOperation::Cosine, Precision::Double,
     0x400921FB54442D18, 0, 0xBFF0000000000000},
    {"tan of the Double nearest pi/2 is 2^63 / 565", FloatOperation::Tangent, Precision::Double,
     0x3FF921FB54442D18, 0, 0x434CFF8C01CFF8C0},
    {"sin 1E+22 through the Pi64 reduction", FloatOperation::Sine, Precision::Double,
     0x4480F0CF064DD592, 0, 0x3FDD9B73BA325F82},
    {"sin 1000000 through the Pi64 reduction", FloatOperation::Sine, Precision::Double,
     0x412E848000000000, 0, 0xBFD6664B2568D975},
    {"sin +inf is the default NaN", FloatOperation::Sine, Precision::Double, 0x7FF0000000000000, 0,
     0xFFF8000000000000},
    {"cos -inf is the default NaN", FloatOperation::Cosine, Precision::Double, 0xFFF0000000000000,
     0, 0xFFF8000000000000},
    {"tan -inf is the default NaN", FloatOperation::Tangent, Precision::Single, 0xFF800000, 0,
     0xFFC00000},
});

using SingleUnary = Single (*)(Single);
using SingleBinary = Single (*)(Single, Single);
using DoubleUnary = Double (*)(Double);
using DoubleBinary = Double (*)(Double, Double);

// The Single and Double entries of the unit for one operation.
struct Entries {
  // EntriesOf fills these fields by position, so their order is part of its meaning. A null
  // pointer marks the arity an operation lacks, and EvaluateFloatCase picks its call by that.
  SingleUnary singleUnary = nullptr;
  // Receives a row's a as the first operand and b as the second; 1.5 - 2.5 expects -1, so a
  // subtraction is a minus b.
  SingleBinary singleBinary = nullptr;
  DoubleUnary doubleUnary = nullptr;
  // Set for the same operations as singleBinary, so the arity never depends on the precision.
  DoubleBinary doubleBinary = nullptr;
};

// Each enumerator fills two of the four pointers, one per precision and both of the same arity. A
// function placed in a slot of another type does not compile, but a mix-up within one slot does,
// such as Sine for Cosine; in Double, the rows for sin 1 and cos 1 tell those two apart.
Entries EntriesOf(const FloatUnit& u, FloatOperation operation) {
  // There is no default label, so a compiler that checks switches over enums can warn when a new
  // enumerator has no case here.
  switch (operation) {
    // The expected sums depend on two roundings, first to Extended and then to the type. In 1 +
    // (2^-53 + 2^-80), Extended has steps of 2^-63 just above 1 and drops the 2^-80, which leaves
    // exactly 1 + 2^-53, halfway between two Doubles. The even one, 0x3FF0000000000000, wins,
    // where a single rounding would give 0x3FF0000000000001.
    case FloatOperation::Add:
      return {nullptr, u.AddSingle, nullptr, u.AddDouble};
    case FloatOperation::Subtract:
      return {nullptr, u.SubtractSingle, nullptr, u.SubtractDouble};
    // The Single product of 1E38 and 1E38 is about 1E76, well inside the Extended range, so it
    // stays finite on the unit and becomes 0x7F800000 at the store.
    case FloatOperation::Multiply:
      return {nullptr, u.MultiplySingle, nullptr, u.MultiplyDouble};
    case FloatOperation::Divide:
      return {nullptr, u.DivideSingle, nullptr, u.DivideDouble};
    // The base is a and the exponent is b: 0 ^ 5 expects 0, while the reverse order would compute
    // 5 ^ 0 and give 1. PowerOf settles a zero base before it takes any logarithm, so 0 ^ -1
    // expects 0 and not an infinity.
    case FloatOperation::Power:
      return {nullptr, u.PowerSingle, nullptr, u.PowerDouble};
    // A negative operand expects +0 here, not the NaN that std::sqrt returns, and -inf is no
    // exception; -0 does not count as negative and keeps its sign.
    case FloatOperation::SquareRoot:
      return {u.SquareRootSingle, nullptr, u.SquareRootDouble, nullptr};
    // Both infinities expect a NaN, so exp -inf is not 0. TwoToThe takes the magnitude of inf -
    // inf, which clears the sign bit and gives 0x7FF8000000000000, unlike the 0xFFF8000000000000
    // of the sine.
    case FloatOperation::Exponential:
      return {u.ExponentialSingle, nullptr, u.ExponentialDouble, nullptr};
    // IsNegative is false for a zero, so ln 0 goes through YLog2X to -inf, while ln -1 takes the
    // LoadZero path and expects +0.
    case FloatOperation::NaturalLog:
      return {u.NaturalLogSingle, nullptr, u.NaturalLogDouble, nullptr};
    case FloatOperation::Sine:
      return {u.SineSingle, nullptr, u.SineDouble, nullptr};
    case FloatOperation::Cosine:
      return {u.CosineSingle, nullptr, u.CosineDouble, nullptr};
    // The operand 0x3FF921FB54442D18 lies 565 x 2^-63 below Pi64 / 2. PairForReduced takes the
    // partial tangent of that small complement and swaps the pair, so the quotient is 2^63 / 565.
    // Reducing by a more precise pi would change the expected bits.
    case FloatOperation::Tangent:
      return {u.TangentSingle, nullptr, u.TangentDouble, nullptr};
    // The sign comes from the operand's sign bit and not from a comparison, which is how -0 stays
    // -0. For 1E300 the term 1 / a is too small to change Pi64 / 2, so the row expects the same
    // pattern as +inf.
    case FloatOperation::Arctangent:
      return {u.ArctangentSingle, nullptr, u.ArctangentDouble, nullptr};
  }
  // Reached only for a value outside the enumerators, as each of them returns above; all four
  // pointers are then null.
  return {};
}

}  // namespace

// The span views the constant table itself and copies nothing. The table has static storage and
// its names are string literals, so both stay valid for the whole run.
std::span<const FloatCase> FloatEdgeCases() {
  return kCases;
}

// A row's b cannot answer this, because 0 is also a real operand: 5 / 0 and sqrt 2 both store b as
// 0, and only the division uses it. The list has to agree with the cases in EntriesOf that fill
// the binary slots, since EvaluateFloatCase goes by those pointers and does not call this
// function.
bool TakesTwoOperands(FloatOperation operation) {
  return operation == FloatOperation::Add || operation == FloatOperation::Subtract ||
         operation == FloatOperation::Multiply || operation == FloatOperation::Divide ||
         operation == FloatOperation::Power;
}

// Does not look at the expected pattern, so the comparison is left to the caller. The operation
// must be one of the enumerators, because one entry of the chosen precision is called without a
// further check.
std::uint64_t EvaluateFloatCase(const FloatUnit& unit, const FloatCase& floatCase) {
  const Entries entries = EntriesOf(unit, floatCase.operation);
  if (floatCase.type == Precision::Single) {
    // The cast keeps the low 32 bits, where a Single pattern sits, so 0x40A00000 becomes 5.
    const Single a = SingleFromBits(static_cast<std::uint32_t>(floatCase.a));
    const Single b = SingleFromBits(static_cast<std::uint32_t>(floatCase.b));
    // The binary entry is tested first, and a null one means the operation takes a alone. The
    // 32-bit result is widened to 64 bits with zeros above it, the form in which the table holds
    // its Single results, such as 0xFF800000 for -inf.
    return SingleBits(entries.singleBinary ? entries.singleBinary(a, b) : entries.singleUnary(a));
  }
  // Any type other than Single is evaluated as Double, with all 64 bits of the pattern in use.
  const Double a = DoubleFromBits(floatCase.a);
  // Formed for one-operand operations too, where it is the stored 0 and goes unused.
  const Double b = DoubleFromBits(floatCase.b);
  return DoubleBits(entries.doubleBinary ? entries.doubleBinary(a, b) : entries.doubleUnary(a));
}

}  // namespace torvanix
