// What measurements need beyond the drawing surface interface; no GL types here.
#pragma once

// Waits until every draw so far has reached the window surface's offscreen frame (a no-op without one).
void FinishWindowSurfaceDrawing();
