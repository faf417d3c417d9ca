#pragma once

#include <vector>

#include "DbEntity.h"
#include "DbObjectId.h"
#include "Ge/GeCurve3d.h"
#include "Ge/GePoint3d.h"
#include "cvytracker.h"

class CVyInputPointManagerImpl;
class CVySelectionSetImplPrivate;
class CVyView;

// The tracker behind the one-shot snaps Intersection (mode 6) and Virtual intersection (12):
// the intersection of two curves picked one after the other, extended if need be, or their
// apparent intersection in the view. An object path is its object ids, outermost first.
class CVyUserIOExtendedIntersectionTracker : public CVyTracker
{
public:
  using Path = std::vector<OdDbObjectId>;

  // wrapped (may be null, not owned) is updated and drawn first.
  CVyUserIOExtendedIntersectionTracker(CVyTracker* wrapped, int mode);
  ~CVyUserIOExtendedIntersectionTracker() override;

  int Update(CVyTrackerContext* context, CVyHitTestInfo* hit) override;
  void DrawTracker(CVyTrackerContext* context) override;
  void DrawDDTracker(CVyTrackerContext* context) override;

  // The objects and the intersection from the manager's current cursor state.
  void UpdateInternal(CVyInputPointManagerImpl* manager, CVyView* view);
  void SetSecondStage(bool second);
  bool IsSecondStage() const { return m_secondStage; }
  const Path& GetFirstObject() const { return m_first; }
  const Path& GetSecondObject() const { return m_second; }
  bool IsIntersectionFound() const { return m_found; }
  OdGePoint3d GetIntersectionPoint() const { return m_point; }

  // The one curve of the set; empty when none or several (ambiguous).
  Path GetEntityFromSSet(CVySelectionSetImplPrivate* set) const;
  // The object a path names; null when it cannot be opened.
  static OdDbEntityPtr GetObject(const Path& path);
  static bool _IsSelectionAvailable(const OdDbEntity* entity);
  // Where two curves meet, both extended (lines both ways, arcs and elliptical arcs to their
  // whole loop), in space or, when apparent, as seen along viewDir (the points then lie on the
  // first curve).
  static std::vector<OdGePoint3d> Intersections(const OdGeCurve3d& first, const OdGeCurve3d& second,
                                                bool apparent, const OdGeVector3d& viewDir);

private:
  void hideTip();

  int m_mode;
  CVyTracker* m_wrapped;
  Path m_first;
  Path m_second;
  OdGePoint3d m_firstPick;
  OdGePoint3d m_secondPick;
  bool m_secondStage = false;
  bool m_found = false;
  OdGePoint3d m_point;
  // The hint beside the cursor: empty hides it.
  CVyString m_tip;
};
