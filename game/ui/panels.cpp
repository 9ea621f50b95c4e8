/*
 * Turns payload values into text or numbers for the two detail panels, and makes those panels.
 * Lookups leave the payload unchanged; for a missing key 面板取文本 falls back to "0" and 面板取数 to the
 * caller's default.
 */
#include "game/ui/panels.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "game/ui/sect_panel.h"
#include "game/ui/unit_panel.h"

namespace game {

namespace {
// The tolerance lets a real that is whole but for rounding error print without decimals: 3.0 gives
// "3", 2.26 gives "2.3". NaN and the infinities give "0".
std::string 实数文本(double v) {
  if (!std::isfinite(v)) return "0";
  const double r = std::round(v);
  char buf[48];
  if (std::abs(v - r) < 1e-9) std::snprintf(buf, sizeof buf, "%.0f", r);
  else std::snprintf(buf, sizeof buf, "%.1f", v);
  return buf;
}
}  // namespace

std::string 面板文本(const 面板值& v) {
  // One exact overload per alternative of 面板值, so a flag prints as true and not as 1.
  struct 文本化 {
    std::string operator()(int64_t n) const { return std::to_string(n); }
    std::string operator()(double d) const { return 实数文本(d); }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(const std::string& s) const { return s; }
    std::string operator()(const std::vector<std::string>& l) const {
      std::string out;
      for (size_t i = 0; i < l.size(); ++i) out += (i ? "、" : "") + l[i];
      return out;
    }
    std::string operator()(const eng::Rect2& r) const {
      return "(" + 实数文本(r.position.x) + ", " + 实数文本(r.position.y) + ", " + 实数文本(r.size.x) + ", " +
             实数文本(r.size.y) + ")";
    }
    std::string operator()(const 面板图像& p) const { return p.图集路径; }
  };
  return std::visit(文本化{}, v);
}

std::string 面板取文本(const 面板字典& d, std::string_view key) {
  auto it = d.find(key);
  // A key that is present with an empty text or list gives an empty string, not "0".
  return it == d.end() ? std::string("0") : 面板文本(it->second);
}

double 面板取数(const 面板字典& d, std::string_view key, double 缺省) {
  auto it = d.find(key);
  if (it == d.end()) return 缺省;
  if (auto* n = std::get_if<int64_t>(&it->second)) return static_cast<double>(*n);
  if (auto* r = std::get_if<double>(&it->second)) return std::isfinite(*r) ? *r : 缺省;
  if (auto* s = std::get_if<std::string>(&it->second)) {
    double v = 0;
    auto [end, ec] = std::from_chars(s->data(), s->data() + s->size(), v);
    // The whole text must be one finite number: "12" gives 12, while "12a" stops before the end
    // and gives 缺省.
    if (ec == std::errc() && end == s->data() + s->size() && std::isfinite(v)) return v;
  }
  return 缺省;
}

std::unique_ptr<eng::Control> 创建单位信息面板() { return std::make_unique<单位信息面板>(); }
std::unique_ptr<eng::Control> 创建势力详情面板() { return std::make_unique<势力详情面板>(); }

}  // namespace game
