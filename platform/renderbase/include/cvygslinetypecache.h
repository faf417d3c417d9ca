#pragma once

#include <map>
#include <memory>
#include <vector>

#include "DbObjectId.h"
#include "Ge/GePoint3d.h"
#include "OdString.h"
#include "renderbase_export.h"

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

// How a line type is laid on a line: the entity's scale times the drawing's, and whether the
// pattern is stretched to fit whole repeats.
struct RENDERBASE_EXPORT CVyLineTypeParams
{
  double m_scale = 1.0;
  bool m_scaleToFit = false;
  // The line-typed draw state of the OpenGL layers (the scale above is its scale, the fit flag
  // its fit flag). A record made for a line-typed draw has m_lineTyped set.
  float m_patternLength = 0.0f;
  float m_firstDashLength = 0.0f;
  bool m_hl = false;
  bool m_lineTyped = false;
  bool m_pline = false;
  bool m_alwaysOn = true;
  std::vector<CVyLtShapeInfo> m_ltShapes;
  bool operator<(const CVyLineTypeParams& other) const
  {
    return m_scale < other.m_scale || (m_scale == other.m_scale && m_scaleToFit < other.m_scaleToFit);
  }
};

// A line type prepared for drawing: the dashes scaled (positive dash, negative gap, 0 dot).
struct RENDERBASE_EXPORT LTRecord
{
  OdString m_name;
  std::vector<double> m_dashes;
  double m_patternLength = 0.0;
  CVyLineTypeParams m_params;
  std::vector<CVyLtShapeInfo> m_shapes;
  // Unscaled pattern of a record made for the OpenGL layers: the length that dash positions are
  // divided by, and the first dash's length.
  double m_dashPatternLength = 0.0;
  double m_firstDashLength = 0.0;
  OdDbObjectId m_linetypeId;
  // A line type without dashes, or with a pattern too short to see, draws solid.
  bool IsContinuous() const { return m_dashes.empty() || m_patternLength <= 1e-10; }
  // The dashed pieces of a polyline, in order; a continuous record gives the line itself.
  std::vector<std::vector<OdGePoint3d>> Apply(const std::vector<OdGePoint3d>& line) const;
};

// How the current traits lay their line type: the HL family (first byte), along the whole
// polyline (second), stretched to whole repeats (third).
struct RENDERBASE_EXPORT CVyLineTypeTraitsInfo
{
  OdUInt8 hl = 0;
  OdUInt8 pline = 0;
  OdUInt8 fit = 0;
};

// The key of an unscaled line-type record: the line type, whether its pattern runs along the
// whole polyline, and whether it belongs to the HL family.
struct RENDERBASE_EXPORT LTKey
{
  OdDbObjectId id;
  bool pline = false;
  bool hl = false;
  bool operator<(const LTKey& other) const
  {
    if (id < other.id)
      return true;
    if (other.id < id)
      return false;
    if (pline != other.pline)
      return !pline;
    return !hl && other.hl;
  }
  bool operator==(const LTKey& other) const
  {
    return id == other.id && pline == other.pline && hl == other.hl;
  }
  bool operator!=(const LTKey& other) const { return !(*this == other); }
};

class CVyGsTraitsCalculator;

// Line-type records by line type and parameters, made on first use from the drawing's line-type
// table; a record lives until the cache is cleared.
class RENDERBASE_EXPORT CVyGsLineTypeCache
{
public:
  virtual ~CVyGsLineTypeCache() = default;
  // Null for an id that is not a line type.
  const LTRecord* GetLTRecord(const OdDbObjectId& linetypeId, const CVyLineTypeParams& params);
  // A record of given dashes (line types that are not in a drawing).
  const LTRecord* GetLTRecord(const OdString& name, const std::vector<double>& dashes,
                              const CVyLineTypeParams& params);
  // The unscaled record of the traits' line type under its key (id, pline, hl); null when the
  // traits name no line type that can be opened.
  const LTRecord* GetLTRecord(const CVyGsTraitsCalculator& traits, const CVyLineTypeTraitsInfo& info);
  // The unscaled record of the key's line type, made on first use; null when the id is not a
  // line type.
  const LTRecord* GetLTRecord(const LTKey& key, bool fit = false);
  // The unscaled record kept under the key; null when there is none.
  const LTRecord* FindLTRecord(const LTKey& key) const;
  void Clear()
  {
    m_records.clear();
    m_ltRecords.clear();
  }
  size_t GetSize() const { return m_records.size() + m_ltRecords.size(); }

protected:
  // Whether a record was kept under the key (and is now gone).
  bool EraseLTRecord(const LTKey& key) { return m_ltRecords.erase(key) > 0; }

private:
  std::map<std::pair<OdString, CVyLineTypeParams>, std::unique_ptr<LTRecord>> m_records;
  std::map<LTKey, std::unique_ptr<LTRecord>> m_ltRecords;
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
