#pragma once

#include <map>
#include <memory>
#include <vector>

#include "DbObjectId.h"
#include "Ge/GePoint3d.h"
#include "OdString.h"
#include "renderbase_export.h"

// How a line type is laid on a line: the entity's scale times the drawing's, and whether the
// pattern is stretched to fit whole repeats.
struct RENDERBASE_EXPORT CVyLineTypeParams
{
  double m_scale = 1.0;
  bool m_scaleToFit = false;
  bool operator<(const CVyLineTypeParams& other) const
  {
    return m_scale < other.m_scale || (m_scale == other.m_scale && m_scaleToFit < other.m_scaleToFit);
  }
};

// A shape or text of a complex line type, where it stands in the pattern.
struct RENDERBASE_EXPORT CVyLtShapeInfo
{
  // Distance from the start of the pattern, scaled.
  double m_patternOffset = 0.0;
  double m_scale = 1.0;
  double m_rotation = 0.0;
  OdString m_text;
  int m_shapeNumber = 0;
};

// A line type prepared for drawing: the dashes scaled (positive dash, negative gap, 0 dot).
struct RENDERBASE_EXPORT LTRecord
{
  OdString m_name;
  std::vector<double> m_dashes;
  double m_patternLength = 0.0;
  CVyLineTypeParams m_params;
  std::vector<CVyLtShapeInfo> m_shapes;
  // A line type without dashes, or with a pattern too short to see, draws solid.
  bool IsContinuous() const { return m_dashes.empty() || m_patternLength <= 1e-10; }
  // The dashed pieces of a polyline, in order; a continuous record gives the line itself.
  std::vector<std::vector<OdGePoint3d>> Apply(const std::vector<OdGePoint3d>& line) const;
};

// Line-type records by line type and parameters, made on first use from the drawing's line-type
// table; a record lives until the cache is cleared.
class RENDERBASE_EXPORT CVyGsLineTypeCache
{
public:
  // Null for an id that is not a line type.
  const LTRecord* GetLTRecord(const OdDbObjectId& linetypeId, const CVyLineTypeParams& params);
  // A record of given dashes (line types that are not in a drawing).
  const LTRecord* GetLTRecord(const OdString& name, const std::vector<double>& dashes,
                              const CVyLineTypeParams& params);
  void Clear() { m_records.clear(); }
  size_t GetSize() const { return m_records.size(); }

private:
  std::map<std::pair<OdString, CVyLineTypeParams>, std::unique_ptr<LTRecord>> m_records;
};

// Places the shapes of a line-typed line.
class RENDERBASE_EXPORT CVyLtShapeDrawInfo
{
public:
  struct Placed
  {
    CVyLtShapeInfo shape;
    OdGePoint3d position;
    // Direction of the line where the shape stands plus the shape's own rotation.
    double angle = 0.0;
  };
  // One placement per shape per whole repeat of the pattern along the line.
  static void addShapeInfos(const LTRecord& record, const std::vector<OdGePoint3d>& line,
                            std::vector<Placed>& out);
};
