#pragma once

#include "commandbase_export.h"
#include "cvytracker.h"

// The tracker a document's action recorder keeps on its input point manager while it records.
// It shows nothing and takes no event: it only marks the input engine as being recorded.
class COMMANDBASE_EXPORT CVyActionRecorderTracker : public CVyTracker
{
public:
  CVyActionRecorderTracker();
  ~CVyActionRecorderTracker() override;

  int Update(CVyTrackerContext* context, CVyHitTestInfo* hit) override;
  void DrawTracker(CVyTrackerContext* context) override;
  void DrawDDTracker(CVyTrackerContext* context) override;
  bool DoAction(CVyTrackerContext* context, CVyHitTestInfo* hit) override;
};
