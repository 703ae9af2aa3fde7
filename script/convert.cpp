// The six conversions between value types, by the number-text rules.
#include "script/convert.h"

#include "script/number_text.h"

int64_t IntegerFromFloat(const ScriptNode* node) { return FloatToInteger(FloatArgument(node, 0)); }
int64_t IntegerFromString(const ScriptNode* node) { return TextAsInteger(StringArgument(node, 0)); }
// The conversion rounds to the nearest Float, halves to even, under the default rounding mode.
float FloatFromInteger(const ScriptNode* node) { return static_cast<float>(IntegerArgument(node, 0)); }
float FloatFromString(const ScriptNode* node) { return TextAsFloat(StringArgument(node, 0)); }
std::u16string StringFromInteger(const ScriptNode* node) { return IntegerAsText(IntegerArgument(node, 0)); }
std::u16string StringFromFloat(const ScriptNode* node) { return FloatAsText(FloatArgument(node, 0)); }
