// What a cultivator shows besides its skin and weapon: the shadow under its feet, the dust of its
// steps, the star mark, the flying cloud of 元婴 and 化神, the faction halo (tinted by its sect side),
// the four effect sprites, the emotes, the head icons and the cast flash. Every school wears them: the core puts
// them on once, as it builds the scene.
#include "art/sprites.h"
#include "engine/sprite.h"
#include "game/world/textures.h"
#include "game/units/cultivator.h"

namespace game {

namespace {

// A still picture with its own origin on the node's position.
void 穿上(eng::Sprite2D* s, const art::Picture& pic) {
  if (!s) return;
  s->texture = 贴图(pic.image);
  s->centered = false;
  s->offset = {-float(pic.origin.x), -float(pic.origin.y)};
}

// A sheet whose frames a clip steps (or that shows its first frame).
void 穿上(eng::Sprite2D* s, const art::SpriteSheet& sheet) {
  if (!s) return;
  s->texture = 贴图(sheet.image);
  s->hframes = std::max(1, sheet.frames);
  s->frame = 0;
  s->centered = false;
  s->offset = {-float(sheet.origin.x), -float(sheet.origin.y)};
}

// The head icons are painted at the size a scale of 0.3 gives them; their holder magnifies by the
// inverse, so that each routine's scale (0.25 to 0.5) keeps the sizes of the icons to one another.
constexpr float k图标画幅比 = 1.f / 0.3f;

}  // namespace

void Unit::装配图画() {
  // The unit's position is its feet, as for every walker: the skins stand on it.
  for (auto* group : {&待机时皮肤, &打坐时皮肤})
    for (皮肤精灵* s : *group)
      if (s) {
        s->centered = false;
        s->offset = {-float(art::kCultivatorOrigin.x), -float(art::kCultivatorOrigin.y)};
      }
  for (皮肤精灵* s : 角色移动时皮肤)
    if (s) {
      s->centered = false;
      s->offset = {-float(art::kCultivatorOrigin.x), -float(art::kCultivatorOrigin.y)};
    }
  穿上(dynamic_cast<eng::Sprite2D*>(节点.角色阴影), art::unit_shadow());
  穿上(dynamic_cast<eng::Sprite2D*>(节点.星标), art::star_mark());
  if (auto* star = dynamic_cast<eng::Node2D*>(节点.星标)) star->position = {0, -31};
  穿上(dynamic_cast<eng::Sprite2D*>(节点.单位祥云), art::flying_cloud());
  穿上(dynamic_cast<eng::Sprite2D*>(节点.光环), art::foot_ring());
  if (节点.移动时) 穿上(dynamic_cast<eng::Sprite2D*>(节点.移动时->find_child("脚步")), art::footsteps());
  穿上(dynamic_cast<eng::Sprite2D*>(节点.单位提升修为图包), art::effect(art::Effect::CultivationGain));
  穿上(dynamic_cast<eng::Sprite2D*>(节点.单位突破图包), art::effect(art::Effect::Breakthrough));
  穿上(dynamic_cast<eng::Sprite2D*>(节点.单位回血图包), art::effect(art::Effect::Heal));
  穿上(dynamic_cast<eng::Sprite2D*>(节点.单位增寿图包), art::effect(art::Effect::Lifespan));
  if (auto* flash = dynamic_cast<eng::Sprite2D*>(节点.攻击时); flash && flash->texture == eng::kNoTexture)
    穿上(flash, art::effect(art::Effect::HitFlash));
  // The emotes float in a bubble above the head; the head icons likewise.
  if (auto* bubble = dynamic_cast<eng::Node2D*>(节点.表情包)) {
    bubble->position = {0, -38};
    int i = 0;
    for (auto& c : bubble->children())
      if (auto* s = dynamic_cast<eng::Sprite2D*>(c.get())) {
        s->texture = 贴图(art::emote(i % art::kEmoteCount));
        ++i;
      }
  }
  if (节点.输入框) 节点.输入框->position = {0, -52};
  if (auto* holder = dynamic_cast<eng::Node2D*>(节点.单位头顶图标)) {
    holder->position = {0, -38};
    holder->scale = {k图标画幅比, k图标画幅比};
  }
}

eng::TextureId 头顶图标画(std::string_view 图标名) { return 贴图(art::head_icon(图标名)); }

}  // namespace game
