// The lock over every cache, and the loader's "paint everything now".
#include "art/cache.h"
#include "art/sprites.h"

namespace art {

// The mutex is a function-local static, so it is built on the first call and is ready even for a
// CacheBase constructed during static initialisation in another source file. It is recursive so
// that a thread already holding it, as reset_caches does while it calls clear(), can take it again
// without deadlock.
std::recursive_mutex& cache_lock() {
  static std::recursive_mutex m;
  return m;
}

namespace {
// Holds plain pointers and owns nothing: a registered cache has to stay alive for as long as
// reset_caches may run.
std::vector<CacheBase*>& registry() {
  static std::vector<CacheBase*> all;
  return all;
}
}  // namespace

// Registration happens under the lock because push_back may move the vector's storage while
// another thread walks it in reset_caches.
CacheBase::CacheBase() {
  std::lock_guard<std::recursive_mutex> g(cache_lock());
  registry().push_back(this);
}

void reset_caches() {
  std::lock_guard<std::recursive_mutex> g(cache_lock());
  for (CacheBase* c : registry()) c->clear();
}

// The returned pictures are dropped here; the arguments matter, since they decide which variants
// are painted ahead.
void build_all_pictures() {
  for (Terrain t : kTerrains) terrain_atlas(t);
  ground_atlas();
  for (int i = 0; i < kDecorationCount; ++i) decoration(i);
  for (int i = 0; i < kCloudCount; ++i) cloud(i);
  for (int i = 0; i < kTreeShadowCount; ++i) tree_shadow(i);
  for (int s = 0; s < int(SkinSet::Count); ++s)
    for (const SkinPalette& p : skin_palettes(SkinSet(s))) {
      skin_pack(p);
      portrait(p);
    }
  unit_shadow();
  flying_cloud();
  foot_ring();
  footsteps();
  star_mark();
  // Weapon images are numbered from 1, so the upper bound is inclusive and a kind with no images
  // is skipped.
  for (int k = 0; k < 3; ++k)
    for (int n = 1; n <= weapon_images(WeaponKind(k)); ++n) weapon(WeaponKind(k), n);
  blade_light();
  for (int look : kSwordLightLooks) sword_light(look);
  for (int m = 0; m < int(Monster::Count); ++m)
    for (MonsterClip c : {MonsterClip::Idle, MonsterClip::Walk, MonsterClip::Attack}) monster_sheet(Monster(m), c);
  monster_bolt();
  bird();
  insect();
  for (CatClip c : {CatClip::Walk, CatClip::Lick, CatClip::Meow, CatClip::Sleep, CatClip::Lie}) cat(c);
  // Factions 1 to 5 pass false and 6 to 8 pass true, each with its own roof colour, which makes
  // eight pictures per building.
  for (int b = 0; b < int(Building::Count); ++b)
    for (int faction = 1; faction <= 8; ++faction)
      building_picture(Building(b), faction >= 6, faction_roof_colour(faction));
  for (int k = 1; k <= 10; ++k) flag(k);
  building_fire();
  beast_nest();
  beast_nest_construction();
  name_plate();
  for (int i = 0; i < int(Item::Count); ++i) item(Item(i));
  chest_open(false);
  chest_open(true);
  for (Item p : {Item::FoundationPill, Item::GatherQiPill, Item::BreakStagePill}) pill_idle(p);
  for (int b = 0; b < int(Bolt::Count); ++b) {
    bolt(Bolt(b));
    bolt_burst(Bolt(b));
  }
  for (int n = 1; n <= kAreaBlasts; ++n) {
    area_blast(n);
    staff_shot(n, false);
    staff_shot(n, true);
  }
  for (int t = 0; t < 3; ++t) group_blast(t);
  for (int h = 0; h < int(Hazard::Count); ++h) hazard(Hazard(h));
  for (int e = 0; e < int(Effect::Count); ++e) effect(Effect(e));
  for (std::string_view n : icon_names()) icon(n);
  lock_icon();
  for (std::string_view n : head_icon_names()) head_icon(n);
  for (int i = 0; i < kEmoteCount; ++i) emote(i);
  // These bounds are literals, unlike the loops that end at Count, so a new PanelStyle or
  // ButtonState value is reached only after its bound is raised.
  for (int s = 0; s < 4; ++s) panel(PanelStyle(s));
  for (int s = 0; s < 4; ++s) button_frame(ButtonState(s));
  tab_frame(false);
  tab_frame(true);
  slider_track();
  slider_knob();
  close_button();
  rating_star(false);
  rating_star(true);
  for (int s = 0; s < int(GearSlot::Count); ++s) gear_slot(GearSlot(s));
  loader_backdrop();
  ascension_backdrop();
}

}  // namespace art
