#include "engine/services.h"

namespace eng {
namespace {
Services g_services;
}

HeadlessWindow& headless_window() {
  static HeadlessWindow w;
  return w;
}
NullCanvas& null_canvas() {
  static NullCanvas c;
  return c;
}
SilentAudio& silent_audio() {
  static SilentAudio a;
  return a;
}

void set_services(const Services& s) { g_services = s; }
Window& window() { return g_services.window ? *g_services.window : headless_window(); }
Canvas& canvas() { return g_services.canvas ? *g_services.canvas : null_canvas(); }
AudioDevice& audio() { return g_services.audio ? *g_services.audio : silent_audio(); }

}  // namespace eng
