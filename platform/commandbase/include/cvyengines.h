#pragma once

#include <functional>
#include <list>
#include <vector>

#include "DbObjectId.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePoint2d.h"
#include "Ge/GePoint3d.h"
#include "OdArray.h"
#include "OdString.h"
#include "RxObject.h"
#include "commandbase_export.h"

class CVyDocument;
class OdDbBlockTableRecord;
class OdDbDatabase;
class OdDbEntity;
class OdGeCurve2d;

// The modelling engines the automation helpers hand their calls to. Here they keep each call
// (the engine, the operation and the ids) for whoever asks, and answer a result a test may set;
// no geometry is changed.
struct COMMANDBASE_EXPORT CVyEngineCall
{
  OdString engine;
  OdString operation;
  std::vector<OdDbObjectId> ids;
  std::vector<OdGePoint3d> points;
};

class COMMANDBASE_EXPORT CVyEngineRecorder
{
public:
  static const std::vector<CVyEngineCall>& Calls();
  static void Clear();
  // What the next calls answer (5100 at first).
  static void SetResult(int result);
  static int Record(CVyEngineCall call);
};

// What the two edge engines share: the entities and pick points of the call, kept with it.
class COMMANDBASE_EXPORT CVyRecordedEngine
{
protected:
  CVyRecordedEngine(const OdArray<OdDbObjectId>& ids, const OdArray<OdGePoint3d>& picks);
  explicit CVyRecordedEngine(const OdDbObjectId& id);
  int record(const wchar_t* engine, const wchar_t* operation) const;

private:
  std::vector<OdDbObjectId> m_ids;
  std::vector<OdGePoint3d> m_picks;
};

class COMMANDBASE_EXPORT CVyFilletEngine : public CVyRecordedEngine
{
public:
  CVyFilletEngine(CVyDocument*, OdDbBlockTableRecord*, const OdArray<OdDbObjectId>& ids,
                  const OdArray<OdGePoint3d>& picks)
    : CVyRecordedEngine(ids, picks)
  {
  }
  CVyFilletEngine(CVyDocument*, OdDbBlockTableRecord*, const OdDbObjectId& id) : CVyRecordedEngine(id) {}
  int FilletEntities() { return record(L"Fillet", L"FilletEntities"); }
  int FilletPolyline() { return record(L"Fillet", L"FilletPolyline"); }
};

class COMMANDBASE_EXPORT CVyChamferEngine : public CVyRecordedEngine
{
public:
  CVyChamferEngine(CVyDocument*, OdDbBlockTableRecord*, const OdArray<OdDbObjectId>& ids,
                   const OdArray<OdGePoint3d>& picks)
    : CVyRecordedEngine(ids, picks)
  {
  }
  CVyChamferEngine(CVyDocument*, OdDbBlockTableRecord*, const OdDbObjectId& id) : CVyRecordedEngine(id) {}
  int ChamferEntities() { return record(L"Chamfer", L"ChamferEntities"); }
  int ChamferPolyline() { return record(L"Chamfer", L"ChamferPolyline"); }
};

class COMMANDBASE_EXPORT CVyViewportCreator
{
public:
  explicit CVyViewportCreator(bool interactive);
  // The new viewport's id, null here.
  OdDbObjectId CreateViewportByEntity(OdDbDatabase* db, const OdDbObjectId& entity);
  OdDbObjectId CreateRectangularViewport(CVyDocument* document, int number, bool flag, const OdGePoint3d& first,
                                         const OdGePoint3d& second);

private:
  bool m_interactive;
};

// What the boundary engine traced around one point: per loop its vertices and bulges (in the
// working plane), the objects it came from, its edges when it is not a polyline, and whether it
// surrounds text.
struct COMMANDBASE_EXPORT CVyBoundaryData
{
  std::list<OdArray<OdGePoint2d>> vertices;
  std::list<OdArray<double>> bulges;
  std::list<OdArray<OdDbObjectId>> sourceIds;
  std::list<OdArray<OdDbObjectId>> auxiliaryIds;
  std::list<bool> isPolyline;
  std::list<OdArray<OdGeCurve2d*>> edges;
  std::list<bool> isTextBox;
  bool auxiliaryFlag = false;

  void clear();
  // Two traces of one area are equal: the same loops from the same objects, vertices within
  // the global tolerance.
  bool operator==(const CVyBoundaryData& other) const;
  bool operator!=(const CVyBoundaryData& other) const { return !(*this == other); }
};

class COMMANDBASE_EXPORT CVyHatchEngine
{
public:
  // Traces the boundary around point: the smallest area round it bounded by the curves of the
  // boundary set (lines, arcs, circles, ellipses, splines, polylines and the contents of block
  // references as they are shown, open ones joined where their ends come within gapTolerance and
  // cut where lines cross, seen in the plane of planeMatrix; an empty set offers the current
  // space), with the loops inside it as islands when detectIslands, and the boxes of text,
  // paragraph text and attributes as text-box islands. False when nothing closed holds the point.
  static bool CalculateBoundaryData(CVyDocument* document, const OdGePoint3d& point,
                                    const OdArray<OdDbObjectId>& boundarySet, const OdGeMatrix3d& planeMatrix,
                                    bool detectIslands, double gapTolerance, CVyBoundaryData& data,
                                    const std::function<bool()>& abort, int mode, bool flag);
  // The trace itself over the given entities (block references, splines and text included),
  // without a document: what CalculateBoundaryData does once it knows the set.
  static bool TraceBoundary(const std::vector<OdDbObjectId>& entities, const OdGePoint3d& point,
                            const OdGeMatrix3d& planeMatrix, bool detectIslands, double gapTolerance,
                            CVyBoundaryData& data, const std::function<bool()>& abort);
  // The closed outlines of a block reference's circles and closed polylines, each as a list of
  // 2D points of the world XY plane; none for other entities.
  static void createEdgesArraysForBlkRef(const OdDbEntity* entity, OdArray<OdArray<OdGePoint2d>>& outlines);
};
