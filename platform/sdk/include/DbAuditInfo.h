#pragma once

#include "OdString.h"

// What an audit reports: errors found and fixed, and the lines it prints.
class ODSDK_EXPORT OdAuditInfo
{
public:
  enum PrintDest
  {
    kSilent = 0,
    kCommandLine = 1,
    kResultFile = 2,
    kFullDest = 3
  };
  struct MsgInfo
  {
    OdString strName;
    OdString strValue;
    OdString strValidation;
    OdString strDefaultValue;
    bool bIsError = false;
  };

  OdAuditInfo();
  virtual ~OdAuditInfo();

  bool fixErrors() const { return m_fixErrors; }
  void setFixErrors(bool fix) { m_fixErrors = fix; }
  int numErrors() const { return m_numErrors; }
  int numFixes() const { return m_numFixes; }
  void errorsFound(int count) { m_numErrors += count; }
  void errorsFixed(int count) { m_numFixes += count; }
  PrintDest getPrintDest() const { return m_printDest; }
  void setPrintDest(PrintDest dest) { m_printDest = dest; }

  // A line of information; the base keeps it as the last message.
  virtual void printInfo(const OdString& info);
  // An error: the object, the wrong value, what it should be and the default it gets.
  virtual void printError(const OdString& name, const OdString& value, const OdString& validation,
                          const OdString& defaultValue);
  virtual const MsgInfo& getLastInfo();
  virtual void setLastInfo(MsgInfo& info);

private:
  bool m_fixErrors = false;
  int m_numErrors = 0;
  int m_numFixes = 0;
  PrintDest m_printDest = kCommandLine;
  MsgInfo m_lastInfo;
};

class OdDbDatabase;

// An audit of a drawing.
class ODSDK_EXPORT OdDbAuditInfo : public OdAuditInfo
{
public:
  OdDbAuditInfo();
  ~OdDbAuditInfo() override;
  OdDbDatabase* database() const { return m_pDb; }
  void setDatabase(OdDbDatabase* pDb) { m_pDb = pDb; }

private:
  OdDbDatabase* m_pDb = nullptr;
};
