#pragma once

#include <cstddef>
#include <functional>
#include <vector>

// A list of earlier inputs with a browsing position (0 to the item count; the count stands after
// the last item). Adding the item that is already last does nothing, so repeating an input keeps
// one entry; any add moves the position back to the end.
template <class T, class Equal = std::equal_to<T>>
class CVyHistoryImplT
{
public:
  void Add(const T& item)
  {
    if (!m_items.empty() && Equal()(m_items.back(), item))
      return;
    m_items.push_back(item);
    m_position = m_items.size();
  }
  // Steps back one item, staying at the oldest; false for an empty list.
  bool Prev(T& item)
  {
    if (m_items.empty())
      return false;
    if (m_position > 0)
      --m_position;
    item = m_items[m_position];
    return true;
  }
  // Steps forward one item; false at the end, where the position stays.
  bool Next(T& item)
  {
    if (m_items.empty())
      return false;
    if (m_position < m_items.size())
      ++m_position;
    if (m_position >= m_items.size()) {
      m_position = m_items.size();
      return false;
    }
    item = m_items[m_position];
    return true;
  }
  void ToEnd() { m_position = m_items.size(); }
  void Clear() { m_items.clear(); }
  const std::vector<T>& Items() const { return m_items; }
  std::size_t Position() const { return m_position; }

private:
  std::vector<T> m_items;
  std::size_t m_position = 0;
};
