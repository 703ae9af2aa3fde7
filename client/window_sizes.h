// The offered window sizes: the five 16:9 sizes (and the configured one) that fit the largest 16:9
// area of the attached displays.
#pragma once

#include <cstdint>
#include <vector>

#include "client/client_session.h"
#include "platform/window.h"

// Fills `sizes` for `displays` (primary first) and may set Width and Height to the largest offered
// size; WindowSizeCount becomes the number of entries. The list is never empty: when no display can
// show any size, it holds the configured size alone (1200 x 675 when that is no usable size).
void BuildWindowSizes(ClientSession& session, WindowSizeList& sizes, const std::vector<DisplaySize>& displays);

// 1-based position of width x height in WindowSizes(), 0 when it is not offered.
int64_t FindWindowSizeIndex(int64_t width, int64_t height);
// The packed size of 0-based entry `index` of WindowSizes(), clamped to the first and last entries;
// 0 when there are none.
int64_t SelectWindowSize(int64_t index);
