// Helpers for the client's tests: a temporary folder (the shared ScopedEnvironment with it), files'
// bytes, typeface files damaged with every chunk left whole, the script library as the program
// registers it, the registrations and the interface scale kept for one scope, and the freeing of what
// the resource loading made.
#pragma once

#include <sys/types.h>
#include <zlib.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "client/configuration.h"
#include "client/ui_scale.h"
#include "game/cards.h"
#include "gui/control.h"
#include "gui/design_file.h"
#include "gui/graphic.h"
#include "gui/host_functions.h"
#include "gui/typeface.h"
#include "platform/testing/scoped_environment.h"
#include "script/function_registry.h"
#include "script/library_table.h"
#include "script/script.h"
#include "support/localisation.h"

// A fresh folder under the system's temporary folder, removed with everything in it afterwards.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qv_client_XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The script library afresh with the interface's host functions, as the program registers it; suites
// of other fixtures in the same test program may have registered a different set before.
inline void RegisterGuiScriptLibrary() {
  ClearScriptFunctions();
  HostFunctions host;
  FillGuiHostFunctions(host);
  RegisterScriptLibrary(host);
}

// Keeps the script library's registrations and puts them back afterwards, for a test that empties the
// registry or starts the client (whose start-up registers the library afresh).
class ScopedScriptFunctions {
 public:
  ScopedScriptFunctions() : saved_(ScriptFunctionRegistry()) {}
  ~ScopedScriptFunctions() { ScriptFunctionRegistry() = saved_; }
  ScopedScriptFunctions(const ScopedScriptFunctions&) = delete;
  ScopedScriptFunctions& operator=(const ScopedScriptFunctions&) = delete;

 private:
  FunctionRegistry saved_;
};

// Keeps the interface scale and puts it back afterwards, for a test that lays the interface out at
// another window size.
class ScopedUiScale {
 public:
  ScopedUiScale() : saved_(CurrentUiScale()) {}
  ~ScopedUiScale() { SetCurrentUiScale(saved_); }
  ScopedUiScale(const ScopedUiScale&) = delete;
  ScopedUiScale& operator=(const ScopedUiScale&) = delete;

 private:
  UiScale saved_;
};

// Frees what the resource loading made (design and its controls, scripts and global variables, card
// data, pictures, typefaces, translations) and puts the pictures' drawing origin back, so the next
// loading starts from nothing.
inline void FreeLoadedResources() {
  FreeDesign();
  ResetRootContainer();
  ResetScriptLanguage();
  ClearCardTables();
  FreeGraphic(-1);
  FreeTypeface(-1);
  SetGraphicOrigin(-1, 0.0f, 0.0f);
  std::vector<LanguageEntry> none;
  LoadLanguages(u"no such language.xml", u"", none);
}

inline std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

inline void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// Typeface files keep their 32-bit numbers little-endian.
inline uint32_t TypefaceWordAt(const std::string& bytes, size_t at) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

inline std::string TypefaceWord(uint32_t value) {
  std::string out;
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>(value >> shift);
  return out;
}

// A typeface chunk: length, checksum, then the payload (type and data) the two are taken over.
inline std::string TypefaceChunk(const std::string& payload) {
  const auto crc = static_cast<uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(payload.data()), static_cast<uInt>(payload.size())));
  return TypefaceWord(static_cast<uint32_t>(payload.size())) + TypefaceWord(crc) + payload;
}

// A typeface file's bytes with every chunk whole but the glyph records after the count all `fill`.
inline std::string WithGlyphTableFilled(std::string bytes, char fill) {
  for (size_t at = 8; at + 12 <= bytes.size(); at += 8 + TypefaceWordAt(bytes, at)) {
    if (TypefaceWordAt(bytes, at + 8) != 2) continue;
    const size_t length = TypefaceWordAt(bytes, at);
    bytes.replace(at, 8 + length, TypefaceChunk(bytes.substr(at + 8, 8) + std::string(length - 8, fill)));
    break;
  }
  return bytes;
}

// `text` in UTF-16 of that byte order, without a byte-order mark.
inline std::string Utf16Bytes(std::u16string_view text, bool big_endian) {
  std::string bytes;
  for (char16_t unit : text) {
    const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
    bytes += big_endian ? std::string{high, low} : std::string{low, high};
  }
  return bytes;
}

// `text` as an editor's "Unicode" choice saves it: the byte-order mark, then UTF-16 in that order.
inline std::string Utf16FileBytes(std::u16string_view text, bool big_endian) {
  return Utf16Bytes(u"\uFEFF" + std::u16string(text), big_endian);
}

// The settings folder refusing every new file with `error` (EACCES for a folder without the write
// right, EROFS for a read-only file system): the hard link and the copy of a kept file, and, with
// `temporary_files`, the temporary file of a save. Root is not stopped by a folder's mode, so the calls
// fail as they do for the player. The caller puts the calls back.
template <int error>
void RefuseNewSettingsFiles(bool temporary_files) {
  ConfigurationFileCalls& calls = CurrentConfigurationFileCalls();
  calls.link = [](const char*, const char*) {
    errno = error;
    return -1;
  };
  calls.create = [](const char*, int, mode_t) {
    errno = error;
    return -1;
  };
  if (temporary_files) {
    calls.make_temporary = [](char*) {
      errno = error;
      return -1;
    };
  }
}
