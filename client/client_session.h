// ClientSession: the configuration and session record of the run, and the game tables made at
// start-up (coin stakes, offered window sizes).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "support/localisation.h"

struct ClientSession {
  std::u16string LoginName;
  std::u16string ServerAddress;
  int64_t ServerPort = 0;
  // The configuration folder, ending with "/" ("" when the user has no home to keep it in): the bytes
  // of the environment's variable, which need not be text.
  std::string DataFolder;
  int64_t Connection = 0;
  int64_t GameTips = 0;
  std::u16string Language;
  std::vector<LanguageEntry> Languages;  // filled by the localisation
  int64_t CoinsFactorState = 0;
  int64_t SoundAvailable = 0;
  int64_t SoundEnabled = 0;
  float EffectVolume = 0;
  float VoiceVolume = 0;
  float MusicVolume = 0;
  int64_t WindowSizeCount = 0;
  int64_t Width = 0;
  int64_t Height = 0;
  int64_t TutorialStep = 0;
  // `Enabled` as read from the file: a run without a sound device turns SoundEnabled off for itself
  // only, and saving writes this back instead so the user's choice survives.
  int64_t StoredSoundEnabled = 0;
  // The configuration file existed at start-up but no setting could be taken from it: the run uses the
  // defaults, and the first save keeps that file under a new name beside it before replacing it (or,
  // when it is no regular file or cannot be kept, leaves it alone). It stays set until a save
  // succeeds. The reason is in English, for standard error.
  bool ConfigurationUnreadable = false;
  std::string ConfigurationUnreadableReason;
};

// The one session of the run.
ClientSession& Session();

// Coins per point offered for a created match, by CoinsFactorState 0..10.
inline constexpr std::array<float, 11> CoinsFactorTable = {0,    50,   100,   200,   500,  1000,
                                                           2000, 5000, 10000, 20000, 50000};

// Offered window sizes, each height << 16 | width, ascending once built.
using WindowSizeList = std::vector<int64_t>;
WindowSizeList& WindowSizes();

// Packs and unpacks one window size.
inline int64_t PackWindowSize(int64_t width, int64_t height) { return height << 16 | width; }
inline int64_t PackedWidth(int64_t packed) { return packed & 0xFFFF; }
inline int64_t PackedHeight(int64_t packed) { return packed >> 16; }

// Zeroes the session, the window sizes and the settings window's visit (start-up, and tests between
// cases).
void ResetClientState();
