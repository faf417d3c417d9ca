/*
 * Computes pattern coordinates, one per vertex, for separate lines and line strips; the vector is
 * sized before the generators fill it, and other kinds return it empty.
 */
#include "cvygllinetypecoords.h"

namespace Vy_LineType
{
std::vector<vec2> createLtCoordsVector(const CVyIndexedVertexData& data, const CVyLineTypeParams& params,
                                       const OdGeMatrix3d& m)
{
  std::vector<vec2> out;
  switch (data.GetKind()) {
  case CVyIndexedVertexData::kLines:
    out.resize(data.GetVertexCount());
    generateLinesCoords(out, data, params, m);
    break;
  case CVyIndexedVertexData::kLineStrip:
    out.resize(data.GetVertexCount());
    generateLineStripeCoords(out, data, params, m);
    break;
  default:
    break;
  }
  return out;
}
} // namespace Vy_LineType
