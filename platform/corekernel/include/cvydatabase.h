#pragma once

#include <set>

#include "DbDatabase.h"
#include "Ge/GePoint3d.h"
#include "OdCodePage.h"
#include "SmartPtr.h"
#include "corekernel_export.h"
#include "cvystring.h"

class CVyDatabase;
class CVyDatabaseHistory;
class CVyFileData;
class CVyUnitsFormatter;
class OdGsModel;
class OdGsView;
using CVyDatabasePtr = OdSmartPtr<CVyDatabase>;

// The program's drawing database: the SDK's database with its file data, units formatter,
// graphics model, histories and saving. The documents area implements it.
class COREKERNEL_EXPORT CVyDatabase : public OdDbDatabase
{
public:
  // Inline: the database part of the SDK is linked by the implementers, not by every kernel user.
  ~CVyDatabase() override = default;

  // Reads a drawing through the host services; null (a message was given) when it fails.
  static CVyDatabasePtr LoadFile(const CVyString& name, OdCodePageId* codePage, const CVyString& password);
  static CVyDatabasePtr RecoverFile(const CVyString& name, OdCodePageId* codePage, const CVyString& password);
  // Who serves LoadFile and RecoverFile: the documents area installs them.
  using LoadFunction = CVyDatabasePtr (*)(const CVyString& name, OdCodePageId* codePage,
                                          const CVyString& password);
  static void SetLoadFunctions(LoadFunction load, LoadFunction recover);

  // target null saves to the drawing's own file.
  virtual bool SaveFile(const CVyFileData* target, bool noBackup) = 0;
  // Why the last SaveFile failed ("File write error: No space left on device"); empty after a
  // save that succeeded or when no reason is known.
  virtual CVyString GetLastSaveFailure() const { return CVyString(); }
  virtual bool LockFile(bool lock) = 0;
  virtual CVyUnitsFormatter* GetUnitsFormatter() = 0;
  virtual CVyFileData* GetFileData() = 0;
  virtual void SetFileData(const CVyFileData& data) const = 0;
  virtual OdGsModel* GetVyGsModel() = 0;
  virtual const OdGsModel* GetVyGsModel() const = 0;
  virtual void StartUndoRecord(const CVyString& name) = 0;
  virtual CVyDatabaseHistory* GetDatabaseHistory() = 0;
  virtual OdDbObjectId GetActiveBlockId() = 0;
  virtual bool IsModelLayoutActive() = 0;
  virtual OdDbObjectId GetActiveViewportId() = 0;
  // The objects kept from purging; the documents area keeps them.
  virtual const std::set<OdDbObjectId>& GetBlockedPurge() const
  {
    static const std::set<OdDbObjectId> none;
    return none;
  }

  // The last point given in this drawing (LASTPOINT), in world coordinates. The program's
  // database keeps it as a drawing variable; the input engine sets it through setLASTPOINTImpl.
  virtual OdGePoint3d getLASTPOINT() const { return m_lastPoint; }
  virtual bool setLASTPOINTImpl(const OdGePoint3d& point)
  {
    m_lastPoint = point;
    return true;
  }

  // The error number of the last failed request (ERRNO), for LISP and the developer API. The
  // program's database keeps it as a drawing variable.
  virtual short getERRNO() const { return m_errno; }
  virtual bool setERRNO(short value)
  {
    m_errno = value;
    return true;
  }

  // Whether the drawing holds unsaved changes (DBMOD, 0: none): the program's database keeps it
  // as a drawing variable that its document's reactions raise and the commands that save it clear.
  virtual short getDBMOD() const { return m_dbmod; }
  virtual bool setDBMOD(short value)
  {
    m_dbmod = value;
    return true;
  }

  // The area and perimeter the AREA command measured last (AREA, PERIMETER): read-only to users,
  // set by the command. The program's database keeps them as drawing variables.
  virtual double getAREA() const { return m_area; }
  virtual bool setAREA(double value)
  {
    m_area = value;
    return true;
  }
  virtual double getPERIMETER() const { return m_perimeter; }
  virtual bool setPERIMETER(double value)
  {
    m_perimeter = value;
    return true;
  }

  // The graphics view of the document's display device that shows the viewport; null when none
  // does (the drawing is in no document, or its device keeps no view of the library's kind).
  virtual OdSmartPtr<OdGsView> GetGsView(const OdDbObjectId& viewportId);

protected:
  CVyDatabase() = default;

private:
  OdGePoint3d m_lastPoint;
  short m_errno = 0;
  short m_dbmod = 0;
  double m_area = 0, m_perimeter = 0;
};
