// A tile layer node: one TileGrid placed in the world, with the picture of each tile source for
// drawing. A layer sits at its node's position; its cells are addressed in the layer's own units, so
// for a layer at the origin, unscaled, a world point and a layer point are the same.
//
// The cells can be packed into one compact value for a world save (the map's dense block as raw
// bytes, four per cell, then the few cells off it) and unpacked again, all or nothing.
#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/canvas.h"
#include "engine/node.h"
#include "engine/tile_grid.h"

namespace eng {

class TileMapLayer : public Node2D {
 public:
  explicit TileMapLayer(std::string name = "TileMapLayer", int cell_size = 16, Rect2i dense_cells = {});

  TileGrid grid;
  // Picture of each source id (index = source id); kNoTexture where a source has none. The atlas of a
  // source is cut in cells of `cell_size` pixels, atlas coordinates counting cells.
  std::vector<TextureId> source_textures;

  void set_source_texture(int source, TextureId t);
  TextureId source_texture(int source) const {
    return source >= 0 && static_cast<size_t>(source) < source_textures.size() ? source_textures[source] : kNoTexture;
  }

  void set_cell(Vec2i cell, int source, Vec2i atlas = {0, 0}) { grid.set_cell(cell, source, atlas); }
  void erase_cell(Vec2i cell) { grid.erase_cell(cell); }
  TileCell get_cell(Vec2i cell) const { return grid.get_cell(cell); }
  int get_cell_source_id(Vec2i cell) const { return grid.get_cell_source_id(cell); }
  Vec2i get_cell_atlas_coords(Vec2i cell) const { return grid.get_cell_atlas_coords(cell); }
  // Layer-local point <-> cell (the layer's own units).
  Vec2i local_to_map(Vec2 local) const { return grid.local_to_map(local); }
  Vec2 map_to_local(Vec2i cell) const { return grid.map_to_local(cell); }

  // Every painted cell as one value.
  nlohmann::json pack_cells() const;
  // Whether `packed` is a whole, well-formed value of pack_cells for this layer's cell size.
  bool packed_cells_valid(const nlohmann::json& packed) const;
  // Replaces every cell with the packed ones; a value that is not valid changes nothing (false).
  bool unpack_cells(const nlohmann::json& packed);
};

}  // namespace eng
