// The examples a row keeps: the first case of each distance, the nearest and the furthest of
// each group, the same whatever the order the cases come in or how they were split.
#include "compare/example_keeper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <tuple>
#include <vector>

namespace torvanix {
namespace {

struct Offered {
  ExampleGroup group;
  std::uint64_t units;
  std::uint64_t index;
};

using Kept = std::vector<std::tuple<ExampleGroup, std::uint64_t, std::uint64_t>>;

Kept KeptOf(const ExampleKeeper<std::uint64_t>& keeper) {
  Kept kept;
  for (const auto& entry : keeper.Entries()) {
    EXPECT_EQ(entry.value, entry.index) << "the case kept is the one offered with its index";
    kept.emplace_back(entry.group, entry.units, entry.index);
  }
  return kept;
}

void OfferAll(ExampleKeeper<std::uint64_t>& keeper, const std::vector<Offered>& cases) {
  for (const Offered& c : cases) {
    keeper.Offer(c.group, c.units, c.index, [&] { return c.index; });
  }
}

TEST(ExampleKeeperTest, KeepsTheFirstOfTheNearestAndFurthestDistancesOfEachGroup) {
  const std::vector<Offered> cases = {
      {ExampleGroup::Beyond, 7, 10}, {ExampleGroup::Within, 1, 11},  {ExampleGroup::Beyond, 2, 12},
      {ExampleGroup::Beyond, 5, 13}, {ExampleGroup::Beyond, 2, 3},   {ExampleGroup::Beyond, 9, 14},
      {ExampleGroup::Within, 1, 4},  {ExampleGroup::Beyond, 3, 15},  {ExampleGroup::Within, 4, 16},
      {ExampleGroup::Within, 2, 17}, {ExampleGroup::Stopped, 3, 18}, {ExampleGroup::Stopped, 1, 19},
  };
  ExampleKeeper<std::uint64_t> keeper;
  OfferAll(keeper, cases);
  const Kept expected = {
      {ExampleGroup::Within, 1, 4},   {ExampleGroup::Within, 4, 16},   // nearest, furthest
      {ExampleGroup::Beyond, 2, 3},   {ExampleGroup::Beyond, 3, 15},   // two nearest
      {ExampleGroup::Beyond, 7, 10},  {ExampleGroup::Beyond, 9, 14},   // two furthest
      {ExampleGroup::Stopped, 1, 19}, {ExampleGroup::Stopped, 3, 18},  // one per reason
  };
  EXPECT_EQ(KeptOf(keeper), expected);
}

// Shuffled, and split in pieces kept apart and then taken in, the cases keep the same
// examples: what --jobs and --shard rely on.
TEST(ExampleKeeperTest, TheOrderAndTheSplitOfTheCasesChangeNothing) {
  std::mt19937_64 random(7);
  std::vector<Offered> cases;
  for (std::uint64_t index = 0; index < 400; ++index) {
    cases.push_back({static_cast<ExampleGroup>(random() % 3), random() % 40, index});
  }
  ExampleKeeper<std::uint64_t> inOrder;
  OfferAll(inOrder, cases);
  for (int trial = 0; trial < 20; ++trial) {
    std::shuffle(cases.begin(), cases.end(), random);
    ExampleKeeper<std::uint64_t> whole;
    const std::size_t cut = random() % cases.size();
    ExampleKeeper<std::uint64_t> first, second;
    OfferAll(first, {cases.begin(), cases.begin() + static_cast<std::ptrdiff_t>(cut)});
    OfferAll(second, {cases.begin() + static_cast<std::ptrdiff_t>(cut), cases.end()});
    whole.Take(std::move(second));
    whole.Take(std::move(first));
    EXPECT_EQ(KeptOf(whole), KeptOf(inOrder));
  }
}

}  // namespace
}  // namespace torvanix
