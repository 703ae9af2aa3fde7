// Names a folder the system gives may have: a path on Linux is bytes, and neither a backslash nor
// bytes that are no UTF-8 make a name any less the folder's. Each is what a text round trip would
// change (the backslash into a slash, the undecodable bytes into U+FFFD) or must keep (the emoji's
// four bytes, taken as two UTF-16 units and back).
#pragma once

struct FolderName {
  const char* label;
  const char* name;
};

inline constexpr FolderName kFolderNames[] = {
    {"a backslash", "Spiele\\Karten"},
    {"a Latin-1 byte", "Spiele-M\xFCller"},
    {"a broken UTF-8 sequence", "Karten-\xE2\x82-Stapel"},
    {"an emoji", "Karten-\xF0\x9F\x83\x8F"},
    {"plain", "Karten"},
};
