// The shared lines of the life logs and the ring that holds a unit's lines.

#include "game/units/life_log.h"

#include "engine/archive.h"

#include <algorithm>
#include <functional>
#include <unordered_set>

namespace game {

struct 日志行::条目 {
  std::string 文本;
  size_t 哈希 = 0;
  uint32_t 引用 = 0;
  // Its number in the file being saved, valid while 存档代 is that save's generation.
  uint32_t 存档代 = 0, 存档序 = 0;
};

namespace {

struct 条目哈希 {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  size_t operator()(const 日志行::条目* e) const { return e->哈希; }
};
struct 条目相等 {
  using is_transparent = void;
  static std::string_view 文本(std::string_view s) { return s; }
  static std::string_view 文本(const 日志行::条目* e) { return e->文本; }
  template <class A, class B>
  bool operator()(const A& a, const B& b) const {
    return 文本(a) == 文本(b);
  }
};
using 行池 = std::unordered_set<日志行::条目*, 条目哈希, 条目相等>;

// The world's lines. Never destroyed: logs of objects that outlive the program's statics may still
// let go of their lines.
行池& 池() {
  static 行池* p = new 行池();
  return *p;
}

const std::string k空行;

}  // namespace

日志行::日志行(std::string_view 文本) {
  行池& pool = 池();
  const size_t h = 条目哈希{}(文本);
  auto it = pool.find(文本);
  if (it == pool.end()) {
    auto* e = new 条目{std::string(文本), h, 0};
    it = pool.insert(e).first;
  }
  p_ = *it;
  ++p_->引用;
}

日志行::日志行(const 日志行& o) noexcept : p_(o.p_) {
  if (p_) ++p_->引用;
}

日志行& 日志行::operator=(const 日志行& o) noexcept {
  if (o.p_) ++o.p_->引用;
  放开();
  p_ = o.p_;
  return *this;
}

日志行& 日志行::operator=(日志行&& o) noexcept {
  if (this != &o) {
    放开();
    p_ = o.p_;
    o.p_ = nullptr;
  }
  return *this;
}

日志行::~日志行() { 放开(); }

void 日志行::放开() noexcept {
  if (!p_) return;
  if (--p_->引用 == 0) {
    池().erase(p_);
    delete p_;
  }
  p_ = nullptr;
}

const std::string& 日志行::文本() const { return p_ ? p_->文本 : k空行; }

size_t 日志行::共享行数() { return 池().size(); }

// ---- the ring -----------------------------------------------------------------------------------------

void 生平日志::追加(日志行 行) {
  if (行_.size() < 容量_) {
    // Grown by hand so that a full log holds exactly its lines and no spare room.
    if (行_.size() == 行_.capacity()) 行_.reserve(std::min(容量_, std::max<size_t>(8, 行_.capacity() * 2)));
    行_.push_back(std::move(行));
    return;
  }
  行_[头_] = std::move(行);  // the oldest line goes
  头_ = (头_ + 1) % 容量_;
}

void 生平日志::添加(std::string_view 年份, std::string_view 内容) {
  // Built in one reused buffer: only a line the world does not hold yet costs an allocation.
  static std::string buf;
  buf.clear();
  buf += '[';
  buf += 年份;
  buf += "] ";
  buf += 内容;
  追加(日志行(buf));
}

void 生平日志::添加原文(std::string_view 行) { 追加(日志行(行)); }

void 生平日志::clear() {
  行_.clear();
  行_.shrink_to_fit();
  头_ = 0;
}

std::vector<std::string> 生平日志::全部() const { return std::vector<std::string>(begin(), end()); }

void 生平日志::替换为(const std::vector<std::string>& 行) {
  clear();
  const size_t from = 行.size() > 容量_ ? 行.size() - 容量_ : 0;
  行_.reserve(行.size() - from);
  for (size_t i = from; i < 行.size(); ++i) 行_.emplace_back(行[i]);
}

bool operator==(const 生平日志& a, const std::vector<std::string>& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

bool operator==(const 生平日志& a, const 生平日志& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

// ---- the log in a save ---------------------------------------------------------------------------

namespace {
// The file's shared texts as lines of the world, made once per load: each log of the file then holds
// the same line, with no lookup per line.
struct 读档行表 {
  const eng::SharedTexts* 来源 = nullptr;
  uint32_t 代 = 0;
  std::vector<日志行> 行;
};
读档行表& 读档缓存() {
  static 读档行表 t;
  return t;
}
}  // namespace

void 生平日志::存档(eng::FieldArchive& ar, std::string_view 键) {
  eng::SharedTexts* pool = ar.shared_texts();
  if (ar.saving()) {
    if (!pool) {  // a carrier without shared texts: the lines as plain text
      std::vector<std::string> all = 全部();
      ar.field(键, all);
      return;
    }
    // Each line by its number among the file's texts; a line many logs share is numbered once.
    std::vector<int> 序号(size());
    for (size_t i = 0; i < size(); ++i) {
      日志行::条目* e = 行_[物理位置(i)].p_;
      if (e->存档代 != pool->generation || pool->generation == 0) {
        e->存档代 = pool->generation;
        e->存档序 = pool->add(e->文本);
      }
      序号[i] = static_cast<int>(e->存档序);
    }
    ar.list(键, 序号);
    return;
  }
  if (!pool || pool->texts.empty()) {
    std::vector<std::string> all = 全部();
    ar.field(键, all);
    替换为(all);
    return;
  }
  std::vector<int> 序号;
  ar.list(键, 序号);
  读档行表& t = 读档缓存();
  if (t.来源 != pool || t.代 != pool->generation) {
    t.来源 = pool;
    t.代 = pool->generation;
    t.行.assign(pool->texts.size(), 日志行());
  }
  clear();
  const size_t from = 序号.size() > 容量_ ? 序号.size() - 容量_ : 0;
  行_.reserve(序号.size() - from);
  for (size_t i = from; i < 序号.size(); ++i) {
    const int k = 序号[i];
    if (k < 0 || static_cast<size_t>(k) >= t.行.size()) {
      ar.require(false, "日志记录数组");
      clear();
      return;
    }
    if (!t.行[size_t(k)].p_) t.行[size_t(k)] = 日志行(pool->texts[size_t(k)]);
    追加(t.行[size_t(k)]);
  }
}

void 生平日志::放下读档行表() {
  读档缓存() = 读档行表{};
}

}  // namespace game
