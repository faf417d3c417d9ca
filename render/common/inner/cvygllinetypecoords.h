#pragma once

// Pattern coordinates of line-typed lines, computed on the processor for the programs that take
// them per vertex (attribute "vLtCoords"): the first is the position along the run in pattern
// units times the line-type scale, the second the position measured back from the run's end.
// Before the pattern starts and after it ends they are negative, and the line is drawn plain.
#include <cmath>
#include <cstddef>
#include <vector>

#include "Ge/GeMatrix3d.h"
#include "cvygslinetypecache.h"
#include "cvyindexedvertexdata.h"
#include "glcommon_export.h"

namespace Vy_LineType
{
// Two floats, laid out as the attribute takes them.
struct vec2
{
  float x = 0.0f;
  float y = 0.0f;
};

// Patterns whose leftover is this close to none (or to a whole pattern) count as whole.
constexpr double kWholePatternTolerance = 0.001;

// One vector per vertex of the data (vertices no index names keep (0, 0)); empty for data that
// is neither lines nor a line strip.
GLCOMMON_EXPORT std::vector<vec2> createLtCoordsVector(const CVyIndexedVertexData& data,
                                                       const CVyLineTypeParams& params,
                                                       const OdGeMatrix3d& m);

namespace detail
{
struct Run
{
  size_t first = 0;
  size_t end = 0;
  double length = 0.0;
};

inline double distance(const OdGePoint3d* points, OdUInt32 a, OdUInt32 b, const OdGeMatrix3d& m)
{
  return (m * points[a]).distanceTo(m * points[b]);
}

// Shares the leftover of a run that is not a whole number of patterns between its two ends and
// turns the run into pattern units. A run of (nearly) whole patterns has no leftover to share.
template <class T>
void centre(std::vector<T>& out, const OdUInt32* indices, const Run& run, const CVyLineTypeParams& params)
{
  const double p = params.m_patternLength;
  if (!(params.m_scale > 0.0) || !(params.m_scale < 1e30))
    return;
  const double s = static_cast<float>(params.m_scale);
  const double scaled = static_cast<double>(static_cast<float>(s * p));
  const double length = run.length;
  if (!(length > 0.0) || !(p > 0.0) || !(scaled > 0.0) || !std::isfinite(length))
    return;
  double rem = length - std::floor(length / scaled) * scaled;
  if (rem <= kWholePatternTolerance || scaled - rem <= kWholePatternTolerance)
    rem = 0.0;
  const double shift = (static_cast<float>(s * params.m_firstDashLength) - rem) * 0.5 / p;
  for (size_t k = run.first; k < run.end; ++k) {
    T& v = out[indices[k]];
    v.x = static_cast<float>(v.x / p);
    v.y = static_cast<float>(length / p - v.x + shift);
    v.x = v.x + static_cast<float>(shift);
  }
}

// Stretches a run so that it shows exactly a whole number of patterns.
template <class T>
void fit(std::vector<T>& out, const OdUInt32* indices, const Run& run, const CVyLineTypeParams& params)
{
  const double p = params.m_patternLength;
  if (!(params.m_scale > 0.0) || !(params.m_scale < 1e30))
    return;
  const double s = static_cast<float>(params.m_scale);
  const double scaled = static_cast<double>(static_cast<float>(p * s));
  if (!(run.length > 0.0) || !(p > 0.0) || !(scaled > 0.0) || !std::isfinite(run.length))
    return;
  const double n = std::round(run.length / scaled);
  const double factor = s * (n * p) / run.length;
  const float o = static_cast<float>(factor / p);
  for (size_t k = run.first; k < run.end; ++k) {
    T& v = out[indices[k]];
    v.x = o * v.x;
    v.y = 0.0f;
  }
}

// Whether every index of the data names a vertex (restart indices aside).
inline bool indicesValid(const CVyIndexedVertexData& data)
{
  const OdUInt32* indices = data.GetIndices();
  const size_t count = data.GetIndexCount();
  if (count > 0 && (!indices || !data.GetPoints()))
    return false;
  for (size_t i = 0; i < count; ++i)
    if (indices[i] >= data.GetVertexCount() &&
        !(data.HasRestartIndex() && indices[i] == data.GetRestartIndex()))
      return false;
  return true;
}
} // namespace detail

// Independent segments from index pairs; a lone last index is left out.
template <class T>
void generateLinesCoords(std::vector<T>& out, const CVyIndexedVertexData& data,
                         const CVyLineTypeParams& params, const OdGeMatrix3d& m)
{
  if (out.size() < data.GetVertexCount() || !detail::indicesValid(data))
    return;
  const OdUInt32* indices = data.GetIndices();
  const OdGePoint3d* points = data.GetPoints();
  std::vector<detail::Run> runs;
  for (size_t k = 0; k + 1 < data.GetIndexCount(); k += 2) {
    const OdUInt32 a = indices[k], b = indices[k + 1];
    if (data.HasRestartIndex() && (a == data.GetRestartIndex() || b == data.GetRestartIndex()))
      continue;
    const double d = detail::distance(points, a, b, m);
    out[a].x = 0.0f;
    out[b].x = static_cast<float>(d);
    runs.push_back({k, k + 2, d});
  }
  for (const detail::Run& run : runs)
    detail::centre(out, indices, run, params);
}

// Consecutive indices joined, strips separated by the restart index; the first coordinate is the
// distance from the start of the strip.
template <class T>
void generateLineStripeCoords(std::vector<T>& out, const CVyIndexedVertexData& data,
                              const CVyLineTypeParams& params, const OdGeMatrix3d& m)
{
  if (out.size() < data.GetVertexCount() || !detail::indicesValid(data))
    return;
  const OdUInt32* indices = data.GetIndices();
  const OdGePoint3d* points = data.GetPoints();
  const size_t count = data.GetIndexCount();
  const auto isRestart = [&](size_t i) {
    return data.HasRestartIndex() && indices[i] == data.GetRestartIndex();
  };
  std::vector<detail::Run> runs;
  size_t r = 0;
  double g = 0.0;
  for (size_t i = 0; i < count; ++i) {
    if (isRestart(i)) {
      if (i > r)
        runs.push_back({r, i, g});
      r = i + 1;
      g = 0.0;
      continue;
    }
    out[indices[i]].x = static_cast<float>(g);
    if (i + 1 < count && !isRestart(i + 1))
      g += detail::distance(points, indices[i], indices[i + 1], m);
    if (i + 1 == count)
      runs.push_back({r, i + 1, g});
  }
  const bool fitted = params.m_pline && params.m_scaleToFit;
  for (const detail::Run& run : runs)
    if (fitted)
      detail::fit(out, indices, run, params);
    else
      detail::centre(out, indices, run, params);
}
} // namespace Vy_LineType
