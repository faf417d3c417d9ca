/*
 * Puts three plain enumerations into one scope that holds no data, so they are written as
 * OdGe::kCircArc2d and need no OdGe object. Curve classes answer type() with an EntityId and take
 * one in isKindOf.
 */
#pragma once

// Enumerations shared by the geometry classes.
struct OdGe
{
  // Values count up from kOk, ending with kSingularPoint at 14, so one inserted midway renumbers
  // those after it.
  enum ErrorCondition
  {
    kOk = 0,
    k0This,
    k0Arg1,
    k0Arg2,
    kPerpendicularArg1Arg2,
    kEqualArg1Arg2,
    kEqualArg1Arg3,
    kEqualArg2Arg3,
    kLinearlyDependentArg1Arg2Arg3,
    kArg1TooBig,
    kArg1OnThis,
    kArg1InsideThis,
    kNonCoplanarGeometry,
    kDegenerateGeometry,
    kSingularPoint
  };

  // Kinds of geometric entities; the numbers are fixed (a 3D line segment is 23).
  enum EntityId
  {
    kEntity2d = 0,
    kEntity3d = 1,
    kPointEnt2d = 2,
    kPointEnt3d = 3,
    kPosition2d = 4,
    kPosition3d = 5,
    kPointOnCurve2d = 6,
    kPointOnCurve3d = 7,
    kPointOnSurface = 8,
    kBoundedPlane = 9,
    kCircArc2d = 10,
    kCircArc3d = 11,
    kConic2d = 12,
    kConic3d = 13,
    kCurve2d = 14,
    kCurve3d = 15,
    kEllipArc2d = 16,
    kEllipArc3d = 17,
    kLine2d = 18,
    kLine3d = 19,
    kLinearEnt2d = 20,
    kLinearEnt3d = 21,
    kLineSeg2d = 22,
    kLineSeg3d = 23,
    kPlanarEnt = 24,
    kPlane = 25,
    kRay2d = 26,
    kRay3d = 27,
    kSurface = 28,
    kSphere = 29,
    kCylinder = 30,
    kTorus = 31,
    kCone = 32,
    // From here 2D and 3D kinds are no longer neighbours: kNurbCurve2d is 36, kNurbCurve3d 42.
    kSplineEnt2d = 33,
    kPolyline2d = 34,
    kAugPolyline2d = 35,
    kNurbCurve2d = 36,
    kDSpline2d = 37,
    kCubicSplineCurve2d = 38,
    kSplineEnt3d = 39,
    kPolyline3d = 40,
    kAugPolyline3d = 41,
    kNurbCurve3d = 42
  };

  enum PointContainment
  {
    // Zero, so a result tested as a bool is false for a point inside.
    kInside = 0,
    kOutside = 1,
    kOnBoundary = 2
  };
};
