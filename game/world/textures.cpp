#include "game/world/textures.h"

#include <map>
#include <mutex>
#include <tuple>

#include "engine/parallel.h"
#include "engine/services.h"

namespace game {

namespace {
// Keyed by canvas as well (by its serial: a later canvas may take a freed one's address): a test
// that swaps the canvas must not draw with another canvas's ids.
std::map<std::pair<uint64_t, const eng::Image*>, eng::TextureId>& texture_cache() {
  static std::map<std::pair<uint64_t, const eng::Image*>, eng::TextureId> m;
  return m;
}
std::map<std::tuple<uint64_t, const art::SpriteSheet*, std::string>, std::shared_ptr<const eng::SpriteFrames>>&
frames_cache() {
  static std::map<std::tuple<uint64_t, const art::SpriteSheet*, std::string>, std::shared_ptr<const eng::SpriteFrames>> m;
  return m;
}
// Objects made on several threads at once (a world built from its file) take their pictures here
// too, one thread at a time: a canvas only keeps the picture then (its textures are made where it
// is first drawn, on the window's thread).
std::recursive_mutex& 缓存锁() {
  static std::recursive_mutex m;
  return m;
}
}  // namespace

eng::TextureId 贴图(const eng::Image& img) {
  eng::Canvas& canvas = eng::canvas();
  auto key = std::make_pair(canvas.serial(), &img);
  // A thread of such a build remembers what it was given: it takes the lock once per picture.
  thread_local std::map<std::pair<uint64_t, const eng::Image*>, eng::TextureId> seen;
  const bool shared = eng::on_shared_thread();
  if (shared)
    if (auto it = seen.find(key); it != seen.end()) return it->second;
  eng::LockOnSharedThread hold(缓存锁());
  auto& cache = texture_cache();
  auto it = cache.find(key);
  if (it != cache.end()) {
    if (shared) seen.emplace(key, it->second);
    return it->second;
  }
  const eng::TextureId id = canvas.create_texture(img);
  cache.emplace(key, id);
  if (shared) seen.emplace(key, id);
  return id;
}

std::shared_ptr<const eng::SpriteFrames> 帧组(const art::SpriteSheet& sheet, std::string_view clip) {
  eng::LockOnSharedThread hold(缓存锁());
  auto key = std::make_tuple(eng::canvas().serial(), &sheet, std::string(clip));
  auto& cache = frames_cache();
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  auto f = std::make_shared<eng::SpriteFrames>();
  f->add_sheet(std::string(clip), 贴图(sheet.image), {float(sheet.frame_w), float(sheet.frame_h)}, sheet.frames,
               sheet.fps > 0 ? sheet.fps : 10, sheet.loop);
  cache.emplace(key, f);
  return f;
}

}  // namespace game
