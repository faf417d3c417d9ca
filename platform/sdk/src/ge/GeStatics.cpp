// Every geometry constant lives here, in dependency order, so no static initialiser of this
// library reads another one before it is set.
#include "Ge/GeExtents2d.h"
#include "Ge/GeExtents3d.h"
#include "Ge/GeMatrix2d.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePlane.h"
#include "Ge/GeScale2d.h"
#include "Ge/GeScale3d.h"
#include "Ge/GeTol.h"

// Unlike the constants below, this one is not const, so it can be changed while the program runs.
OdGeTol OdGeContext::gTol(1e-10, 1e-10);

const OdGeVector2d OdGeVector2d::kIdentity(0.0, 0.0);
const OdGeVector2d OdGeVector2d::kXAxis(1.0, 0.0);
const OdGeVector2d OdGeVector2d::kYAxis(0.0, 1.0);
const OdGePoint2d OdGePoint2d::kOrigin(0.0, 0.0);

const OdGeVector3d OdGeVector3d::kIdentity(0.0, 0.0, 0.0);
const OdGeVector3d OdGeVector3d::kXAxis(1.0, 0.0, 0.0);
const OdGeVector3d OdGeVector3d::kYAxis(0.0, 1.0, 0.0);
const OdGeVector3d OdGeVector3d::kZAxis(0.0, 0.0, 1.0);
const OdGePoint3d OdGePoint3d::kOrigin(0.0, 0.0, 0.0);

const OdGeScale2d OdGeScale2d::kIdentity(1.0, 1.0);
const OdGeScale3d OdGeScale3d::kIdentity(1.0, 1.0, 1.0);

// No values are passed, so both matrices are the identity only while their default constructors
// build one.
const OdGeMatrix2d OdGeMatrix2d::kIdentity;
const OdGeMatrix3d OdGeMatrix3d::kIdentity;

// The two directions of each plane follow the cycle X, Y, Z, X, so their cross products are +Z
// here and +X and +Y for the next two. Swapping a pair would reverse that product.
const OdGePlane OdGePlane::kXYPlane(OdGePoint3d(0.0, 0.0, 0.0), OdGeVector3d(1.0, 0.0, 0.0),
                                    OdGeVector3d(0.0, 1.0, 0.0));
const OdGePlane OdGePlane::kYZPlane(OdGePoint3d(0.0, 0.0, 0.0), OdGeVector3d(0.0, 1.0, 0.0),
                                    OdGeVector3d(0.0, 0.0, 1.0));
const OdGePlane OdGePlane::kZXPlane(OdGePoint3d(0.0, 0.0, 0.0), OdGeVector3d(0.0, 0.0, 1.0),
                                    OdGeVector3d(1.0, 0.0, 0.0));

// These hold whatever the default constructor sets up, so a change to the empty state of the
// extents changes these constants too.
const OdGeExtents2d OdGeExtents2d::kInvalid;
const OdGeExtents3d OdGeExtents3d::kInvalid;
