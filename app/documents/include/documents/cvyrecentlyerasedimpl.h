#pragma once

#include <string_view>

#include "DbObjectId.h"
#include "OdArray.h"
#include "DbDatabaseReactor.h"
#include "RxObjectImpl.h"
#include "cvyeditor.h"
#include "cvyrecentlyerased.h"
#include "cvystring.h"

class CVyDatabase;
class OdDbDatabase;

// Collects the objects that an erasing command removes from its drawing while it runs, and
// publishes them when the command ends normally; a cancelled or failed command leaves the last
// published list. The undelete command and the component commands drop the list when they end.
// SetDatabase listens to the drawing's erasures and to the editor's command events.
class CVyRecentlyErasedImpl : public CVyRecentlyErased
{
public:
  CVyRecentlyErasedImpl();
  ~CVyRecentlyErasedImpl() override;
  CVyRecentlyErasedImpl(const CVyRecentlyErasedImpl&) = delete;
  CVyRecentlyErasedImpl& operator=(const CVyRecentlyErasedImpl&) = delete;

  // Binds the tracker to its drawing (once); sdkDatabase receives the database reactor.
  void SetDatabase(CVyDatabase* database, OdDbDatabase* sdkDatabase);
  // The face registered with the editor.
  CVyEditorReactor* GetEditorReactor() { return &m_editorFace; }

  OdArray<OdDbObjectId> GetObjects() const override { return m_published; }
  void setEnabled(bool enabled) override { m_enabled = enabled; }
  bool IsEnabled() const { return m_enabled; }

  void commandWillStart(const CVyString& globalName) { Enable(true, globalName.str(), true); }
  void commandEnded(const CVyString& globalName) { Enable(false, globalName.str(), true); }
  void commandCancelled(const CVyString& globalName) { Enable(false, globalName.str(), false); }
  void commandFailed(const CVyString& globalName) { Enable(false, globalName.str(), false); }
  void objectErased(const OdDbDatabase* database, const OdDbObjectId& id, bool erasing);

private:
  class EditorFace : public CVyEditorReactor
  {
  public:
    explicit EditorFace(CVyRecentlyErasedImpl& owner) : m_owner(owner) {}
    void addRef() override {}
    void release() override {}
    long numRefs() const override { return 1; }
    void commandWillStart(OdEdCommand* command, OdEdCommandContext*) override;
    void commandEnded(OdEdCommand* command, OdEdCommandContext*) override;
    void commandCancelled(OdEdCommand* command, OdEdCommandContext*) override;
    void commandFailed(OdEdCommand* command, OdEdCommandContext*) override;

  private:
    CVyRecentlyErasedImpl& m_owner;
  };
  class DatabaseFace : public OdDbDatabaseReactor
  {
  public:
    explicit DatabaseFace(CVyRecentlyErasedImpl& owner) : m_owner(owner) {}
    void addRef() override {}
    void release() override {}
    long numRefs() const override { return 1; }
    void objectErased(const OdDbDatabase* db, const OdDbObject* object, bool erasing) override;

  private:
    CVyRecentlyErasedImpl& m_owner;
  };

  void Enable(bool on, std::wstring_view globalName, bool commit);

  // Copy on write: publishing shares the pending storage.
  OdArray<OdDbObjectId> m_published;
  OdArray<OdDbObjectId> m_pending;
  bool m_enabled = false;
  CVyDatabase* m_database = nullptr;
  OdDbDatabase* m_sdkDatabase = nullptr;
  EditorFace m_editorFace{*this};
  DatabaseFace m_databaseFace{*this};
  bool m_inEditor = false;
};
