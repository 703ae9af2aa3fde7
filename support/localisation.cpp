// Language folder listing, language file loading and translation with placeholders.
#include "support/localisation.h"

#include <dirent.h>

#include <algorithm>
#include <functional>
#include <string>
#include <unordered_map>

#include "platform/core/paths.h"
#include "platform/core/utf.h"
#include "script/variables.h"
#include "support/xml_document.h"

namespace {

struct TranslationEntry {
  std::u16string text;
  std::vector<std::u16string> parameters;
};

std::unordered_map<std::u16string, TranslationEntry>& Translations() {
  static std::unordered_map<std::u16string, TranslationEntry> translations;
  return translations;
}

std::string LanguageFolder() { return ProgramPath(std::string_view("Resources/Languages")); }

bool HasXmlExtension(std::string_view name) {
  return name.size() >= 4 && EqualIgnoringAsciiCase(name.substr(name.size() - 4), ".xml");
}

std::u16string TrimBlanks(std::u16string_view text) {
  size_t start = text.find_first_not_of(u' ');
  if (start == std::u16string_view::npos) return {};
  size_t end = text.find_last_not_of(u' ');
  return std::u16string(text.substr(start, end - start + 1));
}

void ReplaceAll(std::u16string& text, std::u16string_view name, std::u16string_view value) {
  if (name.empty()) return;
  std::u16string out;
  size_t from = 0;
  for (size_t at; (at = text.find(name, from)) != std::u16string::npos; from = at + name.size()) {
    out.append(text, from, at - from);
    out.append(value);
  }
  out.append(text, from, std::u16string::npos);
  text = std::move(out);
}

// The file's path inside the language folder; empty for a name that would leave the folder.
std::string LanguageFilePath(std::u16string_view file_name) {
  if (file_name.empty() || file_name.find_first_of(u"/\\") != std::u16string_view::npos) return {};
  return ResolvePath(JoinPath(LanguageFolder(), Utf16ToUtf8(file_name)));
}

using TranslationMap = std::unordered_map<std::u16string, TranslationEntry>;

// English as last loaded, under every other language: the texts a language lacks or leaves empty.
TranslationMap& BaseTranslations() {
  static TranslationMap base;
  return base;
}

// Reads the entries of a language file of the folder into `entries`; false (and no entries) when the
// file cannot be read as XML or its name would leave the folder.
bool ReadLanguageFile(std::u16string_view file_name, TranslationMap& entries) {
  entries.clear();
  XmlDocument doc;
  std::string path = LanguageFilePath(file_name);
  const bool loaded = !path.empty() && LoadXmlFile(doc, path) != 0;
  for (const auto& child : XmlRoot(doc).children) {
    if (child->name != u"Translate") continue;
    TranslationEntry& entry = entries[XmlAttributeOf(*child, u"Name").value];
    entry = TranslationEntry{};
    entry.text = child->text;
    std::replace(entry.text.begin(), entry.text.end(), u'\u00A7', u'\x1B');
    // The names end at the first empty field: "a,,b" names only a.
    std::u16string_view names = XmlAttributeOf(*child, u"Parameters").value;
    while (!names.empty()) {
      size_t comma = names.find(u',');
      std::u16string_view field = names.substr(0, comma);
      if (field.empty()) break;
      entry.parameters.push_back(TrimBlanks(field));
      if (comma == std::u16string_view::npos) break;
      names.remove_prefix(comma + 1);
    }
  }
  return loaded;
}

// A file that cannot be read leaves every key untranslated. One that can is laid over English, read
// afresh: a key it lacks or leaves empty keeps the English text, so a half-finished translation never
// shows the program's keys or empty buttons.
bool LoadLanguageFile(std::u16string_view file_name) {
  auto& translations = Translations();
  const bool loaded = ReadLanguageFile(file_name, translations);
  if (!loaded) return false;
  TranslationMap& base = BaseTranslations();
  if (IsBaseLanguageFile(file_name)) {
    base = translations;
    return true;
  }
  ReadLanguageFile(kBaseLanguageFile, base);
  for (const auto& [key, entry] : base) {
    auto it = translations.find(key);
    if (it == translations.end())
      translations.emplace(key, entry);
    else if (it->second.text.empty())
      it->second = entry;
  }
  return true;
}

// The folder's "*.xml" files by name; false when the folder cannot be read.
bool ListLanguageFiles(std::vector<std::string>* files) {
  std::string folder = LanguageFolder();
  DIR* dir = opendir(folder.c_str());
  if (!dir) return false;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (HasXmlExtension(name) && FileExists(JoinPath(folder, name))) files->push_back(name);
  }
  closedir(dir);
  std::sort(files->begin(), files->end());
  return true;
}

}  // namespace

bool IsBaseLanguageFile(std::u16string_view file_name) {
  return EqualIgnoringAsciiCase(file_name, kBaseLanguageFile);
}

std::u16string LanguageStem(std::u16string_view file) {
  const size_t dot = file.rfind(u'.');
  return std::u16string(dot == std::u16string_view::npos ? file : file.substr(0, dot));
}

bool LoadLanguages(std::u16string_view file_name, std::u16string_view configured_language,
                   std::vector<LanguageEntry>& languages) {
  if (!file_name.empty()) return LoadLanguageFile(file_name);
  std::vector<std::string> files;
  if (ListLanguageFiles(&files)) {
    languages.clear();
    for (const std::string& name : files) {
      LanguageEntry entry;
      entry.file = Utf8ToUtf16(name);
      XmlDocument doc;
      entry.readable = LoadXmlFile(doc, JoinPath(LanguageFolder(), name)) != 0;
      entry.display_name = XmlAttributeOf(XmlRoot(doc), u"Name").value;
      if (entry.display_name.empty()) entry.display_name = LanguageStem(entry.file);
      languages.push_back(std::move(entry));
    }
  }
  return LoadLanguageFile(std::u16string(configured_language) + u".xml");
}

namespace {
TranslationWatcher translation_watcher = nullptr;
}  // namespace

void SetTranslationWatcher(TranslationWatcher watcher) { translation_watcher = watcher; }

bool BaseLanguageHasText(std::u16string_view key) {
  const auto& base = BaseTranslations();
  auto it = base.find(std::u16string(key));
  return it != base.end() && !it->second.text.empty();
}

std::u16string TranslateText(std::u16string_view key, std::u16string_view a1, std::u16string_view a2,
                             std::u16string_view a3) {
  if (translation_watcher) translation_watcher(key);
  const auto& translations = Translations();
  auto it = translations.find(std::u16string(key));
  if (it == translations.end()) return std::u16string(key);
  std::u16string text = it->second.text;
  const std::u16string_view arguments[] = {a1, a2, a3};
  const auto& names = it->second.parameters;
  for (size_t i = 0; i < 3 && i < names.size(); ++i) ReplaceAll(text, names[i], arguments[i]);
  return text;
}

std::u16string TranslateAsLiteral(std::u16string_view key) {
  return EscapeScriptString(TranslateText(key, u"", u"", u""));
}

size_t TranslationsFingerprint() {
  // The map's order is not the file's, so every entry's hash is summed.
  const std::hash<std::u16string> hash;
  size_t sum = std::hash<const void*>()(reinterpret_cast<const void*>(translation_watcher));
  for (const auto& [key, entry] : Translations()) {
    size_t one = hash(key) * 31 + hash(entry.text);
    for (const std::u16string& name : entry.parameters) one = one * 31 + hash(name);
    sum += one;
  }
  return sum;
}
