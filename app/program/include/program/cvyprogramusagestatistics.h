#pragma once

#include <memory>

#include <QString>

class CVyCIP;

// The program's usage-statistics service for one run: installed as the kernel's GetVyCIP() and
// collecting from construction; Finish() has the recorders write their items, which go to
// "usage.txt" in the user-data folder and nowhere else. Uninstalled at destruction.
class CVyProgramUsageStatistics
{
public:
  // folder: where the items are written; empty: the user's data folder.
  explicit CVyProgramUsageStatistics(const QString& folder = QString());
  ~CVyProgramUsageStatistics();
  CVyProgramUsageStatistics(const CVyProgramUsageStatistics&) = delete;
  CVyProgramUsageStatistics& operator=(const CVyProgramUsageStatistics&) = delete;

  // Ends the collection (once): the recorders write, the file gets the items.
  void Finish();
  CVyCIP& Service() { return *m_service; }
  QString LogFile() const { return m_file; }

private:
  std::unique_ptr<CVyCIP> m_service;
  QString m_file;
};
