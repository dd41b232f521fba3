// The examples a row of the comparison keeps: of the cases whose results differ, the first of
// each of a few distances worth reading, the nearest and the furthest. Which cases it keeps
// depends on the cases alone, never on the order they came in: blocks of a row compared on
// any thread, or on other machines, keep the same examples once joined.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace torvanix {

// Where a case's results stand: within what the comparison allows (one unit; for an
// instruction, also what it leaves to its maker), beyond it, or stopped without a result.
enum class ExampleGroup : std::uint8_t { Within, Beyond, Stopped };

template <class Case>
class ExampleKeeper {
 public:
  struct Entry {
    ExampleGroup group;
    std::uint64_t units;  // how far apart the results are; for a stopped case, why it stopped
    std::uint64_t index;  // the case's operand set, counted from 0 in its row
    Case value;
  };

  // Offers the case of the operand set index, its results units apart, in group; makeCase()
  // builds it, and is called only when the case is kept. Of each distance the first case is
  // kept; of the distances, in each group the nearest and furthest few (Kept()).
  template <class MakeCase>
  void Offer(ExampleGroup group, std::uint64_t units, std::uint64_t index, MakeCase makeCase) {
    // Step 1: the case's place among the entries, in order of group and then distance.
    const auto place =
        std::lower_bound(entries_.begin(), entries_.end(), std::pair(group, units),
                         [](const Entry& entry, std::pair<ExampleGroup, std::uint64_t> key) {
                           return std::pair(entry.group, entry.units) < key;
                         });
    // Step 2: a distance already kept keeps its first case.
    if (place != entries_.end() && place->group == group && place->units == units) {
      if (index < place->index) *place = Entry{group, units, index, makeCase()};
      return;
    }
    // Step 3: a new distance, kept unless it falls between the nearest and furthest few of
    // its group, where the group would cut it at once. A distance cut is beyond the few at
    // either end of the cases seen, so of all cases too.
    const auto first = std::find_if(entries_.begin(), place,
                                    [&](const Entry& entry) { return entry.group == group; });
    const auto end = std::find_if(place, entries_.end(),
                                  [&](const Entry& entry) { return entry.group != group; });
    const std::size_t keep = Kept(group);
    if (static_cast<std::size_t>(end - first) == 2 * keep &&
        static_cast<std::size_t>(place - first) == keep) {
      return;
    }
    const auto inserted = entries_.insert(place, Entry{group, units, index, makeCase()});
    TrimGroup(inserted, group);
  }

  // Takes in the examples another keeper of the same row kept, as if its cases had been
  // offered here.
  void Take(ExampleKeeper&& other) {
    for (Entry& entry : other.entries_) {
      Offer(entry.group, entry.units, entry.index, [&] { return std::move(entry.value); });
    }
  }

  // Returns the examples kept, by group and then from the nearest to the furthest.
  const std::vector<Entry>& Entries() const { return entries_; }

  // Returns how many of the nearest and of the furthest distances a group keeps: within what
  // is allowed, one of each (a one-unit difference and the furthest allowed); beyond it, two
  // of each; stopped, two of each, so that each of the three reasons has its case.
  static constexpr std::size_t Kept(ExampleGroup group) {
    return group == ExampleGroup::Within ? 1 : 2;
  }

 private:
  // Cuts the group of the entry at inserted back to its nearest and furthest few, when it
  // has one too many.
  void TrimGroup(typename std::vector<Entry>::iterator inserted, ExampleGroup group) {
    auto first = inserted;
    while (first != entries_.begin() && (first - 1)->group == group) --first;
    auto end = inserted;
    while (end != entries_.end() && end->group == group) ++end;
    const auto keep = static_cast<std::ptrdiff_t>(Kept(group));
    if (end - first > 2 * keep) entries_.erase(first + keep, end - keep);
  }

  std::vector<Entry> entries_;  // in order of group, then distance, each distance once
};

}  // namespace torvanix
