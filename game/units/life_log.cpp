// The shared lines of the life logs and the ring that holds a unit's lines.

#include "game/units/life_log.h"

#include "engine/archive.h"
#include "engine/parallel.h"
#include "engine/workers.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

namespace game {

struct 日志行::条目 {
  std::string 文本;
  size_t 哈希 = 0;
  uint32_t 引用 = 0;
  // Its number in the file being saved, valid while 存档代 is that save's generation.
  uint32_t 存档代 = 0, 存档序 = 0;
};

namespace {

// While a load fills its logs, the lines it places are tallied per text of the file and counted on
// their lines in one pass at the end (or before any line is let go of meanwhile): a line of the file
// is then touched once, not once per log that holds it.
std::atomic<bool> 读档引用待计 = false;
void 计入读档引用() noexcept;

// A world built on several threads (eng::share_out) fills its logs there, each thread tallying its own
// lines; anything else a thread does to a shared line (makes, copies or lets go of one) is done under
// this lock, and a line let go of while the tallies are out waits for the load's end (放下读档行表).
std::mutex 并行锁;
std::vector<日志行::条目*> 待放行;  // under 并行锁
struct 并行持锁 : eng::LockOnSharedThread<std::mutex> {
  并行持锁() : LockOnSharedThread(并行锁) {}
};

size_t 哈希值(std::string_view s) { return std::hash<std::string_view>{}(s); }

// The world's lines by text. Open addressing over (hash, line) slots: finding a line looks at the
// table once and at the line once, and a load of thousands of lines can ask for the slots of the
// lines ahead while it takes the ones at hand.
class 行池 {
 public:
  size_t size() const { return n_; }
  日志行::条目* 找(std::string_view 文本, size_t 哈希) const {
    if (槽_.empty()) return nullptr;
    for (size_t i = 哈希 & 掩码_;; i = (i + 1) & 掩码_) {
      const 槽& s = 槽_[i];
      if (!s.行) return nullptr;
      if (s.哈希 == 哈希 && s.行->文本 == 文本) return s.行;
    }
  }
  // A line not yet in the pool.
  void 放入(日志行::条目* e) {
    预留(n_ + 1);
    size_t i = e->哈希 & 掩码_;
    while (槽_[i].行) i = (i + 1) & 掩码_;
    槽_[i] = {e->哈希, e};
    ++n_;
  }
  void 取出(日志行::条目* e) {
    size_t i = e->哈希 & 掩码_;
    while (槽_[i].行 != e) i = (i + 1) & 掩码_;
    // Lines after the gap that would no longer be found past it move into it.
    for (size_t j = (i + 1) & 掩码_; 槽_[j].行; j = (j + 1) & 掩码_) {
      const size_t home = 槽_[j].哈希 & 掩码_;
      if (((j - home) & 掩码_) >= ((j - i) & 掩码_)) {
        槽_[i] = 槽_[j];
        i = j;
      }
    }
    槽_[i] = {};
    --n_;
  }
  // Room for `n` lines without growing (at most half the slots in use, so probes stay short).
  void 预留(size_t n) {
    if (n * 2 <= 槽_.size()) return;
    size_t cap = std::max<size_t>(1024, 槽_.size());
    while (n * 2 > cap) cap *= 2;
    std::vector<槽> old(cap);
    old.swap(槽_);
    掩码_ = cap - 1;
    for (const 槽& s : old)
      if (s.行) {
        size_t i = s.哈希 & 掩码_;
        while (槽_[i].行) i = (i + 1) & 掩码_;
        槽_[i] = s;
      }
  }
  void 预取槽(size_t 哈希) const {
    if (!槽_.empty()) __builtin_prefetch(&槽_[哈希 & 掩码_]);
  }
  // The line in the home slot, once that slot is at hand.
  void 预取行(size_t 哈希) const {
    if (槽_.empty()) return;
    const 槽& s = 槽_[哈希 & 掩码_];
    if (s.行 && s.哈希 == 哈希) {
      __builtin_prefetch(s.行);
      __builtin_prefetch(s.行->文本.data());
    }
  }

 private:
  struct 槽 {
    size_t 哈希 = 0;
    日志行::条目* 行 = nullptr;  // none: the slot is free
  };
  std::vector<槽> 槽_;
  size_t 掩码_ = 0;
  size_t n_ = 0;
};

// The world's lines. Never destroyed: logs of objects that outlive the program's statics may still
// let go of their lines.
行池& 池() {
  static 行池* p = new 行池();
  return *p;
}

日志行::条目* 取条目(std::string_view 文本, size_t 哈希) {
  行池& pool = 池();
  日志行::条目* e = pool.找(文本, 哈希);
  if (!e) {
    e = new 日志行::条目{std::string(文本), 哈希, 0};
    pool.放入(e);
  }
  return e;
}

const std::string k空行;

}  // namespace

日志行::日志行(std::string_view 文本) {
  并行持锁 g;
  p_ = 取条目(文本, 哈希值(文本));
  ++p_->引用;
}

void 日志行::取多行(const std::vector<std::string_view>& 文本, std::vector<日志行>& out) {
  const size_t n = 文本.size();
  行池& pool = 池();
  // Room for the file's lines, not for them beside all the world holds: a load mostly finds its lines
  // held already (the world it replaces), and a table twice as big costs more to look into than a
  // growth midway (which only leaves the slots asked for ahead stale) costs once.
  pool.预留(n);
  out.clear();
  out.resize(n);
  std::vector<size_t> 哈希(n);
  // Finding a line only reads the pool, so the texts are hashed and looked up on several threads, a
  // stretch of the file each, and each line found is counted there (a file that lists a text twice
  // counts it twice, from two threads maybe). Each lookup asks for its slot, and then for the line
  // that slot holds, some lookups ahead.
  constexpr size_t k段 = 2048, k槽距 = 16, k行距 = 8;
  eng::run_on_workers((n + k段 - 1) / k段, eng::cores(), [&](size_t 段) {
    const size_t from = 段 * k段, to = std::min(n, from + k段);
    for (size_t i = from; i < to; ++i) 哈希[i] = 哈希值(文本[i]);
    for (size_t i = from; i < to; ++i) {
      if (i + k槽距 < to) pool.预取槽(哈希[i + k槽距]);
      if (i + k行距 < to) pool.预取行(哈希[i + k行距]);
      if (条目* e = pool.找(文本[i], 哈希[i])) {
        std::atomic_ref<uint32_t>(e->引用).fetch_add(1, std::memory_order_relaxed);
        out[i].p_ = e;
      }
    }
  });
  // The lines the world did not hold (all of them, loading into a fresh world) are made on the
  // helpers too, and go into the pool here, in the file's order, so that the pool ends as one lookup
  // after the other would leave it (a text listed twice is found the second time, and its second
  // copy goes).
  std::vector<uint32_t> 新;
  for (size_t i = 0; i < n; ++i)
    if (!out[i].p_) 新.push_back(static_cast<uint32_t>(i));
  std::vector<条目*> 做好(新.size());
  eng::run_on_workers((新.size() + k段 - 1) / k段, eng::cores(), [&](size_t 段) {
    for (size_t j = 段 * k段, to = std::min(新.size(), j + k段); j < to; ++j)
      做好[j] = new 条目{std::string(文本[新[j]]), 哈希[新[j]], 0};
  });
  for (size_t j = 0; j < 新.size(); ++j) {
    if (j + k槽距 < 新.size()) pool.预取槽(哈希[新[j + k槽距]]);
    const size_t i = 新[j];
    条目* e = pool.找(文本[i], 哈希[i]);
    if (e) {
      delete 做好[j];
    } else {
      e = 做好[j];
      pool.放入(e);
    }
    out[i].p_ = e;
    ++e->引用;
  }
}

日志行::日志行(const 日志行& o) noexcept : p_(o.p_) {
  if (!p_) return;
  并行持锁 g;
  ++p_->引用;
}

日志行& 日志行::operator=(const 日志行& o) noexcept {
  if (o.p_) {
    并行持锁 g;
    ++o.p_->引用;
  }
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
  if (eng::on_shared_thread()) {
    std::lock_guard<std::mutex> g(并行锁);
    if (读档引用待计) {  // its count may lie in another thread's tally: it goes once they are in
      待放行.push_back(p_);
      p_ = nullptr;
      return;
    }
    if (--p_->引用 == 0) {
      池().取出(p_);
      delete p_;
    }
    p_ = nullptr;
    return;
  }
  if (读档引用待计) 计入读档引用();  // a count may still lie in the load's tally
  if (--p_->引用 == 0) {
    池().取出(p_);
    delete p_;
  }
  p_ = nullptr;
}

const std::string& 日志行::文本() const { return p_ ? p_->文本 : k空行; }

size_t 日志行::共享行数() { return 池().size(); }

// ---- the blocks ---------------------------------------------------------------------------------------

namespace {
// Saves in flight that read logs' blocks (snapshots not yet let go of), and the blocks logs let go of
// meanwhile: kept whole, lines and all, until no such save is left. Both only on the world's thread.
struct 块托管 {
  size_t 在读 = 0;
  std::vector<日志行*> 待放;
};
块托管& 托管() {
  static 块托管* t = new 块托管();  // never destroyed, like the pool: a log may outlive the statics
  return *t;
}

void 放块(日志行* b) {
  if (托管().在读 > 0) {
    并行持锁 g;
    托管().待放.push_back(b);
  } else {
    delete[] b;
  }
}
}  // namespace

生平日志::生平日志(const 生平日志& o) : 容量_(o.容量_) {
  for (size_t i = 0; i < o.数_; ++i) 追加(o.槽(i));
}

生平日志& 生平日志::operator=(const 生平日志& o) {
  if (this != &o) {
    生平日志 copy(o);
    *this = std::move(copy);
  }
  return *this;
}

生平日志::生平日志(生平日志&& o) noexcept : 块_(std::move(o.块_)), 首_(o.首_), 数_(o.数_), 容量_(o.容量_) {
  o.块_.clear();
  o.首_ = o.数_ = 0;
}

生平日志& 生平日志::operator=(生平日志&& o) noexcept {
  if (this != &o) {
    clear();
    块_ = std::move(o.块_);
    首_ = o.首_;
    数_ = o.数_;
    容量_ = o.容量_;
    o.块_.clear();
    o.首_ = o.数_ = 0;
  }
  return *this;
}

生平日志::~生平日志() { clear(); }

void 生平日志::追加(日志行 行) {
  const size_t n = 块长(), g = 首_ + 数_;
  if (g == 块_.size() * n) 块_.push_back(new 日志行[n]);
  块_[g / n][g % n] = std::move(行);
  if (++数_ <= 容量_) return;
  // Past the limit the oldest line goes: let go at once, unless a save may still read its block.
  --数_;
  if (托管().在读 == 0) 块_.front()[首_] = 日志行();
  if (++首_ == n) {
    放块(块_.front());
    块_.erase(块_.begin());
    首_ = 0;
  }
}

void 生平日志::添加(std::string_view 年份, std::string_view 内容) {
  // Built in one reused buffer: only a line the world does not hold yet costs an allocation.
  thread_local std::string buf;
  buf.clear();
  buf += '[';
  buf += 年份;
  buf += "] ";
  buf += 内容;
  追加(日志行(buf));
}

void 生平日志::添加原文(std::string_view 行) { 追加(日志行(行)); }

void 生平日志::clear() {
  // A log mostly goes whole, with its unit: its lines' counts lie all over the world's memory, so
  // each is asked for a few lines before it is let go of.
  if (托管().在读 == 0 && 数_ > 0) {
    constexpr size_t k先取 = 8;
    const size_t n = 块长();
    for (size_t i = 0, b = 首_ / n, s = 首_ % n; i < 数_; ++i) {
      if (i + k先取 < 数_)
        if (const 日志行& ahead = 槽(i + k先取); ahead.p_) __builtin_prefetch(&ahead.p_->引用);
      块_[b][s].放开();
      if (++s == n) s = 0, ++b;
    }
  }
  for (日志行* b : 块_) 放块(b);
  块_.clear();
  块_.shrink_to_fit();
  首_ = 数_ = 0;
}

size_t 生平日志::自身字节() const {
  // Each block: its slots and the count new[] keeps before them.
  return 块_.capacity() * sizeof(块_[0]) + 块_.size() * (块长() * sizeof(日志行) + sizeof(size_t));
}

std::vector<std::string> 生平日志::全部() const { return std::vector<std::string>(begin(), end()); }

void 生平日志::替换为(const std::vector<std::string>& 行) {
  clear();
  const size_t from = 行.size() > 容量_ ? 行.size() - 容量_ : 0;
  for (size_t i = from; i < 行.size(); ++i) 追加(日志行(行[i]));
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
// Per text of the file: the logs' lines that hold it, not yet on its count.
struct 读档计数 {
  std::vector<uint32_t> 未计;
  std::vector<uint32_t> 有未计;  // its first 有未计数: the texts whose tally is not 0 (room for all, and one)
  size_t 有未计数 = 0;
  void 备好(size_t n) {
    未计.assign(n, 0);
    有未计.assign(n + 1, 0);  // one over: each line writes its text there, listed or not
    有未计数 = 0;
  }
};
struct 读档行表 {
  const eng::SharedTexts* 来源 = nullptr;
  uint32_t 代 = 0;
  std::vector<日志行> 行;
  std::vector<日志行::条目*> 条目;  // the lines of 行, as the tally counts onto them
  读档计数 计数;  // this thread's
  std::vector<std::unique_ptr<读档计数>> 线程计数;  // those of share_out's threads, under 并行锁
  // Which letting go of 线程计数 this is, unique for the run: share_out's threads are kept from one
  // load to the next, and a thread's note of its tally holds only for the round it was made in.
  uint64_t 轮 = 0;
  void 放下线程计数() {
    static std::atomic<uint64_t> 轮数{0};
    线程计数.clear();
    轮 = ++轮数;
  }
};
读档行表& 读档缓存() {
  static 读档行表 t;
  return t;
}
// The tally for lines placed on this thread.
读档计数& 本线程计数(读档行表& t) {
  if (!eng::on_shared_thread()) return t.计数;
  thread_local struct {
    const 读档行表* 表 = nullptr;
    uint32_t 代 = 0;
    const eng::SharedTexts* 来源 = nullptr;
    uint64_t 轮 = 0;
    读档计数* 计数 = nullptr;
  } mine;
  if (mine.表 != &t || mine.代 != t.代 || mine.来源 != t.来源 || mine.轮 != t.轮 || !mine.计数) {
    auto c = std::make_unique<读档计数>();
    c->备好(t.行.size());
    std::lock_guard<std::mutex> g(并行锁);
    mine = {&t, t.代, t.来源, t.轮, c.get()};
    t.线程计数.push_back(std::move(c));
  }
  return *mine.计数;
}
// Every thread's tally into this thread's (the threads have stopped).
void 合并线程计数(读档行表& t) {
  for (auto& c : t.线程计数)
    for (size_t i = 0; i < c->有未计数; ++i) {
      const uint32_t k = c->有未计[i];
      if (t.计数.未计[k] == 0) t.计数.有未计[t.计数.有未计数++] = k;
      t.计数.未计[k] += c->未计[k];
    }
  t.放下线程计数();
}
}  // namespace

namespace {
void 计入读档引用() noexcept {
  读档引用待计 = false;
  读档行表& t = 读档缓存();
  合并线程计数(t);
  读档计数& c = t.计数;
  for (size_t i = 0; i < c.有未计数; ++i) {
    const uint32_t k = c.有未计[i];
    t.条目[k]->引用 += c.未计[k];
    c.未计[k] = 0;
  }
  c.有未计数 = 0;
}
}  // namespace

// Each line by its number among the file's texts; a line many logs share is numbered once.
void 生平日志::写编号(日志行* const* 块, size_t 首, size_t 数, size_t 块长, eng::CborWriter& w, eng::SharedTexts& texts) {
  w.array(数);
  for (size_t i = 0; i < 数; ++i) {
    const size_t g = 首 + i;
    日志行::条目* e = 块[g / 块长][g % 块长].p_;
    if (e->存档代 != texts.generation || texts.generation == 0) {
      e->存档代 = texts.generation;
      e->存档序 = texts.add(e->文本);
    }
    w.unsigned_integer(e->存档序);
  }
}

// What one snapshot takes of all its logs: each log's blocks, one list for all of them. While it
// lives, no block a log lets go of is freed (块托管).
struct 生平日志::快照 final : eng::LaterHold {
  struct 一段 {
    size_t 起, 首, 数, 块长;  // the log's first block in 块, where its lines start, how many, per block
  };
  std::vector<日志行*> 块;
  std::vector<一段> 段;
  快照() { ++托管().在读; }
  ~快照() override {
    块托管& t = 托管();
    if (--t.在读 > 0) return;
    std::vector<日志行*> 放;
    放.swap(t.待放);
    for (日志行* b : 放) delete[] b;
  }
  void 写(size_t k, eng::CborWriter& w, eng::SharedTexts& texts) const {
    const 一段& s = 段[k];
    写编号(块.data() + s.起, s.首, s.数, s.块长, w, texts);
  }
};

void 生平日志::存档(eng::FieldArchive& ar, std::string_view 键) {
  eng::SharedTexts* pool = ar.shared_texts();
  if (ar.saving()) {
    if (eng::LaterValues* later = ar.later_values()) {
      // A snapshot: the block pointers now (the lines in them stay as they are while it lives), the
      // numbers when it is finished.
      快照& snap = later->hold<快照>();
      const size_t k = snap.段.size();
      snap.段.push_back({snap.块.size(), 首_, 数_, 块长()});
      snap.块.insert(snap.块.end(), 块_.begin(), 块_.end());
      ar.later(键, [s = &snap, k](eng::CborWriter& w, eng::SharedTexts& texts) { s->写(k, w, texts); });
      return;
    }
    const bool numbered = ar.later(键, [this](eng::CborWriter& w, eng::SharedTexts& texts) {
      写编号(块_.data(), 首_, 数_, 块长(), w, texts);
    });
    if (!numbered) {  // a carrier without shared texts: the lines as plain text
      std::vector<std::string> all = 全部();
      ar.field(键, all);
    }
    return;
  }
  if (!pool || pool->texts.empty()) {
    // Lines as plain text: a file without shared texts, or one of the first format, which has no table.
    std::vector<std::string> all = 全部();
    const int refused_before = ar.refused();
    ar.field(键, all, 2 * 容量_);
    if (!pool || ar.refused() == refused_before) {
      替换为(all);
      return;
    }
    // Not text: numbers, read against the table below, where any of them lies past an empty one.
  }
  std::vector<int> 序号;
  ar.list(键, 序号, 2 * 容量_);  // a log keeps 容量_ lines: a list far past it is refused unread
  读档行表& t = 读档缓存();
  if (t.来源 != pool || t.代 != pool->generation) {
    并行持锁 g;
    if (t.来源 != pool || t.代 != pool->generation) 备好读档行表(*pool);
  }
  读档计数& c = 本线程计数(t);
  clear();
  for (const int k : 序号)
    if (k < 0 || static_cast<size_t>(k) >= t.行.size()) {
      ar.require(false, "日志记录数组");
      return;
    }
  // The last 容量_ lines, block by block as 追加 would have laid them out, with no line let go.
  const size_t from = 序号.size() > 容量_ ? 序号.size() - 容量_ : 0, count = 序号.size() - from, n = 块长();
  块_.reserve((count + n - 1) / n);
  if (count > 0) 读档引用待计 = true;
  日志行::条目* const* 条目 = t.条目.data();
  uint32_t* 未计 = c.未计.data();
  uint32_t* 有未计 = c.有未计.data();
  size_t 有未计数 = c.有未计数;
  for (size_t at = 0; at < count; at += n) {
    日志行* b = new 日志行[n];
    for (size_t j = 0, m = std::min(n, count - at); j < m; ++j) {
      const uint32_t k = static_cast<uint32_t>(序号[from + at + j]);
      b[j].p_ = 条目[k];
      // Listed without a branch: whether a text is met first here is as good as random.
      有未计[有未计数] = k;
      有未计数 += 未计[k]++ == 0;
    }
    块_.push_back(b);
  }
  c.有未计数 = 有未计数;
  首_ = 0;
  数_ = count;
}

void 生平日志::备好读档行表(const eng::SharedTexts& texts) {
  读档行表& t = 读档缓存();
  if (t.来源 == &texts && t.代 == texts.generation) return;
  if (读档引用待计) 计入读档引用();
  t.来源 = &texts;
  t.代 = texts.generation;
  日志行::取多行(texts.texts, t.行);
  t.条目.resize(t.行.size());
  for (size_t k = 0; k < t.行.size(); ++k) t.条目[k] = t.行[k].p_;
  t.计数.备好(t.行.size());
  t.放下线程计数();
}

void 生平日志::放下读档行表() {
  读档行表& t = 读档缓存();
  读档引用待计 = false;
  // One pass over the file's lines, a stretch of them on each of several threads: each line takes
  // the tallies of every thread as the table lets go of its own hold. A file that lists a text twice
  // has one line at two places, so the counts change as atomics. The lines no log of the file held
  // leave the pool here afterwards.
  const size_t n = t.条目.size();
  constexpr size_t k段 = 8192, k先取 = 24;
  const size_t 段数 = (n + k段 - 1) / k段;
  std::vector<std::vector<日志行::条目*>> 无人(段数);
  eng::run_on_workers(段数, eng::cores(), [&](size_t 段) {
    const size_t from = 段 * k段, to = std::min(n, from + k段);
    for (size_t k = from; k < to; ++k) {
      if (k + k先取 < to) __builtin_prefetch(t.条目[k + k先取], 1);
      uint32_t 计 = t.计数.未计[k];
      for (const auto& c : t.线程计数) 计 += c->未计[k];
      日志行::条目* e = t.条目[k];
      t.行[k].p_ = nullptr;
      // Its logs' lines take it on and the table's hold goes (a count of none takes one off). Of two
      // places of one line the second to pass is the one that can leave it at none.
      const uint32_t 变 = 计 - 1u;
      if (std::atomic_ref<uint32_t>(e->引用).fetch_add(变, std::memory_order_relaxed) + 变 == 0) 无人[段].push_back(e);
    }
  });
  for (auto& 段 : 无人)
    for (日志行::条目* e : 段) {
      池().取出(e);
      delete e;
    }
  t = 读档行表{};
  // Lines let go of on the threads while the tallies were out.
  std::vector<日志行::条目*> 放;
  放.swap(待放行);
  for (日志行::条目* e : 放)
    if (--e->引用 == 0) {
      池().取出(e);
      delete e;
    }
}

}  // namespace game
