/*
 * Draws a grid of tiles and turns its cells into a compact JSON value and back. Setting a source's
 * art bumps a counter that, with the grid's version, goes into the draw key. Drawing maps the
 * screen back into cells, walks those of the dense block in view, then looks for painted cells
 * beyond it. Packing writes the same four-byte cell form for the block and for the extras, and
 * keeps the result until the grid's version moves. Unpacking validates the whole value before it
 * touches the grid, so its reads can rely on the sizes already checked.
 */
#include "engine/tile_layer.h"

#include <cstdint>
#include <cmath>
#include <cstring>

namespace eng {

using json = nlohmann::json;

namespace {
// Four bytes a cell: source id (int16, little-endian; -1 empty), atlas x, atlas y (int8 each).
constexpr size_t kCellBytes = 4;
// A cell off the dense block: x, y (int32 each), then the four bytes above.
constexpr size_t kExtraBytes = 12;

void put_i16(uint8_t* p, int v) {
  const auto u = static_cast<uint16_t>(static_cast<int16_t>(v));
  p[0] = static_cast<uint8_t>(u & 0xff);
  p[1] = static_cast<uint8_t>(u >> 8);
}
// The cast through int16 restores the sign: bytes ff ff join to 65535 and come back as -1, the
// empty source.
int get_i16(const uint8_t* p) { return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8))); }
void put_i32(uint8_t* p, int v) {
  const auto u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(u >> (8 * i));
}
int get_i32(const uint8_t* p) {
  uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(p[i]) << (8 * i);
  return static_cast<int32_t>(u);
}
void put_cell(uint8_t* p, TileCell c) {
  put_i16(p, c.empty() ? -1 : c.source);
  p[2] = static_cast<uint8_t>(static_cast<int8_t>(c.empty() ? -1 : c.atlas.x));
  p[3] = static_cast<uint8_t>(static_cast<int8_t>(c.empty() ? -1 : c.atlas.y));
}
// Any negative source gives the standard empty cell, whatever the atlas bytes hold, so it compares
// equal to other empty cells.
TileCell get_cell_bytes(const uint8_t* p) {
  TileCell c;
  c.source = get_i16(p);
  c.atlas = {static_cast<int8_t>(p[2]), static_cast<int8_t>(p[3])};
  if (c.source < 0) return TileCell{};
  return c;
}
// Source ids and atlas coordinates that four bytes can hold.
bool fits(TileCell c) {
  return c.source <= INT16_MAX && c.atlas.x >= INT8_MIN && c.atlas.x <= INT8_MAX && c.atlas.y >= INT8_MIN &&
         c.atlas.y <= INT8_MAX;
}
// Takes exactly four integers, each within 2^24 of zero, with no negative size. `r` is written
// only on success. The limit keeps position plus size well inside an int.
bool read_rect(const json& j, Rect2i& r) {
  if (!j.is_array() || j.size() != 4) return false;
  int v[4];
  for (int i = 0; i < 4; ++i) {
    if (!j[i].is_number_integer()) return false;
    const auto x = j[i].get<int64_t>();
    if (x < -(1 << 24) || x > (1 << 24)) return false;
    v[i] = static_cast<int>(x);
  }
  if (v[2] < 0 || v[3] < 0) return false;
  r = {{v[0], v[1]}, {v[2], v[3]}};
  return true;
}
}  // namespace

TileMapLayer::TileMapLayer(NodeName name, int cell_size, Rect2i dense_cells)
    : Node2D(std::move(name)), grid(cell_size, dense_cells) {}

// Replaces the source's whole entry, so an earlier picture's size and origin do not linger.
// Growing the list to reach a high id leaves the ids between without a texture, and draw skips
// those.
void TileMapLayer::set_source_texture(int source, TextureId t, int variants) {
  if (source < 0) return;
  if (static_cast<size_t>(source) >= source_art_.size()) source_art_.resize(static_cast<size_t>(source) + 1);
  source_art_[static_cast<size_t>(source)] = {t, false, {}, {}, variants};
  ++art_version_;
}

void TileMapLayer::set_source_picture(int source, TextureId t, Vec2 size, Vec2 origin) {
  if (source < 0) return;
  if (static_cast<size_t>(source) >= source_art_.size()) source_art_.resize(static_cast<size_t>(source) + 1);
  source_art_[static_cast<size_t>(source)] = {t, true, size, origin, 0};
  ++art_version_;
}

// The margin is one cell left, right and below, and three above. With 16-unit cells and a 10x10
// block at (0, 0), the rect starts at (-16, -48) and measures 192x224, so it ends at (176, 176).
bool TileMapLayer::local_bounds(const Canvas&, Rect2& out) const {
  // The painted block, with room above for pictures that rise out of their cells.
  const Rect2i d = grid.dense_cells();
  const float cs = static_cast<float>(grid.cell_size());
  if (!enabled || grid.used_count() == 0) return false;
  out = Rect2(d.position.x * cs - cs, d.position.y * cs - 3 * cs, (d.size.x + 2) * cs, (d.size.y + 4) * cs);
  return true;
}

void TileMapLayer::add_draw_key(DrawKey& key) const {
  key.add(grid.version());
  key.add(art_version_);
  // `enabled` is a plain field with no counter behind it, so its value itself goes into the key.
  key.add(uint64_t(enabled));
}

void TileMapLayer::draw(DrawContext& dc) {
  if (!enabled || source_art_.empty() || grid.used_count() == 0) return;
  const float cs = static_cast<float>(grid.cell_size());
  // The screen in layer units, widened by a cell each way and by the tallest picture upward.
  const Vec2 screen = dc.canvas.surface_size();
  const Transform2D& xf = dc.xform;
  Vec2 a = xf.inverse_xform({0, 0}), b = xf.inverse_xform(screen);
  // Under a negative scale the two screen corners swap sides, hence the min and max.
  const float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x), y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
  const int cx0 = static_cast<int>(std::floor(x0 / cs)) - 2, cx1 = static_cast<int>(std::floor(x1 / cs)) + 2;
  // The four extra rows lie below the screen: a tall picture standing on a cell down there can
  // still reach up into view.
  const int cy0 = static_cast<int>(std::floor(y0 / cs)) - 1, cy1 = static_cast<int>(std::floor(y1 / cs)) + 4;
  // Off the dense block only the cells that exist are looked at.
  Rect2i d = grid.dense_cells();
  // Both ends are inclusive. An empty block puts the end one before the start, so the loops below
  // do nothing.
  const int bx0 = std::max(cx0, d.position.x), bx1 = std::min(cx1, d.position.x + d.size.x - 1);
  const int by0 = std::max(cy0, d.position.y), by1 = std::min(cy1, d.position.y + d.size.y - 1);
  const float sx = std::abs(xf.scale.x), sy = std::abs(xf.scale.y);
  auto draw_cell = [&](Vec2i c, TileCell t) {
    if (t.source < 0 || static_cast<size_t>(t.source) >= source_art_.size()) return;
    const TileSourceArt& art = source_art_[static_cast<size_t>(t.source)];
    if (art.texture == kNoTexture) return;
    if (art.picture) {
      // With 16-unit cells, cell (2, 3) has its foot at (40, 64). Unscaled and unmoved, a 16x32
      // picture with origin (8, 32) then starts at (32, 32) and ends at the cell's bottom edge.
      const Vec2 foot = xf.xform({c.x * cs + cs * 0.5f, c.y * cs + cs});
      const Rect2 dst{foot.x - art.origin.x * sx, foot.y - art.origin.y * sy, art.size.x * sx, art.size.y * sy};
      dc.canvas.draw_texture(art.texture, Rect2({0, 0}, art.size), dst, dc.tint);
      return;
    }
    Vec2i at = t.atlas;
    // The choice depends on the cell alone, so a tile keeps its look from frame to frame. The
    // unsigned casts let negative cells wrap in a defined way. With four variants, cell (1, 0)
    // hashes to 0x8DA6B343; shifted right by 13 that is 290101, remainder 1, so atlas cell (1, 1)
    // is shown.
    if (art.variants > 0 && at == Vec2i{0, 0}) {
      const uint32_t h = (static_cast<uint32_t>(c.x) * 0x8DA6B343u) ^ (static_cast<uint32_t>(c.y) * 0xD8163841u);
      at = {static_cast<int>((h >> 13) % static_cast<uint32_t>(art.variants)), 1};
    }
    const Vec2 tl = xf.xform({c.x * cs, c.y * cs});
    // One pixel of overlap keeps seams from showing between cells at fractional zooms.
    const Rect2 dst{std::floor(tl.x), std::floor(tl.y), std::ceil(cs * sx) + 1, std::ceil(cs * sy) + 1};
    dc.canvas.draw_texture(art.texture, Rect2(at.x * cs, at.y * cs, cs, cs), dst, dc.tint);
  };
  for (int y = by0; y <= by1; ++y)
    for (int x = bx0; x <= bx1; ++x) {
      const TileCell t = grid.get_cell({x, y});
      if (!t.empty()) draw_cell({x, y}, t);
    }
  // Listing the used cells covers the whole grid, so that cost is paid only when the view reaches
  // past the block.
  const bool view_leaves_block = cx0 < d.position.x || cy0 < d.position.y || cx1 >= d.position.x + d.size.x ||
                                 cy1 >= d.position.y + d.size.y;
  if (view_leaves_block) {
    // Cells painted off the block (a brush at the map's edge), seen only when the view goes there.
    static thread_local std::vector<Vec2i> used;
    grid.used_cells(used);
    for (Vec2i c : used)
      if (!d.has_point(c) && c.x >= cx0 && c.x <= cx1 && c.y >= cy0 && c.y <= cy1) draw_cell(c, grid.get_cell(c));
  }
}

// The returned reference is to the layer's own cached value, which a later call overwrites once
// the grid has changed; copy it to keep an older state.
const json& TileMapLayer::pack_cells() const {
  if (packed_version_ == grid.version()) return packed_;
  const Rect2i d = grid.dense_cells();
  std::vector<uint8_t> block(static_cast<size_t>(d.size.x) * d.size.y * kCellBytes);
  std::vector<uint8_t> extra;
  std::vector<Vec2i> used;
  grid.used_cells(used);
  // Empty cells of the block read as -1 throughout.
  std::memset(block.data(), 0xff, block.size());
  for (Vec2i c : used) {
    const TileCell t = grid.get_cell(c);
    if (!fits(t)) continue;  // no tile set of ours has such ids
    if (d.has_point(c)) {
      // Row-major from the block's corner: in a block at (-2, -1) four cells wide, cell (1, 0) has
      // index 1 * 4 + 3 = 7 and starts at byte 28.
      const size_t i = static_cast<size_t>(c.y - d.position.y) * d.size.x + (c.x - d.position.x);
      put_cell(&block[i * kCellBytes], t);
    } else {
      const size_t at = extra.size();
      extra.resize(at + kExtraBytes);
      put_i32(&extra[at], c.x);
      put_i32(&extra[at + 4], c.y);
      put_cell(&extra[at + 8], t);
    }
  }
  json out = json::object();
  out["cell_size"] = grid.cell_size();
  out["dense"] = json::array({d.position.x, d.position.y, d.size.x, d.size.y});
  out["block"] = json::binary(std::move(block));
  out["extra"] = json::binary(std::move(extra));
  packed_ = std::move(out);
  packed_version_ = grid.version();
  return packed_;
}

bool TileMapLayer::packed_cells_valid(const json& p, const Rect2i* within) const {
  if (!p.is_object()) return false;
  auto cs = p.find("cell_size");
  auto dn = p.find("dense");
  auto bl = p.find("block");
  auto ex = p.find("extra");
  if (cs == p.end() || dn == p.end() || bl == p.end() || ex == p.end()) return false;
  if (!cs->is_number_integer() || cs->get<int64_t>() != grid.cell_size()) return false;
  Rect2i d;
  if (!read_rect(*dn, d)) return false;
  if (!bl->is_binary() || !ex->is_binary()) return false;
  // The multiplication runs in size_t, since two sides of up to 2^24 would overflow an int. This
  // exact match is what lets unpack_cells index the block without checks of its own.
  if (bl->get_binary().size() != static_cast<size_t>(d.size.x) * d.size.y * kCellBytes) return false;
  const auto& extra = ex->get_binary();
  if (extra.size() % kExtraBytes != 0) return false;
  constexpr int kFar = 1 << 24;
  const Rect2i bound = within ? *within : Rect2i{{-kFar, -kFar}, {2 * kFar, 2 * kFar}};
  auto inside = [&](Vec2i c) {
    return c.x > -kFar && c.x < kFar && c.y > -kFar && c.y < kFar && c.x >= bound.position.x &&
           c.y >= bound.position.y && c.x - bound.position.x < bound.size.x && c.y - bound.position.y < bound.size.y;
  };
  // Two opposite corners inside mean the whole rectangle is inside. A block with a zero side holds
  // no cells, so its position is not tested.
  if (d.size.x > 0 && d.size.y > 0 &&
      (!inside(d.position) || !inside({d.position.x + d.size.x - 1, d.position.y + d.size.y - 1})))
    return false;
  for (size_t at = 0; at + kExtraBytes <= extra.size(); at += kExtraBytes)
    if (!inside({get_i32(&extra[at]), get_i32(&extra[at + 4])})) return false;
  return true;
}

// Validation comes before the clear, so a rejected value leaves the grid as it was. No `within` is
// passed here: a caller with a tighter bound has to run packed_cells_valid with it first.
bool TileMapLayer::unpack_cells(const json& p) {
  if (!packed_cells_valid(p)) return false;
  Rect2i d;
  read_rect(p["dense"], d);
  const auto& block = p["block"].get_binary();
  const auto& extra = p["extra"].get_binary();
  grid.clear();
  for (int y = 0; y < d.size.y; ++y)
    for (int x = 0; x < d.size.x; ++x) {
      const size_t i = static_cast<size_t>(y) * d.size.x + x;
      const TileCell t = get_cell_bytes(&block[i * kCellBytes]);
      // Cells are set by absolute position, so the packed block need not match the grid's own,
      // which keeps its place and size.
      if (!t.empty()) grid.set_cell({d.position.x + x, d.position.y + y}, t.source, t.atlas);
    }
  // Extras come after the block, so a painted extra that names a block cell replaces what the
  // block gave it.
  for (size_t at = 0; at + kExtraBytes <= extra.size(); at += kExtraBytes) {
    const TileCell t = get_cell_bytes(&extra[at + 8]);
    if (!t.empty()) grid.set_cell({get_i32(&extra[at]), get_i32(&extra[at + 4])}, t.source, t.atlas);
  }
  return true;
}

}  // namespace eng
