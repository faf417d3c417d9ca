#pragma once

#include "Ge/GeMatrix3d.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "OdArray.h"
#include "Custblocks/Database/custblocks_export.h"

#include <memory>
#include <utility>
#include <vector>

class CVyDbCustBlockGraph;
class CVyCustBlockParameter;
class CVyView;
class OdGiCommonDraw;

// The allowed values of a parameter's value set as short ticks along the line or arc on which
// the value is measured, kept to the part of it that the active view shows (an interval without a
// maximum ends at the view's edge), at most kMaxTicks a marker; drawn while a custom grip is
// dragged.
namespace VyCustBlockMarkers
{
// A range of values (distances or angles) that the view shows.
struct Interval
{
  double lower = 0.0;
  double upper = 0.0;
};

class CUSTBLOCKS_EXPORT RawMarkers
{
public:
  virtual ~RawMarkers() = default;
  virtual bool IsAngular() const { return false; }
  virtual bool IsLinear() const { return false; }

  OdGePoint3d origin;
  OdGeVector3d direction = OdGeVector3d::kXAxis;
  double value = 0.0;
  OdArray<double> list;
  double increment = 0.0;
  double minimum = 0.0;
  double maximum = 0.0;
  std::vector<Interval> intervals;
};

class CUSTBLOCKS_EXPORT RawMarkersLinear : public RawMarkers
{
public:
  bool IsLinear() const override { return true; }
};

class CUSTBLOCKS_EXPORT RawMarkersAngular : public RawMarkers
{
public:
  bool IsAngular() const override { return true; }
  OdGeVector3d normal = OdGeVector3d::kZAxis;
  double radius = 0.0;
};

using RawMarkerList = std::vector<std::shared_ptr<RawMarkers>>;
// A tick: where it stands and the way it points, in world coordinates.
using Tick = std::pair<OdGePoint3d, OdGeVector3d>;
using TickList = std::vector<Tick>;

// More ticks than this on one marker are not drawn: they would not be told apart.
constexpr int kMaxTicks = 4096;

CUSTBLOCKS_EXPORT void ExtractAndDrawMarkers(OdGiCommonDraw* worldDraw, const CVyDbCustBlockGraph* graph,
                                             const OdGeMatrix3d& blockTransform, int parameterId, int gripElementId);
// Ticks in the active view of the graph's document; false without a document or parameter.
CUSTBLOCKS_EXPORT bool ExtractMarkers(const CVyDbCustBlockGraph* graph, const OdGeMatrix3d& blockTransform,
                                      int parameterId, int gripElementId, TickList& ticks);
// The same through a given view (null: no view, so no ticks).
CUSTBLOCKS_EXPORT bool ExtractMarkers(const CVyDbCustBlockGraph* graph, const CVyView* view,
                                      const OdGeMatrix3d& blockTransform, int parameterId, int gripElementId,
                                      TickList& ticks);
CUSTBLOCKS_EXPORT bool FillMarker(RawMarkers& marker, const CVyCustBlockParameter* parameter, unsigned index);
CUSTBLOCKS_EXPORT void TrimMarkersByView(const CVyView* view, const OdGeMatrix3d& blockTransform,
                                         RawMarkerList& markers);
CUSTBLOCKS_EXPORT void SimplifyMarkers(const OdGeMatrix3d& blockTransform, const RawMarkerList& markers,
                                       TickList& ticks);
CUSTBLOCKS_EXPORT void DrawMarkers(OdGiCommonDraw* worldDraw, double pixelSize, int tickLength,
                                   const TickList& ticks);
} // namespace VyCustBlockMarkers
