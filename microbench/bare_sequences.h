// The twelve operations as bare x87 instruction sequences, written out by hand for the
// operands the timed loops are measured with. Each is the path the operation takes for those
// operands: FNINIT, FLD of the operands, the steps with their comparisons and the partial
// remainder's status test, FSTP of the result, and pops of what is left, so that the unit
// ends empty. Branches the operands do not take are left out, and the comparisons stand
// without the jumps that would follow them.
#pragma once

#include <array>
#include <type_traits>

#include "base/types.h"
#include "fpu/float_steps.h"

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

// The sequences, one instruction a line, with the register stack after it (top first).
// clang-format off

// a op b straight from memory.
#define TORVANIX_ADD(s) "fninit\n\tfld" s " %1\n\tfadd" s " %2\n\tfstp" s " %0"
#define TORVANIX_SUBTRACT(s) "fninit\n\tfld" s " %1\n\tfsub" s " %2\n\tfstp" s " %0"
#define TORVANIX_MULTIPLY(s) "fninit\n\tfld" s " %1\n\tfmul" s " %2\n\tfstp" s " %0"
#define TORVANIX_DIVIDE(s) "fninit\n\tfld" s " %1\n\tfdiv" s " %2\n\tfstp" s " %0"

// x = 2: not below zero, then the root.
#define TORVANIX_SQUARE_ROOT(s)                                   \
  "fninit\n\t"                                                    \
  "fld" s " %1\n\t"             /* x */                           \
  "fldz\n\t"                    /* 0 x */                         \
  "fcomip %%st(1), %%st\n\t"    /* x              0 above x? */   \
  "fsqrt\n\t"                   /* root */                        \
  "fstp" s " %0"

// x = 1: |x| through one partial remainder by 2 Pi (done at once), no quarter turn, above
// Pi/4, so FPTAN of Pi/2 - a with X and Y swapped.
#define TORVANIX_TRIG_PAIR(s)                                     \
  "fninit\n\t"                                                    \
  "fld" s " %1\n\t"             /* x */                           \
  "fabs\n\t"                    /* a */                           \
  "fldpi\n\t"                   /* pi a */                        \
  "fld %%st(0)\n\t"             /* pi pi a */                     \
  "fadd %%st(0), %%st\n\t"      /* 2pi pi a */                    \
  "fld %%st(2)\n\t"             /* a 2pi pi a */                  \
  "fprem\n\t"                   /* a 2pi pi a */                  \
  "fnstsw %%ax\n\t"                                               \
  "testb $4, %%ah\n\t"          /*                C2 clear */     \
  "fstp %%st(1)\n\t"            /* a pi a */                      \
  "fstp %%st(2)\n\t"            /* pi a */                        \
  "fmuls %3\n\t"                /* pi/2 a */                      \
  "fcomi %%st(1), %%st\n\t"     /*                a above pi/2? */ \
  "fld %%st(0)\n\t"             /* pi/2 pi/2 a */                 \
  "fmuls %3\n\t"                /* pi/4 pi/2 a */                 \
  "fcomip %%st(2), %%st\n\t"    /* pi/2 a         a above pi/4? */ \
  "fsub %%st(1), %%st\n\t"      /* t a */                         \
  "fstp %%st(1)\n\t"            /* t */                           \
  "fptan\n\t"                   /* Y=1 X=tan(t) */

// h = sqrt(X*X + Y*Y) over the pair.
#define TORVANIX_HYPOTENUSE                                       \
  "fld %%st(1)\n\t"             /* X Y X */                       \
  "fmul %%st(0), %%st\n\t"      /* XX Y X */                      \
  "fld %%st(1)\n\t"             /* Y XX Y X */                    \
  "fmul %%st(0), %%st\n\t"      /* YY XX Y X */                   \
  "faddp\n\t"                   /* XX+YY Y X */                   \
  "fsqrt\n\t"                   /* h Y X */

// sin = Y / h, cos = X / h, tan = Y / X; then the pair is popped.
#define TORVANIX_SINE(s)                                          \
  TORVANIX_TRIG_PAIR(s)                                           \
  TORVANIX_HYPOTENUSE                                             \
  "fdivr %%st(1), %%st\n\t"     /* Y/h Y X */                     \
  "fstp" s " %0\n\t"                                              \
  "fstp %%st(0)\n\t"                                              \
  "fstp %%st(0)"
#define TORVANIX_COSINE(s)                                        \
  TORVANIX_TRIG_PAIR(s)                                           \
  TORVANIX_HYPOTENUSE                                             \
  "fdivr %%st(2), %%st\n\t"     /* X/h Y X */                     \
  "fstp" s " %0\n\t"                                              \
  "fstp %%st(0)\n\t"                                              \
  "fstp %%st(0)"
#define TORVANIX_TANGENT(s)                                       \
  TORVANIX_TRIG_PAIR(s)                                           \
  "fdiv %%st(1), %%st\n\t"      /* Y/X X */                       \
  "fstp" s " %0\n\t"                                              \
  "fstp %%st(0)"

// x = 1: not zero, |x| equals 1, so Pi/4.
#define TORVANIX_ARCTANGENT(s)                                    \
  "fninit\n\t"                                                    \
  "fld" s " %1\n\t"             /* x */                           \
  "fldz\n\t"                    /* 0 x */                         \
  "fcomip %%st(1), %%st\n\t"    /* x              x equal 0? */   \
  "fabs\n\t"                    /* a */                           \
  "fld1\n\t"                    /* 1 a */                         \
  "fcomip %%st(1), %%st\n\t"    /* a              a equal 1? */   \
  "fstp %%st(0)\n\t"            /* empty */                       \
  "fldpi\n\t"                   /* pi */                          \
  "fmuls %4\n\t"                /* pi/4 */                        \
  "fstp" s " %0"

// 2 to the t for the t on top: n, f = t - n with f >= 0, 2^f, times 2^n; pops to empty.
#define TORVANIX_TWO_TO_THE(s)                                    \
  "fld %%st(0)\n\t"             /* t t */                         \
  "frndint\n\t"                 /* n t */                         \
  "fld %%st(1)\n\t"             /* t n t */                       \
  "fsub %%st(1), %%st\n\t"      /* f n t */                       \
  "fld %%st(0)\n\t"             /* f f n t */                     \
  "fabs\n\t"                    /* |f| f n t */                   \
  "f2xm1\n\t"                   /* g-1 f n t */                   \
  "fld1\n\t"                    /* 1 g-1 f n t */                 \
  "faddp\n\t"                   /* g f n t */                     \
  "fldz\n\t"                    /* 0 g f n t */                   \
  "fcomip %%st(2), %%st\n\t"    /* g f n t        f below 0? */   \
  "fstp %%st(1)\n\t"            /* g n t */                       \
  "fscale\n\t"                  /* g*2^n n t */                   \
  "fstp" s " %0\n\t"            /* n t */                         \
  "fstp %%st(0)\n\t"                                              \
  "fstp %%st(0)"

// x = 1: t = x Log2e, then 2 to the t.
#define TORVANIX_EXPONENTIAL(s)                                   \
  "fninit\n\t"                                                    \
  "fld" s " %1\n\t"             /* x */                           \
  "fldl2e\n\t"                  /* log2e x */                     \
  "fmulp\n\t"                   /* t */                           \
  TORVANIX_TWO_TO_THE(s)

// x = 10: not below zero, LnTwo = 1 / Log2e, then LnTwo log2 x.
#define TORVANIX_NATURAL_LOG(s)                                   \
  "fninit\n\t"                                                    \
  "fld" s " %1\n\t"             /* x */                           \
  "fldz\n\t"                    /* 0 x */                         \
  "fcomip %%st(1), %%st\n\t"    /* x              0 above x? */   \
  "fld1\n\t"                    /* 1 x */                         \
  "fldl2e\n\t"                  /* log2e 1 x */                   \
  "fdivr %%st(1), %%st\n\t"     /* ln2 1 x */                     \
  "fstp %%st(1)\n\t"            /* ln2 x */                       \
  "fxch\n\t"                    /* x ln2 */                       \
  "fyl2x\n\t"                   /* ln x */                        \
  "fstp" s " %0"

// 2 to the 10: the base is neither zero nor below it, t = y log2 x, then 2 to the t.
#define TORVANIX_POWER(s)                                         \
  "fninit\n\t"                                                    \
  "fld" s " %1\n\t"             /* x */                           \
  "fld" s " %2\n\t"             /* y x */                         \
  "fldz\n\t"                    /* 0 y x */                       \
  "fcomi %%st(2), %%st\n\t"     /*                x equal 0? */   \
  "fcomip %%st(2), %%st\n\t"    /* y x            0 above x? */   \
  "fxch\n\t"                    /* x y */                         \
  "fyl2x\n\t"                   /* t */                           \
  TORVANIX_TWO_TO_THE(s)

// clang-format on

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

// The bare loops in the order of kBenchmarkTable.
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
