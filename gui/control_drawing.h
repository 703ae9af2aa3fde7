// Drawing the control trees once a frame: every top-level control in list order, then the tooltip.
// A control runs its type's Evaluate script, checks its Condition, draws the layers of its current
// design (graphic, text, prepared sprite, picture; each optionally repeated by Begin, Condition and
// Iteration), and then its children and items on top. Layer geometry comes from the layer scripts,
// evaluated in the control's frame now.
//
// Call flow: DrawControls -> DrawControl(each top-level control, 0, 0) -> layers -> DrawControl(each
// child / item, content origin) -> DrawControl(tooltip, 0, 0).
#pragma once

#include <cstdint>

struct Control;

void DrawControls();
// Origins are the position of the control's level on the screen; layer positions are relative to them.
void DrawControl(Control& control, int64_t origin_x, int64_t origin_y);

// A layer is drawn at most this many times a frame, so an Iteration that never ends stops.
inline constexpr int64_t kMaxLayerRepetitions = 10000;
