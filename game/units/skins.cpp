// Skin packs: one pack drawn at birth and worn for life. The save keeps the pack itself (its three
// sheet paths), not its place in the school's list, so a reloaded unit wears what it wore.

#include <array>
#include <mutex>
#include <unordered_map>

#include "art/sprites.h"
#include "engine/parallel.h"
#include "engine/services.h"
#include "engine/tree.h"
#include "game/world/textures.h"
#include "game/units/cultivator.h"

namespace game {

namespace {
// A sheet's path in its pieces: root, figure, "/", colour, "/", pose folder, "/", file.
std::array<std::string_view, 8> 路径各段(const 流派档案& a, const 皮肤包& p, std::string_view pose_folder) {
  std::string_view file = a.皮肤文件;
  if (pose_folder == "待机" && !p.待机文件.empty()) file = p.待机文件;
  else if (pose_folder == "走路" && !p.移动文件.empty()) file = p.移动文件;
  else if (pose_folder == "打坐" && !p.打坐文件.empty()) file = p.打坐文件;
  return {a.皮肤根, p.身体, "/", p.颜色, "/", pose_folder, "/", file};
}
}  // namespace

std::string 流派档案::皮肤路径(const 皮肤包& p, std::string_view pose_folder) const {
  std::string s;
  s.reserve(96);
  for (std::string_view part : 路径各段(*this, p, pose_folder)) s += part;
  return s;
}

bool 流派档案::是皮肤路径(std::string_view path, const 皮肤包& p, std::string_view pose_folder) const {
  for (std::string_view part : 路径各段(*this, p, pose_folder)) {
    if (!path.starts_with(part)) return false;
    path.remove_prefix(part.size());
  }
  return path.empty();
}

namespace {
// Every sheet path a school can wear, and the painted sheet behind it; the textures are made the
// first time a unit wears them (on the canvas of the time).
// A path's texture is remembered for the canvas it was made on (a load dresses eight hundred units:
// each pose of each is one lookup here, not a walk through the art's caches).
struct 图集来源 {
  art::SkinSet 套;
  size_t 序号;
  art::Clip 姿势;
  uint64_t 画布 = 0;  // the canvas `贴图` was made for; 0: none yet
  eng::TextureId 贴图 = eng::kNoTexture;
};
struct 路径哈希 {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
std::unordered_map<std::string, 图集来源, 路径哈希, std::equal_to<>>& 图集表() {
  static std::unordered_map<std::string, 图集来源, 路径哈希, std::equal_to<>> t;
  return t;
}

std::mutex 图集锁;  // units made on several threads at once (a world built from its file) look here too

eng::TextureId 查找皮肤贴图(std::string_view path) {
  eng::LockOnSharedThread hold(图集锁);
  auto it = 图集表().find(path);
  if (it == 图集表().end()) return eng::kNoTexture;
  图集来源& src = it->second;
  const uint64_t canvas = eng::canvas().serial();
  if (src.画布 == canvas) return src.贴图;
  const auto palettes = art::skin_palettes(src.套);
  if (src.序号 >= palettes.size()) return eng::kNoTexture;
  const art::SkinPack pack = art::skin_pack(palettes[src.序号]);
  const art::SpriteSheet* sheet = src.姿势 == art::Clip::Idle ? pack.idle
                                  : src.姿势 == art::Clip::Walk ? pack.walk
                                                                 : pack.meditate;
  // The shared picture cache knows which canvas holds which texture.
  src.画布 = canvas;
  src.贴图 = 贴图(sheet->image);
  return src.贴图;
}
}  // namespace

void 登记皮肤图集(const 流派档案& 档案, art::SkinSet 套) {
  for (size_t i = 0; i < 档案.皮肤包表.size(); ++i) {
    const 皮肤包& p = 档案.皮肤包表[i];
    图集表().try_emplace(档案.皮肤路径(p, "待机"), 图集来源{套, i, art::Clip::Idle});
    图集表().try_emplace(档案.皮肤路径(p, "走路"), 图集来源{套, i, art::Clip::Walk});
    图集表().try_emplace(档案.皮肤路径(p, "打坐"), 图集来源{套, i, art::Clip::Meditate});
  }
  if (!皮肤贴图查找) 皮肤贴图查找 = 查找皮肤贴图;
}

void Unit::随机皮肤() {
  const auto& packs = 档案().皮肤包表;
  if (packs.empty() || !tree()) return;
  const 皮肤包& p = packs[tree()->rng().pick(packs.size())];
  const 流派档案& a = 档案();
  选择的皮肤包 = {a.皮肤路径(p, "待机"), a.皮肤路径(p, "走路"), a.皮肤路径(p, "打坐")};
  应用皮肤(选择的皮肤包);
}

void Unit::重新应用皮肤() {
  // A save's pack is worn only when it is one of the school's own: a record naming other sheets goes
  // back to the empty record the unit was born with.
  if (选择的皮肤包.为空()) return;
  const 流派档案& a = 档案();
  for (const 皮肤包& p : a.皮肤包表) {
    if (a.是皮肤路径(选择的皮肤包.待机, p, "待机") && a.是皮肤路径(选择的皮肤包.移动, p, "走路") &&
        a.是皮肤路径(选择的皮肤包.打坐, p, "打坐")) {
      应用皮肤(选择的皮肤包);
      return;
    }
  }
  选择的皮肤包 = {};
}

void Unit::应用皮肤(const 皮肤记录& 包) {
  // One lookup per pose, however many sprites wear it (a load dresses eight hundred units at once).
  auto dress = [](auto& sprites, const std::string& path) {
    const std::optional<eng::TextureId> tex =
        皮肤贴图查找 ? std::optional<eng::TextureId>(皮肤贴图查找(path)) : std::nullopt;
    std::string_view kept = path;  // after the first sprite: the path as the sprites keep it
    for (皮肤精灵* s : sprites)
      if (s) {
        s->设置图集(kept, tex);
        kept = s->图集路径;
      }
  };
  dress(待机时皮肤, 包.待机);
  dress(角色移动时皮肤, 包.移动);
  dress(打坐时皮肤, 包.打坐);
}

}  // namespace game
