// The mixer behind the audio device, driven by calling mix() as the audio thread would.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "platform/sdl/mixer.h"

namespace {

using eng::Bus;
using plat::Mixer;

// Each test drives a Mixer by hand: clip() wraps listed samples as a sound, play() starts a voice
// on a bus, and mix() pulls a block of frames, so voices move on only when a block is asked for. A
// voice keeps its place between blocks, which lets a test check where the next one starts. The
// last test differs: there a second thread mixes while the first one plays and stops voices.
eng::SoundRef clip(std::vector<float> samples, bool loop = false, std::string name = "c") {
  auto c = std::make_shared<eng::SoundClip>();
  c->name = std::move(name);
  c->samples = std::move(samples);
  c->loop = loop;
  return c;
}

std::vector<float> mix(Mixer& m, int frames, int channels = 2) {
  // Filled with 99, far outside the clamped range, so a sample that the mixer fails to write shows
  // up in the checks.
  std::vector<float> out(size_t(frames) * channels, 99.f);
  m.mix(out.data(), frames, channels);
  return out;
}

TEST(Mixer, BusVolumesAndMutesScaleAVoice) {
  struct Case {
    Bus voice_bus;
    float master_db, bus_db, voice_db;
    bool mute_master, mute_bus;
    // The clip holds 0.5 throughout and -6.0206 dB halves it, so master and bus both at that level
    // give 0.5 * 0.5 * 0.5 = 0.125.
    float expected;
  } cases[] = {
      {Bus::Effects, 0, 0, 0, false, false, 0.5f},
      {Bus::Effects, 0, -6.0206f, 0, false, false, 0.25f},
      {Bus::Music, -6.0206f, -6.0206f, 0, false, false, 0.125f},  // master and bus multiply
      {Bus::Effects, 0, 0, -6.0206f, false, false, 0.25f},          // the voice's own volume
      {Bus::Effects, 0, 0, 0, false, true, 0.f},
      {Bus::Music, 0, 0, 0, true, false, 0.f},
      {Bus::Effects, 0, -80.f, 0, false, false, 0.f},               // -80 dB is silence
      {Bus::Master, 0, -6.0206f, 0, false, false, 0.5f},            // the other buses do not touch master voices
  };
  for (const Case& c : cases) {
    Mixer m;
    m.set_bus_volume_db(Bus::Master, c.master_db);
    // A master voice has no second bus of its own, so the bus settings go to Music, where they
    // must leave the voice at 0.5.
    Bus other = c.voice_bus == Bus::Master ? Bus::Music : c.voice_bus;
    m.set_bus_volume_db(other, c.bus_db);
    m.set_bus_mute(Bus::Master, c.mute_master);
    m.set_bus_mute(other, c.mute_bus);
    // 64 samples outlast the 16 frames mixed, so no silence from an ended voice gets into the
    // comparison.
    m.play(clip(std::vector<float>(64, 0.5f)), c.voice_bus, c.voice_db);
    auto out = mix(m, 16);
    for (float s : out) ASSERT_NEAR(s, c.expected, 1e-4f) << int(c.voice_bus) << " " << c.bus_db;
  }
}

TEST(Mixer, AOneShotEndsAndFillsTheRestWithSilence) {
  Mixer m;
  auto v = m.play(clip({0.1f, 0.2f, 0.3f}), Bus::Effects);
  EXPECT_TRUE(m.is_playing(v));
  auto out = mix(m, 5, 1);
  EXPECT_NEAR(out[0], 0.1f, 1e-6f);
  EXPECT_NEAR(out[2], 0.3f, 1e-6f);
  EXPECT_EQ(out[3], 0.f);
  EXPECT_EQ(out[4], 0.f);
  // The voice is over as soon as the block that used it up returns; no reap() is needed first.
  EXPECT_FALSE(m.is_playing(v));
}

TEST(Mixer, AOneShotEndingExactlyAtABlocksEndIsOver) {
  Mixer m;
  auto v = m.play(clip({0.1f, 0.2f}), Bus::Effects);
  // Two frames use up both samples exactly. The end must be noticed in this block, not when the
  // next one finds nothing left.
  mix(m, 2, 1);
  EXPECT_FALSE(m.is_playing(v));
}

TEST(Mixer, ALoopWrapsAroundUntilStopped) {
  Mixer m;
  auto v = m.play(clip({0.1f, 0.2f, 0.3f}, true), Bus::Music);
  // Seven frames are two full rounds of three and one sample more, so the next block has to begin
  // at 0.2.
  auto out = mix(m, 7, 1);
  const float want[] = {0.1f, 0.2f, 0.3f, 0.1f, 0.2f, 0.3f, 0.1f};
  for (int i = 0; i < 7; ++i) EXPECT_NEAR(out[size_t(i)], want[i], 1e-6f) << i;
  out = mix(m, 1, 1);  // carries on where the last block stopped
  EXPECT_NEAR(out[0], 0.2f, 1e-6f);
  EXPECT_TRUE(m.is_playing(v));
  m.stop(v);
  EXPECT_FALSE(m.is_playing(v));
  EXPECT_EQ(mix(m, 4, 1), std::vector<float>(4, 0.f));
}

TEST(Mixer, VoicesSumAndTheSumIsClamped) {
  Mixer m;
  m.play(clip(std::vector<float>(8, 0.3f)), Bus::Effects);
  m.play(clip(std::vector<float>(8, 0.4f)), Bus::Music);
  EXPECT_NEAR(mix(m, 1, 1)[0], 0.7f, 1e-6f);
  // The first two voices have used one of their eight samples and still sound, so the sum is 0.7 +
  // 3 * 0.9 = 3.4 before it is clamped to 1.
  for (int i = 0; i < 3; ++i) m.play(clip(std::vector<float>(8, 0.9f)), Bus::Effects);
  EXPECT_EQ(mix(m, 1, 1)[0], 1.f);
}

TEST(Mixer, AFullMixerDropsTheOldestOneShotAndKeepsLoops) {
  Mixer m;
  // The loop is started first, making it the oldest voice of all; age alone would pick it to be
  // dropped.
  auto music = m.play(clip(std::vector<float>(100, 0.f), true), Bus::Music);
  auto first = m.play(clip(std::vector<float>(100, 0.f)), Bus::Effects);
  std::vector<eng::VoiceId> rest;
  // This starts kMaxVoices - 1 voices on top of the two above, one more than fits, so exactly one
  // has to go. Nothing is mixed, so none can end by itself.
  for (int i = 2; i <= Mixer::kMaxVoices; ++i) rest.push_back(m.play(clip(std::vector<float>(100, 0.f)), Bus::Effects));
  EXPECT_EQ(m.active_voices(), Mixer::kMaxVoices);
  EXPECT_TRUE(m.is_playing(music));
  EXPECT_FALSE(m.is_playing(first));
  EXPECT_TRUE(m.is_playing(rest.back()));
}

TEST(Mixer, NothingToPlayIsNoVoice) {
  Mixer m;
  // Id 0 stands for no voice, both for a null clip and for one without samples.
  EXPECT_EQ(m.play(nullptr, Bus::Effects), 0);
  EXPECT_EQ(m.play(clip({}), Bus::Effects), 0);
  EXPECT_EQ(m.active_voices(), 0);
}

TEST(Mixer, TheWorldAndTheAudioThreadCanWorkAtOnce) {
  // Meant for the thread sanitizer: plays, stops and bus changes race a mixing thread.
  Mixer m;
  // One clip is shared by all the voices, so its reference count is also used from both threads.
  auto c = clip(std::vector<float>(256, 0.01f));
  std::atomic<bool> done{false};
  std::thread audio([&] {
    // Room for 256 frames of 2 channels. The clip is 256 samples long too, so a voice can end
    // within a single block.
    std::vector<float> buf(512);
    while (!done) m.mix(buf.data(), 256, 2);
  });
  for (int i = 0; i < 2000; ++i) {
    auto v = m.play(c, i % 2 ? Bus::Music : Bus::Effects);
    if (i % 3 == 0) m.stop(v);
    m.set_bus_volume_db(Bus::Effects, -float(i % 40));
    if (i % 50 == 0) m.reap();
  }
  done = true;
  // The thread holds m and done by reference, so it must have finished before the count is read
  // and before they are destroyed.
  audio.join();
  EXPECT_LE(m.active_voices(), Mixer::kMaxVoices);
}

}  // namespace
