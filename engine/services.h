// What the platform lends the world: the window, the drawing surface and the sound device.
// The program (or the headless driver, or a test) sets them before building the world; with none
// set, the headless stand-ins answer, so game code never has to check for a missing platform.
#pragma once
#include "engine/audio.h"
#include "engine/canvas.h"
#include "engine/window.h"

namespace eng {

struct Services {
  Window* window = nullptr;
  Canvas* canvas = nullptr;
  AudioDevice* audio = nullptr;
};

// Replaces the current services; members left null fall back to the headless ones.
void set_services(const Services& s);
Window& window();
Canvas& canvas();
AudioDevice& audio();
// The headless stand-ins themselves (tests read what the world asked of them).
HeadlessWindow& headless_window();
NullCanvas& null_canvas();
SilentAudio& silent_audio();

}  // namespace eng
