#pragma once

#include "DbDatabaseReactor.h"
#include "DbObjectId.h"
#include "Editor.h"
#include "OdArray.h"
#include "VyCustBlockSettingsElement.h"
#include "custblocks_export.h"

class CVyCustBlockSessionListener;
class CVyCustBlockContext;
class CVyDocument;
class OdDbDatabase;

// Keeps a block-editing session's authoring entities and graph in step: it makes the entities
// when the session begins and erases them when it ends, turns entities the user adds into
// elements (erasing one removes its element), applies the visibility states and BVMODE to what the
// editor shows, and feeds the session's listener (the action bar tracker).
class CUSTBLOCKS_EXPORT CVyCustBlockDatabaseReactor : public OdDbDatabaseReactor,
                                                      public OdEditorReactor,
                                                      public CVyCustBlockGraphReactor
{
public:
  CVyCustBlockDatabaseReactor();
  ~CVyCustBlockDatabaseReactor() override;

  // Counted by nobody: the context holds the reactor by value.
  void addRef() override {}
  void release() override {}
  long numRefs() const override { return 1; }

  void Init(CVyCustBlockContext* context, bool resume);
  void Uninit(bool detachOnly);
  void UpdateActivityPosition(bool toElements);
  void UpdateVisibilities(bool editorState, bool unused = false);
  void UpdateDynamicConstraints(bool show);
  void UpdateEntityVisibility(bool editorState);
  void UpdateNewEntityVisibility(const OdDbObject* object);
  void EraseEmptyGraph();
  void ShowIcons(const OdDbObjectIdArray* ids);
  void HideIcons(const OdDbObjectIdArray* ids);
  void ResetIcons(const OdDbObjectIdArray* ids);

  void objectAppended(const OdDbDatabase* database, const OdDbObject* object) override;
  void objectModified(const OdDbDatabase* database, const OdDbObject* object) override;
  void objectErased(const OdDbDatabase* database, const OdDbObject* object, bool erased = true) override;
  void sysVarChanged(OdDbDatabase* database, const OdString& name) override;
  void OnElementAppended(const CVyDbCustBlockGraph* graph, const CVyCustBlockElement* element) override;
  void OnElementRemoved(const CVyDbCustBlockGraph* graph, const int& elementId) override;
  void OnElementModified(const CVyDbCustBlockGraph* graph, const CVyCustBlockElement* element) override;

  bool IsBound() const { return m_context != nullptr; }
  // The session's listener (the action bar's tracker while the module is loaded), or null.
  CVyCustBlockSessionListener* GetListener() const { return m_listener; }
  const OdDbObjectIdArray& WatchedGraphs() const { return m_watched; }

private:
  // The reactor's queries resolve against the OdRxObject of its first base.
  using OdDbDatabaseReactor::isA;
  using OdDbDatabaseReactor::queryX;

  void appended(const OdDbObject* object);
  OdDbDatabase* database() const;
  OdDbObjectId graphId() const;
  OdDbObjectId currentBlockId() const;

  CVyCustBlockContext* m_context = nullptr;
  CVyCustBlockSessionListener* m_listener = nullptr;
  bool m_suppressed = false;
  OdDbObjectIdArray m_watched;
};

// One document's block-editing session: the block the user asked to edit (original) and the
// block whose entities the editor shows (current), with the session's reactor. A stand-in of what
// the block editor will own: it holds only what the block service asks of it.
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
  bool IsBegun() const { return m_reactor.IsBound(); }
  OdDbDatabase* GetDatabase() const;
  OdDbObjectId GetStorageId(bool create) const;
  OdDbObjectId GetGraphId(bool create) const;
  CVyCustBlockDatabaseReactor& GetReactor() { return m_reactor; }

private:
  CVyDocument* m_document;
  OdDbObjectId m_original;
  OdDbObjectId m_current;
  CVyCustBlockDatabaseReactor m_reactor;
};
