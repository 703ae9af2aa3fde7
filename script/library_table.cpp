// The registration table as data, in the order the compiler tries overloads, and its registration.
#include "script/library_table.h"

#include <iterator>
#include <string>
#include <type_traits>

#include "script/assign.h"
#include "script/convert.h"
#include "script/function_registry.h"
#include "script/library_arithmetic.h"
#include "script/library_compare.h"
#include "script/library_logic.h"
#include "script/library_math.h"
#include "script/library_text.h"

namespace {

// Evaluates every argument in order for its side effects only; ExecuteNode skips any argument
// whose type is None, and a call with zero arguments does nothing.
void ExecuteArguments(const ScriptNode* node) {
  for (int64_t k = 0, n = ArgumentCount(node); k < n; ++k) ExecuteNode(Argument(node, k));
}

// Stand-ins for host functions the caller left unset; arguments still run for their assignments.
int64_t IntegerStandIn(const ScriptNode* node) {
  ExecuteArguments(node);
  return 0;
}
float FloatStandIn(const ScriptNode* node) {
  ExecuteArguments(node);
  return 0.0f;
}

template <auto Member>
ScriptHandler Host(const HostFunctions& functions) {
  // Member points to one HostFunctions field and is resolved against the structure passed at
  // registration; the field's pointer is copied into the ScriptHandler, so changing the structure
  // afterwards does not alter functions already registered.
  auto handler = functions.*Member;
  // A set field is wrapped as it is: the ScriptHandler constructor chosen by the field's type,
  // FloatHandler or IntegerHandler, fills the matching union member, which has to agree with the
  // first letter of the entry's signature.
  if (handler != nullptr) return ScriptHandler(handler);
  if constexpr (std::is_same_v<decltype(handler), FloatHandler>) return ScriptHandler(FloatStandIn);
  else return ScriptHandler(IntegerStandIn);
}

// Counts the leading entries 1 to 151, through Blend; RegisterScriptLibrary calls the
// between_generic_and_host hook on reaching index 151, the first TextWidth entry. Time and Debug
// lie beyond this count although their handlers are generic, so the count marks a position in the
// table, not which entries use HostFunctions. Inserting an entry before Blend means raising this
// value too, or the hook runs before the last generic entry is registered.
constexpr size_t kGenericEntries = 151;

// Entries are registered, and so tried by the compiler, in this order: for Plus the Integer
// overload iii comes before the mixed fif and ffi and the Float fff, with the String overload sss
// only at entry 131, after every numeric one; the unary Minus ii and ff follow the binary Minus
// overloads. A signature's first letter is the result type, which decides the live ScriptHandler
// member, and the rest are the parameters. Entry 1, Set, has an empty signature and neither
// handler nor host, so it is registered with a null ScriptHandler.
constexpr LibraryEntry kLibrary[] = {
    {u"Set", u"", nullptr, nullptr},  // 1
    {u"SetGlobal", u"iii", SetGlobalIII, nullptr},  // 2
    {u"SetGlobal", u"iif", SetGlobalIIF, nullptr},  // 3
    {u"SetGlobal", u"ffi", SetGlobalFFI, nullptr},  // 4
    {u"SetGlobal", u"fff", SetGlobalFFF, nullptr},  // 5
    {u"SetGlobal", u"sss", SetGlobalSSS, nullptr},  // 6
    {u"SetLocal", u"iii", SetLocalIII, nullptr},  // 7
    {u"SetLocal", u"iif", SetLocalIIF, nullptr},  // 8
    {u"SetLocal", u"ffi", SetLocalFFI, nullptr},  // 9
    {u"SetLocal", u"fff", SetLocalFFF, nullptr},  // 10
    {u"SetLocal", u"sss", SetLocalSSS, nullptr},  // 11
    {u"SetLink", u"iii", SetLinkIII, nullptr},  // 12
    {u"SetLink", u"iif", SetLinkIIF, nullptr},  // 13
    {u"SetLink", u"ffi", SetLinkFFI, nullptr},  // 14
    {u"SetLink", u"fff", SetLinkFFF, nullptr},  // 15
    {u"SetLink", u"sss", SetLinkSSS, nullptr},  // 16
    {u"Compound", u"i**_", CompoundStatements, nullptr},  // 17
    {u"Get", u"si", GetSI, nullptr},  // 18
    {u"Integer", u"ii", IntegerII, nullptr},  // 19
    {u"Integer", u"if", IntegerFromFloat, nullptr},  // 20
    {u"Integer", u"is", IntegerFromString, nullptr},  // 21
    {u"Float", u"fi", FloatFromInteger, nullptr},  // 22
    {u"Float", u"ff", FloatFF, nullptr},  // 23
    {u"Float", u"fs", FloatFromString, nullptr},  // 24
    {u"String", u"si", StringFromInteger, nullptr},  // 25
    {u"String", u"sf", StringFromFloat, nullptr},  // 26
    {u"String", u"ss", StringSS, nullptr},  // 27
    {u"Plus", u"iii", PlusIII, nullptr},  // 28
    {u"Plus", u"fif", PlusFIF, nullptr},  // 29
    {u"Plus", u"ffi", PlusFFI, nullptr},  // 30
    {u"Plus", u"fff", PlusFFF, nullptr},  // 31
    {u"Minus", u"iii", MinusIII, nullptr},  // 32
    {u"Minus", u"fif", MinusFIF, nullptr},  // 33
    {u"Minus", u"ffi", MinusFFI, nullptr},  // 34
    {u"Minus", u"fff", MinusFFF, nullptr},  // 35
    {u"Times", u"iii", TimesIII, nullptr},  // 36
    {u"Times", u"fif", TimesFIF, nullptr},  // 37
    {u"Times", u"ffi", TimesFFI, nullptr},  // 38
    {u"Times", u"fff", TimesFFF, nullptr},  // 39
    {u"Divide", u"iii", DivideIII, nullptr},  // 40
    {u"Divide", u"fif", DivideFIF, nullptr},  // 41
    {u"Divide", u"ffi", DivideFFI, nullptr},  // 42
    {u"Divide", u"fff", DivideFFF, nullptr},  // 43
    {u"Minus", u"ii", MinusII, nullptr},  // 44
    {u"Minus", u"ff", MinusFF, nullptr},  // 45
    {u"Power", u"iii", PowerIII, nullptr},  // 46
    {u"Power", u"fif", PowerFIF, nullptr},  // 47
    {u"Power", u"ffi", PowerFFI, nullptr},  // 48
    {u"Power", u"fff", PowerFFF, nullptr},  // 49
    {u"Mod", u"iii", ModIII, nullptr},  // 50
    {u"Mod", u"fif", ModFIF, nullptr},  // 51
    {u"Mod", u"ffi", ModFFI, nullptr},  // 52
    {u"Mod", u"fff", ModFFF, nullptr},  // 53
    {u"Equal", u"iii", EqualIII, nullptr},  // 54
    {u"Equal", u"iif", EqualIIF, nullptr},  // 55
    {u"Equal", u"ifi", EqualIFI, nullptr},  // 56
    {u"Equal", u"iff", EqualIFF, nullptr},  // 57
    {u"Unequal", u"iii", UnequalIII, nullptr},  // 58
    {u"Unequal", u"iif", UnequalIIF, nullptr},  // 59
    {u"Unequal", u"ifi", UnequalIFI, nullptr},  // 60
    {u"Unequal", u"iff", UnequalIFF, nullptr},  // 61
    {u"Less", u"iii", LessIII, nullptr},  // 62
    {u"Less", u"iif", LessIIF, nullptr},  // 63
    {u"Less", u"ifi", LessIFI, nullptr},  // 64
    {u"Less", u"iff", LessIFF, nullptr},  // 65
    {u"Greater", u"iii", GreaterIII, nullptr},  // 66
    {u"Greater", u"iif", GreaterIIF, nullptr},  // 67
    {u"Greater", u"ifi", GreaterIFI, nullptr},  // 68
    {u"Greater", u"iff", GreaterIFF, nullptr},  // 69
    {u"LessEqual", u"iii", LessEqualIII, nullptr},  // 70
    {u"LessEqual", u"iif", LessEqualIIF, nullptr},  // 71
    {u"LessEqual", u"ifi", LessEqualIFI, nullptr},  // 72
    {u"LessEqual", u"iff", LessEqualIFF, nullptr},  // 73
    {u"GreaterEqual", u"iii", GreaterEqualIII, nullptr},  // 74
    {u"GreaterEqual", u"iif", GreaterEqualIIF, nullptr},  // 75
    {u"GreaterEqual", u"ifi", GreaterEqualIFI, nullptr},  // 76
    {u"GreaterEqual", u"iff", GreaterEqualIFF, nullptr},  // 77
    {u"And", u"iii", AndIII, nullptr},  // 78
    {u"And", u"iif", AndIIF, nullptr},  // 79
    {u"And", u"ifi", AndIFI, nullptr},  // 80
    {u"And", u"iff", AndIFF, nullptr},  // 81
    {u"And", u"iis", AndIIS, nullptr},  // 82
    {u"And", u"ifs", AndIFS, nullptr},  // 83
    {u"And", u"isi", AndISI, nullptr},  // 84
    {u"And", u"isf", AndISF, nullptr},  // 85
    {u"And", u"iss", AndISS, nullptr},  // 86
    {u"Or", u"iii", OrIII, nullptr},  // 87
    {u"Or", u"iif", OrIIF, nullptr},  // 88
    {u"Or", u"ifi", OrIFI, nullptr},  // 89
    {u"Or", u"iff", OrIFF, nullptr},  // 90
    {u"Or", u"iis", OrIIS, nullptr},  // 91
    {u"Or", u"ifs", OrIFS, nullptr},  // 92
    {u"Or", u"isi", OrISI, nullptr},  // 93
    {u"Or", u"isf", OrISF, nullptr},  // 94
    {u"Or", u"iss", OrISS, nullptr},  // 95
    {u"XOr", u"iii", XOrIII, nullptr},  // 96
    {u"XOr", u"iif", XOrIIF, nullptr},  // 97
    {u"XOr", u"ifi", XOrIFI, nullptr},  // 98
    {u"XOr", u"iff", XOrIFF, nullptr},  // 99
    {u"XOr", u"iis", XOrIIS, nullptr},  // 100
    {u"XOr", u"ifs", XOrIFS, nullptr},  // 101
    {u"XOr", u"isi", XOrISI, nullptr},  // 102
    {u"XOr", u"isf", XOrISF, nullptr},  // 103
    {u"XOr", u"iss", XOrISS, nullptr},  // 104
    {u"Not", u"ii", NotII, nullptr},  // 105
    {u"Not", u"if", NotIF, nullptr},  // 106
    {u"Not", u"is", NotIS, nullptr},  // 107
    {u"If", u"iiii", IfIIII, nullptr},  // 108
    {u"If", u"fiff", IfFIFF, nullptr},  // 109
    {u"If", u"siss", IfSISS, nullptr},  // 110
    {u"If", u"ifii", IfIFII, nullptr},  // 111
    {u"If", u"ffff", IfFFFF, nullptr},  // 112
    {u"If", u"sfss", IfSFSS, nullptr},  // 113
    {u"If", u"isii", IfISII, nullptr},  // 114
    {u"If", u"fsff", IfFSFF, nullptr},  // 115
    {u"If", u"ssss", IfSSSS, nullptr},  // 116
    {u"Sin", u"fi", SinFI, nullptr},  // 117
    {u"Sin", u"ff", SinFF, nullptr},  // 118
    {u"Cos", u"fi", CosFI, nullptr},  // 119
    {u"Cos", u"ff", CosFF, nullptr},  // 120
    {u"Tan", u"fi", TanFI, nullptr},  // 121
    {u"Tan", u"ff", TanFF, nullptr},  // 122
    {u"Abs", u"ii", AbsII, nullptr},  // 123
    {u"Abs", u"ff", AbsFF, nullptr},  // 124
    {u"Sign", u"ii", SignII, nullptr},  // 125
    {u"Sign", u"ff", SignFF, nullptr},  // 126
    {u"Max", u"iii_", MaxIII, nullptr},  // 127
    {u"Min", u"iii_", MinIII, nullptr},  // 128
    {u"Limit", u"ffff", LimitFFFF, nullptr},  // 129
    {u"Limit", u"iiii", LimitIIII, nullptr},  // 130
    {u"Plus", u"sss", PlusSSS, nullptr},  // 131
    {u"Equal", u"iss", EqualISS, nullptr},  // 132
    {u"Unequal", u"iss", UnequalISS, nullptr},  // 133
    {u"Length", u"is", LengthIS, nullptr},  // 134
    {u"Part", u"ssi", PartSSI, nullptr},  // 135
    {u"Part", u"ssii", PartSSII, nullptr},  // 136
    {u"Space", u"sis", SpaceSIS, nullptr},  // 137
    {u"StringField", u"ssis", StringFieldSSIS, nullptr},  // 138
    {u"List", u"sS_", ListSS, nullptr},  // 139
    {u"Count", u"is", CountIS, nullptr},  // 140
    {u"Take", u"ssi", TakeSSI, nullptr},  // 141
    {u"While", u"iii", WhileIII, nullptr},  // 142
    {u"While", u"iif", WhileIIF, nullptr},  // 143
    {u"While", u"iis", WhileIIS, nullptr},  // 144
    {u"While", u"ifi", WhileIFI, nullptr},  // 145
    {u"While", u"iff", WhileIFF, nullptr},  // 146
    {u"While", u"ifs", WhileIFS, nullptr},  // 147
    {u"While", u"isi", WhileISI, nullptr},  // 148
    {u"While", u"isf", WhileISF, nullptr},  // 149
    {u"While", u"iss", WhileISS, nullptr},  // 150
    {u"Blend", u"iiif", BlendIIIF, nullptr},  // 151
    // Host functions from here on, with Time and Debug among them.
    {u"TextWidth", u"fis", nullptr, Host<&HostFunctions::text_width>},  // 152
    {u"TextWidth", u"fisf", nullptr, Host<&HostFunctions::text_width_scaled>},  // 153
    {u"TextHeight", u"fis", nullptr, Host<&HostFunctions::text_height>},  // 154
    {u"TextHeight", u"fisf", nullptr, Host<&HostFunctions::text_height_scaled>},  // 155
    {u"GetCursor", u"i", nullptr, Host<&HostFunctions::get_cursor>},  // 156
    {u"SetCursor", u"ii", nullptr, Host<&HostFunctions::set_cursor>},  // 157
    {u"SetCursor", u"iisi", nullptr, Host<&HostFunctions::set_cursor_in_text>},  // 158
    {u"IsEdit", u"i", nullptr, Host<&HostFunctions::is_edit>},  // 159
    {u"StartEdit", u"is", nullptr, Host<&HostFunctions::start_edit>},  // 160
    {u"StopEdit", u"i", nullptr, Host<&HostFunctions::stop_edit>},  // 161
    {u"MouseX", u"i", nullptr, Host<&HostFunctions::mouse_x>},  // 162
    {u"MouseY", u"i", nullptr, Host<&HostFunctions::mouse_y>},  // 163
    {u"OutputWidth", u"i", nullptr, Host<&HostFunctions::output_width>},  // 164
    {u"OutputHeight", u"i", nullptr, Host<&HostFunctions::output_height>},  // 165
    {u"MouseWheel", u"i", nullptr, Host<&HostFunctions::mouse_wheel>},  // 166
    {u"CountItems", u"i", nullptr, Host<&HostFunctions::count_items>},  // 167
    {u"Time", u"i", TimeI, nullptr},  // 168
    {u"Debug", u"ii", DebugII, nullptr},  // 169
    {u"ParentX", u"i", nullptr, Host<&HostFunctions::parent_x>},  // 170
    {u"ParentY", u"i", nullptr, Host<&HostFunctions::parent_y>},  // 171
};

// Guards the count written in the trailing numbers: adding or removing an entry fails to compile
// until this number, and kGenericEntries too if the change lies among the first 151 entries, is
// updated.
static_assert(std::size(kLibrary) == 171);

}  // namespace

// The span views the static array directly, so it stays valid for the whole program and keeps
// registration order; ScriptLibraryTable()[k - 1] is entry k.
std::span<const LibraryEntry> ScriptLibraryTable() { return kLibrary; }

// Returns the constant rather than searching the table, so callers see the same boundary at which
// RegisterScriptLibrary runs the hook.
size_t GenericLibraryEntryCount() { return kGenericEntries; }

void RegisterScriptLibrary(const HostFunctions& host) {
  // Walks the table once from the first entry, so overloads reach RegisterScriptFunction in the
  // order the compiler tries them; calling this function twice hands every entry to
  // RegisterScriptFunction twice.
  for (size_t k = 0; k < std::size(kLibrary); ++k) {
    // The test sits inside the loop so that it fires exactly once, after entries 1 to 151 are
    // registered and before entry 152; a null hook is skipped and the host entries still register.
    if (k == kGenericEntries && host.between_generic_and_host != nullptr) host.between_generic_and_host();
    const LibraryEntry& entry = kLibrary[k];
    ScriptHandler handler = entry.host != nullptr ? entry.host(host) : entry.handler;
    RegisterScriptFunction(entry.name, handler, entry.signature);
  }
}
