#pragma once

#include "EdUserIO.h"

// A command's point tracker that only records what it was told: the last value and how often.
class RecordingPointTracker : public OdEdPointTracker
{
public:
  OdGePoint3d last;
  int calls = 0;
  void setValue(const OdGePoint3d& value) override
  {
    last = value;
    ++calls;
  }
  int addDrawables(OdGsView*) override { return 0; }
  void removeDrawables(OdGsView*) override {}
};
