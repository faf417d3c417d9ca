#pragma once

// What the architectural classes share below the objects: sub-objects that an object hands out
// and owns, ordered lists of them, and the SDK's enumerations.
#include <vector>

#include "RxObject.h"
#include "aec_export.h"

// A sub-object an object hands out; the caller lets go of it with releaseSubPtr.
class AEC_EXPORT AECImpObj : public OdRxObject
{
  ODRX_DECLARE_MEMBERS(AECImpObj);

public:
  template <class T>
  static void releaseSubPtr(OdSmartPtr<T>& sub)
  {
    sub.release();
  }
  template <class T>
  static OdSmartPtr<T> addRefSubPtr(const OdSmartPtr<T>& sub)
  {
    return sub;
  }
  // The object that holds this one (not counted: the owner holds it).
  const OdRxObject* GetOwner() const { return m_owner; }
  void SetOwner(const OdRxObject* owner) { m_owner = owner; }

private:
  const OdRxObject* m_owner = nullptr;
};
// A sub-object as an owner hands it out: counted like any other.
template <class T>
using AECSubPtr = OdSmartPtr<T>;

struct AEC_EXPORT AECDefs
{
  enum RailingProfile
  {
    kRectangular = 0,
    kCircular = 1,
    kCustomProfile = 2
  };
  enum RailingOffsetSide
  {
    kRight = 0,
    kLeft = 1,
    kCenter = 2,
    kAutomatic = 3,
    kBoth = 4
  };
  enum BoundSpaces
  {
    kBoundYes = 0,
    kBoundNo = 1,
    kBoundByStyle = 2
  };
  // Shapes of openings and their styles, 0 (rectangle) to 12.
  enum Shape
  {
    kShapeRectangle = 0,
    kShapeLast = 12
  };
  enum MemberType
  {
    kColumn = 0,
    kBeam = 1,
    kBrace = 2
  };
  enum OpeningMeasureTo
  {
    kMeasureToOutsideFrame = 0,
    kMeasureToInsideFrame = 1
  };
  enum StairCalculatorType
  {
    kRiserHeightFixed = 1,
    kTreadFixed = 4
  };
  enum StairTerminateWith
  {
    kTerminateRiser = 0,
    kTerminateTread = 1,
    kTerminateLanding = 2
  };
  // Door types run 1 to 20, window types 1 to 15.
  enum DoorType
  {
    kDoorTypeFirst = 1,
    kDoorTypeLast = 20
  };
  enum WindowType
  {
    kWindowTypeFirst = 1,
    kWindowTypeLast = 15
  };
};

// An ordered list of sub-objects that their owner hands out by index.
template <class T>
class AECImpArray
{
public:
  int GetSize() const { return int(m_items.size()); }
  OdSmartPtr<T> GetAt(int index) const
  {
    return index >= 0 && index < GetSize() ? m_items[std::size_t(index)] : OdSmartPtr<T>();
  }
  // At the end for an index outside the list.
  void Insert(const OdSmartPtr<T>& item, int index = -1)
  {
    if (index < 0 || index >= GetSize())
      m_items.push_back(item);
    else
      m_items.insert(m_items.begin() + index, item);
  }
  bool RemoveAt(int index)
  {
    if (index < 0 || index >= GetSize())
      return false;
    m_items.erase(m_items.begin() + index);
    return true;
  }
  bool Remove(const T* item)
  {
    for (int i = 0; i < GetSize(); ++i)
      if (m_items[std::size_t(i)].get() == item)
        return RemoveAt(i);
    return false;
  }
  void Clear() { m_items.clear(); }

private:
  std::vector<OdSmartPtr<T>> m_items;
};
