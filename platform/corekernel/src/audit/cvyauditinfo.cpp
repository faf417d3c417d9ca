/*
 * Passes audit errors and notes to the SDK's base class and then to outputString as text, counting
 * the errors on the way.
 */
#include "cvyauditinfo.h"

#include "cvyio.h"

CVyIO::~CVyIO() = default;

CVyAuditInfo::CVyAuditInfo() = default;
CVyAuditInfo::~CVyAuditInfo() = default;

void CVyAuditInfo::printError(const OdString& name, const OdString& value, const OdString& validation,
                              const OdString& defaultValue)
{
  OdAuditInfo::printError(name, value, validation, defaultValue);
  ++m_count;
  // Empty parts are left out: name A, value 1, no validation and default 0 give "A  1  0".
  OdString line = name;
  for (const OdString* part : {&value, &validation, &defaultValue}) {
    if (!part->isEmpty()) {
      line += L"  ";
      line += *part;
    }
  }
  outputString(line);
}

void CVyAuditInfo::printInfo(const OdString& info)
{
  OdAuditInfo::printInfo(info);
  outputString(info);
}

CVyAuditInfoToFile::CVyAuditInfoToFile(QIODevice* device) : m_device(device) {}
CVyAuditInfoToFile::~CVyAuditInfoToFile() = default;
