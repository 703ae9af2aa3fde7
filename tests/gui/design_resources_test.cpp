// The design's Resources: files loaded once and shared by name, each name with its own copy, the
// attribute defaults and number forms, typefaces by ID, sounds with and without the sound service.
#include "gui/design_resources.h"

#include <initializer_list>
#include <string>

#include "gui/design_file.h"
#include "script/variables.h"
#include "tests/gui/design_fixture.h"

namespace {

// A row of a load check: the attributes of a graphic of panel.png (8 x 6), loaded second after one that
// is sound, and the report it gives ("" when it loads).
struct LoadCheck {
  const char* attributes;
  std::string message;
};

class DesignResourcesTest : public DesignTest {
 protected:
  void ExpectReports(std::initializer_list<LoadCheck> checks) {
    for (const LoadCheck& check : checks) {
      SCOPED_TRACE(check.attributes);
      report.reports.clear();
      const std::string xml = std::string("<Controls><Resources><Graphic Name='A' File='panel.png' Top='1'/>") +
                              "<Graphic Name='B' File='panel.png' " + check.attributes + "/></Resources></Controls>";
      EXPECT_EQ(LoadText(xml), check.message.empty() ? 1 : 0);
      EXPECT_EQ(Report(), check.message);
      FreeDesign();
      EXPECT_EQ(GraphicCount(), 0u);
    }
  }
};

const std::string kPath = "Pfad: /Controls/Resources/Graphic[2].";
const std::string kGraphic = "\nGrafik 'panel.png': ";

const GraphicFrame& FirstFrame(const GraphicResource& entry) {
  static const GraphicFrame none;
  Graphic* graphic = FindGraphic(entry.graphic);
  return graphic && !graphic->frames.empty() ? graphic->frames.front() : none;
}

TEST_F(DesignResourcesTest, GraphicsShareTheirFileAndKeepTheirOwnRegionBordersAndColour) {
  ASSERT_EQ(LoadFixture("resources.xml"), 1) << Report();
  const DesignResources& tables = LoadedDesignResources();
  // "panel.png" is loaded once for Panel, Corner and the second Icon; "Panel.PNG" is another text.
  EXPECT_EQ(tables.graphic_files.size(), 3u);
  const GraphicResource& panel = FindGraphicResource(u"Panel");
  const GraphicResource& corner = FindGraphicResource(u"Corner");
  ASSERT_NE(FindGraphic(panel.graphic), nullptr);
  EXPECT_NE(panel.graphic, corner.graphic);
  EXPECT_EQ(FirstFrame(panel).picture, FirstFrame(corner).picture) << "copies share the file's picture";
  EXPECT_EQ(FirstFrame(panel).picture, GraphicSprite(tables.graphic_files.at(u"panel.png"), 0));

  struct Row {
    const char16_t* name;
    int64_t x, y, width, height, top, right, bottom, left, color, transparency;
  } rows[] = {
      {u"Panel", 0, 0, 8, 6, 2, 3, 1, 4, 0x40C0FF, 128},
      // $ and % forms, a number followed by letters, and empty attributes taking their defaults.
      {u"Corner", 1, 2, 3, 4, 0, 0, 0, 0, 0xFFFFFF, 255},
      {u"Plain", 0, 0, 8, 6, 0, 0, 0, 0, 0xFFFFFF, 255},
      // The second Resources element's entry replaced the first one of that name.
      {u"Icon", 2, 0, 6, 6, 0, 0, 0, 0, 0xFFFFFF, 255},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(A(row.name));
    const GraphicResource& entry = FindGraphicResource(row.name);
    EXPECT_EQ(entry.x, row.x);
    EXPECT_EQ(entry.y, row.y);
    EXPECT_EQ(entry.width, row.width);
    EXPECT_EQ(entry.height, row.height);
    EXPECT_EQ(entry.top, row.top);
    EXPECT_EQ(entry.right, row.right);
    EXPECT_EQ(entry.bottom, row.bottom);
    EXPECT_EQ(entry.left, row.left);
    EXPECT_EQ(entry.color, row.color);
    EXPECT_EQ(entry.transparency, row.transparency);
    const GraphicFrame& frame = FirstFrame(entry);
    EXPECT_EQ(frame.region_x, row.x);
    EXPECT_EQ(frame.region_y, row.y);
    EXPECT_EQ(frame.region_width, row.width);
    EXPECT_EQ(frame.region_height, row.height);
    EXPECT_EQ(frame.border_top, row.top);
    EXPECT_EQ(frame.border_left, row.left);
    EXPECT_EQ(frame.colour, row.color);
    Graphic* graphic = FindGraphic(entry.graphic);
    ASSERT_NE(graphic, nullptr);
    EXPECT_EQ(graphic->origin_x, 0.0f);
    EXPECT_EQ(graphic->origin_y, 0.0f);
  }
  // The first Icon's copy (of icons.png, found through "..\designs\") was freed when it was replaced.
  EXPECT_EQ(GraphicSprite(tables.graphic_files.at(u"..\\designs\\icons.png"), 0) != 0, true);
  EXPECT_EQ(GraphicCount(), tables.graphic_files.size() + tables.graphics.size());
}

TEST_F(DesignResourcesTest, ChangingOneNamedGraphicLeavesTheOthersOfItsFile) {
  ASSERT_EQ(LoadFixture("resources.xml"), 1) << Report();
  const GraphicResource& panel = FindGraphicResource(u"Panel");
  const GraphicResource& corner = FindGraphicResource(u"Corner");
  SetGraphicRegion(panel.graphic, 5, 5, 1, 1, 0);
  SetGraphicColor(panel.graphic, 0x123456, 0);
  EXPECT_EQ(FirstFrame(corner).region_x, 1.0f);
  EXPECT_EQ(FirstFrame(corner).colour, 0xFFFFFF);
}

TEST_F(DesignResourcesTest, TypefacesShareGlyphsAndKeepTheirOwnStyleAndId) {
  ASSERT_EQ(LoadFixture("resources.xml"), 1) << Report();
  const DesignResources& tables = LoadedDesignResources();
  EXPECT_EQ(tables.typeface_files.size(), 1u);
  Typeface* body = GetTypeface(FindTypefaceResource(u"Body").typeface);
  Typeface* heading = GetTypeface(FindTypefaceResource(u"Heading").typeface);
  ASSERT_NE(body, nullptr);
  ASSERT_NE(heading, nullptr);
  EXPECT_EQ(body->glyphs, heading->glyphs);
  EXPECT_EQ(body->glyphs->glyphs.size(), 2u);

  EXPECT_EQ(body->style.size, 1.5f);
  EXPECT_EQ(body->style.colour, 0x102030);
  EXPECT_EQ(body->style.italic, 10.0f);
  EXPECT_EQ(body->style.transparency, 200);
  EXPECT_EQ(body->style.accent_character, 0) << "no AccentColor, no accent";
  EXPECT_EQ(heading->style.size, 1.0f);
  EXPECT_EQ(heading->style.colour, 0xFFFFFF);
  EXPECT_EQ(heading->style.transparency, 255);
  EXPECT_EQ(heading->style.bend_radius, 40.0f);
  EXPECT_EQ(heading->style.accent_colour, 0xFF);
  EXPECT_EQ(heading->style.accent_character, 27);
  EXPECT_NE(heading->style.rotation.m[0][0], body->style.rotation.m[0][0]);

  // ID 7 grows the table to 8 elements; IDs without a typeface stay empty; 70000 is ignored.
  ASSERT_EQ(tables.typeface_ids.size(), 8u);
  EXPECT_EQ(TypefaceById(2), &FindTypefaceResource(u"Body"));
  EXPECT_EQ(TypefaceById(7), &FindTypefaceResource(u"Heading"));
  for (int64_t id : {0, 1, 3, 6, 8, 70000, -1}) EXPECT_EQ(TypefaceById(id), nullptr) << id;
  EXPECT_NE(FindTypefaceResource(u"Huge").typeface, kNoTypeface);
}

TEST_F(DesignResourcesTest, SoundsShareTheirFileAndCarryTheirVolume) {
  ASSERT_EQ(LoadFixture("resources.xml"), 1) << Report();
  EXPECT_EQ(sound.CallsOf(SoundCallKind::kLoad).size(), 2u) << "click.ogg and chime.ogg, once each";
  EXPECT_TRUE(sound.ogg_enabled());
  const SoundResource& click = FindSoundResource(u"Click");
  const SoundResource& tap = FindSoundResource(u"Tap");
  ASSERT_NE(click.sound, 0);
  EXPECT_EQ(click.sound, tap.sound);
  EXPECT_EQ(click.volume, 40);
  EXPECT_EQ(tap.volume, 100);
  EXPECT_EQ(FindSoundResource(u"Chime").volume, 100);
  const FakeSound* loaded = sound.Find(click.sound);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->path, Fixture("click.ogg"));
}

TEST_F(DesignResourcesTest, WithoutSoundServiceSoundsAreSilentlyEmpty) {
  sound.start_succeeds = false;
  ASSERT_EQ(LoadFixture("resources.xml"), 1) << Report();
  EXPECT_EQ(CurrentDesign().sound_started, 0);
  EXPECT_TRUE(sound.CallsOf(SoundCallKind::kLoad).empty());
  EXPECT_EQ(FindSoundResource(u"Click").sound, 0);
  EXPECT_EQ(FindSoundResource(u"Click").volume, 40);
}

TEST_F(DesignResourcesTest, UnknownNamesGiveTheZeroedEntryWithoutAddingIt) {
  ASSERT_EQ(LoadFixture("resources.xml"), 1) << Report();
  size_t graphics = LoadedDesignResources().graphics.size();
  EXPECT_EQ(FindGraphicResource(u"panel").graphic, kNoGraphic) << "names are case-sensitive";
  EXPECT_EQ(FindGraphicResource(u"Nothing").width, 0);
  EXPECT_EQ(FindTypefaceResource(u"Nothing").typeface, kNoTypeface);
  EXPECT_EQ(FindSoundResource(u"Nothing").sound, 0);
  EXPECT_EQ(FindSoundResource(u"Nothing").volume, 0);
  EXPECT_EQ(LoadedDesignResources().graphics.size(), graphics);
}

TEST_F(DesignResourcesTest, ResourcesAreReadBeforeAnyControlTypeAndDeclareGlobals) {
  ASSERT_EQ(LoadFixture("resources.xml"), 1) << Report();
  // The type stands before Resources in the file, yet its Parameters read the global Volume.
  ControlType* late = FindControlType(u"Late");
  ASSERT_NE(late, nullptr);
  EXPECT_EQ(A(VariableText(late->parameters, u"Seen")), "70");
  EXPECT_EQ(A(VariableText(nullptr, u"Title")), "Quorvel");
  EXPECT_EQ(A(VariableText(nullptr, u"Pi")), "3.141592741");
}

// Nine-slice borders that the region cannot hold are damaged data: reported at load, naming the
// attribute. panel.png is 8 x 6.
TEST_F(DesignResourcesTest, BordersTheRegionCannotHoldAreReportedAtLoad) {
  ExpectReports({
      {"Top='-1'", kPath + "Top" + kGraphic + "Rand Top = -1 ist negativ!"},
      {"Top='1' Right='-2'", kPath + "Right" + kGraphic + "Rand Right = -2 ist negativ!"},
      {"Bottom='-3'", kPath + "Bottom" + kGraphic + "Rand Bottom = -3 ist negativ!"},
      {"Top='1' Right='-1' Left='-4'", kPath + "Left" + kGraphic + "Rand Left = -4 ist negativ!"},
      // -1 stands for another border, as the setter reads it: Left takes Right, which takes Top.
      {"Top='-7' Right='-1' Bottom='2' Left='-1'", kPath + "Top" + kGraphic + "Rand Top = -7 ist negativ!"},
      {"Top='-9223372036854775808'",
       kPath + "Top" + kGraphic + "Rand Top = -9223372036854775808 ist negativ!"},
      {"Top='7'", kPath + "Bottom" + kGraphic + "Ränder Top + Bottom = 7 + 0 sind größer als Height = 6!"},
      {"Bottom='7'", kPath + "Bottom" + kGraphic + "Ränder Top + Bottom = 0 + 7 sind größer als Height = 6!"},
      {"Top='4' Bottom='3'", kPath + "Bottom" + kGraphic + "Ränder Top + Bottom = 4 + 3 sind größer als Height = 6!"},
      {"Left='9'", kPath + "Right" + kGraphic + "Ränder Left + Right = 9 + 0 sind größer als Width = 8!"},
      {"Right='9'", kPath + "Right" + kGraphic + "Ränder Left + Right = 0 + 9 sind größer als Width = 8!"},
      {"Left='5' Right='4'", kPath + "Right" + kGraphic + "Ränder Left + Right = 5 + 4 sind größer als Width = 8!"},
      {"Top='4' Right='-1' Bottom='-1' Left='-1'",
       kPath + "Bottom" + kGraphic + "Ränder Top + Bottom = 4 + 4 sind größer als Height = 6!"},
      // Against the region, not the picture.
      {"X='2' Width='4' Left='3' Right='2'",
       kPath + "Right" + kGraphic + "Ränder Left + Right = 3 + 2 sind größer als Width = 4!"},
      // Left takes an explicit Right, not Top.
      {"Top='1' Right='5' Left='-1'",
       kPath + "Right" + kGraphic + "Ränder Left + Right = 5 + 5 sind größer als Width = 8!"},
      {"Top='6' Right='3' Left='-1'", ""},
      // The largest integer, alone and where adding it to the other border would overflow.
      {"Top='9223372036854775807'",
       kPath + "Bottom" + kGraphic + "Ränder Top + Bottom = 9223372036854775807 + 0 sind größer als Height = 6!"},
      {"Top='1' Bottom='9223372036854775807'",
       kPath + "Bottom" + kGraphic + "Ränder Top + Bottom = 1 + 9223372036854775807 sind größer als Height = 6!"},
      {"Left='9223372036854775807' Right='9223372036854775807'",
       kPath + "Right" + kGraphic +
           "Ränder Left + Right = 9223372036854775807 + 9223372036854775807 sind größer als Width = 8!"},
      // Borders that fill their region.
      {"Top='3' Right='4' Bottom='3' Left='4'", ""},
      {"Top='3' Right='-1' Bottom='-1' Left='-1'", ""},
      {"Top='6' Left='8'", ""},
      // A size of -1 is the picture's, and the keep value keeps what the graphic has: the picture's
      // region, no border.
      {"Width='-1' Left='5' Right='3'", ""},
      {"Height='-65535' Top='3' Bottom='3'", ""},
      {"Height='-1' Top='4' Bottom='3'",
       kPath + "Bottom" + kGraphic + "Ränder Top + Bottom = 4 + 3 sind größer als Height = 6!"},
      {"Top='-65535' Right='-65535' Bottom='-65535' Left='-65535'", ""},
  });
}

// A region that does not lie within its picture draws the graphic as a grey box or a fragment: damaged
// data, reported at load like the borders.
TEST_F(DesignResourcesTest, RegionsOutsideTheirPictureAreReportedAtLoad) {
  ExpectReports({
      // Past each edge: left and top (an origin below 0), right and bottom, partly and wholly.
      {"X='-2' Width='4'", kPath + "X" + kGraphic + "Bereich X = -2 ist negativ!"},
      {"Y='-3'", kPath + "Y" + kGraphic + "Bereich Y = -3 ist negativ!"},
      {"X='-9223372036854775808' Width='1'", kPath + "X" + kGraphic + "Bereich X = -9223372036854775808 ist negativ!"},
      {"X='2' Width='7'", kPath + "Width" + kGraphic + "Bereich X + Width = 2 + 7 ist größer als Bildbreite = 8!"},
      {"X='9' Width='2'", kPath + "Width" + kGraphic + "Bereich X + Width = 9 + 2 ist größer als Bildbreite = 8!"},
      {"Width='9'", kPath + "Width" + kGraphic + "Bereich X + Width = 0 + 9 ist größer als Bildbreite = 8!"},
      {"Y='3' Height='4'", kPath + "Height" + kGraphic + "Bereich Y + Height = 3 + 4 ist größer als Bildhöhe = 6!"},
      {"Y='6' Height='1'", kPath + "Height" + kGraphic + "Bereich Y + Height = 6 + 1 ist größer als Bildhöhe = 6!"},
      // A size of 0 or below.
      {"Width='0'", kPath + "Width" + kGraphic + "Bereich Width = 0 ist kleiner als 1!"},
      {"Height='0' Top='1'", kPath + "Height" + kGraphic + "Bereich Height = 0 ist kleiner als 1!"},
      {"Width='0' Height='-5'", kPath + "Width" + kGraphic + "Bereich Width = 0 ist kleiner als 1!"},
      {"Height='-2'", kPath + "Height" + kGraphic + "Bereich Height = -2 ist kleiner als 1!"},
      // The largest integer, where adding the origin and the size would overflow.
      {"X='9223372036854775807' Width='1'",
       kPath + "Width" + kGraphic + "Bereich X + Width = 9223372036854775807 + 1 ist größer als Bildbreite = 8!"},
      {"Y='1' Height='9223372036854775807'",
       kPath + "Height" + kGraphic + "Bereich Y + Height = 1 + 9223372036854775807 ist größer als Bildhöhe = 6!"},
      // -1 is 0 for an origin and the picture's size for a size; the keep value keeps the whole picture.
      {"X='1' Width='-1'", kPath + "Width" + kGraphic + "Bereich X + Width = 1 + 8 ist größer als Bildbreite = 8!"},
      {"Y='2' Height='-65535'", kPath + "Height" + kGraphic + "Bereich Y + Height = 2 + 6 ist größer als Bildhöhe = 6!"},
      {"X='1'", kPath + "Width" + kGraphic + "Bereich X + Width = 1 + 8 ist größer als Bildbreite = 8!"},
      {"X='-1' Y='-1' Width='-1' Height='-1'", ""},
      {"X='-65535' Y='-65535' Width='-65535' Height='-65535'", ""},
      // Regions up to each edge.
      {"X='7' Width='1' Y='5' Height='1'", ""},
      {"X='2' Width='6' Y='0' Height='6'", ""},
  });
}

// A number beyond the 64-bit range of its field would wrap to another value (2^64 + 12 to 12).
TEST_F(DesignResourcesTest, NumbersBeyondTheirFieldAreReportedAtLoad) {
  ExpectReports({
      {"Top='18446744073709551628'", kPath + "Top" + kGraphic + "Zahl Top = 18446744073709551628 passt nicht in 64 Bit!"},
      {"Top='1' Bottom='-18446744073709551615'",
       kPath + "Bottom" + kGraphic + "Zahl Bottom = -18446744073709551615 passt nicht in 64 Bit!"},
      {"Right='$1000000000000000C'", kPath + "Right" + kGraphic + "Zahl Right = $1000000000000000C passt nicht in 64 Bit!"},
      {"Left='9223372036854775808'", kPath + "Left" + kGraphic + "Zahl Left = 9223372036854775808 passt nicht in 64 Bit!"},
      {"X='18446744073709551616'", kPath + "X" + kGraphic + "Zahl X = 18446744073709551616 passt nicht in 64 Bit!"},
      {"Y='-9223372036854775809'", kPath + "Y" + kGraphic + "Zahl Y = -9223372036854775809 passt nicht in 64 Bit!"},
      {"Width='$FFFFFFFFFFFFFFFF'", kPath + "Width" + kGraphic + "Zahl Width = $FFFFFFFFFFFFFFFF passt nicht in 64 Bit!"},
      {"Height='%10000000000000000000000000000000000000000000000000000000000000000'",
       kPath + "Height" + kGraphic +
           "Zahl Height = %10000000000000000000000000000000000000000000000000000000000000000 passt nicht in 64 Bit!"},
      // The ends of the range fit, and are then checked as any other value.
      {"Height='9223372036854775807'",
       kPath + "Height" + kGraphic + "Bereich Y + Height = 0 + 9223372036854775807 ist größer als Bildhöhe = 6!"},
      {"X='$7FFFFFFFFFFFFFFF'",
       kPath + "Width" + kGraphic + "Bereich X + Width = 9223372036854775807 + 8 ist größer als Bildbreite = 8!"},
      {"Width='00000000000000000000000000000008' Height='6abc'", ""},
  });
}

TEST_F(DesignResourcesTest, FreeingEmptiesEveryTable) {
  ASSERT_EQ(LoadFixture("resources.xml"), 1) << Report();
  FreeDesignResources();
  const DesignResources& tables = LoadedDesignResources();
  EXPECT_TRUE(tables.graphic_files.empty() && tables.graphics.empty() && tables.typeface_files.empty() &&
              tables.typefaces.empty() && tables.sound_files.empty() && tables.sounds.empty());
  EXPECT_EQ(tables.typeface_ids.size(), 1u);
  EXPECT_EQ(GraphicCount(), 0u);
  EXPECT_EQ(TypefaceCount(), 0u);
  EXPECT_EQ(sound.Count(), 0u);
}

}  // namespace
