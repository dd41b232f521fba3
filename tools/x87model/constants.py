"""The unit's constants, each the correctly rounded working-format value of what it names."""
from . import arithmetic as unit
from .extended import ONE, finite, power_of_two
from .primitives import ln2_interval, pi_interval, round_bounds

PI64 = finite(0xC90FDAA22168C235 * power_of_two(-62))  # pi, about 5.0E-20 above it
LOG2E64 = finite(0xB8AA3B295C17F0BC * power_of_two(-63))  # log2 e
LN_TWO64 = finite(0xB17217F7D1CF79AC * power_of_two(-64))  # ln 2, the rounded 1 / LOG2E64


def verify_constants():
    """Computes pi, log2 e, ln 2 and 1 / LOG2E64 afresh; returns a line for each that disagrees."""
    problems = []
    pi = round_bounds(pi_interval)

    def log2e_interval(bits):
        ln2_lo, ln2_hi = ln2_interval(bits + 4)
        return 1 / ln2_hi, 1 / ln2_lo

    log2e = round_bounds(log2e_interval)
    ln2 = round_bounds(lambda bits: ln2_interval(bits + 4))
    for name, computed, stored in (("pi", pi, PI64), ("log2 e", log2e, LOG2E64),
                                   ("ln 2", ln2, LN_TWO64),
                                   ("1 / LOG2E64", unit.divide(ONE, LOG2E64), LN_TWO64)):
        if computed != stored:
            problems.append("%s rounds to %s, not %s" % (name, computed, stored))
    return problems
