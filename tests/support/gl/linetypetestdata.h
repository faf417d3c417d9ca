/*
 * Two stateless builders turn short argument lists into the vertex data and parameter sets a test
 * passes on.
 */
#pragma once

// Vertex data and line-typed parameters for the linetype tests.
#include <memory>
#include <vector>

#include "cvygslinetypecache.h"
#include "cvyindexedvertexdata.h"

namespace noru::test::render
{
inline CVyIndexedVertexData Data(CVyIndexedVertexData::Kind kind, std::vector<OdGePoint3d> points,
                                 std::vector<OdUInt32> indices)
{
  CVyIndexedVertexData data(kind);
  // The by-value vectors are moved into shared const storage, so a temporary list is not copied
  // again.
  data.SetPoints(std::make_shared<const std::vector<OdGePoint3d>>(std::move(points)));
  data.SetIndices(std::make_shared<const std::vector<OdUInt32>>(std::move(indices)));
  return data;
}

inline CVyLineTypeParams Params(float pattern, float first, bool pline = false, bool fit = false)
{
  CVyLineTypeParams params;
  params.m_patternLength = pattern;
  // Scale is 1.0 in every result; a test that wants another changes the returned object.
  params.m_scale = 1.0;
  params.m_firstDashLength = first;
  params.m_pline = pline;
  params.m_scaleToFit = fit;
  params.m_lineTyped = true;
  return params;
}
} // namespace noru::test::render
