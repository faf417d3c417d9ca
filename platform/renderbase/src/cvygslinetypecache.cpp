/*
 * Builds and caches dash patterns and lays them along polylines. Records are built on first
 * request, either from a name with scaled dashes or from an LTKey with the lengths the line type
 * stores, and sit in two separate maps that own them; callers get plain pointers. LTRecord::Apply
 * cuts a line into its drawn pieces, and addShapeInfos places a record's shapes along a line. In a
 * pattern, zero or more draws and a negative value is a gap.
 */
#include "cvygslinetypecache.h"

#include <algorithm>
#include <cmath>

#include "DbLinetypeTableRecord.h"
#include "cvygstraitscalculator.h"

namespace
{
// A pattern so fine that laying it would make millions of pieces draws solid.
constexpr size_t kMostPieces = 100000;

OdGePoint3d along(const OdGePoint3d& a, const OdGePoint3d& b, double t) { return a + (b - a) * t; }
} // namespace

std::vector<std::vector<OdGePoint3d>> LTRecord::Apply(const std::vector<OdGePoint3d>& line) const
{
  std::vector<std::vector<OdGePoint3d>> pieces;
  if (line.size() < 2)
    return pieces;
  double total = 0.0;
  for (size_t i = 1; i < line.size(); ++i)
    total += line[i - 1].distanceTo(line[i]);
  // The product estimates the number of pieces: a line of 1,000,000 with a two-entry pattern of
  // length 1 would give 2,000,000, above the limit, so the line comes back whole.
  if (IsContinuous() || total / m_patternLength * m_dashes.size() > kMostPieces) {
    pieces.push_back(line);
    return pieces;
  }
  double scale = 1.0;
  if (m_params.m_scaleToFit) {
    // At least one repeat is kept. A line of 10 with a pattern of 3 rounds to 3 repeats, so the
    // scale is 10 / 9 and the last repeat ends with the line.
    const double repeats = std::max(1.0, std::round(total / m_patternLength));
    scale = total / (repeats * m_patternLength);
  }
  size_t dash = 0;
  // dash, left and on carry over between segments, so the pattern runs round corners unbroken.
  // With dashes {2, -1} on a line from 0 to 4, the pieces are 0 to 2 and 3 to 4: the end cuts the
  // last dash short.
  double left = std::fabs(m_dashes[0]) * scale;
  bool on = m_dashes[0] >= 0.0;
  std::vector<OdGePoint3d> current;
  if (on)
    current.push_back(line[0]);
  for (size_t i = 1; i < line.size(); ++i) {
    const OdGePoint3d a = line[i - 1], b = line[i];
    const double length = a.distanceTo(b);
    double at = 0.0;
    while (length - at > left) {
      at += left;
      const OdGePoint3d p = along(a, b, length > 0.0 ? at / length : 0.0);
      if (on) {
        current.push_back(p);
        pieces.push_back(current);
        current.clear();
      }
      dash = (dash + 1) % m_dashes.size();
      on = m_dashes[dash] >= 0.0;
      left = std::fabs(m_dashes[dash]) * scale;
      if (on)
        current.push_back(p);
      // A dot is a piece of no length.
      if (on && left == 0.0) {
        // The point is already in current, so this second push makes a two-point piece, and the
        // pattern steps on at once.
        current.push_back(p);
        pieces.push_back(current);
        current.clear();
        dash = (dash + 1) % m_dashes.size();
        on = m_dashes[dash] >= 0.0;
        left = std::fabs(m_dashes[dash]) * scale;
        if (on)
          current.push_back(p);
      }
    }
    // The unused rest of the dash goes to the next segment, and the corner joins an open dash so
    // that it bends there.
    left -= length - at;
    if (on)
      current.push_back(b);
  }
  if (current.size() > 1)
    pieces.push_back(current);
  return pieces;
}

const LTRecord* CVyGsLineTypeCache::GetLTRecord(const OdDbObjectId& linetypeId,
                                                const CVyLineTypeParams& params)
{
  OdDbLinetypeTableRecordPtr linetype = OdDbLinetypeTableRecord::cast(linetypeId.openObject());
  // An id that does not open as a line type gives nullptr, and nothing is cached for it.
  if (linetype.isNull())
    return nullptr;
  std::vector<double> dashes;
  for (int i = 0; i < linetype->numDashes(); ++i)
    dashes.push_back(linetype->dashLengthAt(i));
  return GetLTRecord(linetype->getName(), dashes, params);
}

const LTRecord* CVyGsLineTypeCache::GetLTRecord(const OdString& name, const std::vector<double>& dashes,
                                                const CVyLineTypeParams& params)
{
  // The dashes are not part of the key and are read only when the record is first built, so one
  // name must stand for one pattern.
  auto key = std::make_pair(name, params);
  auto it = m_records.find(key);
  if (it != m_records.end())
    return it->second.get();
  auto record = std::make_unique<LTRecord>();
  record->m_name = name;
  record->m_params = params;
  // A zero, negative or non-finite scale counts as 1. With scale 2, {0.5, -0.25} is stored as {1,
  // -0.5} with a pattern length of 1.5.
  const double scale = std::isfinite(params.m_scale) && params.m_scale > 0.0 ? params.m_scale : 1.0;
  for (double d : dashes) {
    if (!std::isfinite(d))
      continue;
    record->m_dashes.push_back(d * scale);
    record->m_patternLength += std::fabs(d * scale);
  }
  // A pattern of gaps only would draw nothing: it draws solid instead.
  bool anyDash = false;
  for (double d : record->m_dashes)
    anyDash = anyDash || d >= 0.0;
  if (!anyDash)
    record->m_dashes.clear();
  // Taken before the move empties record; from then on the map owns the object.
  const LTRecord* result = record.get();
  m_records.emplace(key, std::move(record));
  return result;
}

const LTRecord* CVyGsLineTypeCache::GetLTRecord(const CVyGsTraitsCalculator& traits,
                                                const CVyLineTypeTraitsInfo& info)
{
  return GetLTRecord(LTKey{traits.GetTraits().linetypeId, info.pline != 0, info.hl != 0}, info.fit != 0);
}

const LTRecord* CVyGsLineTypeCache::GetLTRecord(const LTKey& key, bool fit)
{
  auto it = m_ltRecords.find(key);
  if (it != m_ltRecords.end())
    return it->second.get();
  OdDbLinetypeTableRecordPtr linetype = OdDbLinetypeTableRecord::cast(key.id.openObject());
  if (linetype.isNull())
    return nullptr;
  auto record = std::make_unique<LTRecord>();
  record->m_name = linetype->getName();
  record->m_linetypeId = key.id;
  record->m_params.m_scaleToFit = fit;
  for (int i = 0; i < linetype->numDashes(); ++i) {
    const double d = linetype->dashLengthAt(i);
    if (!std::isfinite(d))
      continue;
    record->m_dashes.push_back(d);
    record->m_patternLength += std::fabs(d);
  }
  record->m_dashPatternLength = record->m_patternLength;
  // Gaps only would draw nothing: such a line type draws solid.
  if (std::none_of(record->m_dashes.begin(), record->m_dashes.end(), [](double d) { return d >= 0.0; }))
    record->m_dashes.clear();
  if (!record->m_dashes.empty())
    record->m_firstDashLength = std::fabs(record->m_dashes.front());
  const LTRecord* result = record.get();
  m_ltRecords.emplace(key, std::move(record));
  return result;
}

// Finds only records already built through an LTKey; unlike GetLTRecord it opens and builds
// nothing.
const LTRecord* CVyGsLineTypeCache::FindLTRecord(const LTKey& key) const
{
  auto it = m_ltRecords.find(key);
  return it == m_ltRecords.end() ? nullptr : it->second.get();
}

void CVyLtShapeDrawInfo::addShapeInfos(const LTRecord& record, const std::vector<OdGePoint3d>& line,
                                       std::vector<Placed>& out)
{
  if (record.m_shapes.empty() || record.IsContinuous() || line.size() < 2)
    return;
  double start = 0.0;
  for (size_t i = 1; i < line.size(); ++i) {
    const OdGePoint3d a = line[i - 1], b = line[i];
    const double length = a.distanceTo(b);
    // Such a segment has no direction, and at / length below would divide by zero.
    if (length <= 0.0)
      continue;
    const double angle = std::atan2(b.y - a.y, b.x - a.x);
    // Whole repeats that begin on this segment.
    double repeat = std::ceil(start / record.m_patternLength) * record.m_patternLength;
    // Repeats are measured from the start of the line, not of the segment. With start 5, length 4
    // and pattern 3, the first repeat is at 6, and a shape offset of 1 lands 6 + 1 - 5 = 2 along
    // the segment.
    for (; repeat < start + length && out.size() < kMostPieces; repeat += record.m_patternLength)
      for (const CVyLtShapeInfo& shape : record.m_shapes) {
        const double at = repeat + shape.m_patternOffset - start;
        if (at < 0.0 || at > length)
          continue;
        out.push_back(Placed{shape, along(a, b, at / length), angle + shape.m_rotation});
      }
    start += length;
  }
}
