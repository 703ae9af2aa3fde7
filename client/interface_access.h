// Small conveniences for reaching controls by number: translated texts, plain-text variables, showing
// and hiding, numbers read back from variables, the picture a graphic shows.
//
// Every text set here is stored in the variable as it is: it never passes through the script
// compiler, so a text from the network cannot run as script whatever it holds.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The key's translation without placeholders.
std::u16string Tr(std::u16string_view key);

void SetText(int64_t control, std::u16string_view variable, std::u16string_view text);
void SetNumber(int64_t control, std::u16string_view variable, int64_t value);
// A variable read as an Integer (0 when the control or the variable does not exist).
int64_t ReadNumber(int64_t control, std::u16string_view variable);

void Show(int64_t control);
void Hide(int64_t control);
void Enable(int64_t control, bool enabled);
// Hidden by a call of its own (a control that does not exist counts as hidden).
bool IsHidden(int64_t control);

// The picture of frame 0 of a graphic, as the Image variables take it (0 for none).
int64_t SpriteOf(int64_t graphic);
