// The draw walk passes over what cannot show (units off screen, subtrees of clip players and timers):
// a full world at war draws exactly the same commands with the walk entering every subtree, from
// views all over the map; and each kind of unit, every part of it shown, draws only inside the box
// its bounds give.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "bench/full_world.h"
#include "engine/camera.h"
#include "engine/draw.h"
#include "engine/services.h"
#include "engine/sprite.h"
#include "game/units/cultivator.h"
#include "game/units/unit_base.h"

namespace {

// Keeps every draw as it came, to compare two frames command by command.
struct CommandCanvas final : eng::Canvas {
  // One record shape serves all four kinds: 0 texture, 1 rectangle, 2 line, 3 text. Fields without
  // a use of their own are borrowed: `texture` holds the filled flag of a rectangle and the font
  // size of a text, and `src.position.x` holds the width of a line.
  struct Command {
    int kind;
    eng::TextureId texture;
    eng::Rect2 src, dst;
    eng::Color color;
    bool flip;
    std::string text;
    bool operator==(const Command& o) const {
      // The key is a tuple of references into the two commands, so nothing is copied. Floats
      // compare exactly, with no tolerance, so both walks must compute identical positions and
      // colors.
      auto key = [](const Command& c) {
        return std::tie(c.kind, c.texture, c.src.position.x, c.src.position.y, c.src.size.x, c.src.size.y,
                        c.dst.position.x, c.dst.position.y, c.dst.size.x, c.dst.size.y, c.color.r, c.color.g,
                        c.color.b, c.color.a, c.flip, c.text);
      };
      return key(*this) == key(o);
    }
  };
  // Answers texture and text sizes, so that this canvas only has to record.
  eng::NullCanvas sizes;
  std::vector<Command> commands;
  eng::Vec2 size{1280, 720};

  eng::TextureId create_texture(const eng::Image& img) override { return sizes.create_texture(img); }
  eng::Vec2i texture_size(eng::TextureId id) const override { return sizes.texture_size(id); }
  // Clearing here keeps the commands of one frame from running into the next.
  void begin_frame(eng::Color) override { commands.clear(); }
  void end_frame() override {}
  void draw_texture(eng::TextureId id, eng::Rect2 src, eng::Rect2 dst, eng::Color c, bool flip) override {
    commands.push_back({0, id, src, dst, c, flip, {}});
  }
  void draw_rect(eng::Rect2 r, eng::Color c, bool filled) override { commands.push_back({1, filled, {}, r, c, false, {}}); }
  void draw_line(eng::Vec2 a, eng::Vec2 b, eng::Color c, float w) override {
    // A line is kept as the box around its ends, so the screen and bounds tests treat it like the
    // other kinds. From (10,5) to (4,9) it becomes position (4,5), size (6,4).
    const eng::Vec2 lo{std::min(a.x, b.x), std::min(a.y, b.y)}, hi{std::max(a.x, b.x), std::max(a.y, b.y)};
    commands.push_back({2, 0, {{w, 0}, {}}, {lo, hi - lo}, c, false, {}});
  }
  void draw_text(eng::Vec2 at, std::string_view s, const eng::TextStyle& st) override {
    commands.push_back({3, st.size, {}, {at, sizes.measure_text(s, st.size)}, st.color, false, std::string(s)});
  }
  eng::Vec2 measure_text(std::string_view s, int px) override { return sizes.measure_text(s, px); }
  void set_clip(eng::Rect2) override {}
  eng::Vec2 surface_size() const override { return size; }

  // The commands that reach the screen (a damage number of a unit far off is drawn off it, and only
  // the whole walk goes that far).
  std::vector<Command> on_screen(const std::vector<Command>& all) const {
    // Order is kept, since the frames are compared index by index. Touching an edge counts as on
    // screen: with a width of 1280, a command starting at x 1280 stays and one at 1281 goes.
    std::vector<Command> out;
    for (const Command& c : all)
      if (c.dst.position.x <= size.x && c.dst.position.y <= size.y && c.dst.end().x >= 0 && c.dst.end().y >= 0)
        out.push_back(c);
    return out;
  }
  std::vector<Command> frame(eng::SceneTree& tree, const eng::Camera2D* cam, eng::DrawWalk how) {
    begin_frame({});
    eng::draw_tree(tree, *this, cam, how);
    // Returned as a copy, because the next call clears `commands` while the caller still holds
    // this frame.
    return commands;
  }
};

// The recording canvas is also the canvas service, so it must be set before a world is built. It
// is taken out again in TearDown, before the member itself is destroyed.
class DrawWalk : public ::testing::Test {
 protected:
  void SetUp() override { eng::set_services({nullptr, &canvas, nullptr}); }
  void TearDown() override { eng::set_services({}); }
  CommandCanvas canvas;
};

TEST_F(DrawWalk, AWorldAtWarDrawsTheSameWithTheWalkEnteringEverySubtree) {
  bench_world::设置 s;
  s.修士 = 240;
  s.怪物 = 40;
  s.交战 = true;
  bench_world::满世界 w(s, 3);
  eng::Camera2D* cam = eng::current_camera(*w.tree);
  ASSERT_NE(cam, nullptr);
  int compared = 0;
  // Each round looks through 3 zooms, 9 columns and 7 rows, which is 189 views, or 756 over the
  // four rounds.
  for (int round = 0; round < 4; ++round) {
    w.走(1.5);  // moving, fighting, dying: the pictures change between rounds
    for (const float zoom : {1.f, 2.5f, 4.f})
      for (float x = -700; x <= 3200; x += 450)
        for (float y = -1100; y <= 1500; y += 400) {
          cam->position = {x, y};
          cam->zoom = zoom;
          cam->viewport_size = canvas.size;
          // The world does not step between the two frames, so any difference comes from the walk
          // alone.
          const auto whole = canvas.on_screen(canvas.frame(*w.tree, cam, {.whole = true}));
          const auto skipping = canvas.on_screen(canvas.frame(*w.tree, cam, {}));
          // The sizes must match before the loop below may index both lists.
          ASSERT_EQ(skipping.size(), whole.size()) << "round " << round << " at " << x << "," << y << " zoom " << zoom;
          for (size_t i = 0; i < whole.size(); ++i)
            ASSERT_TRUE(skipping[i] == whole[i]) << "command " << i << " at " << x << "," << y << " zoom " << zoom;
          compared += int(whole.size());
        }
  }
  // Two empty frames are equal too, so without this floor the test could pass having compared
  // nothing.
  EXPECT_GT(compared, 10000) << "the views saw too little to compare";
}

// Shows every canvas item below `n` and fills each rename box with the longest name it takes.
void show_every_part(eng::Node& n) {
  for (size_t i = 0; i < n.child_count(); ++i) {
    eng::Node* c = n.child(i);
    if (auto* item = dynamic_cast<eng::CanvasItem*>(c)) item->visible = true;
    if (auto* box = dynamic_cast<game::改名输入框*>(c)) {
      box->text.clear();
      // Each pass adds one character of several bytes, so the limit is reached in characters and
      // not in bytes.
      for (size_t k = 0; k < game::改名输入框::最大字数; ++k) box->text += "龘";
      box->获得焦点();
    }
    // Descends through every child, also those that are not canvas items themselves, since items
    // may sit below them.
    show_every_part(*c);
  }
}

TEST_F(DrawWalk, EachKindOfUnitDrawsOnlyWithinItsBounds) {
  bench_world::设置 s;
  s.修士 = 0;
  s.怪物 = 0;
  s.拾取物 = 0;
  bench_world::满世界 w(s, 5);
  eng::Camera2D* cam = eng::current_camera(*w.tree);
  ASSERT_NE(cam, nullptr);
  std::vector<std::string> kinds;
  for (const game::流派档案* p : game::已建流派()) kinds.emplace_back(p->预制键);
  // The second source is filtered to registered keys with the character prefix. A key found in
  // both sources is simply run twice.
  for (const game::生成条目& e : game::group_map())
    for (std::string_view k : e.预制体)
      if (k.starts_with("已完成人物/") && eng::PrefabRegistry::instance().has(k)) kinds.emplace_back(k);
  ASSERT_GT(kinds.size(), 5u);
  const eng::Vec2 at{820, 180};
  for (const std::string& key : kinds) {
    auto made = eng::instantiate(key);
    // The raw pointer is taken before `made` is moved into the tree and stays good, because only
    // the ownership moves. Prefabs that are not units are skipped.
    auto* unit = dynamic_cast<game::UnitBase*>(made.get());
    if (!unit) continue;
    SCOPED_TRACE(key);
    unit->position = at;
    game::当前单位根节点()->add_child_node(std::move(made));
    w.走(0.1);
    // Comes after the run, as a step could hide parts again; no step follows until the drawing is
    // done.
    show_every_part(*unit);
    for (const float zoom : {1.f, 4.f}) {
      cam->position = at;
      cam->zoom = zoom;
      cam->viewport_size = canvas.size;
      const auto with = canvas.frame(*w.tree, cam, {.whole = true});
      // The same view is drawn with the unit hidden, so whatever only the first frame holds is the
      // unit's own.
      unit->visible = false;
      const auto without = canvas.frame(*w.tree, cam, {.whole = true});
      unit->visible = true;
      eng::Rect2 b;
      unit->local_bounds(canvas, b);
      const eng::Vec2 lo = cam->world_to_screen(unit->to_global(b.position)), hi = cam->world_to_screen(unit->to_global(b.end()));
      // `j` walks the frame without the unit. With A X B against A B, A matches, X does not and is
      // the unit's, then B matches. This relies on the other commands keeping their order.
      size_t j = 0;
      int own = 0;
      for (const auto& c : with) {
        if (j < without.size() && c == without[j]) {
          ++j;
          continue;
        }
        ++own;
        EXPECT_TRUE(c.dst.position.x >= lo.x && c.dst.position.y >= lo.y && c.dst.end().x <= hi.x && c.dst.end().y <= hi.y)
            << "a draw at " << c.dst.position.x << "," << c.dst.position.y << " size " << c.dst.size.x << "x"
            << c.dst.size.y << " outside " << lo.x << "," << lo.y << " - " << hi.x << "," << hi.y << " zoom " << zoom;
      }
      EXPECT_GT(own, 3) << "the unit drew too little to judge";
    }
    // The unit is removed and the world run briefly before the next kind takes the same spot.
    unit->queue_free();
    w.走(0.02);
  }
}

}  // namespace
