#include "vyprogressorutils.h"

#include <algorithm>

namespace VyProgressorUtils
{
Progressor::Progressor() { m_levels.push_back(Level()); }

Progressor::~Progressor() = default;

void Progressor::SetLabel(const CVyString& label)
{
  std::lock_guard<std::mutex> lock(m_mutex);
  m_label = label;
}

void Progressor::SetDefaultProgressLabel(const CVyString& label)
{
  std::lock_guard<std::mutex> lock(m_mutex);
  m_defaultLabel = label;
}

void Progressor::Start()
{
  std::lock_guard<std::mutex> lock(m_mutex);
  m_started = true;
}

void Progressor::Stop()
{
  std::lock_guard<std::mutex> lock(m_mutex);
  m_started = false;
}

double Progressor::positionOf(const Level& level) const
{
  if (level.count <= 0)
    return level.from;
  const int done = std::min(level.done, level.count);
  return level.from + (level.to - level.from) * done / level.count;
}

double Progressor::stepEnd(const Level& level) const
{
  if (level.count <= 0)
    return level.to;
  const int next = std::min(level.done + 1, level.count);
  return level.from + (level.to - level.from) * next / level.count;
}

void Progressor::Meter()
{
  std::lock_guard<std::mutex> lock(m_mutex);
  Level& top = m_levels.back();
  // A level without a count of steps has nothing to advance.
  if (top.done < top.count)
    ++top.done;
  m_position = std::max(m_position, positionOf(top));
}

void Progressor::SetInterval(double from, double to)
{
  std::lock_guard<std::mutex> lock(m_mutex);
  from = std::clamp(from, 0.0, 100.0);
  to = std::clamp(to, from, 100.0);
  Level& top = m_levels.back();
  top.from = from;
  top.to = to;
  top.count = 0;
  top.done = 0;
  m_position = from;
}

void Progressor::BeginNestedObject(int count)
{
  std::lock_guard<std::mutex> lock(m_mutex);
  const Level& parent = m_levels.back();
  Level nested;
  nested.from = positionOf(parent);
  nested.to = stepEnd(parent);
  nested.count = std::max(count, 0);
  m_levels.push_back(nested);
}

void Progressor::EndNestedObject()
{
  std::lock_guard<std::mutex> lock(m_mutex);
  // The root level stays: an unmatched end only finishes the current step.
  if (m_levels.size() > 1)
    m_levels.pop_back();
  Level& top = m_levels.back();
  if (top.count <= 0) {
    // The nested object covered this whole level.
    m_position = std::max(m_position, top.to);
    return;
  }
  if (top.done < top.count)
    ++top.done;
  m_position = std::max(m_position, positionOf(top));
}

CVyString Progressor::GetLabel() const
{
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_label.isEmpty() ? m_defaultLabel : m_label;
}

bool Progressor::IsStarted() const
{
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_started;
}

double Progressor::GetPosition() const
{
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_position;
}

int Progressor::GetNestingDepth() const
{
  std::lock_guard<std::mutex> lock(m_mutex);
  return static_cast<int>(m_levels.size()) - 1;
}

void Progressor::Reset()
{
  std::lock_guard<std::mutex> lock(m_mutex);
  m_started = false;
  m_position = 0.0;
  m_levels.assign(1, Level());
}

Progressible::~Progressible() = default;

Progressor* Progressible::GetProgressor() { return &m_progressor; }
} // namespace VyProgressorUtils
