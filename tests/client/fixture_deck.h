// A small deck of cards with pictures, written as a resource folder, for the client's tests, the fuzz
// target of the server's messages and the lobby benchmark (no test framework needed).
#pragma once

#include <cstdint>
#include <string>

// The fixture deck, ids in file order: "1" ×3 (1-3), "1H" (4), "2" ×3 (5-7), "5K" (8), "9Oxx" (9),
// "xx" (10), "12O" (11), "4" ×2 (12-13), "7K" (14).
inline constexpr int64_t kFixtureDeckSize = 15;  // the hidden card and 14 copies

// Writes "<folder>/Cards/Cards.xml" and a small picture for every card.
void WriteFixtureDeck(const std::string& folder);
