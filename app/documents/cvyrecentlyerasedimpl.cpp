#include "documents/cvyrecentlyerasedimpl.h"

#include "DbDatabase.h"
#include "DbObject.h"
#include "EdCommand.h"
#include "vythreadutils.h"

namespace
{
bool isTracked(const CVyString& name)
{
  static const wchar_t* const kNames[] = {L"_DELETE", L"_MAKEBLOCK", L"_EXPORTDRAWING", L"_-MAKEBLOCK",
                                          L"_-EXPORTDRAWING"};
  for (const wchar_t* tracked : kNames) {
    if (name.str() == tracked)
      return true;
  }
  return false;
}

bool dropsPublished(const CVyString& name)
{
  // Asked at every command's end: compared in place, without a string made for each name.
  const std::wstring& text = name.str();
  return text == L"_UNDELETE" || text == L"_CLOSECOMPONENT" || text == L"_SAVECOMPONENT";
}
} // namespace

CVyRecentlyErasedImpl::CVyRecentlyErasedImpl() = default;

CVyRecentlyErasedImpl::~CVyRecentlyErasedImpl()
{
  if (m_sdkDatabase)
    m_sdkDatabase->removeReactor(&m_databaseFace);
  if (!m_inEditor)
    return;
  // The editor's list is changed on the main thread only; when that cannot run, here.
  EditorFace* face = &m_editorFace;
  const bool ran = VyThreadUtils::Task::StaticExecuteInMainThread([face] {
    if (OdEditorPtr editor = odedEditor())
      editor->removeReactor(face);
  });
  if (!ran) {
    if (OdEditorPtr editor = odedEditor())
      editor->removeReactor(face);
  }
}

void CVyRecentlyErasedImpl::SetDatabase(CVyDatabase* database, OdDbDatabase* sdkDatabase)
{
  if (m_sdkDatabase)
    return;
  m_database = database;
  m_sdkDatabase = sdkDatabase;
  if (m_sdkDatabase)
    m_sdkDatabase->addReactor(&m_databaseFace);
  EditorFace* face = &m_editorFace;
  bool* inEditor = &m_inEditor;
  VyThreadUtils::Task::StaticExecuteInMainThread([face, inEditor] {
    if (OdEditorPtr editor = odedEditor()) {
      editor->addReactor(face);
      *inEditor = true;
    }
  });
}

namespace
{
CVyString globalNameOf(OdEdCommand* command)
{
  // The name the command hands out is taken over, not copied again (OdString(...) of it is that
  // same object, movable).
  return command ? CVyString(OdString(command->globalName())) : CVyString();
}
} // namespace

void CVyRecentlyErasedImpl::EditorFace::commandWillStart(OdEdCommand* command, OdEdCommandContext*)
{
  m_owner.commandWillStart(globalNameOf(command));
}
void CVyRecentlyErasedImpl::EditorFace::commandEnded(OdEdCommand* command, OdEdCommandContext*)
{
  m_owner.commandEnded(globalNameOf(command));
}
void CVyRecentlyErasedImpl::EditorFace::commandCancelled(OdEdCommand* command, OdEdCommandContext*)
{
  m_owner.commandCancelled(globalNameOf(command));
}
void CVyRecentlyErasedImpl::EditorFace::commandFailed(OdEdCommand* command, OdEdCommandContext*)
{
  m_owner.commandFailed(globalNameOf(command));
}

void CVyRecentlyErasedImpl::DatabaseFace::objectErased(const OdDbDatabase* db, const OdDbObject* object,
                                                       bool erasing)
{
  if (object)
    m_owner.objectErased(db, object->objectId(), erasing);
}

void CVyRecentlyErasedImpl::Enable(bool on, const CVyString& globalName, bool commit)
{
  if (isTracked(globalName)) {
    m_enabled = on;
    if (commit && !on)
      m_published = m_pending;
    m_pending.clear();
  }
  if (!on && dropsPublished(globalName))
    m_published.clear();
}

void CVyRecentlyErasedImpl::objectErased(const OdDbDatabase* database, const OdDbObjectId& id, bool erasing)
{
  if (m_enabled && erasing && database && database == m_sdkDatabase)
    m_pending.push_back(id);
}
