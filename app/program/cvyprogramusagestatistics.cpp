#include "program/cvyprogramusagestatistics.h"

#include <QDir>

#include "cvyaccessors.h"
#include "cvycip.h"
#include "services/cvyuserdatafolder.h"

CVyProgramUsageStatistics::CVyProgramUsageStatistics(const QString& folder)
  : m_service(std::make_unique<CVyCIP>())
{
  const QString where = folder.isEmpty() ? CVyUserDataFolder::Unversioned() : folder;
  if (!where.isEmpty() && QDir().mkpath(where)) {
    m_file = QDir(where).filePath(QStringLiteral("usage.txt"));
    m_service->SetLogFile(m_file);
  }
  SetVyCIP(m_service.get());
  m_service->Start();
}

CVyProgramUsageStatistics::~CVyProgramUsageStatistics()
{
  Finish();
  if (GetVyCIP() == m_service.get())
    SetVyCIP(nullptr);
}

void CVyProgramUsageStatistics::Finish() { m_service->Stop(); }
