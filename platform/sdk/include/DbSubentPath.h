#pragma once

#include "DbObjectId.h"
#include "OdPlatform.h"

// The path to a part of an entity: the chain of objects from the outermost block reference
// down to the entity, and which of its parts (kind and index; 0 and 0 for the whole entity).
class OdDbFullSubentPath
{
public:
  enum SubentType
  {
    kNullSubentType = 0,
    kFaceSubentType = 1,
    kEdgeSubentType = 2,
    kVertexSubentType = 3
  };

  OdDbFullSubentPath() = default;
  OdDbFullSubentPath(const OdDbObjectIdArray& ids, SubentType type, OdGsMarker index)
    : m_ids(ids), m_type(type), m_index(index)
  {
  }

  const OdDbObjectIdArray& objectIds() const { return m_ids; }
  OdDbObjectIdArray& objectIds() { return m_ids; }
  SubentType subentType() const { return m_type; }
  OdGsMarker subentIndex() const { return m_index; }
  // The entity the path ends at; null for an empty path.
  OdDbObjectId entityId() const { return m_ids.empty() ? OdDbObjectId() : m_ids[m_ids.size() - 1]; }

private:
  OdDbObjectIdArray m_ids;
  SubentType m_type = kNullSubentType;
  OdGsMarker m_index = 0;
};

// One part of an entity: its kind and index, without the path to the entity.
class OdDbSubentId
{
public:
  OdDbSubentId() = default;
  OdDbSubentId(OdDbFullSubentPath::SubentType type, OdGsMarker index) : m_type(type), m_index(index) {}
  OdDbFullSubentPath::SubentType type() const { return m_type; }
  OdGsMarker index() const { return m_index; }
  bool operator==(const OdDbSubentId& o) const { return m_type == o.m_type && m_index == o.m_index; }

private:
  OdDbFullSubentPath::SubentType m_type = OdDbFullSubentPath::kNullSubentType;
  OdGsMarker m_index = 0;
};
