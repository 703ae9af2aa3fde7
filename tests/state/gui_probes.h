// Probes of the GUI framework: controls, graphics, typefaces, animated values, the loaded design, the
// input services; with the probes below them.
#pragma once

void AddGuiStateProbes();
