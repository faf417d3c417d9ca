// Runtime members of SDK interface classes whose implementations live elsewhere (modules, program).
#include <mutex>

#include "ModelerGeometryCreator.h"
#include "RxThreadPoolService.h"

// OdRxThreadPoolService builds on OdRxModule rather than directly on OdRxObject. That is why it is
// registered with rank 2, after OdRxModule with rank 1.
ODRX_NO_CONS_DEFINE_MEMBERS(OdApcAtom, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdApcQueue, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdRxThreadPoolService, OdRxModule)
ODRX_NO_CONS_DEFINE_MEMBERS(OdModelerGeometryCreator, OdRxObject)

namespace
{
std::mutex g_modellerMutex;
// The pointer is created on first use and starts out null. Callers must hold g_modellerMutex while
// they use the returned reference.
OdModelerGeometryCreatorPtr& installedModeller()
{
  static OdModelerGeometryCreatorPtr creator;
  return creator;
}
} // namespace

// The pointer is copied while the lock is held, so the caller's copy keeps its creator alive even
// if another one is installed afterwards. The result is null while none is installed.
OdModelerGeometryCreatorPtr odrxGetModelerGeometryCreatorService()
{
  std::lock_guard<std::mutex> lock(g_modellerMutex);
  return installedModeller();
}

// Replaces the creator for later callers; passing null leaves none installed.
void odrxSetModelerGeometryCreatorService(OdModelerGeometryCreator* creator)
{
  std::lock_guard<std::mutex> lock(g_modellerMutex);
  installedModeller() = creator;
}

// The defaults from here on stand for operations a creator does not offer. They answer
// eNotApplicable and leave their output arguments as they were.
OdResult OdModelerGeometryCreator::createRegion(const OdDbEntity*, OdRxObjectPtr&) { return eNotApplicable; }
OdResult OdModelerGeometryCreator::extrude(const OdDbEntity*, double, const OdGeVector3d&, double, bool,
                                           OdRxObjectPtr&)
{
  return eNotApplicable;
}
OdResult OdModelerGeometryCreator::sweep(const OdDbEntity*, const OdDbEntity*, const OdDbSweepOptions&, bool,
                                         OdRxObjectPtr&)
{
  return eNotApplicable;
}
OdResult OdModelerGeometryCreator::loft(const OdArray<OdDbEntityPtr>&, const OdArray<OdDbEntityPtr>&,
                                        const OdDbEntity*, const OdDbLoftOptions&, bool, OdRxObjectPtr&)
{
  return eNotApplicable;
}
OdResult OdModelerGeometryCreator::revolve(const OdDbEntity*, const OdGePoint3d&, const OdGeVector3d&, double,
                                           double, const OdDbRevolveOptions&, bool, OdRxObjectPtr&)
{
  return eNotApplicable;
}
// The body is passed by non-const reference, but this default does not touch it, so the caller
// still has it whole after the refusal.
OdResult OdModelerGeometryCreator::slice(OdRxObjectPtr&, const OdGePlane&, bool, OdRxObjectPtr&)
{
  return eNotApplicable;
}
OdResult OdModelerGeometryCreator::slice(OdRxObjectPtr&, const OdRxObject*, bool, OdRxObjectPtr&)
{
  return eNotApplicable;
}
OdResult OdModelerGeometryCreator::section(const OdRxObject*, const OdGePlane&, OdRxObjectPtr&)
{
  return eNotApplicable;
}
OdResult OdModelerGeometryCreator::transform(OdRxObjectPtr&, const OdGeMatrix3d&) { return eNotApplicable; }
// The array is not emptied either, so a caller has to go by the result code and not by what the
// array holds.
OdResult OdModelerGeometryCreator::wireframe(const OdRxObject*, OdArray<OdArray<OdGePoint3d>>&)
{
  return eNotApplicable;
}
OdResult OdModelerGeometryCreator::facets(const OdRxObject*, OdArray<OdGePoint3d>&, OdArray<OdInt32>&,
                                          OdArray<OdGeVector3d>&)
{
  return eNotApplicable;
}
// Drops the unnamed double and forwards to the overload without it, so a value of 0.1 or 10 gives
// the same facets here.
OdResult OdModelerGeometryCreator::facets(const OdRxObject* body, double, OdArray<OdGePoint3d>& vertices,
                                          OdArray<OdInt32>& faceList, OdArray<OdGeVector3d>& normals)
{
  return facets(body, vertices, faceList, normals);
}
OdResult OdModelerGeometryCreator::saveText(const OdRxObject*, OdArray<OdString>&) { return eNotApplicable; }
OdResult OdModelerGeometryCreator::restoreText(const OdArray<OdString>&, OdRxObjectPtr&) { return eNotApplicable; }
// Clears why before forwarding and writes nothing to it afterwards. A text left from an earlier
// call cannot be taken for this one's reason, and a failure shows only in the returned code.
OdResult OdModelerGeometryCreator::restoreText(const OdArray<OdString>& lines, OdRxObjectPtr& body,
                                               OdString& why)
{
  why = OdString();
  return restoreText(lines, body);
}
