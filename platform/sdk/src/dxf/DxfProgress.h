#pragma once

#include <algorithm>
#include <cstddef>

#include "DbDatabase.h"
#include "DbHostAppServices.h"

namespace oddxf
{
// The host's progress meter over a long read or write: a hundred steps over the given amount of
// work, stopped and handed back however the work ends.
class Progress
{
public:
  Progress(const OdDbDatabase* db, const OdChar* label, std::size_t amount)
    : m_services(db ? db->appServices() : nullptr),
      m_meter(m_services ? m_services->newProgressMeter() : nullptr)
  {
    if (!m_meter)
      return;
    m_meter->start(OdString(label));
    m_meter->setLimit(100);
    m_step = std::max<std::size_t>(amount / 100, 1);
    m_next = m_step;
  }
  ~Progress()
  {
    if (!m_meter)
      return;
    m_meter->stop();
    m_services->releaseProgressMeter(m_meter);
  }
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  // The work has come this far.
  void at(std::size_t done)
  {
    while (m_meter && done >= m_next) {
      m_meter->meterProgress();
      m_next += m_step;
    }
  }

private:
  OdDbHostAppServices* m_services;
  OdDbHostAppProgressMeter* m_meter;
  std::size_t m_step = 1;
  std::size_t m_next = 1;
};
} // namespace oddxf
