// The life log of a cultivator: its dated lines, oldest first, at most a thousand of them.
//
// Eight hundred cultivators keep a thousand lines each, and most of those lines are the same few
// dozen sentences of the same years ("[仙历第12年] 进行了潜心修炼" is written by every meditating unit
// of that year). So a line is kept once for the whole world and every log that holds it points at the
// one copy; the copy goes when the last log lets go of it.
//
// A log keeps its pointers in blocks of 64, filled in order and never changed once filled in; the
// oldest line goes by moving the log's start past it, and a block goes once all its lines have. A
// save takes a log as its list of blocks (a pointer each, not a thousand lines) and numbers the lines
// later, on the writer's thread, while the log writes on into slots the save never reads. While any
// save holds blocks, a block a log lets go of (its lines passed, the log cleared or gone) is kept
// aside whole, and freed when the last such save is let go of.
//
// Index
//   1. 日志行     one shared line
//   2. 生平日志   a unit's lines, read like a list of text
//
// The world runs on one thread; the shared lines are not guarded for others. What a save took is
// only read elsewhere (the texts and the numbering marks of its lines), and let go of on the world's
// thread again (BackgroundWriter); so are the blocks kept aside for it. One save at a time numbers
// lines (the world save's finishing holds a lock for it).
#pragma once
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class CborWriter;
class FieldArchive;
struct SharedTexts;
}

namespace game {

// ---- 1. one shared line ----------------------------------------------------------------------------
class 日志行 {
 public:
  日志行() = default;
  explicit 日志行(std::string_view 文本);  // the world's copy of this text, made when there is none
  日志行(const 日志行& o) noexcept;
  日志行(日志行&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
  日志行& operator=(const 日志行& o) noexcept;
  日志行& operator=(日志行&& o) noexcept;
  ~日志行();

  const std::string& 文本() const;
  // The world's lines for many texts at once (`out[i]` for `文本[i]`), as 日志行(文本[i]) each: a load
  // takes a file's lines this way, its table lookups fetched ahead of use.
  static void 取多行(const std::vector<std::string_view>& 文本, std::vector<日志行>& out);

  // Lines alive in the whole world, each counted once however many logs hold it (for the memory
  // benchmark and its tests).
  static size_t 共享行数();

  struct 条目;

 private:
  friend class 生平日志;
  void 放开() noexcept;
  条目* p_ = nullptr;
};

// ---- 2. a unit's log -------------------------------------------------------------------------------
class 生平日志 {
 public:
  static constexpr size_t 上限 = 1000;  // a cultivator's
  // `容量`: how many lines the log keeps (a monster keeps fewer than a cultivator).
  explicit 生平日志(size_t 容量 = 上限) : 容量_(容量 > 0 ? 容量 : 1) {}
  // A copy holds the same lines in blocks of its own.
  生平日志(const 生平日志& o);
  生平日志& operator=(const 生平日志& o);
  生平日志(生平日志&& o) noexcept;
  生平日志& operator=(生平日志&& o) noexcept;
  ~生平日志();
  size_t 容量() const { return 容量_; }

  // Appends "[年份] 内容"; past the limit the oldest line goes. A new block of lines is the only
  // allocation, once in 64 lines (and a line the world does not hold yet).
  void 添加(std::string_view 年份, std::string_view 内容);
  // Appends a line as it stands (a loaded save), with the same limit.
  void 添加原文(std::string_view 行);

  size_t size() const { return 数_; }
  bool empty() const { return 数_ == 0; }
  // i = 0 is the oldest line.
  const std::string& operator[](size_t i) const { return 槽(i).文本(); }
  const std::string& front() const { return (*this)[0]; }
  const std::string& back() const { return (*this)[size() - 1]; }
  void clear();

  class const_iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = std::string;
    using difference_type = std::ptrdiff_t;
    using pointer = const std::string*;
    using reference = const std::string&;
    const_iterator() = default;
    const_iterator(const 生平日志* log, size_t i) : log_(log), i_(i) {}
    reference operator*() const { return (*log_)[i_]; }
    pointer operator->() const { return &(*log_)[i_]; }
    reference operator[](difference_type n) const { return (*log_)[i_ + static_cast<size_t>(n)]; }
    const_iterator& operator++() { ++i_; return *this; }
    const_iterator operator++(int) { auto t = *this; ++i_; return t; }
    const_iterator& operator--() { --i_; return *this; }
    const_iterator operator--(int) { auto t = *this; --i_; return t; }
    const_iterator& operator+=(difference_type n) { i_ += static_cast<size_t>(n); return *this; }
    const_iterator& operator-=(difference_type n) { i_ -= static_cast<size_t>(n); return *this; }
    friend const_iterator operator+(const_iterator a, difference_type n) { return a += n; }
    friend const_iterator operator+(difference_type n, const_iterator a) { return a += n; }
    friend const_iterator operator-(const_iterator a, difference_type n) { return a -= n; }
    friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
      return static_cast<difference_type>(a.i_) - static_cast<difference_type>(b.i_);
    }
    friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.i_ == b.i_; }
    friend auto operator<=>(const const_iterator& a, const const_iterator& b) { return a.i_ <=> b.i_; }

   private:
    const 生平日志* log_ = nullptr;
    size_t i_ = 0;
  };
  using iterator = const_iterator;
  using value_type = std::string;
  using size_type = size_t;
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size()}; }

  // The lines as a list of text, oldest first: what the save keeps and what the unit panel shows.
  std::vector<std::string> 全部() const;
  operator std::vector<std::string>() const { return 全部(); }
  // Replaces the log by these lines (the last 容量 of them).
  void 替换为(const std::vector<std::string>& 行);

  // The log's one saved field, both ways. With the file's shared texts (the world save) each line is
  // written as its number among them, so a line a thousand logs hold is in the file once; otherwise
  // (and from a file without them) as plain text.
  void 存档(eng::FieldArchive& ar, std::string_view 键);
  // A load keeps the file's lines at hand while its logs are read; the loader lets go of them after.
  static void 放下读档行表();
  // Makes the file's lines at hand for its logs ahead (a load reading its logs on several threads
  // does it first); otherwise the first log read does it.
  static void 备好读档行表(const eng::SharedTexts& texts);

  friend bool operator==(const 生平日志& a, const std::vector<std::string>& b);
  friend bool operator==(const 生平日志& a, const 生平日志& b);

  // Asks for the memory a save reads of the log first (its list of blocks), ahead of the save.
  void 预取() const { __builtin_prefetch(块_.data()); }
  // Heap bytes the log itself holds (its blocks, not the shared lines).
  size_t 自身字节() const;

 private:
  static constexpr size_t 满块 = 64;
  const 日志行& 槽(size_t i) const {
    const size_t g = 首_ + i;
    return 块_[g / 块长()][g % 块长()];
  }
  size_t 块长() const { return 容量_ < 满块 ? 容量_ : 满块; }
  void 追加(日志行 行);
  // Writes lines [首, 首 + 数) of these blocks as their numbers among the file's texts.
  static void 写编号(日志行* const* 块, size_t 首, size_t 数, size_t 块长, eng::CborWriter& w, eng::SharedTexts& texts);
  struct 快照;  // what one save takes of all its logs

  std::vector<日志行*> 块_;  // oldest first, 块长() slots each (new[]); a save may read them too
  size_t 首_ = 0;                         // the oldest line's slot in 块_[0]
  size_t 数_ = 0;                         // lines held
  size_t 容量_ = 上限;
};

}  // namespace game
