// Probes of the card game: the game's interface table, the match, both players' profiles, the card
// instances and tables; with the probes below them.
#pragma once

void AddGameStateProbes();
