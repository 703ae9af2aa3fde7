// Screenshots: the last presented frame saved as a PNG file named by the local date and time in the
// configuration folder.
#pragma once

#include <string>

#include "platform/window.h"

// "yy-mm-dd-hh-ii-ss", every field two digits.
std::string ScreenshotName(const LocalDateTime& time);

// `folder` (ending in "/") + the name + ".png"; when that file exists, the name gets "-2", "-3", ...
// so a second screenshot within the same second keeps the first.
std::string FreeScreenshotPath(const std::string& folder, const LocalDateTime& time);

// Creates the configuration folder when missing and saves the frame there. False on any failure,
// which is not shown to the player.
bool TakeScreenshot();
