// The control dispatch: the walk that runs once per input pass over the control trees. It advances
// running effects, tests the mouse against every event area, fires the typed mouse events whose rules
// and conditions hold, and shows and hides the tooltip.
//
// Call flow: DispatchControlInput(root) -> per control, topmost first: effect -> Item -> Condition ->
// children and items (recursively) -> event areas: rules -> FireControlEvent -> tooltip, inside flags.
#pragma once

#include <cstdint>

struct Control;
struct ControlContainer;

// Walks `container` (nullptr: the root container) from its last control to its first with the level's
// origin, whether a control above is disabled, and whether a control on top already took the mouse;
// gives whether the mouse is taken afterwards.
int64_t DispatchControlInput(ControlContainer* container, int64_t origin_x, int64_t origin_y,
                             int64_t disabled_above, int64_t taken);

// Advances the control's running effect to `now` (ms); it ends once every function reached its length.
void AdvanceControlEffect(Control& control, int64_t now);

// a + b wrapping around instead of overflowing: origins and offsets come from scripts.
inline int64_t AddOffset(int64_t a, int64_t b) { return static_cast<int64_t>(uint64_t(a) + uint64_t(b)); }
