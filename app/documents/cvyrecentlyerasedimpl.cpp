#include "documents/cvyrecentlyerasedimpl.h"

#include <cstdint>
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
constexpr std::wstring_view kTracked[] = {L"_DELETE", L"_MAKEBLOCK", L"_EXPORTDRAWING", L"_-MAKEBLOCK",
                                          L"_-EXPORTDRAWING"};
constexpr std::wstring_view kDropping[] = {L"_UNDELETE", L"_CLOSECOMPONENT", L"_SAVECOMPONENT"};

// One bit for each length a name above has: most commands' names have none of them and are told
// apart by their length alone, without a comparison with each name.
template <std::size_t N>
constexpr std::uint64_t lengthBits(const std::wstring_view (&names)[N])
{
  std::uint64_t bits = 0;
  for (const std::wstring_view name : names) {
    if (name.size() < 64)
      bits |= std::uint64_t{1} << name.size();
  }
  return bits;
}

constexpr std::uint64_t kNamedLengths = lengthBits(kTracked) | lengthBits(kDropping);

// A longer name is compared as before.
bool mayBeNamed(std::wstring_view text)
{
  return text.size() >= 64 || (kNamedLengths >> text.size() & 1) != 0;
}

bool isTracked(std::wstring_view text)
{
  for (const std::wstring_view tracked : kTracked) {
    if (text == tracked)
      return true;
  }
  return false;
}

bool dropsPublished(std::wstring_view text)
{
  for (const std::wstring_view dropping : kDropping) {
    if (text == dropping)
      return true;
  }
  return false;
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
// Every command start and end asks: the name is read where the command keeps it, without a copy
// (the scratch copy is made only for a command that keeps none).
std::wstring_view globalNameOf(OdEdCommand* command, OdString& scratch)
{
  return VyGlobalNameOf(command, scratch).str();
}
} // namespace

void CVyRecentlyErasedImpl::EditorFace::commandWillStart(OdEdCommand* command, OdEdCommandContext*)
{
  OdString scratch;
  m_owner.Enable(true, globalNameOf(command, scratch), true);
}
void CVyRecentlyErasedImpl::EditorFace::commandEnded(OdEdCommand* command, OdEdCommandContext*)
{
  OdString scratch;
  m_owner.Enable(false, globalNameOf(command, scratch), true);
}
void CVyRecentlyErasedImpl::EditorFace::commandCancelled(OdEdCommand* command, OdEdCommandContext*)
{
  OdString scratch;
  m_owner.Enable(false, globalNameOf(command, scratch), false);
}
void CVyRecentlyErasedImpl::EditorFace::commandFailed(OdEdCommand* command, OdEdCommandContext*)
{
  OdString scratch;
  m_owner.Enable(false, globalNameOf(command, scratch), false);
}

void CVyRecentlyErasedImpl::DatabaseFace::objectErased(const OdDbDatabase* db, const OdDbObject* object,
                                                       bool erasing)
{
  if (object)
    m_owner.objectErased(db, object->objectId(), erasing);
}

void CVyRecentlyErasedImpl::Enable(bool on, std::wstring_view globalName, bool commit)
{
  if (!mayBeNamed(globalName))
    return;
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
