#include "cvydatabasehistoryimpl.h"

#include <algorithm>

#include "documents/cvyhistorystacks.h"

CVyDatabaseHistoryImpl::CVyDatabaseHistoryImpl(CVyDatabase* database) : m_database(database)
{
  Add(CVyString(L"VERTEXMARKER"), new CVyPLineVertexHistory(database));
  Add(CVyString(L"CCS"), new CVyUCSHistory(database));
  Add(CVyString(L"REFEDIT"), new CVyRefEditHistory(database));
  Add(CVyString(L"REFEDITUNDO"), new CVyRefEditHistoryForUndo(nullptr));
  Add(CVyString(L"BEDIT"), new CVyRefEditHistory(database));
  Add(CVyString(L"BEDITUNDO"), new CVyRefEditHistoryForUndo(nullptr));
  Add(CVyString(L"FINDFILEDATA"), new CVyFindFileDatabaseCache());
  Add(CVyString(L"LASTDIM"), new CVyDimensionHistory(database));
  Add(CVyString(L"AUTOSAVE"), new CVyAutoSaveHistory(database));
  Add(CVyString(L"MLEADERCMDSETTINGS"), new CVyMLeaderCmdSettingsHistory(database));
  Add(CVyString(L"TRACK_UCS"), new CVyUCSHistory(database));
  Add(CVyString(L"DWG_HIGHER_VERSION"), new CVyHigherVersionDWGHistory(database));
  // The block editor's stack is asked for before every command: it is looked at first.
  const auto bedit = std::find_if(m_byLength.begin(), m_byLength.end(),
                                  [](const Entry& entry) { return *entry.name == L"BEDIT"; });
  std::rotate(m_byLength.begin(), bedit, bedit + 1);
}

CVyDatabaseHistoryImpl::~CVyDatabaseHistoryImpl()
{
  for (auto& entry : m_stacks)
    delete entry.second;
  m_stacks.clear();
}

CVyHistoryStack* CVyDatabaseHistoryImpl::Get(const CVyString& name)
{
  const std::wstring& wanted = name.str();
  for (const Entry& entry : m_byLength)
    if (entry.name->size() == wanted.size() && *entry.name == wanted)
      return entry.at->second;
  return nullptr;
}

void CVyDatabaseHistoryImpl::Add(const CVyString& name, CVyHistoryStack* stack)
{
  const auto [at, added] = m_stacks.insert_or_assign(name, stack);
  if (added)
    m_byLength.push_back({&at->first.str(), at});
}
