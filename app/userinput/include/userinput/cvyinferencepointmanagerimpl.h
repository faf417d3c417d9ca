#pragma once

#include <map>

#include "DbObjectId.h"
#include "OdArray.h"
#include "cvyinferencepointmanager.h"

// The inference points of every registered drawing, in the order they were added. A drawing is
// registered when it is made (AddDatabase) and forgotten before it goes (RemoveDatabase); every
// operation on a drawing that is not registered does nothing. Main thread only.
class CVyInferencePointManagerImpl : public CVyInferencePointManager
{
public:
  CVyInferencePointManagerImpl();
  ~CVyInferencePointManagerImpl() override;

  void Add(const OdDbDatabase* database, const OdGePoint3d& point) override;
  // Offers the visible points to the hit-test document's input point manager as tracking bases.
  void AddTempPoints(const OdDbDatabase* database, CVyView* view, CVyHitTestInfo* hit) override;
  // Erases the points and the stored dictionary of older points.
  void Clear(const OdDbDatabase* database) override;
  void Show(const OdDbDatabase* database, CVyView* view) override;
  void Hide(const OdDbDatabase* database) override;

  void AddDatabase(const OdDbDatabase* database);
  // The point entities stay in the drawing.
  void RemoveDatabase(const OdDbDatabase* database);
  bool GetEntities(const OdDbDatabase* database, OdArray<OdDbObjectId>*& ids);
  // Erases the stored dictionary of older inference points.
  void Erase(const OdDbDatabase* database);

private:
  // False when the visit must stop (the view gives no coordinate frame).
  static bool offer(const OdDbObjectId& id, CVyView* view, CVyHitTestInfo* hit);

  std::map<const OdDbDatabase*, OdArray<OdDbObjectId>> m_points;
};
