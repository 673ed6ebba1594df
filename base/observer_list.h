#pragma once
// A list of parties to tell of a change, safe against a party that joins or leaves while the
// list is being walked (a viewer told of an option change may close another viewer). Removal
// during a walk leaves a hole that the walk skips and the outermost walk closes; parties added
// during a walk are told from the next walk on. One thread owns a list.
#include <algorithm>
#include <cstddef>
#include <vector>

namespace mv {

template <typename T>
class TObserverList {
 public:
  void Add(T* observer) { m_items.push_back(observer); }
  void Remove(T* observer) {
    const auto it = std::find(m_items.begin(), m_items.end(), observer);
    if (it == m_items.end()) return;
    if (m_walks > 0)
      *it = nullptr;
    else
      m_items.erase(it);
  }
  std::size_t Count() const {
    return static_cast<std::size_t>(std::count_if(m_items.begin(), m_items.end(), [](T* o) { return o != nullptr; }));
  }

  template <typename F>
  void ForEach(F&& tell) {
    TWalk walk(*this);
    for (std::size_t i = 0, n = m_items.size(); i < n; ++i)
      if (T* observer = m_items[i]) tell(*observer);
  }

 private:
  class TWalk {
   public:
    explicit TWalk(TObserverList& list) : m_list(list) { ++m_list.m_walks; }
    ~TWalk() {
      if (--m_list.m_walks == 0) std::erase(m_list.m_items, nullptr);
    }
    TWalk(const TWalk&) = delete;
    TWalk& operator=(const TWalk&) = delete;

   private:
    TObserverList& m_list;
  };

  std::vector<T*> m_items;
  int m_walks = 0;
};

}  // namespace mv
