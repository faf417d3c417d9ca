#pragma once

#include "DbAuditInfo.h"
#include "corekernel_export.h"

class QIODevice;

// The program's audit information: formats an audit's errors and information as lines and hands
// each to outputString.
class COREKERNEL_EXPORT CVyAuditInfo : public OdDbAuditInfo
{
public:
  CVyAuditInfo();
  ~CVyAuditInfo() override;

  void printError(const OdString& name, const OdString& value, const OdString& validation,
                  const OdString& defaultValue) override;
  void printInfo(const OdString& info) override;

protected:
  virtual void outputString(const OdString& text) = 0;

  int m_count = 0;
};

// Audit information that can write its lines to a device it does not own (null: no device).
class COREKERNEL_EXPORT CVyAuditInfoToFile : public CVyAuditInfo
{
public:
  explicit CVyAuditInfoToFile(QIODevice* device = nullptr);
  ~CVyAuditInfoToFile() override;

  QIODevice* device() const { return m_device; }
  void setDevice(QIODevice* device) { m_device = device; }

protected:
  QIODevice* m_device = nullptr;
};
