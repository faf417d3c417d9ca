#pragma once

#include "Ge/GePoint3d.h"
#include "OdString.h"

class OdEdPointTracker;

// Offered beside OdEdUserIO by an input that can report an empty answer (Enter) to a point
// request as a result instead of raising OdEdEmptyInput: a command that ends on Enter, as LINE
// does after every run of a script, then pays no exception for it. Cancel, keywords and
// failures are raised as getPoint raises them.
class CVyPointRequests
{
public:
  virtual ~CVyPointRequests() = default;

  // False for an empty answer.
  virtual bool getPointOrEmpty(OdGePoint3d& point, const OdString& prompt,
                               const OdGePoint3d* basePoint = nullptr,
                               const OdString& keywords = OdString::kEmpty,
                               OdEdPointTracker* tracker = nullptr) = 0;
  // A distance from the base point: a typed number is the distance itself, a point answers
  // with its distance from the base. False for an empty answer.
  virtual bool getDistOrEmpty(double& distance, const OdString& prompt, const OdGePoint3d& basePoint) = 0;
  // A base point answered with a perpendicular or tangent snap while there was nothing to be
  // square or tangent to is found only with the next point: after that point's request, where
  // the base now lies (once). False when the base stands as it was answered.
  virtual bool takeDeferredBase(OdGePoint3d& base) = 0;
};
