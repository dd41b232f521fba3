// One row of the comparison's report, an operation at one precision or an instruction, over
// the operand sets it ran: how the results came out, the examples worth reading and the
// agreement by binade of the first operand. Rows of the same blocks in any order, on any
// thread or on other machines, join into the same row.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "compare/example_keeper.h"

namespace torvanix {

// One example as the report writes it: texts alone, so that a report read back from JSON
// writes it again unchanged.
struct Example {
  std::string a;          // the first operand, in its form
  std::string b;          // the second, or "" for an operation or instruction of one operand
  std::string tested;     // the tested unit's result, or why it stopped
  std::string reference;  // the reference unit's result, "" when the tested unit stopped
  std::string verdict;    // an instruction's verdict on the tested result ("1 ulp", "FAIL")
};

// The operand sets of a row by how their results came out. An operation's results are
// identical, one unit apart or further; an instruction's may also be the maker's choice, apart
// in the flags alone (the values identical) or stop, and rejected counts those of them beyond
// what the instruction accepts.
struct RowCounts {
  std::uint64_t identical = 0;
  std::uint64_t oneUnit = 0;
  std::uint64_t makersChoice = 0;
  std::uint64_t flagsAlone = 0;
  std::uint64_t further = 0;
  std::uint64_t stopped = 0;
  std::uint64_t rejected = 0;

  std::uint64_t Total() const {
    return identical + oneUnit + makersChoice + flagsAlone + further + stopped;
  }
};

// The agreement by the biased exponent of the first operand: kBinadeBins bins of equal
// width over the exponents of its format, each counting the sets identical, one unit apart,
// further (the stopped ones too) and, for an instruction, apart in the flags alone, the
// maker's choice among them by its distance. A Single's bin is its binade.
inline constexpr int kBinadeBins = 256;
struct BinadeCounts {
  enum Kind { kIdentical, kOneUnit, kFurther, kFlags, kKinds };

  int exponentBits = 8;  // of the first operand's format: 8, 11 or 15
  std::array<std::array<std::uint64_t, kKinds>, kBinadeBins> bins{};

  // Returns the bin of a biased exponent of the format.
  int BinOf(int biasedExponent) const { return biasedExponent >> (exponentBits - 8); }
  // Returns the lowest biased exponent that the bin holds.
  int FirstExponentOf(int bin) const { return bin << (exponentBits - 8); }
};

// Returns the sets one bin counts, of every kind.
inline std::uint64_t SetsIn(const std::array<std::uint64_t, BinadeCounts::kKinds>& bin) {
  std::uint64_t sets = 0;
  for (const std::uint64_t count : bin) sets += count;
  return sets;
}

enum class RowKind : std::uint8_t { Operation, Instruction };

struct ComparisonRow {
  RowKind kind = RowKind::Operation;
  std::string name;       // "addition", "fadd"
  std::string precision;  // an operation's "Single" or "Double"; "" for an instruction
  RowCounts counts;
  ExampleKeeper<Example> examples;
  BinadeCounts binades;
};

// Returns true when nothing in the row lies beyond what the comparison allows: no result of
// an operation further than one unit from the reference's, and no result of an instruction
// beyond what it accepts on its operands, none stopped.
bool WithinAllowance(const ComparisonRow& row);

// Adds the sets of part, another piece of the same row, to row: the counts and binades
// summed, the examples kept as if part's cases had been offered to row.
void MergeRow(ComparisonRow& row, ComparisonRow&& part);

// Returns how a report writes a distance of units: "1 unit apart", "12 units apart",
// "apart in the flags alone" for 0, or "different kinds" for results no count of units
// joins (kFarApart).
std::string DistanceText(std::uint64_t units);

}  // namespace torvanix
