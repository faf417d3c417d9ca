#pragma once

#include "Ge/GeExtents3d.h"
#include "OdArray.h"
#include "RxObject.h"
#include "SmartPtr.h"

// An entry of a spatial index: anything with a box. The index keeps the box it had when it was
// inserted; the caller owns the entry and removes it before it goes away or its box changes.
class ODSDK_EXPORT OdSiEntity
{
public:
  virtual ~OdSiEntity();
  // False when the entry has no box (it is then not indexed).
  virtual bool extents(OdGeExtents3d& extents) const = 0;
};

// A query region. planar: z is to be ignored.
class ODSDK_EXPORT OdSiShape
{
public:
  virtual ~OdSiShape();
  virtual bool contains(const OdGeExtents3d& extents, bool planar,
                        const OdGeTol& tol = OdGeContext::gTol) const = 0;
  virtual bool intersects(const OdGeExtents3d& extents, bool planar,
                          const OdGeTol& tol = OdGeContext::gTol) const = 0;
  // A box holding the whole shape, so the index can skip what lies outside it; a shape without
  // one (false) has every entry tested.
  virtual bool bounds(OdGeExtents3d& extents) const;
};

// The plain box query; touching boxes meet.
class ODSDK_EXPORT OdSiBoundingBox3d : public OdSiShape
{
public:
  explicit OdSiBoundingBox3d(const OdGeExtents3d& box) : m_box(box) {}
  const OdGeExtents3d& box() const { return m_box; }
  bool contains(const OdGeExtents3d& extents, bool planar,
                const OdGeTol& tol = OdGeContext::gTol) const override;
  bool intersects(const OdGeExtents3d& extents, bool planar,
                  const OdGeTol& tol = OdGeContext::gTol) const override;
  bool bounds(OdGeExtents3d& extents) const override;

private:
  OdGeExtents3d m_box;
};

class ODSDK_EXPORT OdSiVisitor
{
public:
  virtual ~OdSiVisitor();
  // completelyInside: the entry's box lies wholly in the query shape.
  virtual void visit(OdSiEntity* entity, bool completelyInside) = 0;
};

// A visitor that can end the query early.
class ODSDK_EXPORT OdSiVisitorEx : public OdSiVisitor
{
public:
  // True stops the query.
  virtual bool visitEx(OdSiEntity* entity, bool completelyInside) = 0;
  void visit(OdSiEntity* entity, bool completelyInside) override { visitEx(entity, completelyInside); }
};

class OdSiSpatialIndex;
using OdSiSpatialIndexPtr = OdSmartPtr<OdSiSpatialIndex>;

// A spatial index of boxes (an R-tree). Queries may run from any number of threads at once;
// changes wait for running queries and block new ones. Visitors are called after the search,
// outside the index's lock, so a visitor may itself query or change the index.
class ODSDK_EXPORT OdSiSpatialIndex : public OdRxObject
{
public:
  // planar: boxes are compared in x and y only. The tree's depth and node size are the index's
  // own choice (the arguments are accepted for the callers' sake); tol widens every box test.
  static OdSiSpatialIndexPtr createObject(bool planar = false, int flags = 0, int maxTreeDepth = 30,
                                          int maxElemInNode = 20, double tol = 1e-10);

  // False when the entry has no valid box or is already indexed.
  virtual bool insert(OdSiEntity* entity) = 0;
  // False when the entry is not indexed.
  virtual bool remove(OdSiEntity* entity) = 0;
  virtual void clear() = 0;
  virtual unsigned int size() const = 0;
  virtual bool isPlanar() const = 0;
  // The box of all entries; false when empty.
  virtual bool extents(OdGeExtents3d& extents) const = 0;

  // Offers the visitor every entry whose box meets the shape (by the shape's own intersects).
  virtual void query(const OdSiShape& shape, OdSiVisitor& visitor) const = 0;
  // Offers the count entries whose boxes lie nearest to point, nearest first (0 inside a box).
  virtual void queryNearest(const OdGePoint3d& point, unsigned int count, OdSiVisitor& visitor) const = 0;

protected:
  OdSiSpatialIndex() = default;
};
