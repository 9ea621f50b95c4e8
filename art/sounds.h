// Every sound of 青萍岚汐, synthesized at start-up (the game ships no sound files): a gentle
// pentatonic loop of guqin plucks, a bamboo flute and a soft drone, and the short effects.
//
// `sound(name)` makes the clip the first time it is asked for and keeps it for the whole run; the
// synthesis uses fixed seeds, so a clip is the same on every start. Clips are mono, at
// eng::kSampleRate, with samples in [-1, 1].
#pragma once
#include <future>
#include <span>
#include <string_view>

#include "engine/audio.h"

namespace art {

// The names of the clips (the game's own words for its sound players).
inline constexpr std::string_view kMusic = "背景音乐";           // looping background music (about 53 s)
inline constexpr std::string_view kSoundPlaceTile = "放置地块";  // a painted terrain tile settles
inline constexpr std::string_view kSoundPlaceUnit = "放置单位";  // a unit appears: a rising chime
inline constexpr std::string_view kSoundHit = "人物受击";        // a cultivator or monster is struck
inline constexpr std::string_view kSoundBuildingHit = "建筑受击";// a building is struck
inline constexpr std::string_view kSoundClick = "鼠标点击";      // every mouse press: a woodblock tick
inline constexpr std::string_view kSoundRefuse = "禁止放置";     // a refused placement
inline constexpr std::string_view kSoundBreakthrough = "突破";   // a realm breakthrough
inline constexpr std::string_view kSoundDeath = "单位死亡";      // a unit dies
inline constexpr std::string_view kSoundBlast = "爆炸";          // blasts, bombs, self-destruct
inline constexpr std::string_view kSoundThunder = "雷击";        // thunder and tribulation strikes
inline constexpr std::string_view kSoundPickup = "拾取";         // spirit stones or a gift gained
inline constexpr std::string_view kSoundPanelOpen = "打开面板";  // a panel opens
inline constexpr std::string_view kSoundPanelClose = "关闭面板"; // a panel closes
inline constexpr std::string_view kSoundCast = "施法";           // a spell or staff shot
inline constexpr std::string_view kSoundSlash = "剑光";          // a sword strike

// Every name above, music first.
std::span<const std::string_view> sound_names();

// The clip of that name (nullptr for an unknown name). The music has loop = true.
eng::SoundRef sound(std::string_view name);

// The music, made once on a thread of its own from the first call (of this or of sound(kMusic)).
std::shared_future<eng::SoundRef> music_async();
// The music made afresh, on the caller's thread (the benchmark's).
eng::SoundRef synthesize_music();

// Synthesizes every effect once and starts the music (the loader's background work; the benchmark
// times it).
void build_all_sounds();

}  // namespace art
