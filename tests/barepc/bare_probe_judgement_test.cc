// The bare machine's probes judged: each form of FNSTENV's image read back, the fields a
// maker may store otherwise allowed only where CPUID says so, QEMU's real-mode image (the
// protected-mode one) failed, and where a pending exception may be delivered.
#include "barepc/bare_probe_judgement.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "barepc/interrupts.h"

namespace torvanix::bare {
namespace {

// An image of form built field by field: the words of each slot, as the figures lay them out.
std::vector<std::uint8_t> Image(std::initializer_list<std::uint32_t> slots, bool wide) {
  std::vector<std::uint8_t> bytes;
  for (const std::uint32_t slot : slots) {
    for (int i = 0; i < (wide ? 4 : 2); ++i)
      bytes.push_back(static_cast<std::uint8_t>(slot >> 8 * i));
  }
  return bytes;
}

EnvironmentFields Fields(std::uint32_t ip, std::uint16_t cs, std::uint16_t op, std::uint32_t dp,
                         std::uint16_t ds) {
  EnvironmentFields fields;
  fields.control = 0x0A7F;
  fields.status = 0x3000;
  fields.tags = 0x4FFF;
  fields.instruction = ip;
  fields.codeSelector = cs;
  fields.opcode = op;
  fields.operand = dp;
  fields.dataSelector = ds;
  return fields;
}

TEST(BareProbeJudgementTest, EachFormsImageReadsBackItsFields) {
  struct Case {
    EnvironmentForm form;
    std::vector<std::uint8_t> image;
    EnvironmentFields fields;
    const char* text;
  };
  const Case cases[] = {
      {EnvironmentForm::Protected32,
       Image({0xFFFF0A7F, 0xFFFF3000, 0xFFFF4FFF, 0x00101234, 0x04050008, 0x00105678, 0x0010},
             true),
       Fields(0x00101234, 8, 0x405, 0x00105678, 0x10),
       "cw 0A7F sw 3000 tw 4FFF ip 0008:00101234 op 405 dp 0010:00105678"},
      {EnvironmentForm::Protected16,
       Image({0x0A7F, 0x3000, 0x4FFF, 0x1234, 8, 0x5678, 0x10}, false),
       Fields(0x1234, 8, 0, 0x5678, 0x10), "cw 0A7F sw 3000 tw 4FFF ip 0008:1234 dp 0010:5678"},
      {EnvironmentForm::Real16,
       Image({0x0A7F, 0x3000, 0x4FFF, 0xABCD, 0x2406, 0xAB00, 0x2000}, false),
       Fields(0x2ABCD, 0, 0x406, 0x2AB00, 0), "cw 0A7F sw 3000 tw 4FFF ip 2ABCD op 406 dp 2AB00"},
      {EnvironmentForm::Real32,
       Image({0x0A7F, 0x3000, 0x4FFF, 0xFFFFABCD, 0x00002406, 0xFFFFAB00, 0x00002000}, true),
       Fields(0x2ABCD, 0, 0x406, 0x2AB00, 0),
       "cw 0A7F sw 3000 tw 4FFF ip 0002ABCD op 406 dp 0002AB00"},
  };
  for (const Case& c : cases) {
    const EnvironmentFields fields = DecodeEnvironment(c.form, c.image.data());
    EXPECT_EQ(EnvironmentText(c.form, fields), c.text);
    EXPECT_EQ(JudgeEnvironment(c.form, fields, c.fields, {}), Verdict::Exact) << c.text;
  }
  // QEMU stores the protected-mode image in real mode too: offsets and selectors where the
  // pointers' high bits and the opcode belong.
  const std::vector<std::uint8_t> qemu =
      Image({0x0A7F, 0x3000, 0x4FFF, 0x01D6, 0x0100, 0x01E0, 0x0100}, false);
  const EnvironmentFields read = DecodeEnvironment(EnvironmentForm::Real16, qemu.data());
  EXPECT_EQ(EnvironmentText(EnvironmentForm::Real16, read),
            "cw 0A7F sw 3000 tw 4FFF ip 001D6 op 100 dp 001E0 (bits documented as 0 set)");
  EXPECT_EQ(JudgeEnvironment(EnvironmentForm::Real16, read, Fields(0x11D6, 0, 0x406, 0x11E0, 0),
                             {true, true, true}),
            Verdict::Failed);
}

TEST(BareProbeJudgementTest, WhatAMakerMayStoreOtherwiseCountsOnlyWhereCpuidSaysSo) {
  const EnvironmentFields expected = Fields(0x00101234, 8, 0x405, 0x00105678, 0x10);
  const auto judge = [&](const EnvironmentFields& fields, const EnvironmentLeeway& leeway) {
    return JudgeEnvironment(EnvironmentForm::Protected32, fields, expected, leeway);
  };
  const EnvironmentFields noOpcode = Fields(0x00101234, 8, 0, 0x00105678, 0x10);
  EXPECT_EQ(judge(noOpcode, {}), Verdict::Failed);
  EXPECT_EQ(judge(noOpcode, {.opcodeMayBeZero = true}), Verdict::MakersChoice);
  const EnvironmentFields noSelectors = Fields(0x00101234, 0, 0x405, 0x00105678, 0);
  EXPECT_EQ(judge(noSelectors, {}), Verdict::Failed);
  EXPECT_EQ(judge(noSelectors, {.selectorsMayBeZero = true}), Verdict::MakersChoice);
  const EnvironmentFields staleOperand = Fields(0x00101234, 8, 0x405, 0x00100000, 0x10);
  EXPECT_EQ(judge(staleOperand, {.selectorsMayBeZero = true}), Verdict::Failed);
  EXPECT_EQ(judge(staleOperand, {.operandPointerFree = true}), Verdict::MakersChoice);
  EnvironmentFields wrongTags = expected;
  wrongTags.tags = 0xFFFF;
  EXPECT_EQ(judge(wrongTags, {true, true, true}), Verdict::Failed) << "no leeway for the rest";
  EXPECT_EQ(judge(expected, {true, true, true}), Verdict::Exact);
}

TEST(BareProbeJudgementTest, APendingExceptionIsDeliveredAtTheWaitingInstruction) {
  const PendingLabels labels{0x100, 0x102, 0x108, 0x10C, "fstp m64"};
  auto outcome = [](GuardedEnd end, std::uint32_t vector, std::uint32_t eip, bool written) {
    PendingOutcome o;
    o.end = end;
    o.vector = vector;
    o.eip = eip;
    o.storeWritten = written;
    o.status = 0x3884;  // ZE and ES, TOP 7, B
    o.instruction = 0x100;
    return o;
  };
  struct Case {
    PendingOutcome outcome;
    std::uint32_t vector;
    Verdict verdict;
    const char* text;
  };
  const GuardedEnd trap = GuardedEnd::ArithmeticTrap;
  const Case cases[] = {
      {outcome(trap, kFloatingPointError, 0x108, false), kFloatingPointError, Verdict::Exact,
       "#MF at fstp m64, m64 untouched, ZE ES, ip at fdiv"},
      {outcome(trap, kMathIrqVector, 0x108, false), kMathIrqVector, Verdict::Exact,
       "IRQ 13 at fstp m64, m64 untouched, ZE ES, ip at fdiv"},
      {outcome(trap, kMathIrqVector, 0x102, false), kMathIrqVector, Verdict::MakersChoice,
       "IRQ 13 before the store after fdiv, m64 untouched, ZE ES, ip at fdiv"},
      {outcome(trap, kFloatingPointError, 0x102, false), kFloatingPointError, Verdict::Failed,
       "#MF before the store after fdiv, m64 untouched, ZE ES, ip at fdiv"},
      {outcome(trap, kMathIrqVector, 0x10C, true), kMathIrqVector, Verdict::Failed,
       "IRQ 13 after fstp m64, m64 written, ZE ES, ip at fdiv"},
      {outcome(trap, kFloatingPointError, 0x108, false), kMathIrqVector, Verdict::Failed,
       "#MF at fstp m64, m64 untouched, ZE ES, ip at fdiv"},
      {outcome(GuardedEnd::Finished, 0, 0, true), kFloatingPointError, Verdict::Failed,
       "no trap, past fstp m64, m64 written, ZE ES, ip at fdiv"},
      {outcome(GuardedEnd::NoAnswer, 0, 0, false), kMathIrqVector, Verdict::Failed, "no answer"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PendingText(c.outcome, labels, true), c.text);
    EXPECT_EQ(JudgePending(c.outcome, c.vector, labels), c.verdict) << c.text;
  }
  EXPECT_EQ(PendingExpectedText(kMathIrqVector, labels, true),
            "IRQ 13 at fstp m64, m64 untouched, ZE ES, ip at fdiv");
}

}  // namespace
}  // namespace torvanix::bare
