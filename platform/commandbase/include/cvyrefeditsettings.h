#pragma once

#include <algorithm>
#include <vector>

#include "DbObjectId.h"
#include "Ge/GeVector3d.h"
#include "cvyhistorystack.h"
#include "cvystring.h"

// What one in-place edit of a reference or of a block keeps while it is open: the edited block,
// the objects taken into the edit, the translation of the edited reference and the marks of the
// block editor. Copied as a whole value by the history stacks.
class CVyRefEditSettings : public CVyHistoryItem
{
public:
  CVyHistoryItem* Clone() const override { return new CVyRefEditSettings(*this); }

  bool IsXref() const { return m_xref; }
  void SetXref(bool xref) { m_xref = xref; }
  bool IsDynBlock() const { return m_dynBlock; }
  void SetDynBlock(bool dynBlock) { m_dynBlock = dynBlock; }
  OdDbObjectId GetBlockId() const { return m_blockId; }
  void SetBlockId(const OdDbObjectId& id) { m_blockId = id; }
  OdDbObjectId GetXrefBlockId() const { return m_xrefBlockId; }
  void SetXrefBlockId(const OdDbObjectId& id) { m_xrefBlockId = id; }
  OdDbObjectId GetBlockReferenceId() const { return m_blockReferenceId; }
  void SetBlockReferenceId(const OdDbObjectId& id) { m_blockReferenceId = id; }
  // The space whose changes mark a block-editor edit modified.
  OdDbObjectId GetSpace() const { return m_space; }
  void SetSpace(const OdDbObjectId& id) { m_space = id; }

  const OdGeVector3d& GetBaseTranslation() const { return m_baseTranslation; }
  void SetBaseTranslation(const OdGeVector3d& translation) { m_baseTranslation = translation; }

  // The objects of the edit, in the order they were taken in; an object is held once.
  const std::vector<OdDbObjectId>& GetObjects() const { return m_objects; }
  void AppendObject(const OdDbObjectId& id, bool)
  {
    if (std::find(m_objects.begin(), m_objects.end(), id) == m_objects.end())
      m_objects.push_back(id);
  }
  void RemoveObject(const OdDbObjectId& id)
  {
    m_objects.erase(std::remove(m_objects.begin(), m_objects.end(), id), m_objects.end());
  }
  void ObjectUnAppended(const OdDbObjectId& id) { RemoveObject(id); }
  void ObjectErased(const OdDbObjectId& id, bool erasing)
  {
    if (erasing)
      m_erased.push_back(id);
    else
      m_erased.erase(std::remove(m_erased.begin(), m_erased.end(), id), m_erased.end());
  }
  void ObjectModified(const OdDbObjectId& id)
  {
    if (std::find(m_modified.begin(), m_modified.end(), id) == m_modified.end())
      m_modified.push_back(id);
  }
  const std::vector<OdDbObjectId>& GetErased() const { return m_erased; }
  const std::vector<OdDbObjectId>& GetModified() const { return m_modified; }

  bool IsBEditModified() const { return m_bEditModified; }
  void SetBEditModified(bool modified) { m_bEditModified = modified; }
  bool IsBEditStarted() const { return m_bEditStarted; }
  void SetBEditStarted(bool started) { m_bEditStarted = started; }
  // The edited reference is locked while its edit has a name.
  bool IsXRefLocked() const { return m_xrefLocked; }
  void LockXRef(bool lock) { m_xrefLocked = lock; }

private:
  bool m_xref = false;
  bool m_dynBlock = false;
  bool m_bEditModified = false;
  bool m_bEditStarted = false;
  bool m_xrefLocked = false;
  OdDbObjectId m_blockId;
  OdDbObjectId m_xrefBlockId;
  OdDbObjectId m_blockReferenceId;
  OdDbObjectId m_space;
  OdGeVector3d m_baseTranslation;
  std::vector<OdDbObjectId> m_objects;
  std::vector<OdDbObjectId> m_erased;
  std::vector<OdDbObjectId> m_modified;
};
