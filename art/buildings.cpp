// Sect buildings: the main hall and the eight workshops, in the sects' look and in the darker look of
// the demonic sects; flags, the fires of a damaged building, the beast nest and the name plate.
#include <cmath>
#include <functional>

#include "art/cache.h"
#include "art/paint.h"
#include "art/sprites.h"

namespace art {

using eng::Color;
using eng::Image;
using eng::Vec2;

namespace {

// style_of fills these by position, so a new field has to go in at the same place here and in both
// of its lists. The _d colours serve for shadows, seams and lower edges.
struct Style {
  Color wall, wall_d, pillar, pillar_d, base, base_d, wood, wood_d, paper, lantern;
  bool demonic;
};

Style style_of(bool demonic) {
  if (demonic)
    return {hex(0x5a4a5e), hex(0x3e3244), hex(0x4a1c28), hex(0x2e1018), hex(0x4a4450), hex(0x2e2a34),
            hex(0x3a2a2a), hex(0x241818), hex(0x9a6a7a), hex(0xe0303a), true};
  return {hex(0xefe6d2), hex(0xcfc2a8), hex(0xb8342c), hex(0x86201e), hex(0xa8a49a), hex(0x7e7a72),
          hex(0x8a5a34), hex(0x5e3a20), hex(0xf6eed8), hex(0xe8503a), false};
}

// Roof greys: the faction colour multiplies these, so they are kept light.
const Color kRoofTop = hex(0xffffff), kRoofMid = hex(0xdcdcdc), kRoofDark = hex(0xa8a8a8), kRoofShadow = hex(0x7a7a7a),
            kRoofLine = hex(0x505050);

// A curved hip-and-gable roof with upturned eaves. (x, y) is the top-left of its box.
void paint_roof(Image& roof, int x, int y, int w, int h, bool demonic) {
  // The inset shrinks from a fifth of the width at the ridge to 0 at the eave. For the main hall's
  // upper roof, 42 by 13, it is 8 in row 0, 5 in row 6 and 0 in row 12; a straight slope would
  // give 4 in row 6, and the difference is the sag. h has to be above 1, since t divides by h - 1.
  int ridge_inset = w / 5;
  for (int j = 0; j < h; ++j) {
    float t = float(j) / float(h - 1);
    // the slope sags a little toward the eave (a concave curve), wider at the bottom
    float curve = t * t * 0.35f + t * 0.65f;
    int inset = int(ridge_inset * (1 - curve) + 0.5f);
    int x0 = x + inset, x1 = x + w - 1 - inset;
    for (int i = x0; i <= x1; ++i) {
      Color c = kRoofMid;
      // Tile columns are counted from the box's x, not from x0, so they run straight down while
      // the slope widens. The later tests overwrite the earlier ones: the eave row replaces the
      // tiles, and the side edges win over everything.
      if (j == 0) c = kRoofDark;                           // ridge
      else if (j == 1) c = kRoofTop;
      else if ((i - x) % 3 == 0) c = kRoofDark;           // rows of tiles
      else if ((i - x) % 3 == 1 && j % 2 == 0) c = kRoofTop;
      if (j == h - 1) c = kRoofTop;                       // the lit eave edge
      if (j == h - 2 && (i - x) % 3 != 0) c = kRoofMid;
      if (i == x0 || i == x1) c = kRoofShadow;
      roof.set(i, y + j, c);
    }
  }
  // upturned eave tips and ridge ornaments
  for (int k = 0; k < 3; ++k) {
    // The tips climb from one row above the eave and lean outward, reaching 2 pixels past the box
    // on each side. The ridge ornaments below likewise rise up to 3 rows above y, so the box alone
    // is not the roof's full extent.
    roof.set(x - 1 - k / 2, y + h - 2 - k, kRoofTop);
    roof.set(x + w + k / 2, y + h - 2 - k, kRoofTop);
  }
  int rx0 = x + ridge_inset, rx1 = x + w - 1 - ridge_inset;
  if (demonic) {
    // bone spikes
    for (int k = 0; k < 4; ++k) {
      roof.set(rx0 - 1, y - k, hex(0xf0ece0));
      roof.set(rx1 + 1, y - k, hex(0xf0ece0));
    }
    roof.set(rx0 - 2, y - 3, hex(0xf0ece0));
    roof.set(rx1 + 2, y - 3, hex(0xf0ece0));
  } else {
    roof.set(rx0, y - 1, kRoofDark);
    roof.set(rx0 - 1, y - 2, kRoofDark);
    roof.set(rx0 - 1, y - 3, kRoofTop);
    roof.set(rx1, y - 1, kRoofDark);
    roof.set(rx1 + 1, y - 2, kRoofDark);
    roof.set(rx1 + 1, y - 3, kRoofTop);
  }
  outline_with(roof, kRoofLine);
}

// The hall under a roof: stone base, walls, pillars, a door and lattice windows.
void paint_hall(Image& img, int x, int y, int w, int h, const Style& s, int door_w) {
  // base platform with steps
  fill_rect(img, x - 2, y + h - 3, w + 4, 3, s.base);
  fill_rect(img, x - 2, y + h - 1, w + 4, 1, s.base_d);
  for (int i = x - 2; i < x + w + 2; i += 4) img.set(i, y + h - 2, s.base_d);
  int cx = x + w / 2;
  fill_rect(img, cx - door_w / 2 - 1, y + h, door_w + 2, 2, s.base);
  fill_rect(img, cx - door_w / 2 - 1, y + h + 1, door_w + 2, 1, s.base_d);
  // walls
  fill_rect(img, x, y, w, h - 3, s.wall);
  fill_rect(img, x, y, w, 2, s.wall_d);  // shadow under the eaves
  fill_rect(img, x + w - 2, y, 2, h - 3, s.wall_d);
  // pillars
  int pillars = std::max(2, w / 9);
  for (int p = 0; p <= pillars; ++p) {
    int px = x + (w - 2) * p / pillars;
    fill_rect(img, px, y, 2, h - 3, s.pillar);
    img.set(px + 1, y + 2, s.pillar_d);
    for (int j = y + 2; j < y + h - 3; ++j) img.set(px + 1, j, s.pillar_d);
  }
  // door
  int dy = y + 3, dh = h - 6;
  fill_rect(img, cx - door_w / 2, dy, door_w, dh, s.wood);
  fill_rect(img, cx - door_w / 2, dy, door_w, 1, s.wood_d);
  // The seam and the two gold studs do not depend on door_w. For the upper storey of the main
  // hall, which passes 0, they are still drawn, and the plaque make_building paints afterwards
  // covers the studs.
  for (int j = dy + 1; j < dy + dh; ++j) img.set(cx, j, s.wood_d);
  img.set(cx - 1, dy + dh / 2, hex(0xe8c050));
  img.set(cx + 1, dy + dh / 2, hex(0xe8c050));
  // lattice windows between the door and the pillars
  for (int side = -1; side <= 1; side += 2) {
    int wx = side < 0 ? cx - door_w / 2 - 7 : cx + door_w / 2 + 2;
    // A window that would touch an end pillar is left out. With w = 28 and a door of 6 the left
    // one starts at x + 4 and the right one ends before x + 24, so both fit; with w = 20 the left
    // one would start at x + 0 and is skipped.
    if (wx < x + 2 || wx + 5 > x + w - 2) continue;
    fill_rect(img, wx, y + 4, 5, 4, s.paper);
    for (int i = 0; i < 5; ++i) img.set(wx + i, y + 6, s.wood_d);
    img.set(wx + 2, y + 4, s.wood_d);
    img.set(wx + 2, y + 5, s.wood_d);
    img.set(wx + 2, y + 7, s.wood_d);
  }
}

// (x, y) is the hook at the top, in the middle column; the lantern spreads 1 pixel to each side
// and hangs down to y + 4.
void lantern(Image& img, int x, int y, const Style& s) {
  img.set(x, y, s.wood_d);
  fill_rect(img, x - 1, y + 1, 3, 3, s.lantern);
  img.set(x - 1, y + 1, shade(s.lantern, 0.4f));
  img.set(x, y + 4, hex(0xe8c050));
}

// Workshop props in front of or beside the hall.
void paint_props(Image& img, Building kind, int w, int h, const Style& s, int hall_x, int hall_y, int hall_w) {
  // Props are placed from the picture's edges: x from the left or back from w, y up from h. They
  // are painted after the hall and may cover it: the furnace of the forge takes columns 42 to 49
  // of 52, over the right end of a hall that stops at 47.
  Color green = hex(0x5aa844), soil = hex(0x7a5434), soil_d = hex(0x5a3a24);
  switch (kind) {
    case Building::SpiritField: {
      // fenced plots of spirit rice to the left
      for (int p = 0; p < 2; ++p) {
        int px = 1, py = h - 18 + p * 8;
        fill_rect(img, px, py, 12, 6, soil);
        for (int r = 0; r < 3; ++r)
          for (int c = 0; c < 5; ++c) {
            img.set(px + 1 + c * 2, py + 1 + r * 2, (c + r) % 2 ? green : shade(green, 0.3f));
            img.set(px + 1 + c * 2, py + 2 + r * 2, soil_d);
          }
      }
      for (int x = 0; x < 14; x += 2) img.set(x, h - 3, s.wood);
      fill_rect(img, 0, h - 4, 14, 1, s.wood);
      img.set(7, h - 20, hex(0x9ae0ff));  // a drop of spirit dew
      break;
    }
    case Building::SpiritMine: {
      // a rock mound with a timbered mouth and glowing stones
      Color rock = hex(0x8a8278);
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 18; ++x) {
          // The ellipse is centred on row 16, just below the loop, so its upper half alone is
          // drawn and the mound stands flat on the ground. Row 0 keeps a single pixel, at x = 9,
          // and the rows widen downward.
          float dx = (x - 9) / 9.f, dy = (y - 16) / 16.f;
          if (dx * dx + dy * dy > 1) continue;
          Color c = (x + y) % 5 == 0 ? shade(rock, -0.25f) : (x < 6 ? shade(rock, 0.2f) : rock);
          img.set(x, h - 19 + y, c);
        }
      fill_rect(img, 5, h - 11, 7, 8, hex(0x2a2028));
      fill_rect(img, 4, h - 12, 9, 1, s.wood);
      fill_rect(img, 4, h - 12, 1, 9, s.wood);
      fill_rect(img, 12, h - 12, 1, 9, s.wood);
      for (int k = 0; k < 3; ++k) {
        int gx = 2 + k * 6, gy = h - 17 + (k % 2) * 2;
        img.set(gx, gy, hex(0x7af0e0));
        img.set(gx, gy + 1, hex(0x3ab0c0));
        img.set(gx + 1, gy + 1, hex(0xc8fff8));
      }
      // a cart of stones
      fill_rect(img, w - 12, h - 6, 8, 3, s.wood);
      img.set(w - 11, h - 3, hex(0x303030));
      img.set(w - 6, h - 3, hex(0x303030));
      img.set(w - 10, h - 7, hex(0x7af0e0));
      img.set(w - 8, h - 7, hex(0xa0fff0));
      img.set(w - 6, h - 7, hex(0x7af0e0));
      break;
    }
    case Building::BeastHall: {
      // a paddock with a spirit deer
      for (int x = 0; x < 16; x += 3) fill_rect(img, x, h - 10, 1, 7, s.wood);
      fill_rect(img, 0, h - 9, 16, 1, s.wood);
      fill_rect(img, 0, h - 6, 16, 1, s.wood);
      Color deer = hex(0xc89a5a);
      fill_rect(img, 4, h - 14, 6, 3, deer);
      img.set(10, h - 15, deer);
      img.set(11, h - 16, deer);
      img.set(11, h - 18, shade(deer, -0.3f));
      img.set(12, h - 19, shade(deer, -0.3f));
      img.set(10, h - 18, shade(deer, -0.3f));
      for (int k : {4, 5, 8, 9}) img.set(k, h - 11, shade(deer, -0.3f));
      img.set(6, h - 13, hex(0xf8f0e0));
      img.set(8, h - 14, hex(0xf8f0e0));
      break;
    }
    case Building::Market: {
      // awning stalls with goods
      for (int st = 0; st < 2; ++st) {
        // The stalls sit flush with the two sides of the picture, which is why make_building
        // centres the hall for the market instead of pushing it right.
        int sx = st == 0 ? 0 : w - 15;
        Color cloth = st ? hex(0x3a86c8) : hex(0xe0a030);
        for (int x = 0; x < 15; ++x) {
          img.set(sx + x, h - 15, (x / 2) % 2 ? cloth : hex(0xf8f0e0));
          img.set(sx + x, h - 14, (x / 2) % 2 ? shade(cloth, -0.2f) : hex(0xe0d8c8));
        }
        fill_rect(img, sx + 1, h - 13, 1, 10, s.wood);
        fill_rect(img, sx + 13, h - 13, 1, 10, s.wood);
        fill_rect(img, sx + 1, h - 7, 13, 2, s.wood);
        for (int k = 0; k < 4; ++k)
          img.set(sx + 3 + k * 3, h - 8, k % 2 ? hex(0xe84a4a) : hex(0x6ad070));
      }
      break;
    }
    case Building::TalismanHall: {
      // yellow talismans hanging on a line
      line(img, 1, h - 20, 14, h - 18, s.wood_d);
      for (int k = 0; k < 4; ++k) {
        // The integer k / 2 lowers the last two talismans by a row, so that they follow the slope
        // of the line.
        int tx = 2 + k * 3, ty = h - 19 + k / 2;
        fill_rect(img, tx, ty, 2, 5, hex(0xf0d040));
        img.set(tx, ty + 1, hex(0xc02020));
        img.set(tx + 1, ty + 3, hex(0xc02020));
      }
      // an ink table
      fill_rect(img, 2, h - 8, 11, 2, s.wood);
      img.set(4, h - 9, hex(0x202020));
      img.set(8, h - 9, hex(0xf8f0e0));
      img.set(9, h - 9, hex(0xf8f0e0));
      break;
    }
    case Building::AlchemyHall: {
      // a bronze cauldron on three legs, smoke rising
      Color bronze = hex(0xb07a34);
      for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 11; ++x) {
          // With its centre at row 2 of 7 the ellipse is cut off near its widest part: the top row
          // is the full 11 pixels and the bottom row 7, which gives a pot open at the top. The rim
          // and handles go on above it.
          float dx = (x - 5) / 5.5f, dy = (y - 2) / 5.f;
          if (dx * dx + dy * dy > 1) continue;
          img.set(2 + x, h - 13 + y, x < 4 ? shade(bronze, 0.3f) : x > 8 ? shade(bronze, -0.3f) : bronze);
        }
      fill_rect(img, 1, h - 14, 13, 1, shade(bronze, 0.4f));
      img.set(1, h - 15, bronze);
      img.set(13, h - 15, bronze);
      img.set(3, h - 6, shade(bronze, -0.3f));
      img.set(7, h - 6, shade(bronze, -0.3f));
      img.set(11, h - 6, shade(bronze, -0.3f));
      img.set(6, h - 8, hex(0xff8020));
      img.set(7, h - 8, hex(0xffd040));
      // Each puff is 2 rows higher than the last and swings a pixel sideways, while the second
      // value passed to hex drops from 0.8 to 0.35.
      for (int k = 0; k < 4; ++k) img.set(7 + (k % 2), h - 16 - k * 2, hex(0xe0e8f0, 0.8f - k * 0.15f));
      break;
    }
    case Building::ForgeHall: {
      // an anvil and a glowing furnace mouth
      Color iron = hex(0x5a5a66);
      fill_rect(img, 3, h - 9, 8, 2, iron);
      fill_rect(img, 5, h - 7, 4, 3, shade(iron, -0.2f));
      img.set(3, h - 9, shade(iron, 0.4f));
      img.set(11, h - 9, iron);
      fill_rect(img, w - 10, h - 16, 8, 12, hex(0x8a6a5a));
      fill_rect(img, w - 8, h - 10, 4, 4, hex(0xff7020));
      img.set(w - 7, h - 9, hex(0xffe060));
      for (int k = 0; k < 3; ++k) img.set(w - 6 + (k % 2), h - 18 - k * 2, hex(0x6a6a6a, 0.8f));
      img.set(1, h - 12, hex(0xffd040));  // sparks
      img.set(12, h - 11, hex(0xffa030));
      break;
    }
    case Building::ArrayHall: {
      // banners with array marks; the formation circle glows over the outline (see make_building)
      for (int side = 0; side < 2; ++side) {
        int bx = side ? w - 4 : 2;
        fill_rect(img, bx, h - 20, 1, 16, s.wood_d);
        fill_rect(img, bx + 1, h - 19, 2, 7, hex(0x3a6ac8));
        img.set(bx + 1, h - 16, hex(0xf8f0e0));
      }
      (void)hall_y;
      break;
    }
    default: break;
  }
}

// Builds three pictures of one size, so that they line up when drawn at the same place: the body,
// the roof and the construction frame. The roof stays apart in greys because compose tints it with
// a faction's colour, which must not touch the walls.
BuildingArt make_building(Building kind, bool demonic) {
  Style s = style_of(demonic);
  bool main = kind == Building::MainHall;
  int w = main ? 72 : 52, h = main ? 66 : 44;
  BuildingArt art;
  art.body = Image(w, h);
  art.roof = Image(w, h);
  int hall_w = main ? 48 : 28, hall_h = main ? 22 : 16;
  // Most small halls stand at x = 20 of 52, which leaves the left side to the props. The market's
  // is centred at 12, and the mine's moves on to 22 to clear its 18 pixel mound.
  int hall_x = main ? (w - hall_w) / 2 : (kind == Building::Market ? (w - hall_w) / 2 : w - hall_w - 4);
  if (kind == Building::SpiritMine) hall_x = w - hall_w - 2;
  int roof_h = main ? 16 : 11;
  // The 3 rows below the hall are for its steps and a free last row. In a small building the hall
  // fills rows 25 to 40, the steps 41 and 42, and row 43 stays empty under them.
  int hall_y = h - hall_h - 3;
  if (main) {
    // a terrace, a second storey and a double roof
    fill_rect(art.body, 4, h - 6, w - 8, 4, s.base);
    fill_rect(art.body, 4, h - 3, w - 8, 1, s.base_d);
    for (int x = 6; x < w - 6; x += 5) art.body.set(x, h - 5, s.base_d);
    paint_hall(art.body, hall_x, hall_y - 2, hall_w, hall_h, s, 10);
    // This puts the upper storey at rows 17 to 28. The lower roof begins at row 27, so once the
    // roof is laid over the body it hides the foot of this storey and its steps.
    int upper_w = 30, upper_x = (w - upper_w) / 2, upper_y = hall_y - roof_h - 8;
    paint_hall(art.body, upper_x, upper_y, upper_w, 12, s, 0);
    paint_roof(art.roof, hall_x - 6, hall_y - 2 - roof_h + 4, hall_w + 12, roof_h - 2, demonic);
    paint_roof(art.roof, upper_x - 6, upper_y - 12, upper_w + 12, 13, demonic);
    // a plaque under the upper roof
    fill_rect(art.body, w / 2 - 5, upper_y + 3, 10, 5, hex(0x2a2430));
    fill_rect(art.body, w / 2 - 4, upper_y + 4, 8, 3, hex(0xe0b040));
    art.body.set(w / 2 - 2, upper_y + 5, hex(0x2a2430));
    art.body.set(w / 2 + 1, upper_y + 5, hex(0x2a2430));
    lantern(art.body, hall_x + 2, hall_y + 1, s);
    lantern(art.body, hall_x + hall_w - 3, hall_y + 1, s);
    // guardian lions by the steps
    for (int side = -1; side <= 1; side += 2) {
      int lx = w / 2 + side * 14;
      fill_rect(art.body, lx - 2, h - 11, 4, 5, s.base);
      fill_rect(art.body, lx - 2, h - 13, 3, 3, shade(s.base, 0.2f));
      art.body.set(lx - 1, h - 12, hex(0x2a2430));
    }
    // The pole and plate points are pixels in the body picture counted from its top left corner,
    // as origin is, and not offsets from origin.
    art.flag_pole = {w - 7, h - 6};
    art.name_plate = {w / 2, h - 1};
  } else {
    paint_hall(art.body, hall_x, hall_y, hall_w, hall_h, s, 6);
    // The roof's box takes rows 16 to 26 and the walls start at row 25. The overlap of two rows
    // leaves no gap between the layers under the eaves; changing roof_h alone keeps it, since the
    // box is placed from its lower end.
    paint_roof(art.roof, hall_x - 4, hall_y - roof_h + 2, hall_w + 8, roof_h, demonic);
    lantern(art.body, hall_x + hall_w - 2, hall_y + 2, s);
    paint_props(art.body, kind, w, h, s, hall_x, hall_y, hall_w);
    art.flag_pole = {hall_x - 2, hall_y + hall_h - 2};
    art.name_plate = {w / 2, h - 1};
  }
  if (demonic) {
    // skull lanterns and purple haze round the footing
    for (int x = 2; x < w - 2; ++x)
      if (dither(x, h - 2, 0.3f)) art.body.set(x, h - 2, hex(0x7a3a9a, 0.45f));
  }
  // The call comes after the hall, the props and the haze, so it works on all of them. Anything
  // that should stay without an outline has to be drawn after it, as the circle below is.
  outline(art.body);
  if (kind == Building::ArrayHall) {
    // the formation circle on the ground in front, drawn as light rather than as a solid thing
    int cx = hall_x + hall_w / 2, cy = h - 4;
    ring(art.body, float(cx), float(cy), 5.5f, 6.5f, hex(0x7ad8ff, 0.9f));
    ring(art.body, float(cx), float(cy), 2.5f, 3.3f, hex(0xb8f0ff, 0.9f));
    for (int k = 0; k < 8; ++k) {
      // 0.785 is about an eighth of a turn, so the 8 marks go once round. Their path is 4.5 wide
      // and 2.8 high, flatter than the rings.
      float a = k * 0.785f;
      art.body.set(int(cx + std::cos(a) * 4.5f), int(cy + std::sin(a) * 2.8f), hex(0xe0ffff));
    }
  }
  // The middle column, 4 rows up from the bottom edge. For a small building that is (26, 40), on
  // the lowest row of the hall's base.
  art.origin = {w / 2, h - 4};

  // construction: a timber frame in scaffolding
  art.construction = Image(w, h);
  Image& c = art.construction;
  // The frame takes the finished hall's own columns, so the hall later stands where its scaffold
  // stood. For a small building the posts fill rows 23 to 37 and rest on the footing at row 38.
  int fx0 = hall_x, fx1 = hall_x + hall_w - 1, fy0 = main ? hall_y - 14 : hall_y - 2;
  fill_rect(c, fx0 - 2, h - 6, fx1 - fx0 + 5, 3, s.base);
  for (int x = fx0; x <= fx1; x += 6) fill_rect(c, x, fy0, 2, h - 6 - fy0, s.wood);
  for (int y = fy0; y < h - 6; y += 6) fill_rect(c, fx0, y, fx1 - fx0 + 1, 1, s.wood_d);
  line(c, fx0, h - 7, fx1, fy0, shade(s.wood, 0.2f));
  fill_poly(c, {Vec2{float(fx0 - 4), float(fy0)}, Vec2{float(fx0 + 6), float(fy0 - 6)},
                Vec2{float(fx1 - 6), float(fy0 - 6)}, Vec2{float(fx1 + 4), float(fy0)}},
            shade(s.wood, 0.1f));
  for (int k = 0; k < 5; ++k) fill_rect(c, 2 + k * 3, h - 5 - k, 3, 1, hex(0xd8c090));  // a stack of planks
  outline(c);
  return art;
}

// The roof goes on last and hides the tops of the walls and the foot of the upper storey.
Image compose(const BuildingArt& a, Color roof) {
  Image img = a.body;
  blit(img, tinted(a.roof, roof), 0, 0);
  return img;
}

// Whatever changes the composed picture has to be part of the key and of the comparison, or two
// different pictures would share one entry. Fields are compared in order, kind first, then
// demonic, then colour.
struct TintKey {
  int kind;
  bool demonic;
  uint32_t colour;
  bool operator<(const TintKey& o) const {
    return std::tie(kind, demonic, colour) < std::tie(o.kind, o.demonic, o.colour);
  }
};

}  // namespace

// The key gives each kind two neighbouring numbers: kind 3 is 6 in the plain look and 7 in the
// demonic one. The reference points into the static cache, so the caller does not own the picture.
const BuildingArt& building(Building kind, bool demonic) {
  static Cache<int, BuildingArt> cache;
  return cache.get(int(kind) * 2 + (demonic ? 1 : 0), [&] { return make_building(kind, demonic); });
}

// Built on the cached parts from building, so a new colour costs a tint and a blit but no
// repainting. Colours that pack to the same number share a picture.
const Image& building_picture(Building kind, bool demonic, Color roof_colour) {
  static Cache<TintKey, Image> cache;
  return cache.get(TintKey{int(kind), demonic, pack(roof_colour)},
                   [&] { return compose(building(kind, demonic), roof_colour); });
}

Color faction_roof_colour(int faction) {
  switch (faction) {
    case 1: return hex(0xe6b422);
    case 2: return hex(0xbc6c25);
    case 3: return hex(0x9d4edd);
    case 4: return hex(0x3a86ff);
    case 5: return hex(0x006d77);
    case 6: return Color{0, 0.5f, 0.5f, 1};
    case 7: return Color{0.6f, 0.2f, 0.8f, 1};
    case 8: return Color{1, 0, 0.5f, 1};
    // White leaves the painted greys as they are, so a number outside 1 to 8 gets an untinted
    // roof.
    default: return Color{1, 1, 1, 1};
  }
}

int faction_flag_number(int faction) {
  // Indexed by faction from 0 to 8 after clamping: -3 counts as 0 and gives flag 1, 12 counts as 8
  // and gives flag 10. Factions 0 and 1 share flag 1. The clamp bound and the array size have to
  // change together.
  static constexpr int kFlags[9] = {1, 1, 2, 3, 4, 5, 8, 9, 10};
  return kFlags[std::clamp(faction, 0, 8)];
}

const SpriteSheet& flag(int number) {
  static Cache<int, SpriteSheet> cache;
  // Clamped before it serves as the key, so that 0 and 1 share an entry and the index into kCloth
  // stays in range. Entry 0 of kCloth is a filler that is not reached.
  number = std::clamp(number, 1, 10);
  return cache.get(number, [&] {
    static constexpr uint32_t kCloth[11] = {0, 0xe6b422, 0xbc6c25, 0x9d4edd, 0x3a86ff, 0x006d77,
                                            0x5a9a3a, 0xa03040, 0x008080, 0x9933cc, 0xff0080};
    Color cloth = hex(kCloth[number]);
    SpriteSheet sh;
    sh.frame_w = 16;
    sh.frame_h = 24;
    sh.frames = 4;
    sh.fps = 6;
    sh.origin = {1, 23};
    sh.image = Image(16 * 4, 24);
    for (int i = 0; i < 4; ++i) {
      Image f(16, 24);
      fill_rect(f, 1, 1, 1, 23, hex(0x6a4a2a));
      f.set(1, 0, hex(0xe8c050));
      // the banner: 11 x 8, waving by column
      for (int x = 0; x < 11; ++x) {
        // 1.5708 is a quarter turn, so the 4 frames close into a loop. The factor x / 10 holds the
        // cloth still at the pole and frees it toward the tip: in frame 1, column 9 has 0.9 * 1.5
        // = 1.35, which rounds to a shift of 1 row down.
        int wave = int(std::lround(std::sin(i * 1.5708f + x * 0.7f) * (x / 10.f) * 1.5f));
        int len = 8 - (x > 7 ? (x - 7) : 0);  // swallow tail
        for (int y = 0; y < len; ++y) {
          // Cuts the notch of the tail. Columns 8, 9 and 10 have lengths 7, 6 and 5; without rows
          // 3 and 4 the upper prong keeps its 3 rows to the end, while the lower one shrinks from
          // 2 rows to 1 and then none.
          if (x > 7 && y > 2 && y < 5) continue;
          Color c = y == 0 ? shade(cloth, 0.3f) : (y == len - 1 ? shade(cloth, -0.3f) : cloth);
          if (wave > 0 && x > 3) c = shade(c, -0.12f);
          f.set(2 + x, 2 + y + wave, c);
        }
      }
      // the faction's mark: a small white emblem, different per flag
      Color m = hex(0xfff8e8);
      // Uses the wave's phase at column 4, the cloth column under ex, so the mark rides with the
      // banner. Over the 4 frames ey is 4, 3, 4 and 5.
      int ex = 6, ey = 4 + int(std::lround(std::sin(i * 1.5708f + 4 * 0.7f) * 0.6f));
      // There are five shapes, so numbers 5 apart, such as 1 and 6, carry the same mark and differ
      // by their cloth.
      switch (number % 5) {
        case 0: f.set(ex, ey, m); f.set(ex + 1, ey, m); f.set(ex, ey + 1, m); f.set(ex + 1, ey + 1, m); break;
        case 1: f.set(ex, ey, m); f.set(ex + 1, ey + 1, m); f.set(ex - 1, ey + 1, m); f.set(ex, ey + 2, m); break;
        case 2: for (int k = -1; k <= 1; ++k) { f.set(ex + k, ey + 1, m); f.set(ex, ey + 1 + k, m); } break;
        case 3: for (int k = -1; k <= 2; ++k) f.set(ex + k, ey, m); for (int k = -1; k <= 2; ++k) f.set(ex + k, ey + 2, m); break;
        default: f.set(ex, ey, m); f.set(ex + 1, ey, m); f.set(ex - 1, ey + 1, m); f.set(ex + 2, ey + 1, m); f.set(ex, ey + 2, m); f.set(ex + 1, ey + 2, m); break;
      }
      // Each frame is outlined in its own image before it is copied into the sheet, so an outline
      // cannot run into the neighbouring frame.
      outline(f);
      blit(sh.image, f, i * 16, 0);
    }
    return sh;
  });
}

const SpriteSheet& building_fire() {
  static Cache<int, SpriteSheet> cache;
  return cache.get(0, [] {
    SpriteSheet sh;
    sh.frame_w = 12;
    sh.frame_h = 16;
    sh.frames = 6;
    sh.fps = 12;
    sh.origin = {6, 15};
    sh.image = Image(12 * 6, 16);
    for (int i = 0; i < 6; ++i) {
      Image f(12, 16);
      for (int y = 0; y < 15; ++y) {
        float t = float(y) / 14.f;  // 0 at the base
        // The width falls from about 4.5 at the base to 0 at the tip, and the sine takes off up to
        // 30 percent as a flicker. Six frames of 1.05 make about one full turn, so the animation
        // loops without a visible jump.
        float w = 4.5f * (1 - t * t) * (0.85f + 0.15f * std::sin(i * 1.05f + y * 0.8f));
        float off = std::sin(i * 1.05f + y * 0.5f) * t * 2.f;
        // int() cuts toward zero on both sides, so each row is symmetric before the sway, and the
        // tip, where w is 0, still gets one pixel. The lower bound of 0.5 in the next line keeps
        // that row from dividing by zero.
        for (int x = int(-w); x <= int(w); ++x) {
          float e = std::abs(x / std::max(w, 0.5f));
          Color c = e < 0.4f && t < 0.6f ? hex(0xfff3a0) : e < 0.75f && t < 0.85f ? hex(0xffa530) : hex(0xe8442a);
          f.set(int(6 + x + off), 15 - y, c);
        }
      }
      // sparks
      f.set(3 + (i * 5) % 6, 3 - (i % 3), hex(0xffd050));
      blit(sh.image, f, i * 12, 0);
    }
    return sh;
  });
}

const Picture& beast_nest() {
  static Cache<int, Picture> cache;
  return cache.get(0, [] {
    Image img(44, 32);
    Color twig = hex(0x6a4a30), twig_l = hex(0x9a7448), bone = hex(0xe8e0cc), dark = hex(0x1a1020);
    // mound of earth and twigs
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 40; ++x) {
        // The centre lies just below the last row, so this too is an upper half, 20 high and about
        // 40 wide, moved by (2, 10) into the picture.
        float dx = (x - 20) / 20.f, dy = (y - 20) / 20.f;
        if (dx * dx + dy * dy > 1) continue;
        // y / 2 gives two rows the same value, so the light twigs come out 2 pixels tall.
        Color c = hash01(x, y / 2, 5) > 0.6f ? twig_l : twig;
        if ((x + y * 3) % 7 == 0) c = shade(twig, -0.3f);
        img.set(2 + x, 10 + y, c);
      }
    // the dark cave mouth with glowing eyes
    fill_ellipse(img, 22, 24, 7, 5, dark);
    img.set(19, 23, hex(0xe040ff));
    img.set(24, 23, hex(0xe040ff));
    // bones and crossing sticks
    line(img, 4, 27, 14, 22, bone);
    line(img, 30, 21, 40, 27, bone);
    img.set(3, 27, bone);
    img.set(41, 27, bone);
    for (int k = 0; k < 6; ++k) line(img, 6 + k * 6, 13 + (k % 2) * 2, 10 + k * 6, 10 + (k % 3), twig_l);
    // purple miasma above
    for (int y = 2; y < 12; ++y)
      for (int x = 10; x < 34; ++x)
        if (value_noise(x * 0.3f, y * 0.4f, 9) > 0.62f && dither(x, y, 0.5f)) img.set(x, y, hex(0x9a50d0, 0.5f));
    // The miasma is already in the picture and is outlined with the mound, unlike the circle of
    // the array hall.
    outline(img);
    return Picture{std::move(img), {22, 28}};
  });
}

// Has the size and origin of beast_nest, 44 by 32 and (22, 28), so that swapping one picture for
// the other does not move the nest.
const Picture& beast_nest_construction() {
  static Cache<int, Picture> cache;
  return cache.get(0, [] {
    Image img(44, 32);
    Color twig = hex(0x6a4a30), twig_l = hex(0x9a7448);
    // The feet are 4 pixels apart and the tips 3, so the sticks lean together: the first runs from
    // x = 6 to 12, the last from 38 to 36. The earth painted next covers their feet.
    for (int k = 0; k < 9; ++k) line(img, 6 + k * 4, 28 - (k % 3), 12 + k * 3, 18 + (k % 4), k % 2 ? twig : twig_l);
    fill_ellipse(img, 22, 28, 16, 3, hex(0x7a5434));
    outline(img);
    return Picture{std::move(img), {22, 28}};
  });
}

// A blank plate with no lettering. The wood leaves a pixel free on every side for the outline, and
// the origin is the centre of the 56 by 14 picture.
const Picture& name_plate() {
  static Cache<int, Picture> cache;
  return cache.get(0, [] {
    Image img(56, 14);
    Color wood = hex(0x6a4024), wood_l = hex(0x8a5a34), wood_d = hex(0x4a2a18), gold = hex(0xe0b040);
    fill_rect(img, 1, 1, 54, 12, wood);
    for (int x = 1; x < 55; ++x) {
      img.set(x, 1, wood_l);
      img.set(x, 12, wood_d);
      if (hash01(x, 0, 3) > 0.8f) img.set(x, 6, wood_l);
    }
    fill_rect(img, 3, 3, 50, 8, shade(wood, -0.15f));
    for (int x = 3; x < 53; ++x) {
      img.set(x, 3, gold);
      img.set(x, 10, shade(gold, -0.3f));
    }
    // Gold on the left and a darker gold on the right, as on the top and bottom, make the frame
    // look lit from the upper left. This loop runs second, so it decides the four corners.
    for (int y = 3; y < 11; ++y) {
      img.set(3, y, gold);
      img.set(52, y, shade(gold, -0.3f));
    }
    outline(img);
    return Picture{std::move(img), {28, 7}};
  });
}

}  // namespace art
