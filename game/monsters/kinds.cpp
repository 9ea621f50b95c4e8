// The monster kinds side by side: each is a profile of the one monster family, and a prefab.

#include <memory>

#include "engine/scene_archive.h"
#include "game/combat/monster_bolt.h"
#include "game/monsters/kinds.h"
#include "game/monsters/monster.h"

namespace game {

namespace {

// ---- breakthroughs ---------------------------------------------------------------------------------
constexpr 怪物突破行 k蝠妖突破{怪物境界::筑基, 30, 80, 1.0f, 300, k怪物01远程02, "单位突破境界"};
// Added to the figures in 海渊(), the gains give 80 + 80 = 160 attack and 240 + 200 = 440 health.
constexpr 怪物突破行 k海渊突破{怪物境界::元婴, 80, 200, 1.6f, 5000, k怪物03范围02, "单位突破境界(金丹以上)"};
constexpr 怪物突破行 k螃蟹突破{怪物境界::金丹, 40, 150, 1.0f, 1300, {}, "单位突破境界(金丹以上)"};
constexpr 怪物突破行 k巨灵突破{怪物境界::化神, 130, 430, 1.6f, 10000, {}, "单位突破境界(金丹以上)"};

// ---- profiles ----------------------------------------------------------------------------------------
constexpr 怪物档案 蝠妖() {
  // 攻击 stays null here and is filled in by 带形式; every other field not set below keeps its default
  // from 怪物档案.
  怪物档案 a;
  a.名称 = "紫翼蝠妖";
  a.预制键 = k紫翼蝠妖预制;
  a.物种组 = "紫色飞行怪物";
  a.外观 = art::Monster::Bat;
  a.境界 = 怪物境界::练气;
  a.血量 = 80;
  a.攻击力 = 15;
  a.攻击范围 = 80;
  a.修为 = 200;
  a.总灵石 = 100;
  a.寿命 = 10;
  a.寿命上限 = 150;
  a.随机寿命下限 = 140;
  a.随机寿命上限 = 150;
  a.武器路径 = k怪物01远程01;
  a.分界 = 80;
  a.高掷 = 高掷行为::突破;
  // The profile keeps only the address, which stays valid because the row has static storage.
  a.突破 = &k蝠妖突破;
  a.飘字高度 = 15;
  a.步进阈值 = 0.05f;
  a.初始缩放 = 0.85f;
  return a;
}

constexpr 怪物档案 海渊() {
  怪物档案 a;
  a.名称 = "海渊之主";
  a.预制键 = k海渊之主预制;
  a.物种组 = "蓝色海底怪物";
  a.外观 = art::Monster::SeaLord;
  a.境界 = 怪物境界::金丹;
  a.血量 = 240;
  a.攻击力 = 80;
  a.攻击范围 = 80;
  a.修为 = 1500;
  a.总灵石 = 900;
  a.寿命 = 230;
  // Holds only until start-up: 随机寿命 overwrites it with a draw from 450 to 480 for a new monster,
  // while a reloaded one keeps its saved limit.
  a.寿命上限 = 400;
  a.随机寿命下限 = 450;
  a.随机寿命上限 = 480;
  a.武器路径 = k怪物03范围01;
  a.分界 = 80;
  a.高掷 = 高掷行为::突破;
  a.突破 = &k海渊突破;
  a.飘字高度 = 22;
  a.步进阈值 = 0.01f;
  a.先登记细节 = false;
  a.确认组重入 = false;
  a.自爆避让同族 = true;
  a.初始缩放 = 1.3f;
  return a;
}

constexpr 怪物档案 妖神() {
  怪物档案 a;
  a.名称 = "三昧妖神";
  a.预制键 = k三昧妖神预制;
  a.物种组 = "三昧妖尊";
  a.外观 = art::Monster::FireGod;
  a.境界 = 怪物境界::化神;
  a.血量 = 900;
  a.攻击力 = 260;
  a.攻击范围 = 120;
  a.修为 = 6000;
  a.总灵石 = 100;
  a.寿命 = 550;
  a.寿命上限 = 950;
  a.随机寿命下限 = 900;
  a.随机寿命上限 = 950;
  a.武器路径 = k怪物04远程01;
  a.分界 = 50;
  // With no 突破 row beside it, 装载武器 accepts no saved attack path except 武器路径 and puts that one back
  // for anything else.
  a.高掷 = 高掷行为::待机;
  a.飘字高度 = 15;
  a.步进阈值 = 0.01f;
  a.同距取后 = true;
  a.确认组重入 = false;
  a.击退设状态 = false;
  a.初始缩放 = 1.3f;
  return a;
}

// The strikers: what they share with the crab, then each one's own values.
constexpr 怪物档案 近战() {
  // 武器路径 is left empty, so 装载武器 leaves 武器槽 null for the strikers.
  怪物档案 a;
  a.分界 = 80;
  a.高掷 = 高掷行为::突破;
  a.攻击范围 = 25;
  a.飘字高度 = 20;
  a.步进阈值 = 0.01f;
  a.先登记细节 = false;
  a.确认组重入 = false;
  a.击退设状态 = false;
  a.会自爆 = false;
  return a;
}

constexpr 怪物档案 螃蟹() {
  怪物档案 a = 近战();
  a.名称 = "龙鳞力士";
  a.预制键 = k龙鳞力士预制;
  a.物种组 = "红色螃蟹怪物";
  a.外观 = art::Monster::Crab;
  a.境界 = 怪物境界::筑基;
  a.血量 = 120;
  a.攻击力 = 40;
  a.修为 = 500;
  a.总灵石 = 300;
  a.寿命 = 100;
  a.寿命上限 = 250;
  a.随机寿命下限 = 250;
  a.随机寿命上限 = 260;
  a.突破 = &k螃蟹突破;
  a.初始缩放 = 0.9f;
  return a;
}

constexpr 怪物档案 炎钳() {
  // Copies the whole crab, so the species group, health, lifespan and breakthrough row follow any
  // change made in 螃蟹().
  怪物档案 a = 螃蟹();
  a.名称 = "炎钳魔";
  a.预制键 = k炎钳魔预制;
  a.外观 = art::Monster::FlameCrab;
  a.标签带级 = false;
  a.击退设状态 = true;
  a.击退距离 = 6;
  a.步进阈值 = 0.05f;
  // A variant saved while dying of a blow therefore rejoins its groups in 完成离世 until it is freed.
  a.阵亡离组 = false;
  a.击杀总清目标 = true;
  a.击杀后待机 = 击杀待机::奖励后;
  a.变体 = true;
  return a;
}

constexpr 怪物档案 巨灵() {
  怪物档案 a = 近战();
  a.名称 = "磐岗巨灵";
  a.预制键 = k磐岗巨灵预制;
  a.物种组 = "磐岗巨灵";
  a.外观 = art::Monster::RockGiant;
  a.境界 = 怪物境界::元婴;
  a.血量 = 500;
  a.攻击力 = 130;
  a.攻击范围 = 40;
  a.修为 = 3000;
  a.总灵石 = 1000;
  a.寿命 = 380;
  a.寿命上限 = 580;
  a.随机寿命下限 = 580;
  a.随机寿命上限 = 650;
  a.分界 = 50;
  a.高掷 = 高掷行为::待机后突破;
  a.突破 = &k巨灵突破;
  a.击杀总清目标 = true;
  a.初始缩放 = 1.3f;
  return a;
}

constexpr 怪物档案 火尊() {
  怪物档案 a = 近战();
  a.名称 = "燃火妖尊";
  a.预制键 = k燃火妖尊预制;
  // The same group name as in 妖神(), so both kinds count as one species.
  a.物种组 = "三昧妖尊";
  a.外观 = art::Monster::FireLord;
  a.境界 = 怪物境界::化神;
  a.血量 = 900;
  a.攻击力 = 270;
  a.攻击范围 = 40;
  a.修为 = 6000;
  a.总灵石 = 3000;
  a.寿命 = 550;
  a.寿命上限 = 900;
  a.随机寿命下限 = 900;
  a.随机寿命上限 = 950;
  a.分界 = 50;
  a.高掷 = 高掷行为::待机;
  a.击杀后待机 = 击杀待机::奖励前;
  a.初始缩放 = 1.3f;
  return a;
}

// A profile with its attack form (the forms are objects of the program, taken at first use).
怪物档案 带形式(怪物档案 a, const 怪物攻击层& form) {
  // The form must outlive the profile. Its address matters too: 搭建场景 compares it with 怪物飞弹形式() to
  // choose the bat's scene, and saved_fields with 怪物近战形式() to add a field.
  a.攻击 = &form;
  return a;
}

}  // namespace

const 怪物档案& 紫翼蝠妖档案() {
  // Built once, on the first call, and kept at one address, because each monster holds a pointer
  // to its profile and not a copy.
  static const 怪物档案 a = 带形式(蝠妖(), 怪物飞弹形式());
  return a;
}
const 怪物档案& 海渊之主档案() {
  static const 怪物档案 a = 带形式(海渊(), 怪物范围形式());
  return a;
}
const 怪物档案& 三昧妖神档案() {
  static const 怪物档案 a = 带形式(妖神(), 怪物高位飞弹形式());
  return a;
}

const 怪物档案& 龙鳞力士档案() {
  static const 怪物档案 a = 带形式(螃蟹(), 怪物近战形式());
  return a;
}
const 怪物档案& 炎钳魔档案() {
  // Shares the crab's form object; 变体 in the profile is what tells the two apart.
  static const 怪物档案 a = 带形式(炎钳(), 怪物近战形式());
  return a;
}
const 怪物档案& 磐岗巨灵档案() {
  static const 怪物档案 a = 带形式(巨灵(), 怪物近战形式());
  return a;
}
const 怪物档案& 燃火妖尊档案() {
  static const 怪物档案 a = 带形式(火尊(), 怪物近战形式());
  return a;
}

void 注册怪物预制体() {
  auto& reg = eng::PrefabRegistry::instance();
  for (const 怪物档案* a : {&紫翼蝠妖档案(), &海渊之主档案(), &三昧妖神档案(), &龙鳞力士档案(), &炎钳魔档案(),
                           &磐岗巨灵档案(), &燃火妖尊档案()}) {
    // The pointer is captured by value and refers to a function's static, so the factory can run
    // long after this loop ends.
    reg.add(std::string(a->预制键), [a] {
      auto m = std::make_unique<怪物单位>(*a);
      m->set_prefab_key(std::string(a->预制键));
      return std::unique_ptr<eng::Node>(std::move(m));
    });
  }
}

}  // namespace game
