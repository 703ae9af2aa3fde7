// The design's resources: graphics, typefaces and sounds read from its Resources elements, each file
// loaded once and shared by name, plus the typefaces by ID for the text host functions.
//
// Every map is keyed by the exact (case-sensitive) text. Entries sit in node-based maps, so the
// references that layers, effects and TypefaceIds keep stay valid while later entries are added; an
// entry defined again under the same name is reset in place (its old copy freed first).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "gui/graphic.h"
#include "gui/typeface.h"

struct XmlElement;

// A named graphic: its own copy of the file's graphic with region, borders and colour.
struct GraphicResource {
  int64_t graphic = kNoGraphic;  // the copy this entry owns; kNoGraphic in the zeroed entry
  int64_t x = 0, y = 0, width = 0, height = 0;            // source region in the picture
  int64_t top = 0, right = 0, bottom = 0, left = 0;       // nine-slice borders
  int64_t color = 0;                                      // packed red | green << 8 | blue << 16
  int64_t transparency = 0;                               // 0..255, stored only
};

// A named typeface: its own copy sharing the file's glyphs, with its own style.
struct TypefaceResource {
  int64_t typeface = kNoTypeface;
};

// A named sound: the file's sound (shared with the file entry) and its volume.
struct SoundResource {
  int64_t sound = 0;  // 0 = none (the sound service did not start, or the zeroed entry)
  int64_t volume = 0;
};

struct DesignResources {
  std::map<std::u16string, int64_t> graphic_files;   // File text -> the file's Graphic number
  std::map<std::u16string, int64_t> typeface_files;  // File text -> the file's Typeface number
  std::map<std::u16string, int64_t> sound_files;     // File text -> sound number (0 without sound)
  std::map<std::u16string, GraphicResource> graphics;
  std::map<std::u16string, TypefaceResource> typefaces;
  std::map<std::u16string, SoundResource> sounds;
  // TypefaceIds: index = the ID attribute of a Typeface (0..65535); null where no typeface has that ID.
  // Starts with one empty element.
  std::vector<const TypefaceResource*> typeface_ids = std::vector<const TypefaceResource*>(1, nullptr);
};

// The one set of tables of the running program.
DesignResources& LoadedDesignResources();

// Entries by name; a name nobody defined gives the zeroed entry (never added).
const GraphicResource& FindGraphicResource(std::u16string_view name);
const TypefaceResource& FindTypefaceResource(std::u16string_view name);
const SoundResource& FindSoundResource(std::u16string_view name);
// The typeface resource with that ID, or nullptr.
const TypefaceResource* TypefaceById(int64_t id);

// Reads one Resources element; File names are joined to `folder` (the design file's folder). Runs its
// Variables text in the global scope. A file that cannot be loaded is reported; false after a report.
bool LoadDesignResources(const XmlElement& node, std::string_view folder, bool sound_started);

// Frees every graphic, typeface and sound of the tables (each once) and empties them.
void FreeDesignResources();
