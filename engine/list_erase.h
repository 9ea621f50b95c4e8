// Taking one entry out of the tree's lists: a parent's children, a group's members, the physics
// space's bodies and areas. Each holds a node at most once, and what leaves is most often what came
// last (a blast, a projectile, a floating number among two thousand units), so the search runs from
// the back; the order of the rest is kept.
#pragma once
#include <algorithm>
#include <iterator>
#include <vector>

namespace eng {

// The last entry `is` says yes to, or v.end().
template <class T, class Is>
typename std::vector<T>::iterator find_from_back(std::vector<T>& v, Is is) {
  auto r = std::find_if(v.rbegin(), v.rend(), is);
  return r == v.rend() ? v.end() : std::prev(r.base());
}

// Takes out the entry equal to x, if any; true when there was one.
template <class T, class U>
bool erase_one(std::vector<T>& v, const U& x) {
  auto it = find_from_back(v, [&](const T& e) { return e == x; });
  if (it == v.end()) return false;
  v.erase(it);
  return true;
}

}  // namespace eng
