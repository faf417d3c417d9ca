#pragma once

#include "CmColor.h"
#include "Ge/GeVector3d.h"
#include "OdaDefs.h"

// What a shell or mesh gives per vertex besides its point: normals, true colours and whether
// the normals point the way the faces turn (orientation 0: not known). The arrays are the
// caller's and hold one entry per vertex.
class ODSDK_EXPORT OdGiVertexData
{
public:
  void setNormals(const OdGeVector3d* normals) { m_normals = normals; }
  const OdGeVector3d* normals() const { return m_normals; }
  void setTrueColors(const OdCmEntityColor* colors) { m_colors = colors; }
  const OdCmEntityColor* trueColors() const { return m_colors; }
  void setOrientationFlag(OdUInt8 flag) { m_orientation = flag; }
  OdUInt8 orientationFlag() const { return m_orientation; }

private:
  const OdGeVector3d* m_normals = nullptr;
  const OdCmEntityColor* m_colors = nullptr;
  OdUInt8 m_orientation = 0;
};
