// The running state the handlers share: the current frame, the global frame, bounds-checked slots.
#pragma once

#include <cstdint>

#include "script/script.h"

// The frame local and link variables are read and written in; set by the entry points.
inline VariableFrame* g_current_frame = nullptr;
// The global frame (lives for the whole run).
extern VariableFrame* const g_global_frame;

inline VariableSlot* SlotAt(VariableFrame* frame, int64_t index) {
  if (frame == nullptr || index < 0 || static_cast<uint64_t>(index) >= frame->slots.size()) return nullptr;
  return &frame->slots[static_cast<size_t>(index)];
}

inline VariableSlot* LocalSlot(int64_t index) { return SlotAt(g_current_frame, index); }
inline VariableSlot* GlobalSlot(int64_t index) { return SlotAt(g_global_frame, index); }

// The slot a link slot of the current frame names; null when the link is not set or points nowhere.
inline VariableSlot* LinkedSlot(int64_t index) {
  VariableSlot* link = LocalSlot(index);
  if (link == nullptr || link->link_frame == nullptr) return nullptr;
  return SlotAt(link->link_frame, link->value.integer);
}

// Restores the current frame when an entry point returns, so handlers may run other scripts.
class CurrentFrameScope {
 public:
  explicit CurrentFrameScope(VariableFrame* frame) : saved_(g_current_frame) { g_current_frame = frame; }
  ~CurrentFrameScope() { g_current_frame = saved_; }
  CurrentFrameScope(const CurrentFrameScope&) = delete;
  CurrentFrameScope& operator=(const CurrentFrameScope&) = delete;

 private:
  VariableFrame* saved_;
};
