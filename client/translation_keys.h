// The keys the program passes to the translation, as the key list of the content tools names them.
#pragma once

#include <string>
#include <vector>

// Every key the program translates, in the list's order.
const std::vector<std::u16string>& TranslationKeysInUse();
