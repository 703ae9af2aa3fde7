// Connects the card game to the interface: its narrow table of control and session procedures is
// filled from the GUI framework and the session.
#pragma once

// Installs the table (start-up, before any match).
void InstallCardGameInterface();
