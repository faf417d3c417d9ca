#pragma once

#include "Drawcomparecore/Core/drawcomparecore_export.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "DbEntity.h"
#include "DbObjectId.h"
#include "Ge/GeEntity3d.h"
#include "Gi/GiConveyorGeometry.h"
#include "OdArray.h"
#include "Drawcomparecore/Model/DrawcompareSiBase.h"

// The comparison's object model: each drawing becomes a forest of object trees. A node (Object)
// stands for one drawable the vectorizer met, a model-space entity at the root and below it what
// that entity drew in turn; it holds the primitives (GeData) emitted while it was current and,
// once a result is built, the result entities (DbData) made from them. Primitives of the two
// drawings are paired one to one; a node whose primitives all have counterparts is duplicated,
// that is, unchanged.
namespace Drawcompare
{
class DRAWCOMPARECORE_EXPORT Object;
class DRAWCOMPARECORE_EXPORT TraitsCalculator;

// An array of element pointers that does not own its elements (their node deletes them).
template <class T>
class TDataSet : public OdArray<T*, OdMemoryAllocator<T*>>
{};

// The drawing property that travels with a primitive into result drawings: its linetype.
class DRAWCOMPARECORE_EXPORT TraitsData
{
public:
  TraitsData() = default;
  explicit TraitsData(const OdDbObjectId& linetypeId) : m_linetypeId(linetypeId) {}
  void Set(const OdDbObjectId& linetypeId) { m_linetypeId = linetypeId; }
  // Gives the entity (and its sub-entities) the linetype.
  void Update(OdDbEntity* entity) const;
  // The id the map holds for the linetype, or the null id when it holds none.
  void Translate(const std::map<OdDbObjectId, OdDbObjectId>& idMap);
  bool operator<(const TraitsData& other) const { return m_linetypeId < other.m_linetypeId; }

  OdDbObjectId m_linetypeId;
};

DRAWCOMPARECORE_EXPORT bool TraitsDataPointerComparator(const TraitsData* first, const TraitsData* second);

// One compared primitive: a single curve with its box in world coordinates.
class DRAWCOMPARECORE_EXPORT GeData : public SiBase, public OdSiVisitorEx
{
public:
  GeData();
  ~GeData() override;

  // Computes the box once (also when the curve yields none).
  void CalculateExtents() const override;
  // Equal boxes (both valid, corners equal within the global tolerance), the same curve type,
  // and equal curves. Nothing else (layer, colour, linetype, owner) takes part.
  bool IsEqual(const GeData& other) const;
  // Sends the curve to the sink: circles and arcs, elliptical arcs, NURBS curves and segments.
  void DrawCurve(OdGiConveyorGeometry& sink) const;
  // Pairs with a candidate of the other drawing the index offers; true when this primitive is
  // paired afterwards (which ends the query). Lower address locked first.
  bool visitEx(OdSiEntity* candidate, bool completelyInside) override;
  void visit(OdSiEntity* candidate, bool completelyInside) override { visitEx(candidate, completelyInside); }

  GeData* GetPair() const;

  std::shared_ptr<OdGeEntity3d> m_pCurve;
  Object* m_pObject = nullptr;
  GeData* m_pPair = nullptr;
  const TraitsData* m_pTraits = nullptr;
  mutable std::recursive_mutex m_mutex;
};

// One result entity made from a primitive; holds one reference to the entity.
class DRAWCOMPARECORE_EXPORT DbData
{
public:
  DbData() = default;
  DbData(const DbData&) = delete;
  DbData& operator=(const DbData&) = delete;

  OdDbEntityPtr m_pEntity;
  const GeData* m_pGeData = nullptr;
};

class DRAWCOMPARECORE_EXPORT Object
{
public:
  // Appends itself to the parent's children when there is a parent.
  Object(const OdDbObjectId& id, Object* parent);
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  void AppendGeData(GeData* data);
  void AppendDbData(DbData* data, const GeData* source);
  Object* GetParent() const { return m_pParent; }
  const std::vector<Object*>& GetChildren() const { return m_children; }
  const OdDbObjectId& GetId() const { return m_id; }
  TDataSet<GeData>& GetGeData() { return m_geData; }
  const TDataSet<GeData>& GetGeData() const { return m_geData; }
  TDataSet<DbData>& GetDbData() { return m_dbData; }
  const TDataSet<DbData>& GetDbData() const { return m_dbData; }
  void ClearDbData();

  bool IsDatabaseObject() const { return m_id.isValid(); }
  bool IsDatabaseObjectRecursive() const;
  bool IsRoot() const { return m_pParent == nullptr; }
  // A database object with no database object anywhere below it.
  bool IsLeaf() const;

  // Pre-order walk from the root; an empty callable throws before anything is visited.
  // (The name is the interface's own.)
  static void Interate(Object* root, std::function<void(Object*)> callable);

  bool HasDuplicate(bool recursive, bool checkTypes, bool withCounterpart) const;
  bool HasDuplicateRecursive(Object** counterpart, bool checkTypes) const;
  bool HasDuplicateImpl(Object** counterpart, bool checkTypes) const;
  bool IsTypeEqual(const Object* other, bool recursive) const;
  // The boxes of the own primitives (as cached; none is computed here) and, recursive, of the
  // children's; the empty box when none is valid.
  OdGeExtents3d GetExtents(bool recursive) const;

  OdDbObjectId m_id;
  Object* m_pParent = nullptr;
  std::vector<Object*> m_children;
  TDataSet<GeData> m_geData;
  TDataSet<DbData> m_dbData;
};
} // namespace Drawcompare
