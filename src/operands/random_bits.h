// The comparisons' random numbers: xoshiro256** seeded through splitmix64, both fixed
// algorithms of integer arithmetic, so that a seed gives the same operands on every machine
// and with every standard library. Both comparisons, of the operations and of the
// instructions, draw from streams of one run's seed, a stream per row and a generator per
// block of the row (RandomStream), so that --seed means the same in each.
#pragma once

#include <cassert>
#include <cstdint>

namespace torvanix {

// Returns the next output of splitmix64 and advances state; it spreads one 64-bit seed
// over the generator's four words.
constexpr std::uint64_t SplitMix64(std::uint64_t& state) {
  state += 0x9E3779B97F4A7C15;  // 2^64 / golden ratio
  std::uint64_t z = state;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
  return z ^ (z >> 31);
}

class RandomBits {
 public:
  explicit constexpr RandomBits(std::uint64_t seed) {
    for (std::uint64_t& word : state_) word = SplitMix64(seed);
  }

  // Returns 64 random bits (xoshiro256**).
  constexpr std::uint64_t Next() {
    const std::uint64_t result = RotateLeft(state_[1] * 5, 7) * 9;
    const std::uint64_t shifted = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= shifted;
    state_[3] = RotateLeft(state_[3], 45);
    return result;
  }

  // Returns a number from 0 to bound - 1; the bias of the remainder is far below what the
  // comparison can notice.
  constexpr std::uint64_t Below(std::uint64_t bound) {
    assert(bound > 0);
    return Next() % bound;
  }

  // Returns a number from low to high, both included.
  constexpr int Between(int low, int high) {
    assert(low <= high);
    return low + static_cast<int>(Below(static_cast<std::uint64_t>(high - low) + 1));
  }

 private:
  static constexpr std::uint64_t RotateLeft(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
  }

  std::uint64_t state_[4] = {};
};

// Returns the generator of one block of one stream of a run: the run's seed hashed by
// splitmix64, the stream's number mixed in and hashed again, then the block's likewise. Each
// input passes through its own rounds of the hash, so that no two of them can be swapped or
// cancel each other (seeds 1 and 2 draw other operands in blocks 2 and 1, and seed S in block
// S other ones than seed 0 in block 0): a block's numbers depend on nothing else, neither on
// the other blocks nor on the other seeds' draws, and blocks can be drawn in any order, on any
// thread or machine.
constexpr RandomBits RandomStream(std::uint64_t seed, std::uint64_t stream, std::uint64_t block) {
  std::uint64_t state = seed;
  state = SplitMix64(state) ^ stream;
  state = SplitMix64(state) ^ block;
  return RandomBits(SplitMix64(state));
}

}  // namespace torvanix
