// The twelve operations as bare x87 instruction sequences, written out by hand for the
// operands the timed loops are measured with. Each is the path the operation takes for those
// operands: FNINIT, FLD of the operands, the steps with their comparisons and the partial
// remainder's status test, FSTP of the result, and pops of what is left, so that the unit
// ends empty. Branches the operands do not take are left out.
#pragma once

#include <array>
#include <type_traits>

#include "console/float_steps.h"
#include "console/types.h"

namespace torvanix::bare {

// The operand and result variables the bare loops read and write.
template <typename T>
struct Variables {
  T a = 0;
  T b = 0;
  T result = 0;
};

// One hand-written sequence, N times, on vars; the loop counter stays in a register.
template <typename T>
using BareLoop = void (*)(Variables<T>& vars, Integer repetitions);

// Emits one of the sequences below with the memory suffix of T ("s" for m32, "l" for m64).
// %0 is the result, %1 and %2 the operands, %3 the multiplier 1/2 and %4 the multiplier 1/4.
#define TORVANIX_BARE_LOOP(SEQUENCE)                                                               \
  for (Integer index = 1; index <= repetitions; ++index) {                                         \
    if constexpr (std::is_same_v<T, Single>) {                                                     \
      asm volatile(SEQUENCE("s")                                                                   \
                   : "=m"(vars.result)                                                             \
                   : "m"(vars.a), "m"(vars.b), "m"(float_steps::kHalf), "m"(float_steps::kQuarter) \
                   : "ax", "cc", "st", "st(1)", "st(2)", "st(3)", "st(4)", "st(5)", "st(6)",       \
                     "st(7)");                                                                     \
    } else {                                                                                       \
      asm volatile(SEQUENCE("l")                                                                   \
                   : "=m"(vars.result)                                                             \
                   : "m"(vars.a), "m"(vars.b), "m"(float_steps::kHalf), "m"(float_steps::kQuarter) \
                   : "ax", "cc", "st", "st(1)", "st(2)", "st(3)", "st(4)", "st(5)", "st(6)",       \
                     "st(7)");                                                                     \
    }                                                                                              \
  }

// a op b straight from memory.
#define TORVANIX_ADD(s) "fninit\n\tfld" s " %1\n\tfadd" s " %2\n\tfstp" s " %0"
#define TORVANIX_SUBTRACT(s) "fninit\n\tfld" s " %1\n\tfsub" s " %2\n\tfstp" s " %0"
#define TORVANIX_MULTIPLY(s) "fninit\n\tfld" s " %1\n\tfmul" s " %2\n\tfstp" s " %0"
#define TORVANIX_DIVIDE(s) "fninit\n\tfld" s " %1\n\tfdiv" s " %2\n\tfstp" s " %0"

// x = 2: not below zero, then the root.
#define TORVANIX_SQUARE_ROOT(s) \
  "fninit\n\tfld" s " %1\n\tfldz\n\tfcomip %%st(1), %%st\n\tfsqrt\n\tfstp" s " %0"

// x = 1: |x| through one partial remainder by 2 Pi (done at once), no quarter turn, above
// Pi/4 so FPTAN of Pi/2 - a with X and Y swapped. Leaves X = tan t in st(1), Y = 1 in st(0).
#define TORVANIX_TRIG_PAIR(s)                                                  \
  "fninit\n\tfld" s                                                            \
  " %1\n\tfabs\n\t"                                                            \
  "fldpi\n\tfld %%st(0)\n\tfadd %%st(0), %%st\n\tfld %%st(2)\n\t"              \
  "fprem\n\tfnstsw %%ax\n\ttestb $4, %%ah\n\t"                                 \
  "fstp %%st(1)\n\tfstp %%st(2)\n\tfmuls %3\n\t"                               \
  "fcomi %%st(1), %%st\n\t"                                                    \
  "fld %%st(0)\n\tfmuls %3\n\tfcomi %%st(2), %%st\n\tfcomip %%st(2), %%st\n\t" \
  "fsub %%st(1), %%st\n\tfstp %%st(1)\n\tfptan\n\t"

// h = sqrt(X*X + Y*Y) pushed over the pair.
#define TORVANIX_HYPOTENUSE                                                    \
  "fld %%st(1)\n\tfmul %%st(0), %%st\n\tfld %%st(1)\n\tfmul %%st(0), %%st\n\t" \
  "faddp\n\tfsqrt\n\t"

// sin = Y / h, cos = X / h, tan = Y / X; then the pair is popped.
#define TORVANIX_SINE(s) \
  TORVANIX_TRIG_PAIR(s)  \
  TORVANIX_HYPOTENUSE "fdivr %%st(1), %%st\n\tfstp" s " %0\n\tfstp %%st(0)\n\tfstp %%st(0)"
#define TORVANIX_COSINE(s) \
  TORVANIX_TRIG_PAIR(s)    \
  TORVANIX_HYPOTENUSE "fdivr %%st(2), %%st\n\tfstp" s " %0\n\tfstp %%st(0)\n\tfstp %%st(0)"
#define TORVANIX_TANGENT(s) \
  TORVANIX_TRIG_PAIR(s) "fdiv %%st(1), %%st\n\tfstp" s " %0\n\tfstp %%st(0)"

// x = 1: not zero, |x| equals 1, so Pi/4.
#define TORVANIX_ARCTANGENT(s)                              \
  "fninit\n\tfld" s                                         \
  " %1\n\tfldz\n\tfcomip %%st(1), %%st\n\tfabs\n\tfld1\n\t" \
  "fcomip %%st(1), %%st\n\tfstp %%st(0)\n\tfldpi\n\tfmuls %4\n\tfstp" s " %0"

// 2 to the t for the t in st(0): n, f = t - n with f >= 0, 2^f, times 2^n; pops to empty.
#define TORVANIX_TWO_TO_THE(s)                                      \
  "fld %%st(0)\n\tfrndint\n\tfld %%st(1)\n\tfsub %%st(1), %%st\n\t" \
  "fld %%st(0)\n\tfabs\n\tf2xm1\n\tfld1\n\tfaddp\n\t"               \
  "fldz\n\tfcomip %%st(2), %%st\n\tfstp %%st(1)\n\tfscale\n\t"      \
  "fstp" s " %0\n\tfstp %%st(0)\n\tfstp %%st(0)"

// x = 1: t = x Log2e, then 2 to the t.
#define TORVANIX_EXPONENTIAL(s) \
  "fninit\n\tfld" s " %1\n\tfldl2e\n\tfmulp\n\t" TORVANIX_TWO_TO_THE(s)

// x = 10: not below zero, LnTwo = 1 / Log2e, then LnTwo log2 x.
#define TORVANIX_NATURAL_LOG(s)             \
  "fninit\n\tfld" s                         \
  " %1\n\tfldz\n\tfcomip %%st(1), %%st\n\t" \
  "fld1\n\tfldl2e\n\tfdivr %%st(1), %%st\n\tfstp %%st(1)\n\tfxch\n\tfyl2x\n\tfstp" s " %0"

// 2 to the 10: the base is neither zero nor below it, t = y log2 x, then 2 to the t.
#define TORVANIX_POWER(s)                  \
  "fninit\n\tfld" s " %1\n\tfld" s         \
  " %2\n\tfldz\n\tfcomi %%st(2), %%st\n\t" \
  "fcomip %%st(2), %%st\n\tfxch\n\tfyl2x\n\t" TORVANIX_TWO_TO_THE(s)

template <typename T>
void AddLoop(Variables<T>& vars, Integer repetitions) {
  TORVANIX_BARE_LOOP(TORVANIX_ADD)
}
template <typename T>
void SubtractLoop(Variables<T>& vars, Integer repetitions) {
  TORVANIX_BARE_LOOP(TORVANIX_SUBTRACT)
}
template <typename T>
void MultiplyLoop(Variables<T>& vars, Integer repetitions) {
  TORVANIX_BARE_LOOP(TORVANIX_MULTIPLY)
}
template <typename T>
void DivideLoop(Variables<T>& vars, Integer repetitions) {
  TORVANIX_BARE_LOOP(TORVANIX_DIVIDE)
}
template <typename T>
void SquareRootLoop(Variables<T>& vars, Integer repetitions) {
  TORVANIX_BARE_LOOP(TORVANIX_SQUARE_ROOT)
}
template <typename T>
void SineLoop(Variables<T>& vars, Integer repetitions) {
  TORVANIX_BARE_LOOP(TORVANIX_SINE)
}
template <typename T>
void CosineLoop(Variables<T>& vars, Integer repetitions) {
  TORVANIX_BARE_LOOP(TORVANIX_COSINE)
}
template <typename T>
void TangentLoop(Variables<T>& vars, Integer repetitions) {
  TORVANIX_BARE_LOOP(TORVANIX_TANGENT)
}
template <typename T>
void ArctangentLoop(Variables<T>& vars, Integer repetitions) {
  TORVANIX_BARE_LOOP(TORVANIX_ARCTANGENT)
}
template <typename T>
void ExponentialLoop(Variables<T>& vars, Integer repetitions) {
  TORVANIX_BARE_LOOP(TORVANIX_EXPONENTIAL)
}
template <typename T>
void NaturalLogLoop(Variables<T>& vars, Integer repetitions) {
  TORVANIX_BARE_LOOP(TORVANIX_NATURAL_LOG)
}
template <typename T>
void PowerLoop(Variables<T>& vars, Integer repetitions) {
  TORVANIX_BARE_LOOP(TORVANIX_POWER)
}

// The bare loops of one operation in both precisions.
struct BarePair {
  BareLoop<Single> single;
  BareLoop<Double> dbl;
};

// The bare loops in the order of BenchmarkTable().
inline constexpr std::array<BarePair, 12> kBareLoops = {{
    {AddLoop<Single>, AddLoop<Double>},
    {SubtractLoop<Single>, SubtractLoop<Double>},
    {MultiplyLoop<Single>, MultiplyLoop<Double>},
    {DivideLoop<Single>, DivideLoop<Double>},
    {SquareRootLoop<Single>, SquareRootLoop<Double>},
    {SineLoop<Single>, SineLoop<Double>},
    {CosineLoop<Single>, CosineLoop<Double>},
    {TangentLoop<Single>, TangentLoop<Double>},
    {ArctangentLoop<Single>, ArctangentLoop<Double>},
    {ExponentialLoop<Single>, ExponentialLoop<Double>},
    {NaturalLogLoop<Single>, NaturalLogLoop<Double>},
    {PowerLoop<Single>, PowerLoop<Double>},
}};

}  // namespace torvanix::bare
