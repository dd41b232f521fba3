// The accuracy tally of an elementary primitive over many arguments: how many results are
// correctly rounded (against MPFR), the largest error in units in the last place, how often
// the 128-bit approximation was too close to call, and, on x86, how the machine's x87
// compares: how often it agrees, how often it is correctly rounded, its largest difference.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <iostream>
#include <string>

#include "soft/mpfr_reference.h"
#include "soft/soft_fixed.h"
#include "soft/soft_operands.h"

namespace torvanix::soft_testing {

struct PrimitiveTally {
  long samples = 0;
  long correctlyRounded = 0;
  long tooClose = 0;
  double largestUlpError = 0;
  long x87Agreements = 0;
  long x87CorrectlyRounded = 0;
  double x87LargestDifference = 0;  // from our result, in units in the last place

  // Counts one result of ours against the exact value.
  void Count(ExtendedBits ours, mpfr_srcptr exact, bool wasTooClose) {
    ++samples;
    if (ours == RoundToExtendedReference(exact)) ++correctlyRounded;
    if (!mpfr_inf_p(exact) && soft::Classify(ours) != soft::ExtendedClass::Infinity) {
      largestUlpError = std::fmax(largestUlpError, std::fabs(UlpError(ours, exact)));
    }
    if (wasTooClose) ++tooClose;
  }

  // Counts the x87's result for the same argument.
  void CountX87(ExtendedBits x87, ExtendedBits ours, mpfr_srcptr exact) {
    if (x87 == ours) ++x87Agreements;
    if (x87 == RoundToExtendedReference(exact)) ++x87CorrectlyRounded;
    if (soft::Classify(x87) == soft::ExtendedClass::Infinity || mpfr_inf_p(exact)) return;
    const double difference = std::fabs(UlpError(x87, exact) - UlpError(ours, exact));
    x87LargestDifference = std::fmax(x87LargestDifference, difference);
  }

  // Checks and counts one result of ours: the fast path's approximation is within its error
  // bound of the exact value, and ours is the exact value correctly rounded.
  testing::AssertionResult Check(const soft::Approximation& approximation, ExtendedBits ours,
                                 mpfr_srcptr exact) {
    if (!BoundHolds(approximation, exact)) {
      return testing::AssertionFailure() << "the fast path is beyond its error bound";
    }
    ExtendedBits ignored;
    Count(ours, exact,
          soft::RoundApproximation(approximation, ignored) == soft::Decision::TooClose);
    const ExtendedBits expected = RoundToExtendedReference(exact);
    if (ours == expected) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "gives " << ours << ", not " << expected;
  }

  // Prints the summary under name; succeeds when every result was correctly rounded.
  testing::AssertionResult Report(const char* name) const {
    std::cout << Summary(name) << "\n";
    if (correctlyRounded == samples && largestUlpError <= 0.5) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "not every result is within half a unit";
  }

  std::string Summary(const char* name) const {
    char text[400];
    std::snprintf(text, sizeof text,
                  "%s: %ld arguments, %ld correctly rounded (%.4f%%), largest error %.4f ulp, "
                  "%ld too close for 128 bits; x87 agrees on %ld (%.2f%%), correctly rounded "
                  "%.2f%%, largest difference %.3f ulp",
                  name, samples, correctlyRounded, 100.0 * correctlyRounded / samples,
                  largestUlpError, tooClose, x87Agreements, 100.0 * x87Agreements / samples,
                  100.0 * x87CorrectlyRounded / samples, x87LargestDifference);
    return text;
  }
};

}  // namespace torvanix::soft_testing
