// The design's resource tables: reading a Resources element and freeing what it loaded.
//
// LoadDesignResources: Variables (global scope) -> each child in order: Graphic (its numbers checked
// against their fields, its region against its picture and its borders against its region) | Typeface |
// Sound, each file loaded once (File text -> number), each name given its own copy or entry.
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

// Reads the region and the borders into `entry` (a size defaults to the file graphic's). A number its
// field cannot hold would wrap to some other value, and is reported instead.
bool ReadRegionAndBorders(const XmlElement& node, const std::u16string& file, GraphicResource& entry,
                          int64_t source) {
  const struct {
    const char* attribute;
    int64_t GraphicResource::*value;
    int64_t fallback;
  } fields[] = {{"X", &GraphicResource::x, 0},
                {"Y", &GraphicResource::y, 0},
                {"Width", &GraphicResource::width, GraphicWidth(source)},
                {"Height", &GraphicResource::height, GraphicHeight(source)},
                {"Top", &GraphicResource::top, 0},
                {"Right", &GraphicResource::right, 0},
                {"Bottom", &GraphicResource::bottom, 0},
                {"Left", &GraphicResource::left, 0}};
  for (const auto& field : fields) {
    if (!XmlAttributeNumberFits(node, field.attribute)) {
      ShowFatalReport(NumberBeyondFieldMessage(DesignNodePath(node), AsciiToUtf16(field.attribute), file,
                                               XmlAttributeText(node, field.attribute, u"")));
      return false;
    }
    entry.*field.value = XmlAttributeNumber(node, field.attribute, field.fallback);
  }
  return true;
}

// A region outside its picture draws every use of the graphic as a grey box or a fragment, and borders
// the region cannot hold draw it as smears: both are reported, naming the attribute at fault. Each
// value is checked as the setters will take it from the clone's `frame` (a size of -1 is the
// picture's, the keep value keeps what the frame has, a border of -1 stands for another one), in whole
// numbers, compared without adding so that nothing can overflow.
bool RegionAndBordersFit(const XmlElement& node, const std::u16string& file, const GraphicResource& entry,
                         const GraphicFrame& frame) {
  // The clone's region and borders are the file graphic's: small whole numbers.
  const auto whole = [](float value) { return static_cast<int64_t>(value); };
  const FrameRegion<int64_t> region = ResolveGraphicRegion<int64_t>(
      {entry.x, entry.y, entry.width, entry.height},
      {whole(frame.region_x), whole(frame.region_y), whole(frame.region_width), whole(frame.region_height)},
      frame.image_width, frame.image_height);
  const std::u16string path = DesignNodePath(node);
  const struct {
    const char16_t* origin;
    const char16_t* size;
    PictureSide side;
    int64_t origin_value, size_value, picture_value;
  } axes[] = {{u"X", u"Width", PictureSide::kWidth, region.x, region.width, frame.image_width},
              {u"Y", u"Height", PictureSide::kHeight, region.y, region.height, frame.image_height}};
  for (const auto& axis : axes) {
    if (axis.origin_value < 0) {
      ShowFatalReport(NegativeRegionMessage(path, axis.origin, file, axis.origin_value));
      return false;
    }
  }
  for (const auto& axis : axes) {
    if (axis.size_value < 1) {
      ShowFatalReport(EmptyRegionMessage(path, axis.size, file, axis.size_value));
      return false;
    }
  }
  // Origin and size are at least 0 and 1 here, so the difference cannot overflow where the sum could.
  for (const auto& axis : axes) {
    if (axis.origin_value > axis.picture_value - axis.size_value) {
      ShowFatalReport(RegionBeyondPictureMessage(path, axis.side, file, axis.origin_value, axis.size_value,
                                                 axis.picture_value));
      return false;
    }
  }

  const FrameBorders<int64_t> borders = ResolveGraphicBorders<int64_t>(
      {entry.top, entry.right, entry.bottom, entry.left},
      {whole(frame.border_top), whole(frame.border_right), whole(frame.border_bottom), whole(frame.border_left)});
  const struct {
    const char16_t* name;
    int64_t value;  // as written
    int64_t taken;  // as the setter takes it
  } each[] = {{u"Top", entry.top, borders.top}, {u"Right", entry.right, borders.right},
              {u"Bottom", entry.bottom, borders.bottom}, {u"Left", entry.left, borders.left}};
  for (const auto& border : each) {
    if (border.taken >= 0) continue;
    ShowFatalReport(NegativeBorderMessage(path, border.name, file, border.value));
    return false;
  }
  // All four 0: no nine-slice, and the region is no concern of the borders.
  if (borders.top == 0 && borders.right == 0 && borders.bottom == 0 && borders.left == 0) return true;
  if (borders.top > region.height || borders.bottom > region.height - borders.top) {
    ShowFatalReport(BordersBeyondRegionMessage(path, u"Top", u"Bottom", u"Height", file, borders.top, borders.bottom,
                                               region.height));
    return false;
  }
  if (borders.left > region.width || borders.right > region.width - borders.left) {
    ShowFatalReport(BordersBeyondRegionMessage(path, u"Left", u"Right", u"Width", file, borders.left, borders.right,
                                               region.width));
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
  const GraphicFrame& frame = copy->frames.front();
  if (!ReadRegionAndBorders(node, file, entry, source) || !RegionAndBordersFit(node, file, entry, frame)) return false;
  SetGraphicRegion(entry.graphic, static_cast<float>(entry.x), static_cast<float>(entry.y),
                   static_cast<float>(entry.width), static_cast<float>(entry.height), 0);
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
