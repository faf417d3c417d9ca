#include "cvydatabasehistoryimpl.h"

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
}

CVyDatabaseHistoryImpl::~CVyDatabaseHistoryImpl()
{
  for (auto& entry : m_stacks)
    delete entry.second;
  m_stacks.clear();
}

CVyHistoryStack* CVyDatabaseHistoryImpl::Get(const CVyString& name)
{
  auto it = m_stacks.find(name);
  return it == m_stacks.end() ? nullptr : it->second;
}

void CVyDatabaseHistoryImpl::Add(const CVyString& name, CVyHistoryStack* stack) { m_stacks[name] = stack; }
