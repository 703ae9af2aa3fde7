// Registry: the one numbering rule for every kind of object the program hands out by number.
//
// Numbers 0..65535 are slots of a growing array; creating into a slot frees what was there first.
// Creating with -1 gives the object a fresh handle above 65535 from a 64-bit counter that never repeats,
// so a stale handle can never reach a newer object. Any other number is refused. Lookups validate the
// number and give nullptr for anything unknown or freed: no raw address is ever a number.
//
// Not locked: a kind shared between threads (tasks) is guarded by its owner's lock.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

inline constexpr int64_t kLastSlotNumber = 65535;
inline constexpr int64_t kNewNumber = -1;
inline constexpr int64_t kNoNumber = -2;  // what Add gives back when it refuses a number

template <class T>
class Registry {
 public:
  // Stores the object under `number` (a slot 0..65535, or -1 for a new handle) and gives the number it
  // is reachable by, or kNoNumber (the object is dropped) for a number outside those.
  int64_t Add(int64_t number, std::unique_ptr<T> object) {
    if (!object) return kNoNumber;
    if (number >= 0 && number <= kLastSlotNumber) {
      auto index = static_cast<size_t>(number);
      if (index >= slots_.size()) slots_.resize(index + 1);
      // Free the old object before the new one takes its place, as callers expect.
      slots_[index].reset();
      slots_[index] = std::move(object);
      return number;
    }
    if (number == kNewNumber) {
      int64_t handle = next_handle_++;
      handles_.emplace(handle, std::move(object));
      return handle;
    }
    return kNoNumber;
  }

  // Whether `number` is acceptable for Add.
  static bool IsCreatableNumber(int64_t number) {
    return number == kNewNumber || (number >= 0 && number <= kLastSlotNumber);
  }

  T* Find(int64_t number) const {
    if (number >= 0 && number <= kLastSlotNumber) {
      auto index = static_cast<size_t>(number);
      return index < slots_.size() ? slots_[index].get() : nullptr;
    }
    if (number > kLastSlotNumber) {
      auto it = handles_.find(number);
      return it == handles_.end() ? nullptr : it->second.get();
    }
    return nullptr;
  }

  bool Contains(int64_t number) const { return Find(number) != nullptr; }

  // Removes the object from the registry and hands it to the caller (nullptr when there is none).
  std::unique_ptr<T> Take(int64_t number) {
    if (number >= 0 && number <= kLastSlotNumber) {
      auto index = static_cast<size_t>(number);
      if (index >= slots_.size()) return nullptr;
      return std::move(slots_[index]);
    }
    if (number > kLastSlotNumber) {
      auto it = handles_.find(number);
      if (it == handles_.end()) return nullptr;
      std::unique_ptr<T> object = std::move(it->second);
      handles_.erase(it);
      return object;
    }
    return nullptr;
  }

  // Frees the object; false when the number held none.
  bool Remove(int64_t number) { return Take(number) != nullptr; }

  // Every number that holds an object: slots ascending, then handles in creation order.
  std::vector<int64_t> Numbers() const {
    std::vector<int64_t> numbers;
    for (size_t i = 0; i < slots_.size(); ++i)
      if (slots_[i]) numbers.push_back(static_cast<int64_t>(i));
    std::vector<int64_t> handles;
    handles.reserve(handles_.size());
    for (const auto& [handle, object] : handles_) handles.push_back(handle);
    std::sort(handles.begin(), handles.end());
    numbers.insert(numbers.end(), handles.begin(), handles.end());
    return numbers;
  }

  void ForEach(const std::function<void(int64_t, T&)>& visit) const {
    for (int64_t number : Numbers())
      if (T* object = Find(number)) visit(number, *object);
  }

  size_t Count() const {
    size_t count = handles_.size();
    for (const auto& slot : slots_)
      if (slot) ++count;
    return count;
  }

  // Frees every object. Handles already given out stay used up.
  void Clear() {
    for (auto& slot : slots_) slot.reset();
    slots_.clear();
    handles_.clear();
  }

 private:
  std::vector<std::unique_ptr<T>> slots_;
  std::unordered_map<int64_t, std::unique_ptr<T>> handles_;
  int64_t next_handle_ = kLastSlotNumber + 1;
};
