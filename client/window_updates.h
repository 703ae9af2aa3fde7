// What every frame writes into windows: the positions of the three sliding windows, from their
// animated values, and the countdowns on the buttons of the question windows.
#pragma once

// The mission and hint windows' x and the join-request window's y follow their animated values; in
// every frame, also in the lobby, where the join request slides in.
void CopySlidingWindowPositions();
// Each shown question window's button reads its caption followed by the whole seconds left, counted
// from the deadline kept in the button's value; once the deadline has passed, the caption alone.
void UpdateCountdowns();
