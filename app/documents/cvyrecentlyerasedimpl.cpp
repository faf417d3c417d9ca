#include "documents/cvyrecentlyerasedimpl.h"

#include <string_view>

#include "DbDatabase.h"
#include "DbObject.h"
#include "EdCommand.h"
#include "cvycommand.h"
#include "vythreadutils.h"

namespace
{
// Asked at every command's start and end: the names are views, so a length that differs ends a
// comparison at once, without measuring the name each time.
bool isTracked(const CVyString& name)
{
  static constexpr std::wstring_view kNames[] = {L"_DELETE", L"_MAKEBLOCK", L"_EXPORTDRAWING", L"_-MAKEBLOCK",
                                                 L"_-EXPORTDRAWING"};
  const std::wstring_view text(name.str());
  for (const std::wstring_view tracked : kNames) {
    if (text == tracked)
      return true;
  }
  return false;
}

bool dropsPublished(const CVyString& name)
{
  const std::wstring_view text(name.str());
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
// Every command start and end asks: the name is read into one buffer kept for it, without an
// allocation once it is large enough (the calls it is handed to only read it).
const CVyString& globalNameOf(OdEdCommand* command)
{
  thread_local CVyString name;
  OdString scratch;
  name.str().assign(VyGlobalNameOf(command, scratch).str());
  return name;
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
