#pragma once

#include "DbObjectId.h"
#include "custblocks_export.h"

class CVyDocument;

// One document's block-editing session as the block service keeps it: the block the session
// was opened on (original) and the block it edits (current). The session's own work (authoring
// entities, icons, copying back on save) is the block editor's; these members keep the ids the
// service answers with.
class CUSTBLOCKS_EXPORT CVyCustBlockContext
{
public:
  CVyCustBlockContext(CVyDocument* document, const OdDbObjectId& originalBlockId, const OdDbObjectId& currentBlockId);
  virtual ~CVyCustBlockContext();
  CVyCustBlockContext(const CVyCustBlockContext&) = delete;
  CVyCustBlockContext& operator=(const CVyCustBlockContext&) = delete;

  virtual void Begin(bool resume);
  virtual void End(bool detachOnly);
  virtual void EraseCurrent();
  virtual void BeginCopyFromCurrent();
  virtual void EndCopyFromCurrent();
  virtual void ShowIcons(const OdDbObjectIdArray* ids);
  virtual void HideIcons(const OdDbObjectIdArray* ids);
  virtual void ResetIcons(const OdDbObjectIdArray* ids);

  CVyDocument* GetDocument() const { return m_document; }
  OdDbObjectId GetOriginalBlockId() const { return m_original; }
  void SetOriginalBlockId(const OdDbObjectId& blockId) { m_original = blockId; }
  OdDbObjectId GetCurrentBlockId() const { return m_current; }
  bool IsBegun() const { return m_begun; }

private:
  CVyDocument* m_document;
  OdDbObjectId m_original;
  OdDbObjectId m_current;
  bool m_begun = false;
};
