// The seedable random generator whose exact sequence the tutorial and the menu's card fan rely on,
// and the list shuffle built on it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// Restarts the calling thread's generator; the seed is taken modulo 2^32.
void RandomSetSeed(int64_t seed);

// A number from 0 to max inclusive; max = -1 gives 0. Every call advances the generator once.
int64_t RandomUpTo(int64_t max);

// Reorders the elements in place by an inside-out shuffle that takes exactly size - 1 numbers from the
// generator (none for fewer than two elements), so a seeded generator always gives the same order.
template <class T>
void ListShuffle(std::vector<T>& list) {
  if (list.size() < 2) return;
  std::vector<T> slots;
  slots.reserve(list.size());
  slots.push_back(std::move(list[0]));
  for (size_t i = 1; i < list.size(); ++i) {
    auto j = static_cast<size_t>(RandomUpTo(static_cast<int64_t>(i)));
    if (j == i) {
      slots.push_back(std::move(list[i]));
    } else {
      slots.push_back(std::move(slots[j]));
      slots[j] = std::move(list[i]);
    }
  }
  list = std::move(slots);
}
