// MainProgram: brings the client up in its fixed order, runs the main loop and never returns.
//
// Order: zeroed state -> report window -> records -> graphics defaults -> the three locks -> script
// library -> game tables -> codecs -> LoadConfiguration (and the offered sizes) -> ApplyDisplaySize
// (first time) -> RunMainLoop, left only by Quit (save, exit code 0).
#pragma once

// Everything up to the main loop; separate so tests can start the client without running the loop.
void StartClient();

[[noreturn]] void MainProgram();
