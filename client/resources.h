// Resource loading: everything the client draws, plays and reads from the "Resources" folder beside the
// program, loaded behind the maker's logo: the design file, the languages, the sounds, the numbered
// pictures with their borders, origins and blend modes, the two typefaces and the card tables.
// Paths are joined to that folder; the working directory is never changed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The logo stays at least this long at start-up.
inline constexpr int64_t kMinimumLogoMilliseconds = 2000;
// The accent colour of typeface 0 (an orange) and the character that switches to it ("§" in a
// translation becomes it).
inline constexpr int64_t kAccentColour = 0x40C0FF;
inline constexpr char16_t kAccentCharacter = 27;

// How loading measures and waits out the logo's time: the lap timer and a sleep by default; tests put
// fakes in.
struct LoadingTimer {
  double (*elapsed)(double scale, int64_t number) = nullptr;
  void (*sleep)(int64_t milliseconds) = nullptr;
};
LoadingTimer& CurrentLoadingTimer();

// The folder "Resources" beside the program (no trailing slash).
std::string ResourceFolder();

// Loads a language file of the language folder; when it cannot be read, English for this run (one
// line on standard error says so; the player's Language setting is not touched). False when English
// cannot be read either.
bool LoadLanguageOrEnglish(std::u16string_view file);

// Loads every resource; `first` at start-up, where the logo stays at least 2000 ms; false when the
// display settings are applied again (the caller has freed the pictures and typefaces). Sets the
// session's SoundAvailable, and the global "Volume" the design reads ("1" when sound runs, is enabled
// and the effect volume rounds to 1, else "0"). Gives 0.
// The files the game cannot be played without are checked as they load: every numbered picture, both
// typefaces (an atlas, and glyphs inside it with bounded advances), English (with a text for every
// key the program translates), the card data (within its bounds, and a deck the game can deal) and
// every card picture it names. The first that is missing or damaged ends the program through the
// report window (exit code 1), naming its path, and nothing after it is loaded; so does a fault of
// the design file. A missing sound only stays silent.
int64_t LoadResources(bool first);
