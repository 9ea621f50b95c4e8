// The queue under the tree's timers and its tasks' waits: entries ordered by due time, then by the
// order they were put in (`seq`), so that two due at the same moment run as they were scheduled.
#pragma once
#include <algorithm>
#include <vector>

namespace eng {

// `Entry` has a `double due` and a whole-number `seq` that grows with every push.
template <class Entry>
class DueHeap {
 public:
  void push(const Entry& e) {
    heap_.push_back(e);
    std::push_heap(heap_.begin(), heap_.end(), later);
  }
  // Moves everything due at `now` to the end of `out`, soonest first. What a run of them schedules
  // afterwards waits for the next call, even when it is due at once.
  void take_due(double now, std::vector<Entry>& out) {
    while (!heap_.empty() && heap_.front().due <= now) {
      std::pop_heap(heap_.begin(), heap_.end(), later);
      out.push_back(heap_.back());
      heap_.pop_back();
    }
  }
  // The same, but first, when the heap is full and holds `few` entries or more, the entries `gone`
  // says can never run are dropped (in place of growing): what stays keeps its order.
  template <class Gone>
  void push_shedding(const Entry& e, size_t few, Gone&& gone) {
    if (heap_.size() == heap_.capacity() && heap_.size() >= few) {
      std::erase_if(heap_, gone);
      std::make_heap(heap_.begin(), heap_.end(), later);
    }
    push(e);
  }
  size_t size() const { return heap_.size(); }

 private:
  static bool later(const Entry& a, const Entry& b) { return a.due != b.due ? a.due > b.due : a.seq > b.seq; }
  std::vector<Entry> heap_;
};

}  // namespace eng
