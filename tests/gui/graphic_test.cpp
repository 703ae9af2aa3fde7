// Graphics against the recording surface: sizes, corners and depths, back faces, nine-slice cells,
// colours, blend factors, shared pictures and numbers that hold nothing.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/png_writer.h"
#include "tests/gui/gui_fixture.h"

namespace {

using Graphics = GuiTest;

// Checks a recorded corner's screen x, y and depth each to within 1e-3, so float results from
// projection and nine-slice division can be compared with exact expected values.
void ExpectCorner(const Corner& corner, float x, float y, float depth) {
  EXPECT_NEAR(corner.x, x, 1e-3);
  EXPECT_NEAR(corner.y, y, 1e-3);
  EXPECT_NEAR(corner.depth, depth, 1e-3);
}

// Builds a real 200 x 50 opaque white PNG so the size comes from decoding a file. It then shows
// that a height of -1 follows the width in the picture's ratio (100 * 50 / 200 = 25) and that -1
// for both sizes returns the picture's own size.
TEST_F(Graphics, LoadedFileTakesThePictureSizeAndHeightFollowsWidth) {
  std::vector<uint8_t> rgba(200 * 50 * 4, 255);
  std::vector<uint8_t> png = EncodePng(200, 50, 4, rgba);
  std::string path = ::testing::TempDir() + "/graphic_200x50.png";
  // The temporary file must exist on disk before LoadGraphicFile reads it; the stream is a
  // temporary, so it is flushed and closed at the end of this statement.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                              static_cast<std::streamsize>(png.size()));
  Graphic* g = LoadGraphicFile(3, path);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(GraphicWidth(3), 200);
  EXPECT_EQ(GraphicHeight(3), 50);
  SetGraphicSize(3, 100, -1);
  EXPECT_EQ(GraphicWidth(3), 100);
  EXPECT_EQ(GraphicHeight(3), 25);
  SetGraphicSize(3, -1, -1);  // natural width
  EXPECT_EQ(GraphicWidth(3), 200);
  EXPECT_EQ(GraphicHeight(3), 50);
  // A path that cannot be opened yields no graphic at all, not an empty one.
  EXPECT_EQ(LoadGraphicFile(4, path + ".missing"), nullptr);
  std::remove(path.c_str());
}

// A frame added with picture 0 has no picture size. A height of -1 then takes the width itself (30
// gives 30), and -1, -1 gives 0, so no ratio is ever formed from a zero height.
TEST_F(Graphics, FrameWithoutPictureNeverDividesByZero) {
  CreateGraphic(1);
  AddGraphicFrame(1, 0);
  SetGraphicSize(1, 30, -1);
  EXPECT_EQ(GraphicWidth(1), 30);
  EXPECT_EQ(GraphicHeight(1), 30);
  SetGraphicSize(1, -1, -1);
  EXPECT_EQ(GraphicWidth(1), 0);
  // A graphic of size 0 with no picture records no draw.
  DisplayGraphic(1, 10, 10, -200);
  EXPECT_TRUE(surface.draws.empty());
}

// With a 40 x 20 picture, an x origin of 0.5 and a y origin of -1, the corners come out at 100 -
// 20 = 80 to 120 and 50 - 10 = 40 to 60. The y origin therefore acts as 0.5 too. The depth
// argument -200 is recorded as depth 200.
TEST_F(Graphics, UnrotatedQuadAtDepth200LandsAtItsPlaceWithOrigin) {
  CreateGraphic(1);
  Picture p = SolidPicture(40, 20);
  AddGraphicFrame(1, p);
  SetGraphicOrigin(1, 0.5f, -1);
  DisplayGraphic(1, 100, 50, -200);
  ASSERT_EQ(surface.draws.size(), 1u);
  const RecordedDraw& d = surface.draws[0];
  EXPECT_EQ(d.picture, p);
  EXPECT_TRUE(d.with_depth);
  EXPECT_EQ(d.kind, DrawKind::kPlain);
  EXPECT_EQ(d.source_width, 40);
  EXPECT_EQ(d.source_height, 20);
  ExpectCorner(d.corners[0], 80, 40, 200);
  ExpectCorner(d.corners[1], 120, 40, 200);
  ExpectCorner(d.corners[2], 120, 60, 200);
  ExpectCorner(d.corners[3], 80, 60, 200);
}

// Turning a 100-wide span 30 degrees about the vertical axis flattened would put its ends at 50 *
// cos 30, about 43.3. The nearer end must land beyond that, which is the perspective growth.
TEST_F(Graphics, ProjectionScalesCornersComingTowardsTheViewer) {
  Matrix3 tilt = RotationMatrix(0, 30, 0);
  ProjectedPoint left = ProjectPoint(-50, 0, tilt, 0, 0, -200);
  ProjectedPoint right = ProjectPoint(50, 0, tilt, 0, 0, -200);
  // One side comes nearer (smaller depth) and lands further out than the flat plane would put it.
  EXPECT_LT(std::min(left.depth, right.depth), 200);
  EXPECT_GT(std::max(std::fabs(left.x), std::fabs(right.x)), 50 * std::cos(30 * 3.14159265f / 180) - 1e-3);
  // With an identity matrix the point is only shifted by the placement: 7 + 10 = 17, -3 + 20 = 17,
  // and the depth -200 is recorded as 200.
  ProjectedPoint flat = ProjectPoint(7, -3, Matrix3{}, 10, 20, -200);
  EXPECT_FLOAT_EQ(flat.x, 17);
  EXPECT_FLOAT_EQ(flat.y, 17);
  EXPECT_FLOAT_EQ(flat.depth, 200);
}

// A card turned about the vertical axis: which picture shows and in which corner order.
TEST_F(Graphics, BackFacesByRotation) {
  struct Case {
    const char* name;
    float angle;
    int back;  // 0 none, 1 own flipped copy, 2 borrowed from graphic 9
    bool expect_back;
  };
  // Up to 80 degrees the front faces the viewer and from 100 degrees the back does. With no back
  // face set, the front picture is still drawn at 100.
  const Case cases[] = {
      {"front at 0", 0, 1, false},        {"front at 80", 80, 1, false},
      {"own back at 100", 100, 1, true},  {"borrowed back at 180", 180, 2, true},
      {"mirrored front at 100", 100, 0, false},
  };
  // Each case rebuilds graphics 9 and 1 from scratch and ends with FreeGraphic(-1), so no back
  // face or rotation carries into the next case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    surface.draws.clear();
    CreateGraphic(9);
    Picture lent = SolidPicture(10, 10, 1, 2, 3);
    AddGraphicFrame(9, lent);
    CreateGraphic(1);
    Picture front = SolidPicture(10, 10);
    AddGraphicFrame(1, front);
    if (c.back == 1) SetGraphicBackFace(1, -1);
    if (c.back == 2) SetGraphicBackFace(1, 9);
    SetGraphicRotation(1, 0, c.angle, 0);
    DisplayGraphic(1, 0, 0, -200);
    ASSERT_EQ(surface.draws.size(), 1u);
    const RecordedDraw& d = surface.draws[0];
    EXPECT_EQ(d.picture != front, c.expect_back);
    if (c.back == 2 && c.expect_back) {
      EXPECT_EQ(d.picture, lent);
    }
    // Both faces put the picture's top-left texel on the screen's left when seen.
    ProjectedPoint a = ProjectPoint(0, 0, GetGraphic(1)->rotation, 0, 0, -200);
    ProjectedPoint b = ProjectPoint(10, 0, GetGraphic(1)->rotation, 0, 0, -200);
    ProjectedPoint cc = ProjectPoint(0, 10, GetGraphic(1)->rotation, 0, 0, -200);
    if (c.expect_back && c.back == 1) {  // C, D, B, A: the flipped copy is drawn upside down
      EXPECT_NEAR(d.corners[0].x, cc.x, 1e-3);
      EXPECT_NEAR(d.corners[3].x, a.x, 1e-3);
    } else if (c.expect_back) {  // B, A, C, D
      EXPECT_NEAR(d.corners[0].x, b.x, 1e-3);
      EXPECT_NEAR(d.corners[1].x, a.x, 1e-3);
    } else {  // A, B, D, C
      EXPECT_NEAR(d.corners[0].x, a.x, 1e-3);
      EXPECT_NEAR(d.corners[1].x, b.x, 1e-3);
    }
    FreeGraphic(-1);
  }
}

// A 1 x 3 picture whose rows hold the grey levels 1, 2 and 3 makes the row order of the generated
// back face visible. Each pixel is 4 bytes, so rows start at offsets 0, 4 and 8.
TEST_F(Graphics, OwnBackFaceIsTheFrontWithRowsReversed) {
  std::vector<uint8_t> rgba = {1, 1, 1, 255, 2, 2, 2, 255, 3, 3, 3, 255};  // 1 x 3
  Picture front = surface.AddPicture(1, 3, rgba);
  CreateGraphic(1);
  AddGraphicFrame(1, front);
  SetGraphicBackFace(1, -1);
  Picture back = GetGraphic(1)->frames[0].back_face;
  ASSERT_NE(back, 0);
  const std::vector<uint8_t>& flipped = surface.Pixels(back);
  EXPECT_EQ(flipped[0], 3);
  EXPECT_EQ(flipped[4], 2);
  EXPECT_EQ(flipped[8], 1);
  EXPECT_EQ(GetGraphic(1)->frames[0].back_face_flag, 1);
  // The back face uses the region mirrored in the picture's height.
  SetGraphicRegion(1, 0, 0, 1, 1, 0);
  SetGraphicRotation(1, 0, 180, 0);
  DisplayGraphic(1, 0, 0, -200);
  ASSERT_EQ(surface.draws.size(), 1u);
  EXPECT_EQ(surface.draws[0].picture, back);
  EXPECT_EQ(surface.draws[0].source_y, 2);
}

// Graphic 1 borrows graphic 2's picture as its back face, and graphic 5 is a clone of graphic 2.
// Freeing either the borrower or the clone leaves the picture in place; only freeing graphic 2
// itself removes it.
TEST_F(Graphics, FreeingABorrowerOrACloneKeepsTheLendersPicture) {
  CreateGraphic(2);
  Picture lent = SolidPicture(4, 4);
  AddGraphicFrame(2, lent);
  CreateGraphic(1);
  AddGraphicFrame(1, SolidPicture(4, 4));
  SetGraphicBackFace(1, 2);
  SetGraphicBackFace(1, 2);  // replacing the borrowed face lets go of it only once
  FreeGraphic(1);
  EXPECT_TRUE(surface.PictureExists(lent));
  CloneGraphic(2, 5);
  FreeGraphic(5);
  EXPECT_TRUE(surface.PictureExists(lent));
  FreeGraphic(2);
  EXPECT_FALSE(surface.PictureExists(lent));
}

// Cloning a graphic onto its own number must not free the pictures it is about to copy; the sprite
// is still the original picture afterwards.
TEST_F(Graphics, CloneIntoTheSourcesOwnSlotKeepsThePictures) {
  CreateGraphic(2);
  Picture p = SolidPicture(4, 4);
  AddGraphicFrame(2, p);
  Graphic* copy = CloneGraphic(2, 2);
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(surface.PictureExists(p));
  EXPECT_EQ(GraphicSprite(2, 0), p);
}

// The 60 x 30 picture has borders left 30 and right 10. At width 100 they fit, giving inner
// columns 30 and 100 - 10 = 90. At width 40 they fill it exactly, so the middle cell has no screen
// width but still 20 source columns. At width 20 the sum 40 is cut in ratio, left 20 * 30 / 40 =
// 15 and right 5. The source columns are cut alike: 15 and 60 - 5 = 55.
TEST_F(Graphics, NineSliceColumnsAndClipCells) {
  struct Case {
    float width;
    float inner_left, inner_right;    // screen x of the inner grid columns (x0 = 0)
    int source_left, source_right;  // picture columns of the inner grid
  };
  const Case cases[] = {{40, 30, 30, 30, 50}, {20, 15, 15, 15, 55}, {100, 30, 90, 30, 50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    surface.draws.clear();
    CreateGraphic(1);
    AddGraphicFrame(1, SolidPicture(60, 30));
    SetGraphicSize(1, c.width, 30);
    SetGraphicBorders(1, 0, 10, 0, 30, 0);  // top, right, bottom, left
    DisplayGraphic(1, 0, 0, -200);
    // Top and bottom rows have no height in the picture, so only the middle row's three cells draw.
    ASSERT_EQ(surface.draws.size(), 3u);
    const RecordedDraw& left = surface.draws[0];
    const RecordedDraw& middle = surface.draws[1];
    const RecordedDraw& right = surface.draws[2];
    ExpectCorner(left.corners[1], c.inner_left, 0, 200);
    ExpectCorner(middle.corners[0], c.inner_left, 0, 200);
    ExpectCorner(middle.corners[1], c.inner_right, 0, 200);
    ExpectCorner(right.corners[2], c.width, 30, 200);
    EXPECT_EQ(left.source_x, 0);
    EXPECT_EQ(left.source_width, c.source_left);
    EXPECT_EQ(middle.source_x, c.source_left);
    EXPECT_EQ(middle.source_width, c.source_right - c.source_left);
    EXPECT_EQ(right.source_x, c.source_right);
    EXPECT_EQ(right.source_x + right.source_width, 60);
    FreeGraphic(1);
  }
}

// Borders of -1 take the top's 10, so all four are 10. The graphic is turned to 180 and given a
// back face, then turned back to 0 before display, so the draws below are of the front.
TEST_F(Graphics, NineSliceDrawsNineCellsRowByRow) {
  CreateGraphic(1);
  AddGraphicFrame(1, SolidPicture(30, 30));
  SetGraphicSize(1, 90, 60);
  SetGraphicBorders(1, 10, -1, -1, -1, 0);
  const GraphicFrame& f = GetGraphic(1)->frames[0];
  EXPECT_EQ(f.border_right, 10);
  EXPECT_EQ(f.border_bottom, 10);
  EXPECT_EQ(f.border_left, 10);
  SetGraphicRotation(1, 0, 180, 0);  // a nine-slice frame never shows a back face
  SetGraphicBackFace(1, -1);
  SetGraphicRotation(1, 0, 0, 0);
  DisplayGraphic(1, 5, 5, -200);
  // The nine cells are drawn row by row, left to right. Placed at 5, 5 and shown at 90 x 60, the
  // centre cell spans 5 + 10 = 15 to 5 + 90 - 10 = 85 across and 15 to 5 + 60 - 10 = 55 down.
  ASSERT_EQ(surface.draws.size(), 9u);
  const int expected_y[9] = {0, 0, 0, 10, 10, 10, 20, 20, 20};
  const int expected_x[9] = {0, 10, 20, 0, 10, 20, 0, 10, 20};
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(surface.draws[i].source_x, expected_x[i]) << i;
    EXPECT_EQ(surface.draws[i].source_y, expected_y[i]) << i;
  }
  ExpectCorner(surface.draws[4].corners[0], 15, 15, 200);
  ExpectCorner(surface.draws[4].corners[2], 85, 55, 200);
}

TEST_F(Graphics, NineSliceRowsAreCutInTheirRatioToo) {
  CreateGraphic(1);
  AddGraphicFrame(1, SolidPicture(30, 40));
  // The region is the whole 30 x 40 picture, so the source rows are cut from the full height of
  // 40.
  SetGraphicRegion(1, 0, 0, 30, 40, 0);
  SetGraphicSize(1, 30, 10);
  SetGraphicBorders(1, 12, 0, 4, 0, 0);  // top 12, bottom 4: 16 > 10
  DisplayGraphic(1, 0, 0, -200);
  // Only the middle column has width; its three rows meet at 10 * 12 / 16 = 7.5.
  ASSERT_EQ(surface.draws.size(), 3u);
  EXPECT_NEAR(surface.draws[0].corners[3].y, 7.5f, 1e-4);
  EXPECT_NEAR(surface.draws[2].corners[0].y, 7.5f, 1e-4);
  EXPECT_EQ(surface.draws[0].source_height, 8);   // 12 * 10 / 16 = 7.5, rounded to even
  EXPECT_EQ(surface.draws[2].source_y, 38);       // 40 - 4 * 10 / 16 = 37.5, rounded to even
  // The middle row starts where the rounded top cell ends (8) and runs to the rounded start of the
  // bottom cell: 38 - 8 = 30 rows.
  EXPECT_EQ(surface.draws[1].source_y, 8);
  EXPECT_EQ(surface.draws[1].source_height, 30);
}

// Borders a script sets may be anything: each is held to the region and the two of an axis to its
// side, cut in their ratio, so every cell shows a part of the region. The region is 30 x 30 at 10, 5
// of a 60 x 40 picture, shown at 90 x 60.
TEST_F(Graphics, NineSliceBordersAreFittedToTheRegion) {
  struct Borders {
    float top, right, bottom, left;
  };
  // INT64_MAX as a float is a huge top border. Its -1 siblings copy it, so every border starts far
  // beyond the region before fitting.
  const float kLargest = static_cast<float>(INT64_MAX);
  const struct {
    const char* what;
    Borders set, drawn;
  } cases[] = {
      {"inside the region", {8, 8, 8, 8}, {8, 8, 8, 8}},
      {"negative top", {-5, 8, 8, 8}, {0, 8, 8, 8}},
      {"negative left", {8, 8, 8, -10}, {8, 8, 8, 0}},
      {"negative right and bottom", {8, -3, -2, 8}, {8, 0, 0, 8}},
      {"top beyond the region", {50, 8, 0, 8}, {30, 8, 0, 8}},
      {"bottom beyond the region", {0, 8, 45, 8}, {0, 8, 30, 8}},
      {"left beyond the region", {8, 0, 8, 45}, {8, 0, 8, 30}},
      {"right beyond the region", {8, 31, 8, 0}, {8, 30, 8, 0}},
      {"top and bottom together beyond it", {20, 8, 20, 8}, {15, 8, 15, 8}},
      // Bottom is held to 30 first, then the two are cut in the ratio 20 : 30.
      {"top and bottom together beyond it, bottom alone too", {20, 8, 40, 8}, {12, 8, 18, 8}},
      {"left and right together beyond it", {8, 30, 8, 30}, {8, 15, 8, 15}},
      {"the largest integer on every side", {kLargest, -1, -1, -1}, {15, 15, 15, 15}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    surface.draws.clear();
    CreateGraphic(1);
    AddGraphicFrame(1, SolidPicture(60, 40));
    SetGraphicRegion(1, 10, 5, 30, 30, 0);
    SetGraphicSize(1, 90, 60);
    SetGraphicBorders(1, c.set.top, c.set.right, c.set.bottom, c.set.left, 0);
    DisplayGraphic(1, 0, 0, -200);

    const Borders& b = c.drawn;
    // The expected source edges lie within the 30 x 30 region at 10, 5, so they run from 10 to 40
    // across and from 5 to 35 down. The screen edges use the same fitted borders, since 90 x 60
    // leaves room for any pair of them up to 30 + 30 across and down.
    const float columns[4] = {10, 10 + b.left, 40 - b.right, 40}, rows[4] = {5, 5 + b.top, 35 - b.bottom, 35};
    const float xs[4] = {0, b.left, 90 - b.right, 90}, ys[4] = {0, b.top, 60 - b.bottom, 60};
    size_t at = 0;
    for (int row = 0; row < 3; ++row) {
      for (int column = 0; column < 3; ++column) {
        // Truncating to int is exact here because every fitted border in the table is a whole
        // number.
        const int width = static_cast<int>(columns[column + 1] - columns[column]);
        const int height = static_cast<int>(rows[row + 1] - rows[row]);
        // A row or column that the fitted borders leave empty draws no cell. The index into the
        // recorded draws only advances for cells that have both width and height.
        if (width == 0 || height == 0) continue;
        SCOPED_TRACE("cell " + std::to_string(row) + ", " + std::to_string(column));
        ASSERT_LT(at, surface.draws.size());
        const RecordedDraw& cell = surface.draws[at++];
        EXPECT_EQ(cell.source_x, static_cast<int>(columns[column]));
        EXPECT_EQ(cell.source_y, static_cast<int>(rows[row]));
        EXPECT_EQ(cell.source_width, width);
        EXPECT_EQ(cell.source_height, height);
        ExpectCorner(cell.corners[0], xs[column], ys[row], 200);
        ExpectCorner(cell.corners[2], xs[column + 1], ys[row + 1], 200);
      }
    }
    EXPECT_EQ(at, surface.draws.size()) << "cells beyond the region";
    FreeGraphic(1);
  }
}

// The 30 x 30 picture is shown at 60 x 60 with its origin at the centre and all borders 10. The
// centre cell's corners therefore sit at -20, -20 and 20, 20 relative to the origin (60 / 2 - 10 =
// 20), before rotation.
TEST_F(Graphics, RotatedNineSliceProjectsEveryGridPoint) {
  CreateGraphic(1);
  AddGraphicFrame(1, SolidPicture(30, 30));
  SetGraphicSize(1, 60, 60);
  SetGraphicOrigin(1, 0.5f, -1);
  SetGraphicBorders(1, 10, -1, -1, -1, 0);
  SetGraphicRotation(1, 30, 20, 10);
  DisplayGraphic(1, 400, 300, -250);
  ASSERT_EQ(surface.draws.size(), 9u);
  const Matrix3& m = GetGraphic(1)->rotation;
  ProjectedPoint centre_top_left = ProjectPoint(-20, -20, m, 400, 300, -250);
  ProjectedPoint centre_bottom_right = ProjectPoint(20, 20, m, 400, 300, -250);
  ExpectCorner(surface.draws[4].corners[0], centre_top_left.x, centre_top_left.y, centre_top_left.depth);
  ExpectCorner(surface.draws[4].corners[2], centre_bottom_right.x, centre_bottom_right.y,
               centre_bottom_right.depth);
  // Neighbouring cells share their corners.
  ExpectCorner(surface.draws[3].corners[1], centre_top_left.x, centre_top_left.y, centre_top_left.depth);
}

TEST_F(Graphics, RotationMatrixRows) {
  struct Case {
    float a, b, c;
    float expected[3][3];
  };
  // The expected rows show that 90 degrees in the first angle turns x into y, in the second turns
  // z into x, and in the third turns y into z. Each angle mixes only its own pair of axes.
  const Case cases[] = {
      {0, 0, 0, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
      {90, 0, 0, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}},
      {0, 90, 0, {{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}}},
      {0, 0, 90, {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}},
  };
  for (const Case& c : cases) {
    Matrix3 m = RotationMatrix(c.a, c.b, c.c);
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) EXPECT_NEAR(m.m[i][j], c.expected[i][j], 1e-6) << c.a << c.b << c.c << i << j;
  }
}

// Seen from behind, the back face is drawn tinted. The top byte 0x80 of the frame's colour becomes
// the intensity and the low 24 bits 0x204060 the tint.
TEST_F(Graphics, BackFaceIsTintedWithTheFramesColour) {
  CreateGraphic(1);
  AddGraphicFrame(1, SolidPicture(8, 8));
  SetGraphicBackFace(1, -1);
  SetGraphicColor(1, 0x80204060, 0);
  SetGraphicRotation(1, 0, 180, 0);
  DisplayGraphic(1, 0, 0, -200);
  ASSERT_EQ(surface.draws.size(), 1u);
  EXPECT_EQ(surface.draws[0].kind, DrawKind::kColour);
  EXPECT_EQ(surface.draws[0].intensity, 0x80);
  EXPECT_EQ(surface.draws[0].colour, 0x204060u);
}

// Graphic -1 is the default graphic. Its origin, colour and blend factors are copied into graphics
// and frames created afterwards.
TEST_F(Graphics, DefaultGraphicSeedsNewGraphicsAndFrames) {
  SetGraphicOrigin(-1, 0.5f, -1);
  SetGraphicColor(-1, 0xFF0000FF, 0);
  SetGraphicBlendMode(-1, kBlendOne, kBlendOne, 0);
  CreateGraphic(1);
  AddGraphicFrame(1, SolidPicture(8, 8));
  const Graphic* g = GetGraphic(1);
  EXPECT_EQ(g->origin_x, 0.5f);
  EXPECT_EQ(g->frames[0].colour, 0xFF0000FF);
  EXPECT_EQ(g->frames[0].blend_source, kBlendOne);
  // These lines put the default graphic's settings back, since the default graphic survives
  // FreeGraphic(-1) and would otherwise seed graphics in other tests.
  SetGraphicOrigin(-1, 0, 0);
  SetGraphicColor(-1, -1, 0);
  SetGraphicBlendMode(-1, kBlendSourceAlpha, kBlendInverseSourceAlpha, 0);
}

// The frees cover the frame's picture, its generated back face, the clone made under a new number,
// and a graphic created under a new number. FreeGraphic(-1) must release all of them.
TEST_F(Graphics, FreeingEveryGraphicFreesEveryPicture) {
  CreateGraphic(1);
  Picture a = SolidPicture(4, 4);
  AddGraphicFrame(1, a);
  SetGraphicBackFace(1, -1);
  Picture back = GetGraphic(1)->frames[0].back_face;
  CloneGraphic(1, -1);
  Graphic* other = CreateGraphic(-1);
  Picture b = SolidPicture(4, 4);
  AddGraphicFrame(other->number, b);
  FreeGraphic(-1);
  EXPECT_FALSE(surface.PictureExists(a));
  EXPECT_FALSE(surface.PictureExists(back));
  EXPECT_FALSE(surface.PictureExists(b));
  EXPECT_NE(GetGraphic(-1), nullptr);  // the default graphic stays
}

// A -1 bottom border takes the top's 5 and a -1 left border takes the right's 7; any border above
// zero sets border_flag.
TEST_F(Graphics, BorderRules) {
  CreateGraphic(1);
  AddGraphicFrame(1, SolidPicture(30, 30));
  SetGraphicBorders(1, 5, 7, -1, -1, 0);
  const GraphicFrame& f = GetGraphic(1)->frames[0];
  EXPECT_EQ(f.border_bottom, 5);
  EXPECT_EQ(f.border_left, 7);
  EXPECT_EQ(f.border_flag, 1);
  // All four borders at zero clear the flag, and the frame is then drawn as one quad instead of
  // nine cells.
  SetGraphicBorders(1, 0, 0, 0, 0, 0);
  EXPECT_EQ(GetGraphic(1)->frames[0].border_flag, 0);
  DisplayGraphic(1, 0, 0, -200);
  EXPECT_EQ(surface.draws.size(), 1u);
}

TEST_F(Graphics, ColourRule) {
  struct Case {
    int64_t colour;
    DrawKind kind;
    int intensity;
    uint32_t rgb;
  };
  // A colour of -1 draws plainly. Otherwise the top byte is the intensity and the low 24 bits the
  // tint. Pure white with a partial intensity uses the cheaper intensity draw, while black at full
  // intensity still needs a colour draw.
  const Case cases[] = {
      {-1, DrawKind::kPlain, 255, 0},
      {0xFF000000, DrawKind::kColour, 255, 0},
      {0x80FFFFFF, DrawKind::kIntensity, 128, 0},
      {0x40C0FF20, DrawKind::kColour, 0x40, 0xC0FF20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.colour);
    surface.draws.clear();
    CreateGraphic(1);
    AddGraphicFrame(1, SolidPicture(8, 8));
    SetGraphicColor(1, c.colour, 0);
    DisplayGraphic(1, 0, 0, -200);
    ASSERT_EQ(surface.draws.size(), 1u);
    EXPECT_EQ(surface.draws[0].kind, c.kind);
    EXPECT_EQ(surface.draws[0].intensity, c.intensity);
    EXPECT_EQ(surface.draws[0].colour, c.rgb);
  }
}

// Frame 0 sets one, one. Frame 1's call passes -1 as its source factor, and its destination factor
// stays at its default despite kBlendZero. Both draws record kBlendOne, and the surface receives a
// single blend call for both frames.
TEST_F(Graphics, BlendFactorsStayInForceAndMinusOneLeavesThem) {
  CreateGraphic(1);
  AddGraphicFrame(1, SolidPicture(8, 8));
  AddGraphicFrame(1, SolidPicture(8, 8));
  SetGraphicBlendMode(1, kBlendOne, kBlendOne, 0);
  SetGraphicBlendMode(1, -1, kBlendZero, 1);
  DisplayGraphic(1, 0, 0, -200);
  ASSERT_EQ(surface.draws.size(), 2u);
  ASSERT_EQ(surface.blend_calls.size(), 1u);
  EXPECT_EQ(surface.draws[0].blend_source, kBlendOne);
  EXPECT_EQ(surface.draws[1].blend_source, kBlendOne);  // left as the first frame set it
  EXPECT_EQ(GetGraphic(1)->frames[1].blend_destination, kBlendInverseSourceAlpha);
}

// Each new frame goes in after the current one. After a and b, setting frame 0's colour makes
// frame 0 current, so c lands between a and b.
TEST_F(Graphics, FramesInsertAfterTheCurrentOneAndDrawInListOrder) {
  CreateGraphic(1);
  Picture a = SolidPicture(4, 4), b = SolidPicture(4, 4), c = SolidPicture(4, 4);
  AddGraphicFrame(1, a);
  AddGraphicFrame(1, b);
  SetGraphicColor(1, -1, 0);  // makes frame 0 current
  AddGraphicFrame(1, c);
  DisplayGraphic(1, 0, 0, -200);
  ASSERT_EQ(surface.draws.size(), 3u);
  EXPECT_EQ(surface.draws[0].picture, a);
  EXPECT_EQ(surface.draws[1].picture, c);
  EXPECT_EQ(surface.draws[2].picture, b);
  // Freeing frame 1, now c, releases its picture.
  FreeGraphicFrame(1, 1);
  EXPECT_FALSE(surface.PictureExists(c));
}

// After a region of 8, 4, 16, 8, the keep value leaves x at 8 and height at 8. A y of -1 becomes 0
// and a width of -1 becomes the picture's width of 64.
TEST_F(Graphics, RegionRulesAndKeepValue) {
  CreateGraphic(1);
  AddGraphicFrame(1, SolidPicture(64, 32));
  SetGraphicRegion(1, 8, 4, 16, 8, 0);
  SetGraphicRegion(1, kKeepValue, -1, -1, kKeepValue, 0);
  const GraphicFrame& f = GetGraphic(1)->frames[0];
  EXPECT_EQ(f.region_x, 8);
  EXPECT_EQ(f.region_y, 0);
  EXPECT_EQ(f.region_width, 64);
  EXPECT_EQ(f.region_height, 8);
  // The keep value lets each origin axis be set on its own without resetting the other.
  SetGraphicOrigin(1, 0.25f, kKeepValue);
  SetGraphicOrigin(1, kKeepValue, 0.75f);
  EXPECT_EQ(GetGraphic(1)->origin_x, 0.25f);
  EXPECT_EQ(GetGraphic(1)->origin_y, 0.75f);
}

// Slot 77 was never created, so every setter, display and query on it does nothing and returns
// zero or null. Explicit numbers are limited to 0 to 65535, so 65536 and -5 create nothing.
TEST_F(Graphics, NumbersThatHoldNothingDoNothing) {
  SetGraphicSize(77, 10, 10);
  SetGraphicColor(77, 0, 0);
  SetGraphicBackFace(77, -1);
  SetGraphicBorders(77, 1, 1, 1, 1, 0);
  DisplayGraphic(77, 0, 0, -200);
  DisplayGraphic(123456, 0, 0, -200);
  EXPECT_EQ(GraphicWidth(77), 0);
  EXPECT_EQ(GraphicSprite(77, 0), 0);
  EXPECT_EQ(AddGraphicFrame(77, 0), nullptr);
  EXPECT_TRUE(surface.draws.empty());
  EXPECT_EQ(GetGraphic(kNoGraphic), nullptr);
  DisplayGraphic(kNoGraphic, 0, 0, -200);
  EXPECT_EQ(CreateGraphic(65536), nullptr);
  EXPECT_EQ(CreateGraphic(-5), nullptr);
  // A frame number past the last one changes nothing.
  CreateGraphic(1);
  AddGraphicFrame(1, SolidPicture(4, 4));
  // Frame number 3 does not exist on a graphic with one frame, so the region of frame 0 stays at
  // the picture's width of 4.
  SetGraphicRegion(1, 1, 1, 1, 1, 3);
  EXPECT_EQ(GetGraphic(1)->frames[0].region_width, 4);
}

// CreateGraphic(-1) chooses a number above 65535, which both lookups find.
TEST_F(Graphics, RegistryNumbersAndReplacingASlot) {
  Graphic* handle = CreateGraphic(-1);
  ASSERT_NE(handle, nullptr);
  EXPECT_GT(handle->number, 65535);
  EXPECT_EQ(GetGraphic(handle->number), handle);
  EXPECT_EQ(FindGraphic(handle->number), handle);
  CreateGraphic(4);
  Picture old = SolidPicture(4, 4);
  AddGraphicFrame(4, old);
  // Creating an existing number again replaces it: the old frame's picture is freed and the new
  // graphic starts with no frames.
  CreateGraphic(4);
  EXPECT_FALSE(surface.PictureExists(old));
  EXPECT_TRUE(GetGraphic(4)->frames.empty());
  int64_t number = handle->number;
  FreeGraphic(number);
  EXPECT_EQ(GetGraphic(number), nullptr);
}

// Bytes that do not decode as a picture still yield a graphic with one frame of picture 0, which
// displays as nothing.
TEST_F(Graphics, CatchGraphicWithUndecodablePictureHasAFrameWithoutPicture) {
  const uint8_t junk[] = {1, 2, 3, 4};
  Graphic* g = CatchGraphic(1, junk);
  ASSERT_NE(g, nullptr);
  ASSERT_EQ(g->frames.size(), 1u);
  EXPECT_EQ(g->frames[0].picture, 0);
  DisplayGraphic(1, 0, 0, -200);
  EXPECT_TRUE(surface.draws.empty());
}

}  // namespace

namespace {

// mkdtemp replaces the trailing XXXXXX in place to make a real directory. Loading a directory as a
// picture fails and leaves slot 5 empty.
TEST_F(Graphics, AFolderIsNoPictureFile) {
  std::string folder = ::testing::TempDir() + "graphic_folder_XXXXXX";
  ASSERT_NE(mkdtemp(folder.data()), nullptr);
  EXPECT_EQ(LoadGraphicFile(5, folder), nullptr);
  EXPECT_EQ(FindGraphic(5), nullptr);
  std::filesystem::remove_all(folder);
}

}  // namespace
