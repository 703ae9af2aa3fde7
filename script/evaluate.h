// Running compiled scripts: the entry points, the current frame and the run result text.
//
// Every entry point sets the current frame for the run and restores the previous one afterwards, so a
// handler may run another script. A null script (or one without root) gives 0, 0.0 or "".
#pragma once

#include <cstdint>
#include <string>

#include "script/script.h"

// Runs `script` in `frame` (null: its own frame). Without parameter passing the root's value comes
// back as text. With it, the root's arguments (or the root itself when it is no call) are stored one
// by one into the frame's slots from `first_slot` on, stopping at a type mismatch (with a message in
// ScriptErrorText) or at the frame's end; the result is then empty.
std::u16string RunScript(const Script* script, VariableFrame* frame, bool pass_parameters, int64_t first_slot);

// The root's value; a root of another type is converted by the number-text rules.
int64_t EvaluateInteger(const Script* script, VariableFrame* frame);
float EvaluateFloat(const Script* script, VariableFrame* frame);
std::u16string EvaluateString(const Script* script, VariableFrame* frame);
void ExecuteScript(const Script* script, VariableFrame* frame);

// The text that RunScript and EvaluateString left.
const std::u16string& RunResultText();

// The frame local and link variables are read and written in while a script runs.
VariableFrame* CurrentFrame();
