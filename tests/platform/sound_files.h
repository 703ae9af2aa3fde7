// WAV and Ogg Vorbis sound files made by the tests: sine tones of a known level and length.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A sine of `hertz` at `amplitude` (0..1 of full scale), `frames` long, 16-bit, mono or stereo.
std::vector<int16_t> SineSamples(int channels, int rate, int frames, double hertz, double amplitude);
std::vector<uint8_t> MakeWav(int channels, int rate, int bits, const std::vector<int16_t>& samples);
std::vector<uint8_t> MakeOggVorbis(int channels, int rate, const std::vector<int16_t>& samples);
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);
