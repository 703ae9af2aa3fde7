// Localisation: the language files of "Resources/Languages", one XML file per language, and the
// translation of the program's lower-case English keys with up to three placeholders. Main thread only.
//
// A language file: the root's attribute Name is the language's display name; each child element
// Translate holds one entry: attribute Name (the key, case-sensitive), optional attribute Parameters
// (placeholder names separated by ","), and the translation as its text, where "§" switches a bitmap
// text to its accent colour (it becomes the character 27).
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The language every text exists in, under every other language.
inline constexpr std::u16string_view kBaseLanguageFile = u"English.xml";

struct LanguageEntry {
  std::u16string file;          // the file name with its extension
  std::u16string display_name;  // the root's Name, else the file name without its extension
  bool readable = true;         // false when the file could not be read as XML when it was listed
};

// A language file's name without its extension: the name the configuration gives the language.
std::u16string LanguageStem(std::u16string_view file);

// With an empty `file_name`: lists the language folder's "*.xml" files, sorted by name, into
// `languages` (left as it was when the folder cannot be read), then loads `configured_language` +
// ".xml". With a file name: loads that file of the folder. Loading replaces every translation, also
// when the file cannot be read (then every key stays untranslated). A file that can be read is laid
// over English (kBaseLanguageFile of the same folder, read again): a key the file lacks or leaves
// empty takes the English entry. False when the file to load could not be read.
bool LoadLanguages(std::u16string_view file_name, std::u16string_view configured_language,
                   std::vector<LanguageEntry>& languages);

// The key's translation with every occurrence of its first, second and third placeholder names
// replaced by a1, a2 and a3, one after the other over the whole text; the key itself, unchanged, when
// it has no translation.
std::u16string TranslateText(std::u16string_view key, std::u16string_view a1, std::u16string_view a2,
                             std::u16string_view a3);

// The translation with its placeholders removed and every "'" escaped, for use inside a script's
// string literal.
std::u16string TranslateAsLiteral(std::u16string_view key);

// Whether `file_name` is English's file, ASCII case ignored as the loader finds files.
bool IsBaseLanguageFile(std::u16string_view file_name);

// Whether English, as read by the last loading of a readable file, has a non-empty text for the key.
bool BaseLanguageHasText(std::u16string_view key);

// Sees every key the two calls above are asked for, translated or not (nullptr: nobody); for tests
// that check the language files against the keys the program uses.
using TranslationWatcher = void (*)(std::u16string_view key);
void SetTranslationWatcher(TranslationWatcher watcher);

// A number that changes with every key, text and placeholder name of the translations in force, and
// with the watcher (for tests that look for what another test left loaded).
size_t TranslationsFingerprint();
