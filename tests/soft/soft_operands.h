// Operands for the software unit's tests: random 80-bit patterns of every class, weighted
// towards the cases that go wrong (equal and near exponents, the edges of the range,
// significands that round to a tie), and where there is an x87, the conversion to and from
// its own format and its instructions' results.
#pragma once

#include <cstdint>
#include <cstring>
#include <ostream>
#include <random>

#include "base/ieee.h"
// The x87 has a unit to compare with; its long double is the FSTP m80 layout.
#if defined(__i386__) || defined(__x86_64__)
#define TORVANIX_HAS_X87_REFERENCE 1
#include "x87/x87.h"
#endif

namespace torvanix {

inline std::ostream& operator<<(std::ostream& out, const ExtendedBits& x) {
  const auto flags = out.flags();
  out << std::hex << std::uppercase << x.signExponent << ":" << x.significand;
  out.flags(flags);
  return out;
}

namespace soft_testing {

#if defined(TORVANIX_HAS_X87_REFERENCE)
inline long double ToLongDouble(ExtendedBits x) {
  long double value = 0;
  std::memcpy(&value, &x.significand, 8);
  std::memcpy(reinterpret_cast<unsigned char*>(&value) + 8, &x.signExponent, 2);
  return value;
}
inline ExtendedBits FromLongDouble(long double value) {
  ExtendedBits x;
  std::memcpy(&x.significand, &value, 8);
  std::memcpy(&x.signExponent, reinterpret_cast<const unsigned char*>(&value) + 8, 2);
  return x;
}
// Returns what the machine's x87 gives for one of its instructions on 80-bit operands,
// from a reset unit.
template <typename Instruction, typename... Operands>
ExtendedBits OnX87(Instruction instruction, Operands... operands) {
  x87::Reset();
  return FromLongDouble(instruction(ToLongDouble(operands)...));
}
#endif

// Random 80-bit operands, one class at a time by weight, and pairs whose second member is
// often close to the first.
class OperandSource {
 public:
  explicit OperandSource(std::uint64_t seed) : random_(seed) {}

  std::uint64_t Bits() { return random_(); }
  int Below(int bound) { return static_cast<int>(random_() % static_cast<std::uint64_t>(bound)); }

  // A significand with the integer bit set: fully random, with a run of trailing zeros or
  // ones, or a lone leading 1 over a short tail, so that exact results, ties, near-ties and
  // far-off sticky bits come up.
  std::uint64_t Significand() {
    std::uint64_t bits = random_() | ExtendedFormat::kIntegerBit;
    const int shape = Below(5);
    const int run = Below(64);
    if (shape == 1) bits &= ~std::uint64_t{0} << run;
    if (shape == 2) bits |= (std::uint64_t{1} << run) - 1;
    if (shape == 3) bits = random_() >> (1 + run % 63);  // a lone leading 1, a short tail
    return bits | ExtendedFormat::kIntegerBit;
  }

  // Any operand: mostly normals over the whole range or near its ends, then zeros,
  // denormals, infinities, NaNs and, when allowed, the encodings the 387 rejects.
  ExtendedBits Any(bool withUnsupported = true) {
    const std::uint16_t sign = (random_() & 1) ? ExtendedFormat::kSignBit : 0;
    const int kind = Below(100);
    int biasedExponent;
    std::uint64_t significand = Significand();
    if (kind < 40) {
      biasedExponent = 1 + Below(0x7FFE);
    } else if (kind < 55) {
      biasedExponent = 0x3FFF - 70 + Below(140);  // near 1: everyday magnitudes
    } else if (kind < 65) {
      biasedExponent = 0x7FFE - Below(80);  // near overflow
    } else if (kind < 75) {
      biasedExponent = 1 + Below(80);  // near underflow
    } else if (kind < 80) {
      biasedExponent = 0;
      significand &= ~ExtendedFormat::kIntegerBit;
      significand >>= Below(64);  // denormals of every size, and zero
    } else if (kind < 83) {
      biasedExponent = 0;  // pseudo-denormal
    } else if (kind < 86) {
      biasedExponent = 0;
      significand = 0;
    } else if (kind < 90) {
      biasedExponent = 0x7FFF;
      significand = ExtendedFormat::kIntegerBit;
    } else if (kind < 96 || !withUnsupported) {
      biasedExponent = 0x7FFF;  // NaN, quiet or signalling, sometimes a one-bit payload
      if (Below(4) == 0) significand = ExtendedFormat::kIntegerBit | (random_() & 1) << 62 | 1;
      if (significand == ExtendedFormat::kIntegerBit) significand |= 1;
    } else {
      biasedExponent = Below(2) ? 1 + Below(0x7FFE) : 0x7FFF;  // unnormal, pseudo-inf or -NaN
      significand &= ~ExtendedFormat::kIntegerBit;
    }
    return {significand, static_cast<std::uint16_t>(sign | biasedExponent)};
  }

  // A second operand for first: half the time any operand (beside a NaN or an infinity
  // sometimes the same one with the other sign), else one of a nearby exponent;
  // now and then first itself with low bits changed, so that sums cancel, or a power of two
  // with a tail at the very bottom placed 62 to 66 binades below first, so that sums land
  // on or beside a tie with a rest far below it.
  ExtendedBits Near(ExtendedBits first, bool withUnsupported = true) {
    const int choice = Below(8);
    const int firstExponent = first.signExponent & ExtendedFormat::kExponentMask;
    if (firstExponent == ExtendedFormat::kExponentAllOnes && choice == 0) {
      return {first.significand,
              static_cast<std::uint16_t>(first.signExponent ^ ExtendedFormat::kSignBit)};
    }
    if (choice < 4) return Any(withUnsupported);
    int offset = Below(141) - 70;
    std::uint64_t significand = Significand();
    if (choice == 6) {
      offset = Below(3) - 1;
      significand = first.significand ^ (random_() >> Below(64));
    } else if (choice == 7) {
      offset = -62 - Below(5);
      significand = random_() >> (40 + Below(24));
    }
    int exponent = firstExponent + offset;
    if (exponent < 1) exponent = 1;
    if (exponent > 0x7FFE) exponent = 0x7FFE;
    const std::uint16_t sign = (random_() & 1) ? ExtendedFormat::kSignBit : 0;
    return {significand | ExtendedFormat::kIntegerBit, static_cast<std::uint16_t>(sign | exponent)};
  }

 private:
  std::mt19937_64 random_;
};

}  // namespace soft_testing
}  // namespace torvanix
