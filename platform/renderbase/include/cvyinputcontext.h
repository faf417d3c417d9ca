#pragma once

#include <vector>

#include "DbObjectId.h"
#include "Ge/GePoint3d.h"
#include "cvystring.h"
#include "renderbase_export.h"

class CVyDocument;

// A snap point found for an input: the object-snap mode that found it, the point, the objects
// it lies on (outermost first) and the text the snap tip shows.
class RENDERBASE_EXPORT CVyOsnapPoint
{
public:
  enum OsnapMode
  {
    kNone = 0,
    kEnd = 1,
    kMid = 2,
    kCenter = 3,
    kNode = 4,
    kQuadrant = 5,
    kIntersection = 6,
    kInsertion = 7,
    kPerpendicular = 8,
    kTangent = 9,
    kNear = 10,
    kGeometricCenter = 11,
    kApparentIntersection = 12,
    kExtension = 13,
    kParallel = 14,
    kStart = 15,
    kMidBetween = 16,
  };
  virtual ~CVyOsnapPoint();
  virtual int GetMode() const = 0;
  virtual OdGePoint3d GetPoint() const = 0;
  virtual const std::vector<OdDbObjectId>& GetPaths() const = 0;
  virtual CVyString GetText() const = 0;
  // The OSMODE bit that switches the mode on; 0 for modes without a bit.
  static int OsmodeBit(int mode);
  // The name the snap tip shows for the mode; empty for none.
  static const char* ModeName(int mode);
};

class RENDERBASE_EXPORT CVyOsnapPointImpl : public CVyOsnapPoint
{
public:
  CVyOsnapPointImpl(int mode, const OdGePoint3d& point, const std::vector<OdDbObjectId>& paths = {},
                    const CVyString& text = CVyString());
  int GetMode() const override { return m_mode; }
  OdGePoint3d GetPoint() const override { return m_point; }
  const std::vector<OdDbObjectId>& GetPaths() const override { return m_paths; }
  CVyString GetText() const override { return m_text; }

private:
  int m_mode;
  OdGePoint3d m_point;
  std::vector<OdDbObjectId> m_paths;
  CVyString m_text;
};

// The state of one input request of a document: which calculations run while it waits (grips,
// snap, ortho, object snap, polar and object tracking), whether their cached results still
// hold, how often it is waiting, its one-shot object snaps and the point it saved.
class RENDERBASE_EXPORT CVyInputContext
{
public:
  explicit CVyInputContext(CVyDocument* document);
  virtual ~CVyInputContext();
  CVyInputContext(const CVyInputContext&) = delete;
  CVyInputContext& operator=(const CVyInputContext&) = delete;

  virtual void FinalRelease();
  // Returns the previous value; a change drops the cached ortho result.
  virtual bool EnableOrthoCalculation(bool enable);

  CVyDocument* GetVyDocument() const { return m_document; }

  bool IsGripsCalculationEnabled() const { return m_grips; }
  void EnableGripsCalculation(bool enable) { m_grips = enable; }
  bool IsSnapCalculationEnabled() const { return m_snap; }
  void EnableSnapCalculation(bool enable) { m_snap = enable; }
  bool IsOrthoCalculationEnabled() const { return m_ortho; }
  bool IsOsnapCalculationEnabled() const { return m_osnap; }
  // Returns the previous value; a change drops the cached object-snap result.
  bool EnableOsnapCalculation(bool enable);
  bool IsOtrackCalculationEnabled() const { return m_otrack; }
  // Returns the previous value; a change drops the cached tracking result.
  bool EnableOtrackCalculation(bool enable);
  bool IsPolarCalculationEnabled() const { return m_polar; }
  void EnablePolarCalculation(bool enable) { m_polar = enable; }

  // The cached results of the last update; the input point manager sets them valid.
  bool IsOsnapResultValid() const { return m_osnapValid; }
  bool IsOtrackResultValid() const { return m_otrackValid; }
  bool IsOrthoResultValid() const { return m_orthoValid; }
  void SetOsnapResultValid(bool valid) { m_osnapValid = valid; }
  void SetOtrackResultValid(bool valid) { m_otrackValid = valid; }
  void SetOrthoResultValid(bool valid) { m_orthoValid = valid; }

  // Raised while a request of this context waits for its answer.
  int GetPendingCount() const { return m_pending; }
  void IncrementPending() { ++m_pending; }
  // Never below 0.
  void DecrementPending();

  // One-shot object snaps (OsnapMode values) for the next point only, in the order given.
  void AddOneShotOsnap(int mode) { m_oneShot.push_back(mode); }
  const std::vector<int>& GetOneShotOsnaps() const { return m_oneShot; }
  void ClearOneShotOsnaps() { m_oneShot.clear(); }

  bool GetSavedPoint(OdGePoint3d& point) const;
  void SetSavedPoint(const OdGePoint3d& point);
  void ClearSavedPoint() { m_hasSavedPoint = false; }

  bool IsWorkingPlaneValid() const { return m_planeValid; }
  void SetWorkingPlaneValid(bool valid) { m_planeValid = valid; }

private:
  CVyDocument* m_document;
  bool m_grips = false;
  bool m_snap = false;
  bool m_ortho = false;
  bool m_osnap = false;
  bool m_otrack = false;
  bool m_polar = false;
  bool m_osnapValid = false;
  bool m_otrackValid = false;
  bool m_orthoValid = false;
  int m_pending = 0;
  std::vector<int> m_oneShot;
  OdGePoint3d m_savedPoint;
  bool m_hasSavedPoint = false;
  bool m_planeValid = false;
};
