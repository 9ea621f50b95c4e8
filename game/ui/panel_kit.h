// The building blocks the info panels (a unit's, a sect's) are put together from: child controls
// placed by rect, ink-coloured labels, paper frames, and the layout that keeps a panel's box in the
// middle of the window with its dimming screen covering all of it.
#pragma once
#include <cmath>
#include <string>
#include <utility>

#include "art/sprites.h"
#include "engine/control.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/style.h"
#include "game/world/textures.h"

namespace game {

inline constexpr eng::Color k墨色{0.25f, 0.16f, 0.08f, 1};
inline constexpr eng::Color k浅墨{0.45f, 0.33f, 0.2f, 1};

// A new child control of type T named `name` at `r` inside `parent`.
template <class T>
T* 加(eng::Control& parent, std::string name, eng::Rect2 r) {
  auto* c = parent.make_child<T>(std::move(name));
  c->rect = r;
  return c;
}

// A vertically centred label in ink (or `c`) at `size` points.
inline eng::Label* 文字(eng::Control& parent, std::string name, eng::Rect2 r, int size, eng::Color c = k墨色) {
  auto* l = 加<eng::Label>(parent, std::move(name), r);
  l->font_size = size;
  l->color = c;
  l->v_align = eng::VAlign::Center;
  return l;
}

// A panel frame from one of the painted nine-slices.
inline eng::BoxStyle 图框(art::PanelStyle s) {
  const art::NineSlice& n = art::panel(s);
  return eng::BoxStyle::picture(图区(n.image), float(n.border));
}

// Fits `panel` to a window of `screen`: the panel and its dimming screens (ColorRect children) cover
// the window and the box sits in the middle, on whole pixels.
inline void 居中铺满(eng::Control& panel, eng::Control& box, eng::Vec2 screen) {
  panel.rect.size = screen;
  box.rect.position = {std::floor((screen.x - box.rect.size.x) * 0.5f), std::floor((screen.y - box.rect.size.y) * 0.5f)};
  for (auto& c : panel.children())
    if (auto* ctl = dynamic_cast<eng::ColorRect*>(c.get())) ctl->rect.size = screen;
}

}  // namespace game
