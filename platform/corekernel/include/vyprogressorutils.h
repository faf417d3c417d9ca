#pragma once

#include <mutex>
#include <vector>

#include "corekernel_export.h"
#include "cvystring.h"

namespace VyProgressorUtils
{
// Progress of one piece of work in percent (0..100). A task and the pool threads it starts all
// report into the same object, so every member locks.
//
// The range starts as 0..100; SetInterval narrows the part of it the current level covers.
// BeginNestedObject(count) opens a level of count steps over the next step of the current level
// (over all of it while that has no steps); Meter advances the innermost level by one step, and
// EndNestedObject closes it, completing the step it covered.
class COREKERNEL_EXPORT Progressor
{
public:
  Progressor();
  virtual ~Progressor();
  Progressor(const Progressor&) = delete;
  Progressor& operator=(const Progressor&) = delete;

  virtual void SetLabel(const CVyString& label);
  // Shown while no label of its own was given.
  virtual void SetDefaultProgressLabel(const CVyString& label);
  virtual void Start();
  virtual void Stop();
  // One step of the innermost level; past its last step the position stays at its end.
  virtual void Meter();
  // Percent of the whole that the current level covers from now on; the position moves to from.
  virtual void SetInterval(double from, double to);
  virtual void BeginNestedObject(int count);
  virtual void EndNestedObject();

  CVyString GetLabel() const;
  bool IsStarted() const;
  double GetPosition() const;
  int GetNestingDepth() const;
  // Back to the state of a new object (labels kept).
  void Reset();

private:
  struct Level
  {
    double from = 0.0;
    double to = 100.0;
    int count = 0; // 0: not split into steps
    int done = 0;
  };
  double positionOf(const Level& level) const;
  double stepEnd(const Level& level) const;

  mutable std::mutex m_mutex;
  CVyString m_label;
  CVyString m_defaultLabel;
  bool m_started = false;
  double m_position = 0.0;
  std::vector<Level> m_levels;
};

// What gives its progress to the user.
class COREKERNEL_EXPORT Progressible
{
public:
  virtual ~Progressible();
  virtual Progressor* GetProgressor();

private:
  Progressor m_progressor;
};
} // namespace VyProgressorUtils
