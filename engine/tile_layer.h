// A tile layer node: one TileGrid placed in the world, with the picture of each tile source for
// drawing. A layer sits at its node's position; its cells are addressed in the layer's own units, so
// for a layer at the origin, unscaled, a world point and a layer point are the same.
//
// The cells can be packed into one compact value for a world save (the map's dense block as raw
// bytes, four per cell, then the few cells off it) and unpacked again, all or nothing.
//
// Drawing: each source id has a picture. An atlas source is cut in cells of the layer's cell size and
// a cell shows the atlas cell its coordinates name; a picture source (a tree, a flower) shows the
// whole picture with its `origin` pixel on the cell's bottom-centre point, so tall pictures rise above
// their cell. Only the cells on screen are drawn, row by row, so lower rows overlap higher ones.
#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/canvas.h"
#include "engine/draw.h"
#include "engine/node.h"
#include "engine/tile_grid.h"

namespace eng {

// How one source id of a layer is drawn.
struct TileSourceArt {
  TextureId texture = kNoTexture;
  bool picture = false;   // a whole picture per cell (true) or an atlas of cells (false)
  Vec2 size;              // picture: its size in pixels
  Vec2 origin;            // picture: the pixel that sits on the cell's bottom-centre point
  // Atlas only: the lasting look (0, 0) is shown as one of the variants (0..variants-1, 1) by a hash
  // of the cell, so wide areas do not repeat one tile.
  int variants = 0;
};

class TileMapLayer : public Node2D, public DrawBounds, public StableDrawing {
 public:
  explicit TileMapLayer(NodeName name = "TileMapLayer", int cell_size = 16, Rect2i dense_cells = {});

  TileGrid grid;
  // The on-switch: an off layer keeps its cells but is not drawn, and whoever builds collision or
  // navigation from layers skips it (`visible` only hides it).
  bool enabled = true;

  void set_source_texture(int source, TextureId t, int variants = 0);
  void set_source_picture(int source, TextureId t, Vec2 size, Vec2 origin);
  TextureId source_texture(int source) const {
    return source >= 0 && static_cast<size_t>(source) < source_art_.size() ? source_art_[source].texture : kNoTexture;
  }
  void draw(DrawContext& dc) override;
  bool local_bounds(const Canvas& canvas, Rect2& out) const override;
  // The picture follows from the cells, the sources' pictures and the on-switch.
  void add_draw_key(DrawKey& key) const override;

  void set_cell(Vec2i cell, int source, Vec2i atlas = {0, 0}) { grid.set_cell(cell, source, atlas); }
  void erase_cell(Vec2i cell) { grid.erase_cell(cell); }
  TileCell get_cell(Vec2i cell) const { return grid.get_cell(cell); }
  int get_cell_source_id(Vec2i cell) const { return grid.get_cell_source_id(cell); }
  Vec2i get_cell_atlas_coords(Vec2i cell) const { return grid.get_cell_atlas_coords(cell); }
  // Layer-local point <-> cell (the layer's own units).
  Vec2i local_to_map(Vec2 local) const { return grid.local_to_map(local); }
  Vec2 map_to_local(Vec2i cell) const { return grid.map_to_local(cell); }

  // Every painted cell as one value. It is made again only after a cell has changed (each save
  // of an unchanged map hands back the same value).
  const nlohmann::json& pack_cells() const;
  // Whether `packed` is a whole, well-formed value of pack_cells for this layer's cell size, with
  // every cell inside `within` when given (and always within 2^24 of the origin, so that no cell
  // arithmetic can overflow).
  bool packed_cells_valid(const nlohmann::json& packed, const Rect2i* within = nullptr) const;
  // Replaces every cell with the packed ones; a value that is not valid changes nothing (false).
  bool unpack_cells(const nlohmann::json& packed);

 private:
  // How each source id is drawn (index = source id); sources without a texture are not drawn.
  std::vector<TileSourceArt> source_art_;
  uint64_t art_version_ = 0;  // counts changes to source_art_
  // The last pack_cells value and the grid's version it was made from (0: none yet).
  mutable nlohmann::json packed_;
  mutable uint64_t packed_version_ = 0;
};

}  // namespace eng
