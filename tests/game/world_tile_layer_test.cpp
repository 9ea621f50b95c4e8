// The map's tile layers: packing for the save, and drawing only what is on screen with the right
// cut of each picture.
#include <gtest/gtest.h>

#include <vector>

#include "engine/draw.h"
#include "engine/tile_layer.h"

using eng::Rect2;
using eng::Vec2;
using eng::Vec2i;

namespace {
// Drawing tests run a layer against this canvas, which keeps each draw_texture call in draws, in
// call order, and ignores the other drawing calls. A test can then read back which texture, cut
// and screen rectangle the layer chose. context() supplies the zoom and offset that turn layer
// positions into screen positions. Packing tests need no canvas: they compare layers after
// pack_cells and unpack_cells. Nothing here empties draws, so its count covers every draw made on
// one canvas.
class RecordingCanvas : public eng::Canvas {
 public:
  struct Draw {
    eng::TextureId id;
    Rect2 src, dst;
  };
  eng::TextureId create_texture(const eng::Image&) override { return 0; }
  Vec2i texture_size(eng::TextureId) const override { return {}; }
  void begin_frame(eng::Color) override {}
  void end_frame() override {}
  void draw_texture(eng::TextureId id, Rect2 src, Rect2 dst, eng::Color, bool) override { draws.push_back({id, src, dst}); }
  void draw_rect(Rect2, eng::Color, bool) override {}
  void draw_line(Vec2, Vec2, eng::Color, float) override {}
  void draw_text(Vec2, std::string_view, const eng::TextStyle&) override {}
  Vec2 measure_text(std::string_view, int) override { return {}; }
  void set_clip(Rect2) override {}
  Vec2 surface_size() const override { return size; }
  Vec2 size{1280, 720};
  std::vector<Draw> draws;
};

eng::DrawContext context(eng::Canvas& c, float zoom, Vec2 offset) {
  eng::DrawContext dc{c, {}, {1, 1, 1, 1}, zoom, {}};
  dc.xform = eng::Transform2D{offset, 0, {zoom, zoom}};
  // View and transform are the same, so the layer behaves as if it sat at the world origin: a
  // point p lands on screen at p * zoom + offset.
  dc.view = dc.xform;
  return dc;
}
}  // namespace

TEST(TileLayerTest, PackedCellsComeBackWholeOrNotAtAll) {
  eng::TileMapLayer a("a", 16, {{-4, -4}, {8, 8}});
  a.set_cell({0, 0}, 7, {2, 0});
  // The block runs from -4 to 3 on both axes, so this is its corner cell, where a mistake in the
  // index would show.
  a.set_cell({3, -4}, 100, {0, 0});
  a.set_cell({-50, 70}, 9, {1, 1});  // off the block
  const auto packed = a.pack_cells();
  eng::TileMapLayer b("b", 16, {{-4, -4}, {8, 8}});
  // The packed layer lacks this cell. It must be gone afterwards, which shows that unpacking
  // replaces the old cells and does not merge with them.
  b.set_cell({1, 1}, 2);
  ASSERT_TRUE(b.unpack_cells(packed));
  // Two cells from the block and one from off it.
  EXPECT_EQ(b.grid.used_count(), 3u);
  EXPECT_EQ(b.get_cell({0, 0}), (eng::TileCell{7, {2, 0}}));
  EXPECT_EQ(b.get_cell({-50, 70}), (eng::TileCell{9, {1, 1}}));
  EXPECT_FALSE(b.grid.has_cell({1, 1}));
  // A damaged value changes nothing.
  auto broken = packed;
  broken["block"] = nlohmann::json::binary({1, 2, 3});
  EXPECT_FALSE(b.unpack_cells(broken));
  // The cells in this copy are intact; only the cell size, 32 against the layer's 16, is reason to
  // refuse it.
  auto other_size = packed;
  other_size["cell_size"] = 32;
  EXPECT_FALSE(b.unpack_cells(other_size));
  EXPECT_FALSE(b.unpack_cells(nlohmann::json("cells")));
  // The count is still 3 after three refusals, so a refused value has neither cleared nor partly
  // filled the layer.
  EXPECT_EQ(b.grid.used_count(), 3u);
}

// The packed value is kept between saves: after any change to the cells it must be what a layer
// packing those cells for the first time gives.
TEST(TileLayerTest, PackedCellsFollowEveryChangeAfterAPack) {
  const eng::Rect2i block{{-4, -4}, {8, 8}};
  struct Change {
    const char* what;
    void (*apply)(eng::TileMapLayer&);
  };
  // Each change runs on a new layer holding (0, 0) in the block and (-50, 70) off it, so the
  // repaint and the erasures have a cell to act on.
  const Change changes[] = {
      {"painted in the block", [](eng::TileMapLayer& l) { l.set_cell({1, 2}, 5, {1, 0}); }},
      {"repainted", [](eng::TileMapLayer& l) { l.set_cell({0, 0}, 8, {0, 1}); }},
      {"painted off the block", [](eng::TileMapLayer& l) { l.set_cell({40, -30}, 3); }},
      {"erased", [](eng::TileMapLayer& l) { l.erase_cell({0, 0}); }},
      {"erased off the block", [](eng::TileMapLayer& l) { l.erase_cell({-50, 70}); }},
      {"cleared", [](eng::TileMapLayer& l) { l.grid.clear(); }},
      {"grid replaced", [](eng::TileMapLayer& l) {
         eng::TileGrid g(16, {{-4, -4}, {8, 8}});
         g.set_cell({2, 2}, 6);
         // Assigning the grid whole goes round the layer's own set_cell and erase_cell, yet the
         // kept value must still be seen as out of date.
         l.grid = g;
       }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    eng::TileMapLayer a("a", 16, block);
    a.set_cell({0, 0}, 7, {2, 0});
    a.set_cell({-50, 70}, 9, {1, 1});
    // This first pack must come before the change; without it there would be no kept value that
    // could go stale.
    const nlohmann::json before = a.pack_cells();
    c.apply(a);
    eng::TileMapLayer fresh("fresh", 16, block);
    // Copying cell by cell gives a layer with the same content that has never been packed. For the
    // cleared case the loop adds nothing, and two empty layers are compared.
    for (Vec2i cell : a.grid.used_cells()) {
      const eng::TileCell t = a.get_cell(cell);
      fresh.set_cell(cell, t.source, t.atlas);
    }
    EXPECT_EQ(a.pack_cells(), fresh.pack_cells());
    // Guards the check above: had the change done nothing, a stale value would pass it too.
    EXPECT_NE(a.pack_cells(), before);
  }
}

TEST(TileLayerTest, DrawsAtlasCellsAndPicturesWhereTheyBelong) {
  eng::TileMapLayer layer("l", 16, {{0, 0}, {200, 200}});
  layer.set_source_texture(4, 11);
  // A 20 x 30 picture whose pixel (10, 28) is to stand on the foot of the cell, the middle of its
  // lower edge.
  layer.set_source_picture(30, 22, {20, 30}, {10, 28});
  layer.set_cell({2, 1}, 4, {2, 0});
  layer.set_cell({3, 1}, 30);
  layer.set_cell({150, 150}, 4, {1, 0});  // far off screen
  layer.set_cell({4, 1}, 5);              // a source with no picture
  RecordingCanvas canvas;
  // At zoom 2 this surface shows 160 x 90 layer units, about 10 by 6 cells, so cell (150, 150) at
  // 2400 is well outside.
  canvas.size = {320, 180};
  auto dc = context(canvas, 2, {0, 0});
  layer.draw(dc);
  // Four cells are set, but the one off screen and the one without a picture give no draw call.
  ASSERT_EQ(canvas.draws.size(), 2u);
  EXPECT_EQ(canvas.draws[0].id, 11);
  // Atlas column 2 at 16 pixels a cell starts at x = 32.
  EXPECT_EQ(canvas.draws[0].src, Rect2(32, 0, 16, 16));
  // Cell (2, 1) starts at (32, 16) in the layer, doubled by the zoom.
  EXPECT_EQ(canvas.draws[0].dst.position, (Vec2{64, 32}));
  EXPECT_EQ(canvas.draws[1].id, 22);
  EXPECT_EQ(canvas.draws[1].src, Rect2(0, 0, 20, 30));
  // Foot of cell (3, 1) is (56, 32) in the layer, (112, 64) on screen; the origin pixel sits there.
  EXPECT_EQ(canvas.draws[1].dst, Rect2(112 - 20, 64 - 56, 40, 60));
}

TEST(TileLayerTest, ALayerSwitchedOffKeepsItsCellsButIsNotDrawn) {
  eng::TileMapLayer layer("l", 16, {{0, 0}, {20, 20}});
  layer.set_source_texture(4, 11);
  layer.set_cell({1, 1}, 4);
  layer.enabled = false;
  RecordingCanvas canvas;
  canvas.size = {320, 180};
  auto dc = context(canvas, 1, {0, 0});
  layer.draw(dc);
  eng::Rect2 bounds;
  // A layer that is off reports no bounds either, though it holds a cell.
  EXPECT_FALSE(layer.local_bounds(canvas, bounds));
  EXPECT_TRUE(canvas.draws.empty());
  EXPECT_EQ(layer.get_cell_source_id({1, 1}), 4);
  layer.enabled = true;
  layer.draw(dc);
  EXPECT_EQ(canvas.draws.size(), 1u);
}

TEST(TileLayerTest, LastingTilesShowAVariantByCell) {
  eng::TileMapLayer layer("l", 16, {{0, 0}, {20, 20}});
  layer.set_source_texture(7, 3, 4);
  for (int x = 0; x < 8; ++x) layer.set_cell({x, 0}, 7, {0, 0});
  layer.set_cell({0, 1}, 7, {1, 0});  // a reveal frame is shown as it is
  RecordingCanvas canvas;
  auto dc = context(canvas, 1, {0, 0});
  layer.draw(dc);
  // Eight cells in row 0 and one in row 1, all within the 1280 x 720 surface.
  ASSERT_EQ(canvas.draws.size(), 9u);
  bool varied = false;
  for (int i = 0; i < 8; ++i) {
    // These cells were set with atlas (0, 0), yet their cut comes from the second atlas row, 16
    // pixels down; only the column depends on the cell.
    EXPECT_EQ(canvas.draws[i].src.position.y, 16.f);
    // One cell that differs from the first is enough; the test does not fix which cell gets which
    // column.
    varied |= canvas.draws[i].src.position.x != canvas.draws[0].src.position.x;
  }
  EXPECT_TRUE(varied);
  // Index 8 is cell (0, 1), which relies on row 0 being drawn before row 1.
  EXPECT_EQ(canvas.draws[8].src, Rect2(16, 0, 16, 16));
}
