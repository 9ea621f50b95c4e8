// Tabs. A TabBar is a row of titled tabs with one current tab; pressing a tab makes it current
// (`tab_changed` fires when the current tab changes, `tab_clicked` on every press of a tab) and
// `tab_hovered` tells which tab the pointer moved onto (-1 when it left the bar).
// A TabContainer puts a TabBar over its pages: every child control other than the bar is a page,
// titled by its name unless told otherwise, and only the current page is visible.
#pragma once
#include <string>
#include <vector>

#include "engine/control.h"
#include "engine/ui/style.h"

namespace eng {

class TabBar : public Control {
 public:
  explicit TabBar(NodeName name = "TabBar");

  struct Tab {
    std::string title;
    TextureRegion icon;
    bool disabled = false;
  };

  int font_size = 16;
  float tab_width = 0;  // 0: the tabs share the bar's width evenly
  float icon_gap = 4;
  BoxStyle tab_normal = BoxStyle::filled(Color::rgba8(40, 45, 56, 230), Color::rgba8(90, 100, 120));
  BoxStyle tab_hover = BoxStyle::filled(Color::rgba8(60, 67, 82, 240), Color::rgba8(140, 150, 170));
  BoxStyle tab_selected = BoxStyle::filled(Color::rgba8(78, 88, 108, 250), Color::rgba8(210, 200, 150));
  BoxStyle tab_disabled = BoxStyle::filled(Color::rgba8(35, 35, 38, 180), Color::rgba8(70, 70, 75));
  Color font_color{0.8f, 0.8f, 0.82f, 1};
  Color font_selected_color{1, 1, 1, 1};
  Color font_disabled_color{0.45f, 0.45f, 0.45f, 1};

  Signal<int> tab_changed, tab_clicked, tab_hovered;

  int add_tab(std::string title, TextureRegion icon = {});
  void remove_tab(int i);
  void clear_tabs();
  int tab_count() const { return int(tabs_.size()); }
  const Tab& tab(int i) const { return tabs_[size_t(i)]; }
  void set_tab_title(int i, std::string title);
  void set_tab_icon(int i, TextureRegion icon);
  void set_tab_disabled(int i, bool on);

  int current_tab() const { return current_; }
  // Clamped into the tabs; fires tab_changed when the current tab changes.
  void set_current_tab(int i);
  void set_current_tab_no_signal(int i);
  int hovered_tab() const { return hovered_; }

  // Screen rectangle of tab i, and the tab at a screen point (-1 for none).
  Rect2 tab_rect(int i) const;
  int tab_at(Vec2 screen) const;

  void draw(DrawContext& dc) override;
  void gui_input(InputEvent& ev) override;

 private:
  void set_hovered(int i);
  std::vector<Tab> tabs_;
  int current_ = -1;
  int hovered_ = -1;
};

class TabContainer : public Control {
 public:
  explicit TabContainer(NodeName name = "TabContainer");

  float tab_height = 28;
  bool fit_pages = true;  // pages are laid out to fill the space below the bar
  BoxStyle panel = BoxStyle::filled(Color::rgba8(24, 28, 36, 220), Color::rgba8(90, 100, 120));
  Signal<int> tab_changed;

  TabBar& tab_bar() { return *bar_; }
  int page_count() const;
  Control* page(int i) const;
  Control* current_page() const { return page(current_tab()); }
  int current_tab() const { return bar_->current_tab(); }
  void set_current_tab(int i);
  void set_tab_title(int i, std::string title);

  // Brings the tabs in line with the pages (a tab per page, in child order) and shows only the
  // current page; start-up, draws and tab changes do it, code that adds pages later may call it.
  void sync();

  void ready() override;
  void draw(DrawContext& dc) override;

 private:
  void collect_pages(std::vector<Control*>& out) const;
  TabBar* bar_ = nullptr;
  std::vector<std::string> titles_set_;  // titles given by code, "" = the page's name
};

}  // namespace eng
