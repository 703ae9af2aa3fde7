// The design's resource tables: reading a Resources element and freeing what it loaded.
//
// LoadDesignResources: Variables (global scope) -> each child in order: Graphic (its borders checked
// against its region) | Typeface | Sound, each file loaded once (File text -> number), each name given
// its own copy or entry.
#include "gui/design_resources.h"

#include "gui/design_attributes.h"
#include "gui/design_report.h"
#include "gui/typeface_file.h"
#include "gui/xml_document.h"
#include "platform/core/paths.h"
#include "platform/core/utf.h"
#include "platform/sound.h"
#include "script/script.h"

namespace {

const GraphicResource kNoGraphicResource{};
const TypefaceResource kNoTypefaceResource{};
const SoundResource kNoSoundResource{};

// IDs beyond this are ignored: TypefaceIds is indexed by them and must stay small.
constexpr int64_t kLastTypefaceId = 65535;

std::string FilePath(std::string_view folder, const std::string& file) {
  return JoinPath(folder, NormalizeSlashes(file));
}

bool Report(ResourceKind kind, const XmlElement& node, const std::u16string& file) {
  ShowFatalReport(ResourceNotLoadedMessage(kind, DesignNodePath(node), file));
  return false;
}

// A graphic whose file holds no picture it can decode is no more loaded than a missing file.
bool HasPicture(int64_t graphic) {
  Graphic* g = FindGraphic(graphic);
  return g != nullptr && !g->frames.empty() && g->frames.front().picture != 0;
}

// Borders the region cannot hold would draw every use of the graphic as smears: a border below 0, or
// the two of one axis together beyond its side. Each value is checked as the setters take it (`frame`
// holds the region already set and the borders not yet set): a size of -1 is the picture's, the keep
// value keeps what the frame has, and a border of -1 stands for another one (Right and Bottom take
// Top, Left takes Right).
bool BordersFitTheRegion(const XmlElement& node, const std::u16string& file, const GraphicResource& entry,
                         const GraphicFrame& frame) {
  const auto kept = [](int64_t written, float current) {
    return written == static_cast<int64_t>(kKeepValue) ? static_cast<int64_t>(current) : written;
  };
  // Sizes the setter resolved are the picture's or the clone's region: small whole numbers.
  const auto side = [](int64_t written, float resolved) {
    return written == -1 || written == static_cast<int64_t>(kKeepValue) ? static_cast<int64_t>(resolved) : written;
  };
  const int64_t width = side(entry.width, frame.region_width), height = side(entry.height, frame.region_height);
  const int64_t top = kept(entry.top, frame.border_top);
  const int64_t right = entry.right == -1 ? top : kept(entry.right, frame.border_right);
  const int64_t bottom = entry.bottom == -1 ? top : kept(entry.bottom, frame.border_bottom);
  const int64_t left = entry.left == -1 ? right : kept(entry.left, frame.border_left);
  const std::u16string path = DesignNodePath(node);
  const struct {
    const char16_t* name;
    int64_t value;  // as written
    int64_t taken;  // as the setter takes it
  } borders[] = {{u"Top", entry.top, top}, {u"Right", entry.right, right}, {u"Bottom", entry.bottom, bottom},
                 {u"Left", entry.left, left}};
  for (const auto& border : borders) {
    if (border.taken >= 0) continue;
    ShowFatalReport(NegativeBorderMessage(path, border.name, file, border.value));
    return false;
  }
  // All four 0: no nine-slice, and the region is no concern of the borders.
  if (top == 0 && right == 0 && bottom == 0 && left == 0) return true;
  // Compared without adding, which could overflow: both borders are at least 0 here.
  if (top > height || bottom > height - top) {
    ShowFatalReport(BordersBeyondRegionMessage(path, u"Top", u"Bottom", u"Height", file, top, bottom, height));
    return false;
  }
  if (left > width || right > width - left) {
    ShowFatalReport(BordersBeyondRegionMessage(path, u"Left", u"Right", u"Width", file, left, right, width));
    return false;
  }
  return true;
}

bool LoadGraphicEntry(DesignResources& tables, const XmlElement& node, std::string_view folder) {
  std::u16string file = XmlAttributeText(node, "File", u"");
  auto found = tables.graphic_files.find(file);
  if (found == tables.graphic_files.end()) {
    Graphic* graphic = LoadGraphicFile(-1, FilePath(folder, node.Attribute("File")));
    if (graphic == nullptr || !HasPicture(graphic->number)) {
      if (graphic != nullptr) FreeGraphic(graphic->number);
      return Report(ResourceKind::kGraphic, node, file);
    }
    found = tables.graphic_files.emplace(file, graphic->number).first;
  }
  int64_t source = found->second;

  GraphicResource& entry = tables.graphics[XmlAttributeText(node, "Name", u"")];
  if (entry.graphic != kNoGraphic) FreeGraphic(entry.graphic);
  entry = GraphicResource{};
  Graphic* copy = CloneGraphic(source, -1);
  if (copy == nullptr) return Report(ResourceKind::kGraphic, node, file);
  entry.graphic = copy->number;
  SetGraphicOrigin(entry.graphic, 0.0f, 0.0f);
  entry.x = XmlAttributeNumber(node, "X", 0);
  entry.y = XmlAttributeNumber(node, "Y", 0);
  entry.width = XmlAttributeNumber(node, "Width", GraphicWidth(source));
  entry.height = XmlAttributeNumber(node, "Height", GraphicHeight(source));
  SetGraphicRegion(entry.graphic, static_cast<float>(entry.x), static_cast<float>(entry.y),
                   static_cast<float>(entry.width), static_cast<float>(entry.height), 0);
  entry.top = XmlAttributeNumber(node, "Top", 0);
  entry.right = XmlAttributeNumber(node, "Right", 0);
  entry.bottom = XmlAttributeNumber(node, "Bottom", 0);
  entry.left = XmlAttributeNumber(node, "Left", 0);
  if (!BordersFitTheRegion(node, file, entry, copy->frames.front())) return false;
  SetGraphicBorders(entry.graphic, static_cast<float>(entry.top), static_cast<float>(entry.right),
                    static_cast<float>(entry.bottom), static_cast<float>(entry.left), 0);
  entry.color = XmlAttributeNumber(node, "Color", 0xFFFFFF);
  SetGraphicColor(entry.graphic, entry.color, 0);
  entry.transparency = XmlAttributeNumber(node, "Transparency", 255);
  return true;
}

bool LoadTypefaceEntry(DesignResources& tables, const XmlElement& node, std::string_view folder) {
  std::u16string file = XmlAttributeText(node, "File", u"");
  auto found = tables.typeface_files.find(file);
  if (found == tables.typeface_files.end()) {
    Typeface* typeface = LoadTypefaceFile(-1, FilePath(folder, node.Attribute("File")));
    if (typeface == nullptr) return Report(ResourceKind::kTypeface, node, file);
    found = tables.typeface_files.emplace(file, typeface->number).first;
  }
  int64_t source = found->second;

  TypefaceResource& entry = tables.typefaces[XmlAttributeText(node, "Name", u"")];
  if (entry.typeface != kNoTypeface) FreeTypeface(entry.typeface);
  entry = TypefaceResource{};
  if (XmlAttributeGiven(node, "ID")) {
    int64_t id = XmlAttributeNumber(node, "ID", 0);
    if (id >= 0 && id <= kLastTypefaceId) {
      if (tables.typeface_ids.size() <= static_cast<size_t>(id)) tables.typeface_ids.resize(static_cast<size_t>(id) + 1);
      tables.typeface_ids[static_cast<size_t>(id)] = &entry;
    }
  }
  Typeface* copy = CopyTypeface(source, -1);
  if (copy == nullptr) return Report(ResourceKind::kTypeface, node, file);
  entry.typeface = copy->number;
  int64_t t = entry.typeface;
  SetTypefaceColor(t, XmlAttributeNumber(node, "Color", 0xFFFFFF));
  SetTypefaceSize(t, XmlAttributeFloat(node, "Size", 1.0f), 1);
  SetTypefaceRotation(t, XmlAttributeFloat(node, "Rotation", 0.0f), 0.0f, 0.0f);
  SetTypefaceBendRadius(t, XmlAttributeFloat(node, "BendRadius", 0.0f));
  SetTypefaceTransparency(t, XmlAttributeNumber(node, "Transparency", 255));
  SetTypefaceItalic(t, XmlAttributeFloat(node, "Italic", 0.0f));
  if (XmlAttributeGiven(node, "AccentColor")) SetTypefaceAccent(t, XmlAttributeNumber(node, "AccentColor", 0), 27);
  return true;
}

bool LoadSoundEntry(DesignResources& tables, const XmlElement& node, std::string_view folder, bool sound_started) {
  std::u16string file = XmlAttributeText(node, "File", u"");
  auto found = tables.sound_files.find(file);
  if (found == tables.sound_files.end()) {
    int64_t sound = 0;
    if (sound_started) {
      sound = CurrentSoundService().LoadSound(-1, ResolvePath(FilePath(folder, node.Attribute("File"))));
      if (sound == 0) return Report(ResourceKind::kSound, node, file);
    }
    found = tables.sound_files.emplace(file, sound).first;
  }
  SoundResource& entry = tables.sounds[XmlAttributeText(node, "Name", u"")];
  entry.sound = found->second;
  entry.volume = XmlAttributeNumber(node, "Volume", 100);
  return true;
}

}  // namespace

DesignResources& LoadedDesignResources() {
  static DesignResources tables;
  return tables;
}

const GraphicResource& FindGraphicResource(std::u16string_view name) {
  const auto& map = LoadedDesignResources().graphics;
  auto it = map.find(std::u16string(name));
  return it == map.end() ? kNoGraphicResource : it->second;
}

const TypefaceResource& FindTypefaceResource(std::u16string_view name) {
  const auto& map = LoadedDesignResources().typefaces;
  auto it = map.find(std::u16string(name));
  return it == map.end() ? kNoTypefaceResource : it->second;
}

const SoundResource& FindSoundResource(std::u16string_view name) {
  const auto& map = LoadedDesignResources().sounds;
  auto it = map.find(std::u16string(name));
  return it == map.end() ? kNoSoundResource : it->second;
}

const TypefaceResource* TypefaceById(int64_t id) {
  const auto& ids = LoadedDesignResources().typeface_ids;
  if (id < 0 || static_cast<uint64_t>(id) >= ids.size()) return nullptr;
  return ids[static_cast<size_t>(id)];
}

bool LoadDesignResources(const XmlElement& node, std::string_view folder, bool sound_started) {
  if (!CompileDesignAttribute(node, "Variables", u"0",
                              kCompileGlobalMap | kCompileGlobalFrame | kCompileRunOnce | kCompileFreeAfter, nullptr))
    return false;
  DesignResources& tables = LoadedDesignResources();
  for (const auto& child : node.children) {
    bool ok = true;
    if (child->name == "Graphic") ok = LoadGraphicEntry(tables, *child, folder);
    else if (child->name == "Typeface") ok = LoadTypefaceEntry(tables, *child, folder);
    else if (child->name == "Sound") ok = LoadSoundEntry(tables, *child, folder, sound_started);
    if (!ok) return false;
  }
  return true;
}

void FreeDesignResources() {
  DesignResources& tables = LoadedDesignResources();
  // Numbers are looked up in their registries before anything is freed, so an entry whose object is
  // already gone (a sound shared by file and name) frees nothing twice.
  for (const auto& [file, graphic] : tables.graphic_files)
    if (graphic >= 0) FreeGraphic(graphic);
  for (const auto& [name, entry] : tables.graphics)
    if (entry.graphic >= 0) FreeGraphic(entry.graphic);
  SoundService& sound = CurrentSoundService();
  for (const auto& [file, number] : tables.sound_files)
    if (number != 0 && sound.SoundExists(number)) sound.FreeSound(number);
  for (const auto& [name, entry] : tables.sounds)
    if (entry.sound != 0 && sound.SoundExists(entry.sound)) sound.FreeSound(entry.sound);
  for (const auto& [file, typeface] : tables.typeface_files)
    if (typeface >= 0) FreeTypeface(typeface);
  for (const auto& [name, entry] : tables.typefaces)
    if (entry.typeface >= 0) FreeTypeface(entry.typeface);
  tables.graphic_files.clear();
  tables.graphics.clear();
  tables.sound_files.clear();
  tables.sounds.clear();
  tables.typeface_files.clear();
  tables.typefaces.clear();
  tables.typeface_ids.assign(1, nullptr);
}
