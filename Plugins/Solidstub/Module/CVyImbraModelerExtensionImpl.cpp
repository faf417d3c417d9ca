#include "cvyimbramodelerextensionimpl.h"

bool CVyImbraModelerExtensionImpl::regionFromCurves(OdArray<OdRxObjectPtr>&, OdSmartPtr<OdDbRegion>&)
{
  return false;
}

void CVyImbraModelerExtensionImpl::getBBox(OdSmartPtr<OdDbEntity>, OdGeExtents3d&) {}

void CVyImbraModelerExtensionImpl::getBBoxFace(OdSmartPtr<OdDbEntity>, OdDbSubentId&, OdGeExtents3d&) {}

void CVyImbraModelerExtensionImpl::getBBoxEdge(OdSmartPtr<OdDbEntity>, OdDbSubentId&, OdGeExtents3d&) {}

void CVyImbraModelerExtensionImpl::getBBoxCurve(OdSmartPtr<OdDbCurve>, OdGeExtents3d&) {}

OdResult CVyImbraModelerExtensionImpl::getEdgesFromEntity(OdSmartPtr<OdDbEntity>,
                                                          std::vector<OdSmartPtr<OdDbCurve>>&)
{
  return eNotImplementedYet;
}

OdResult CVyImbraModelerExtensionImpl::getEdgesFromFace(OdSmartPtr<OdDbEntity>, const OdDbSubentId&,
                                                        std::vector<OdSmartPtr<OdDbCurve>>&, OdGeVector3d*)
{
  return eNotImplementedYet;
}

bool CVyImbraModelerExtensionImpl::intersectCurves(OdSmartPtr<OdDbCurve>, OdSmartPtr<OdDbCurve>,
                                                   std::vector<OdGePoint3d>&, std::vector<IntersectionData>&)
{
  return false;
}

bool CVyImbraModelerExtensionImpl::offsetRegion(OdSmartPtr<OdDbRegion>, double, int, bool,
                                                OdSmartPtr<OdDbRegion>&)
{
  return false;
}

bool CVyImbraModelerExtensionImpl::offsetCurve(OdSmartPtr<OdDbCurve>, double, int,
                                               std::vector<OdSmartPtr<OdDbCurve>>&)
{
  return false;
}

bool CVyImbraModelerExtensionImpl::regionFromVyRegion(VyRegion&, OdSmartPtr<OdDbRegion>&) { return false; }

bool CVyImbraModelerExtensionImpl::vycontourFromCurves(const OdArray<OdRxObjectPtr>&, VyContour&)
{
  return false;
}

OdResult CVyImbraModelerExtensionImpl::getAllContoursFromRegion(OdSmartPtr<OdDbRegion>,
                                                                std::vector<VyRegion>&)
{
  return eNotImplementedYet;
}

OdResult CVyImbraModelerExtensionImpl::getVyRegionFromFlatFace(OdSmartPtr<OdDbEntity>, OdDbSubentId&,
                                                               VyRegion&)
{
  return eNotImplementedYet;
}

bool CVyImbraModelerExtensionImpl::isPlanar(OdSmartPtr<OdDb3dSolid>, OdDbSubentId&) { return false; }

bool CVyImbraModelerExtensionImpl::isCylindersurface(OdSmartPtr<OdDb3dSolid>, OdDbSubentId&) { return false; }

bool CVyImbraModelerExtensionImpl::isConesurface(OdSmartPtr<OdDb3dSolid>, OdDbSubentId&) { return false; }

bool CVyImbraModelerExtensionImpl::isSplinesurface(OdSmartPtr<OdDb3dSolid>, OdDbSubentId&) { return false; }

bool CVyImbraModelerExtensionImpl::isTorussurface(OdSmartPtr<OdDb3dSolid>, OdDbSubentId&) { return false; }

bool CVyImbraModelerExtensionImpl::isSpheresurface(OdSmartPtr<OdDb3dSolid>, OdDbSubentId&) { return false; }

bool CVyImbraModelerExtensionImpl::isAnalyticsurface(OdSmartPtr<OdDb3dSolid>, OdDbSubentId&) { return false; }

bool CVyImbraModelerExtensionImpl::isPlanar(OdSmartPtr<OdDbSurface>, OdDbSubentId&) { return false; }

bool CVyImbraModelerExtensionImpl::isCylindersurface(OdSmartPtr<OdDbSurface>, OdDbSubentId&) { return false; }

bool CVyImbraModelerExtensionImpl::isConesurface(OdSmartPtr<OdDbSurface>, OdDbSubentId&) { return false; }

bool CVyImbraModelerExtensionImpl::isSplinesurface(OdSmartPtr<OdDbSurface>, OdDbSubentId&) { return false; }

bool CVyImbraModelerExtensionImpl::isTorussurface(OdSmartPtr<OdDbSurface>, OdDbSubentId&) { return false; }

bool CVyImbraModelerExtensionImpl::isSpheresurface(OdSmartPtr<OdDbSurface>, OdDbSubentId&) { return false; }

bool CVyImbraModelerExtensionImpl::isAnalyticsurface(OdSmartPtr<OdDbSurface>, OdDbSubentId&) { return false; }

bool CVyImbraModelerExtensionImpl::faceHasHoles(OdSmartPtr<OdDbEntity>, OdDbSubentId) { return false; }

CVyImbraModelerExtension::FaceType CVyImbraModelerExtensionImpl::getFaceType(OdSmartPtr<OdDbEntity>,
                                                                             OdDbSubentId&)
{
  return kNoFace;
}

CVyImbraModelerExtension::FaceType CVyImbraModelerExtensionImpl::getFaceType(OdSmartPtr<OdDbEntity>, FACE*)
{
  return kNoFace;
}

bool CVyImbraModelerExtensionImpl::getNormalNPointOfFlatFace(OdSmartPtr<OdDbEntity>, OdDbSubentId&, FaceType&,
                                                             OdGePoint3d&, OdGeVector3d&)
{
  return false;
}

bool CVyImbraModelerExtensionImpl::pointContainment(OdSmartPtr<OdDbEntity>, const OdDbSubentId&,
                                                    const OdGePoint3d&, OdGe::PointContainment&)
{
  return false;
}

bool CVyImbraModelerExtensionImpl::pointContainment(OdSmartPtr<OdDbEntity>, FACE*, const OdGePoint3d&,
                                                    OdGe::PointContainment&)
{
  return false;
}

bool CVyImbraModelerExtensionImpl::pointInsideRegion(OdSmartPtr<OdDbRegion>, const OdGePoint3d&,
                                                     CONTAINMENTDATA&, double)
{
  return false;
}

double CVyImbraModelerExtensionImpl::getAreaRegion(OdSmartPtr<OdDbRegion>, OdResult& status)
{
  status = eNotImplementedYet;
  return 0.0;
}

OdResult CVyImbraModelerExtensionImpl::rayTest2(OdSmartPtr<OdDbEntity>, const OdGePoint3d&,
                                                const OdGeVector3d&, double, OdArray<OdDbSubentId>&,
                                                OdArray<double>&)
{
  return eNotImplementedYet;
}

bool CVyImbraModelerExtensionImpl::isSphereOrTorus(const OdSmartPtr<OdDbEntity>&, const OdDbSubentId&)
{
  return false;
}

void CVyImbraModelerExtensionImpl::facetFaceOfSolid(const OdSmartPtr<OdDb3dSolid>&, const OdDbSubentId&,
                                                    FACE*, VySolids::CFaceTriangles&)
{}

void CVyImbraModelerExtensionImpl::facetAllFacesOfSolid(const OdSmartPtr<OdDb3dSolid>&,
                                                        std::vector<VySolids::CFaceTriangles>&)
{}

double CVyImbraModelerExtensionImpl::getVolume(const OdSmartPtr<OdDb3dSolid>&) { return 0.0; }

OdGePoint3d CVyImbraModelerExtensionImpl::getCentroid(const OdSmartPtr<OdDb3dSolid>&, bool& found)
{
  found = false;
  return OdGePoint3d::kOrigin;
}

bool CVyImbraModelerExtensionImpl::shootRay(const OdSmartPtr<OdDb3dSolid>&, OdGePoint3d&, OdGeVector3d&,
                                            double, OdDbSubentId&, OdGePoint3d&)
{
  return false;
}

int CVyImbraModelerExtensionImpl::shootRay(const std::vector<OdSmartPtr<OdDb3dSolid>>&, OdGePoint3d&,
                                           OdGeVector3d&, double, OdDbSubentId&, OdGePoint3d&)
{
  return -1;
}

void CVyImbraModelerExtensionImpl::getSpaFaces(const OdSmartPtr<OdDb3dSolid>&, std::vector<OdDbSubentId>&,
                                               std::vector<FACE*>&)
{}

void CVyImbraModelerExtensionImpl::getSpaBody(const OdSmartPtr<OdDb3dSolid>&, BODY*&) {}

bool CVyImbraModelerExtensionImpl::GetNeighborFacesToEdge(OdSmartPtr<OdDbEntity>, OdDbSubentId&,
                                                          OdArray<OdDbFullSubentPath>&)
{
  return false;
}

bool CVyImbraModelerExtensionImpl::GetNeighborFacesToVertex(OdSmartPtr<OdDbEntity>, const OdDbSubentId&,
                                                            OdArray<OdDbFullSubentPath>&)
{
  return false;
}

bool CVyImbraModelerExtensionImpl::GetNeighborEdgesToVertex(OdSmartPtr<OdDbEntity>, const OdDbSubentId&,
                                                            OdArray<OdDbFullSubentPath>&)
{
  return false;
}

bool CVyImbraModelerExtensionImpl::GetEndpointsOfEdge(OdSmartPtr<OdDbEntity>, const OdDbSubentId&,
                                                      OdGePoint3d&, OdGePoint3d&)
{
  return false;
}

bool CVyImbraModelerExtensionImpl::GetVertexposition(OdSmartPtr<OdDbEntity>, const OdDbSubentId&,
                                                     OdGePoint3d&)
{
  return false;
}

void CVyImbraModelerExtensionImpl::getVertices(OdSmartPtr<OdDbEntity>, std::vector<OdGePoint3d>& points)
{
  points.clear();
}

bool CVyImbraModelerExtensionImpl::GetClosestPointInFace(OdSmartPtr<OdDbEntity>, const OdGePoint3d&,
                                                         const OdDbSubentId&, OdGePoint3d&, OdGeVector3d&,
                                                         OdGeVector3d&)
{
  return false;
}

int CVyImbraModelerExtensionImpl::numLumbs(const OdSmartPtr<OdDb3dSolid>&) { return 0; }

int CVyImbraModelerExtensionImpl::numShells(const OdSmartPtr<OdDb3dSolid>&) { return 0; }

int CVyImbraModelerExtensionImpl::getCurvatures(FACE*, const OdGePoint3d&, double&, double&) { return 0; }

void CVyImbraModelerExtensionImpl::removeBadCurves(OdSmartPtr<OdDbEntity>&) {}

bool CVyImbraModelerExtensionImpl::getSliceFromPlane(OdSmartPtr<OdDb3dSolid>&, bool, const OdGePlane&,
                                                     OdSmartPtr<OdDb3dSolid>&)
{
  return false;
}

OdResult CVyImbraModelerExtensionImpl::ReSetDefaultColors(OdSmartPtr<OdDbEntity>)
{
  return eNotImplementedYet;
}

int CVyImbraModelerExtensionImpl::findPlaneFacesWithNormalZ(OdSmartPtr<OdDb3dSolid>,
                                                            std::vector<OdDbSubentId>&, std::vector<double>&,
                                                            const OdGeVector3d&, double)
{
  return -1;
}
