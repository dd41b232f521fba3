#include "probes/units_apart.h"

#include <optional>

#include "base/wide_integer.h"

namespace torvanix {

namespace {

// A value's place: a magnitude of up to 79 bits and a sign, kept apart since a 32-bit target
// has no 128-bit integer.
struct Place {
  bool negative;
  UInt128 magnitude;
};

// Returns the place of a finite value in the order of all finite values of its format,
// from the largest negative to the largest positive, or nothing for an infinity, a NaN or
// an encoding the x87 rejects. The magnitude's place is its biased exponent and fraction
// side by side (a denormal's significand as it stands), which counts up by one per value.
std::optional<Place> ExtendedPlace(ExtendedBits x) {
  const int biasedExponent = x.signExponent & ExtendedFormat::kExponentMask;
  const bool integerBit = (x.significand & ExtendedFormat::kIntegerBit) != 0;
  if (biasedExponent == ExtendedFormat::kExponentAllOnes) return std::nullopt;
  if (biasedExponent != 0 && !integerBit) return std::nullopt;  // an unnormal
  const UInt128 magnitude = biasedExponent == 0
                                ? UInt128(x.significand)
                                : (UInt128(static_cast<std::uint64_t>(biasedExponent)) << 63) +
                                      UInt128(x.significand & ~ExtendedFormat::kIntegerBit);
  return Place{(x.signExponent & ExtendedFormat::kSignBit) != 0, magnitude};
}

// The same for a binary32 or binary64 pattern of width bits: magnitude is the pattern
// without its sign, which counts up by one per value too.
std::optional<Place> NarrowPlace(std::uint64_t bits, int width) {
  const std::uint64_t signBit = std::uint64_t{1} << (width - 1);
  const std::uint64_t magnitude = bits & (signBit - 1);
  const std::uint64_t infinity =
      width == 32 ? SingleFormat::kPositiveInfinity : DoubleFormat::kPositiveInfinity;
  if (magnitude >= infinity) return std::nullopt;
  return Place{(bits & signBit) != 0, UInt128(magnitude)};
}

// Returns how far apart two places are: 0 for the same pattern, kFarApart when either has
// no place or both have one place with different patterns (+0 and -0, or two encodings
// of one denormal).
std::uint64_t PlacesApart(bool same, std::optional<Place> a, std::optional<Place> b) {
  if (same) return 0;
  if (!a || !b) return kFarApart;
  // On one side of zero the places are the magnitudes' difference; across it, their sum.
  const UInt128 distance = a->negative != b->negative    ? a->magnitude + b->magnitude
                           : a->magnitude > b->magnitude ? a->magnitude - b->magnitude
                                                         : b->magnitude - a->magnitude;
  if (distance.IsZero()) return kFarApart;
  return distance >= UInt128(kFarApart) ? kFarApart : distance.Low();
}

}  // namespace

std::uint64_t UnitsApart(ExtendedBits a, ExtendedBits b) {
  return PlacesApart(a == b, ExtendedPlace(a), ExtendedPlace(b));
}

std::uint64_t ResultsApart(ResultForm form, const ProbeResult& a, const ProbeResult& b) {
  if (a.status != b.status) return a == b ? 0 : kFarApart;
  switch (form) {
    case ResultForm::M80:
      return UnitsApart(a.value, b.value);
    case ResultForm::M32:
    case ResultForm::M64: {
      const int width = form == ResultForm::M32 ? 32 : 64;
      return PlacesApart(a.value == b.value, NarrowPlace(a.value.significand, width),
                         NarrowPlace(b.value.significand, width));
    }
    case ResultForm::Pair: {
      // Both values of the pair may be off: the pair lies as far apart as its further one.
      const std::uint64_t values = UnitsApart(a.value, b.value);
      const std::uint64_t seconds = UnitsApart(a.second, b.second);
      return values > seconds ? values : seconds;
    }
    default:
      break;
  }
  return a == b ? 0 : kFarApart;
}

}  // namespace torvanix
