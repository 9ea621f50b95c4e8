// The window as the game controls it. Headless: a window that only remembers what it was told.
#pragma once
#include "engine/math.h"

namespace eng {

class Window {
 public:
  virtual ~Window() = default;
  virtual void set_fullscreen(bool on) = 0;
  virtual bool fullscreen() const = 0;
  virtual void set_size(Vec2i size) = 0;
  virtual Vec2i size() const = 0;
  virtual void set_position(Vec2i top_left) = 0;
  virtual Vec2i position() const = 0;
  virtual Vec2i screen_size() const = 0;
  virtual void set_resizable(bool on, Vec2i least_size) = 0;
  virtual void request_quit() = 0;
  virtual bool quit_requested() const = 0;
  // Typing on: the input method composes text (Chinese) and its window goes beside `where` (the
  // text box, in logical surface pixels); typed text then arrives as Text events. A second call
  // while on only moves that window along. Off: keys are plain keys again.
  virtual void set_text_input(bool on, Rect2 where) = 0;
  virtual bool text_input() const = 0;
};

class HeadlessWindow final : public Window {
 public:
  void set_fullscreen(bool on) override { fullscreen_ = on; }
  bool fullscreen() const override { return fullscreen_; }
  void set_size(Vec2i s) override { size_ = s; }
  Vec2i size() const override { return size_; }
  void set_position(Vec2i p) override { pos_ = p; }
  Vec2i position() const override { return pos_; }
  Vec2i screen_size() const override { return {1920, 1080}; }
  void set_resizable(bool on, Vec2i least) override { resizable = on; least_size = least; }
  void request_quit() override { quit_ = true; }
  bool quit_requested() const override { return quit_; }
  void set_text_input(bool on, Rect2 where) override {
    text_input_ = on;
    if (on) text_input_rect = where;
  }
  bool text_input() const override { return text_input_; }

  bool resizable = false;
  Rect2 text_input_rect;  // where the last typing was placed
  Vec2i least_size{};

 private:
  bool fullscreen_ = false, quit_ = false, text_input_ = false;
  Vec2i size_{1280, 720}, pos_{};
};

}  // namespace eng
