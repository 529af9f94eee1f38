// The solver's orderings go through StableOrder: the same order as std::stable_sort
// with the keys compared in turn, whatever the permutation's cycles.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

#include "gameplay/solver/stable_order.h"

namespace {

struct Item {
  int f, g;
  std::string name;  // not trivially copyable, as a move must keep it whole
};

TEST(StableOrder, OrdersAsAStableSortOfTheKeysDoes) {
  std::mt19937 random(7);
  for (int size : {0, 1, 2, 3, 17, 128, 129, 700}) {
    std::vector<Item> items;
    for (int i = 0; i < size; ++i) {
      items.push_back({static_cast<int>(random() % 5), static_cast<int>(random() % 4) - 2, std::to_string(i)});
    }
    std::vector<Item> expected = items;
    std::stable_sort(expected.begin(), expected.end(),
                     [](const Item& a, const Item& b) { return a.f != b.f ? a.f < b.f : a.g > b.g; });
    Gameplay::Solver::StableOrder(items.begin(), items.end(),
                                  [](const Item& t) { return std::array<int, 3>{t.f, -t.g, 0}; });
    ASSERT_EQ(items.size(), expected.size());
    for (std::size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i].name, expected[i].name) << size << " at " << i;
  }
}

}  // namespace
