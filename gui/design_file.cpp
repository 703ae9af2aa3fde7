// Loading the design file in its two passes, and freeing a load.
#include "gui/design_file.h"

#include "gui/control.h"
#include "gui/control_events.h"
#include "gui/control_lifecycle.h"
#include "gui/design_attributes.h"
#include "gui/design_report.h"
#include "gui/design_resources.h"
#include "gui/xml_document.h"
#include "platform/core/file_reader.h"
#include "platform/core/paths.h"
#include "platform/core/utf.h"
#include "platform/sound.h"
#include "script/variables.h"

namespace {

// The float nearest to pi, stored in the global variable "Pi" on every load.
constexpr float kPi = 3.14159274f;

// Filled anew on each load, after FreeDesign and before any ControlType or ToolTip element is
// defined.
void FillNameTables(DesignState& design) {
  design.event_types = {
      {u"MouseMove", kMouseMove},   {u"MouseWheel", kMouseWheel},   {u"MouseEnter", kMouseEnter},
      {u"MouseLeave", kMouseLeave}, {u"MouseDown", kMouseDown},     {u"MouseUp", kMouseUp},
      {u"MousePushed", kMousePushed}, {u"MousePulled", kMousePulled}, {u"MouseClick", kMouseClick},
      {u"MouseDoubleClick", kMouseDoubleClick},
  };
  design.content_types = {{u"Controls", kContentControls}, {u"Items", kContentItems}};
}

// The folder part of the path, with its trailing separator.
std::string FolderOf(const std::string& path) {
  // Only '/' is searched: "designs/main.xml" gives "designs/", and a path without '/' gives an
  // empty folder.
  size_t cut = path.find_last_of('/');
  return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

bool DefineToolTip(DesignState& design, const XmlElement& node) {
  // A second ToolTip replaces the first: its control goes before the type it was made from.
  if (design.tooltip_control != nullptr) FreeControl(design.tooltip_control->number);
  // Resetting before the build frees the old type first, and a failed build leaves tooltip_type
  // empty.
  design.tooltip_type.reset();
  design.tooltip_type = DefineControlType(node, nullptr);
  if (design.tooltip_type == nullptr) return false;
  Control* tooltip = CreateDetachedControl(*design.tooltip_type, u"0, 0, ''");
  design.tooltip_control = tooltip;
  SetControlHidden(tooltip->number, 1);
  return true;
}

bool DefineNamedType(DesignState& design, const XmlElement& node) {
  std::u16string name = XmlAttributeText(node, "Name", u"");
  // Redefining a name frees the old type before the new one is built.
  design.control_types.erase(name);
  std::unique_ptr<ControlType> type = DefineControlType(node, nullptr);
  // On failure the name stays erased, so the map keeps no entry for it.
  if (type == nullptr) return false;
  design.control_types[name] = std::move(type);
  return true;
}

bool LoadParsed(const std::string& path, const std::u16string& shown_path, std::string_view text, bool readable) {
  DesignState& design = CurrentDesign();
  if (!readable) {
    ShowFatalReport(DesignFileNotLoadedMessage(shown_path));
    return false;
  }
  ParsedXml parsed = ParseXml(text);
  if (parsed.status != 0 || parsed.root == nullptr) {
    ShowFatalReport(DesignXmlSyntaxMessage(shown_path, parsed.error_line, parsed.error_column,
                                           Utf8ToUtf16(parsed.error_message)));
    return false;
  }
  // The folder of the resolved path, which is handed to the resource pass.
  std::string folder = FolderOf(path);
  // Pass 1 loads every Resources element before any type is built, so a type may use a resource
  // that appears later in the file. The first failure ends the load.
  for (const auto& child : parsed.root->children)
    if (child->name == "Resources" && !LoadDesignResources(*child, folder, design.sound_started != 0)) return false;
  // Pass 2 takes ControlType and ToolTip elements in file order, so a later one with the same name
  // replaces an earlier one.
  for (const auto& child : parsed.root->children) {
    if (child->name == "ControlType" && !DefineNamedType(design, *child)) return false;
    if (child->name == "ToolTip" && !DefineToolTip(design, *child)) return false;
  }
  return true;
}

}  // namespace

void FreeDesign() {
  DesignState& design = CurrentDesign();
  // Controls go before the types they were made from.
  FreeChildControls(-1);
  // The tooltip control is freed on its own and its pointer cleared, so a later DefineToolTip or
  // FreeDesign finds none to free.
  if (design.tooltip_control != nullptr) FreeControl(design.tooltip_control->number);
  design.tooltip_control = nullptr;
  design.control_types.clear();
  design.tooltip_type.reset();
  // Resources go last, because layers of the freed types pointed at graphics and typefaces.
  FreeDesignResources();
}

namespace {

int64_t Load(const std::string& path, const std::string& resolved, std::string_view text, bool readable) {
  // The previous load is freed before anything else, even when the new text later turns out
  // unreadable or malformed.
  FreeDesign();
  DesignState& design = CurrentDesign();
  SoundService& sound = CurrentSoundService();
  // Recorded as 1 or 0, and passed to the resource pass as a bool.
  design.sound_started = sound.Start() ? 1 : 0;
  sound.EnableOggVorbis();
  ResetRootContainer();
  SetFloatVariable(nullptr, u"Pi", kPi);
  FillNameTables(design);

  // Reports show the path as given, while the resolved path supplies the resource folder.
  return LoadParsed(resolved, Utf8ToUtf16(path), text, readable) ? 1 : 0;
}

}  // namespace

int64_t LoadDesignFile(const std::string& path) {
  std::string resolved = ProgramPath(path);
  std::string text;
  // A file that cannot be read or exceeds kLargestDesignFile still goes through Load, which frees
  // the old design and then reports it.
  const bool readable = static_cast<bool>(ReadRegularFile(resolved, kLargestDesignFile, text));
  return Load(path, resolved, text, readable);
}

int64_t LoadDesignText(std::string_view text, const std::string& path) {
  // Text already in memory is always treated as readable.
  return Load(path, ProgramPath(path), text, true);
}
