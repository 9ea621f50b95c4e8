/*
 * Keeps a row of tabs with a current and a hovered index, and a container that matches such a row
 * to its child pages. Input on the bar changes the current index, whose signal makes the container
 * sync its pages and then pass the signal on. The container stores no page list: it walks its
 * children again each time, and drawing syncs too, so added, removed or renamed pages are picked
 * up there.
 */
#include "engine/ui/tab_bar.h"

#include <algorithm>

#include "engine/draw.h"

namespace eng {

TabBar::TabBar(NodeName name) : Control(std::move(name)) {
  focusable = true;
  mouse_exited.connect([this] { set_hovered(-1); });
}

int TabBar::add_tab(std::string title, TextureRegion icon) {
  tabs_.push_back({std::move(title), icon, false});
  if (current_ < 0) current_ = 0;  // the first tab becomes current quietly, as the bar starts there
  return int(tabs_.size()) - 1;
}

void TabBar::remove_tab(int i) {
  if (i < 0 || i >= tab_count()) return;
  tabs_.erase(tabs_.begin() + i);
  if (hovered_ >= tab_count()) hovered_ = -1;
  if (tabs_.empty()) {
    // Emptying the bar is silent: tab_changed does not fire with -1.
    current_ = -1;
  } else if (i < current_ || current_ >= tab_count()) {
    // Removing an earlier tab shifts the current one down, and tab_changed fires because its index
    // moved. With current 2 of three tabs, removing tab 0 leaves the same tab current at index 1.
    // Removing the last tab while it is current selects the one before it.
    set_current_tab(std::max(0, current_ - 1));
  } else if (i == current_) {
    tab_changed.emit(current_);  // another tab now stands at the current place
  }
}

void TabBar::clear_tabs() {
  tabs_.clear();
  current_ = hovered_ = -1;
}

void TabBar::set_tab_title(int i, std::string title) {
  if (i >= 0 && i < tab_count()) tabs_[size_t(i)].title = std::move(title);
}
void TabBar::set_tab_icon(int i, TextureRegion icon) {
  if (i >= 0 && i < tab_count()) tabs_[size_t(i)].icon = icon;
}
void TabBar::set_tab_disabled(int i, bool on) {
  if (i >= 0 && i < tab_count()) tabs_[size_t(i)].disabled = on;
}

// The empty case is split off because std::clamp must not get an upper bound of -1 below 0.
// Disabled tabs are accepted here; only a press refuses them.
void TabBar::set_current_tab_no_signal(int i) { current_ = tabs_.empty() ? -1 : std::clamp(i, 0, tab_count() - 1); }

void TabBar::set_current_tab(int i) {
  const int old = current_;
  set_current_tab_no_signal(i);
  if (current_ != old && current_ >= 0) tab_changed.emit(current_);
}

Rect2 TabBar::tab_rect(int i) const {
  const Rect2 r = global_rect();
  if (i < 0 || i >= tab_count()) return {};
  // The index check above guarantees at least one tab, so the division is sound. A bar 300 wide
  // with three tabs gives 100 each, while a fixed tab_width may run past the bar's end.
  const float w = tab_width > 0 ? tab_width : r.size.x / float(tab_count());
  return {r.position.x + w * float(i), r.position.y, w, r.size.y};
}

int TabBar::tab_at(Vec2 p) const {
  for (int i = 0; i < tab_count(); ++i)
    if (tab_rect(i).has_point(p)) return i;
  return -1;
}

void TabBar::set_hovered(int i) {
  if (i == hovered_) return;
  hovered_ = i;
  tab_hovered.emit(i);
}

void TabBar::gui_input(InputEvent& ev) {
  using T = InputEvent::Type;
  if (ev.type == T::MouseMotion) {
    // Hover is tracked even while the bar is disabled.
    set_hovered(tab_at(ev.position));
  } else if (!disabled && (ev.type == T::MouseButton || ev.type == T::Touch) && ev.pressed &&
             (ev.type == T::Touch || ev.button == MouseButton::Left)) {
    const int t = tab_at(ev.position);
    if (t >= 0 && !tabs_[size_t(t)].disabled) {
      // The click signal comes before any change of the current tab, and also fires when the
      // current tab is pressed again.
      tab_clicked.emit(t);
      set_current_tab(t);
    }
  }
  Control::gui_input(ev);
}

void TabBar::draw(DrawContext& dc) {
  Canvas& canvas = dc.canvas;
  for (int i = 0; i < tab_count(); ++i) {
    const Tab& t = tabs_[size_t(i)];
    const Rect2 r = tab_rect(i);
    // Disabled wins over selected, and selected over hovered.
    const BoxStyle& box = t.disabled ? tab_disabled : i == current_ ? tab_selected : i == hovered_ ? tab_hover : tab_normal;
    draw_box(canvas, r, box, dc.tint);
    const Vec2 ts = t.title.empty() ? Vec2{} : canvas.measure_text(t.title, font_size);
    Vec2 is;
    if (t.icon.valid()) {
      is = t.icon.source(canvas).size;
      // Tall icons shrink in proportion to leave 4 pixels of height: in a tab 28 high, a 48 by 48
      // icon becomes 24 by 24. Smaller icons are not enlarged.
      if (is.y > r.size.y - 4 && is.y > 0) is = is * ((r.size.y - 4) / is.y);
    }
    const float gap = t.icon.valid() && !t.title.empty() ? icon_gap : 0;
    // Icon, gap and title are centred as one group.
    float x = r.position.x + (r.size.x - (is.x + gap + ts.x)) * 0.5f;
    if (t.icon.valid()) {
      canvas.draw_texture(t.icon.texture, t.icon.source(canvas), {x, r.position.y + (r.size.y - is.y) * 0.5f, is.x, is.y},
                          dc.tint);
      x += is.x + gap;
    }
    if (!t.title.empty()) {
      TextStyle st;
      st.size = font_size;
      st.color = (t.disabled ? font_disabled_color : i == current_ ? font_selected_color : font_color) * dc.tint;
      canvas.draw_text({x, r.position.y + (r.size.y - ts.y) * 0.5f}, t.title, st);
    }
  }
}

// --- TabContainer ------------------------------------------------------------------------------
TabContainer::TabContainer(NodeName name) : Control(std::move(name)) {
  // The bar is itself a child control, which is why the page walks below have to skip it.
  bar_ = make_child<TabBar>("TabBar");
  bar_->tab_changed.connect([this](int i) {
    sync();
    tab_changed.emit(i);
  });
}

void TabContainer::collect_pages(std::vector<Control*>& out) const {
  out.clear();
  for (size_t i = 0; i < child_count(); ++i)
    if (auto* c = dynamic_cast<Control*>(child(i)); c && c != bar_) out.push_back(c);
}

int TabContainer::page_count() const {
  int n = 0;
  for (size_t i = 0; i < child_count(); ++i)
    if (auto* c = dynamic_cast<Control*>(child(i)); c && c != bar_) ++n;
  return n;
}

Control* TabContainer::page(int index) const {
  if (index < 0) return nullptr;
  int n = 0;
  // The counter advances only for children that are pages, since && stops before n++ for the
  // others.
  for (size_t i = 0; i < child_count(); ++i)
    if (auto* c = dynamic_cast<Control*>(child(i)); c && c != bar_ && n++ == index) return c;
  return nullptr;
}

void TabContainer::set_current_tab(int i) {
  // A page added since the last sync needs its tab first; otherwise its index would be clamped to
  // the old last tab.
  sync();
  bar_->set_current_tab(i);  // syncs again through tab_changed when it changes
}

void TabContainer::set_tab_title(int i, std::string title) {
  if (i < 0) return;
  // Titles belong to an index, not to a page, and may be set before that page exists. An empty
  // title brings the page's name back at the next sync.
  if (size_t(i) >= titles_set_.size()) titles_set_.resize(size_t(i) + 1);
  titles_set_[size_t(i)] = title;
  bar_->set_tab_title(i, std::move(title));
}

void TabContainer::sync() {
  std::vector<Control*> pages;
  collect_pages(pages);
  const int n = int(pages.size());
  while (bar_->tab_count() > n) bar_->remove_tab(bar_->tab_count() - 1);
  // Removing surplus tabs above can fire tab_changed and so run a nested sync before this loop
  // starts.
  for (int i = 0; i < n; ++i) {
    const bool set = size_t(i) < titles_set_.size() && !titles_set_[size_t(i)].empty();
    const std::string& title = set ? titles_set_[size_t(i)] : pages[size_t(i)]->name();
    if (i < bar_->tab_count()) {
      if (bar_->tab(i).title != title) bar_->set_tab_title(i, title);
    } else {
      bar_->add_tab(title);
    }
  }
  bar_->rect = {0, 0, rect.size.x, tab_height};
  // Read only after tabs were added and removed, as both can move the current index.
  const int cur = bar_->current_tab();
  for (int i = 0; i < n; ++i) {
    Control* p = pages[size_t(i)];
    p->visible = i == cur;
    if (fit_pages) p->rect = {0, tab_height, rect.size.x, std::max(0.f, rect.size.y - tab_height)};
  }
}

void TabContainer::ready() { sync(); }

void TabContainer::draw(DrawContext& dc) {
  sync();
  const Rect2 r = global_rect();
  draw_box(dc.canvas, {r.position.x, r.position.y + tab_height, r.size.x, std::max(0.f, r.size.y - tab_height)}, panel,
           dc.tint);
}

}  // namespace eng
