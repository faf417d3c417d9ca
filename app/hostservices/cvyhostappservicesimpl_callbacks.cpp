// The drawing library's plain callbacks: files, passwords, program strings, undo controllers,
// the drawing class, new drawings and warnings.
#include <QCoreApplication>

#include "DbDatabase.h"
#include "OdError.h"
#include "RxDictionary.h"
#include "RxObjectImpl.h"
#include "RxSysRegistry.h"
#include "cvyaccessors.h"
#include "hostservices/cvyioimpl.h"
#include "cvyresources.h"
#include "cvysystemservices.h"
#include "cvyundocontrollerimpl.h"
#include "hostservices/cvyhostappservicesimpl.h"

namespace
{
constexpr int kPersistentUndoBit = 0x80000;
}

OdString CVyHostAppServicesImpl::findFile(const OdString& fileName, OdDbDatabase* pDb, OdDbFindFileHint hint)
{
  CVySystemServices* hub = GetVySystemServices();
  if (!hub)
    return OdString();
  return hub->FindFile(CVyString(fileName), true, pDb, static_cast<int>(hint)).toOdString();
}

const OdString CVyHostAppServicesImpl::program()
{
  CVyResources* resources = GetVyResources();
  return resources ? resources->GetProductName().toOdString() : OdDbHostAppServices::program();
}

const OdString CVyHostAppServicesImpl::product() { return program(); }

const OdString CVyHostAppServicesImpl::companyName()
{
  CVyResources* resources = GetVyResources();
  return resources ? resources->GetCompanyName().toOdString() : OdDbHostAppServices::companyName();
}

OdDbUndoControllerPtr CVyHostAppServicesImpl::newUndoController()
{
  // Read for every new drawing: a change of DEBUGMODE affects only drawings made afterwards.
  if ((getDEBUGMODE() & kPersistentUndoBit) != 0) {
    OdSmartPtr<CKqUndoControllerImpl> controller = OdRxObjectImpl<CKqUndoControllerImpl>::createObject();
    controller->EnablePermanentUndo(true);
    return OdDbUndoControllerPtr(controller.get());
  }
  OdSmartPtr<CVyUndoControllerImpl> controller = OdRxObjectImpl<CVyUndoControllerImpl>::createObject();
  controller->EnablePermanentUndo(false);
  return OdDbUndoControllerPtr(controller.get());
}

OdRxClass* CVyHostAppServicesImpl::databaseClass() const
{
  // The drawing class lives above this area; it is found by its registered name.
  OdRxDictionaryPtr classes = odrxClassDictionary();
  if (!classes.isNull()) {
    OdRxObjectPtr found = classes->getAt(OdString(L"CVyDatabaseImpl"));
    if (OdRxClass* cls = OdRxClass::cast(found).get())
      return cls;
  }
  return OdDbHostAppServices::databaseClass();
}

OdDbDatabasePtr CVyHostAppServicesImpl::createDatabase(bool createDefault, OdDb::MeasurementValue measurement) const
{
  OdDbDatabasePtr database = OdDbHostAppServices::createDatabase(createDefault, measurement);
  if (createDefault)
    AdjustTableStyle(database.get()); // an exception releases the drawing on its way out
  return database;
}

bool CVyHostAppServicesImpl::getPassword(const OdString& dwgName, bool isXref, OdPassword& password)
{
  CVySystemServices* hub = GetVySystemServices();
  return hub && hub->GetPassword(CVyString(dwgName), isXref, password);
}

void CVyHostAppServicesImpl::auditPrintReport(OdDbAuditInfo* info, const OdString& line, int) const
{
  if (CVySystemServices* hub = GetVySystemServices())
    hub->AuditPrintReport(info, CVyString(line));
}

bool CVyHostAppServicesImpl::doFullCRCCheck() { return false; }

void CVyHostAppServicesImpl::warning(const OdError& error)
{
  if (error.code() == eTxError && error.context()) {
    const bool aec = error.contextAppName().iCompare(OdString(L"AecBase")) == 0;
    if (aec && error.contextKind() == 1) {
      const QString text = QCoreApplication::translate(
        "CVyHostAppServices",
        "This drawing contains objects of an earlier version of an architectural or civil "
        "application.\n\nSaving this drawing upgrades these objects to the current version, which "
        "earlier versions cannot read. Keep this in mind if you plan to edit this drawing.");
      warning(CVyString(text).toOdString());
      return;
    }
    if (aec)
      return;
  }
  warning(nullptr, error.description());
}

CVyIO* CVyHostAppServicesImpl::GetIO()
{
  if (CVySystemServices* hub = GetVySystemServices()) {
    if (CVyIO* io = hub->GetVyIO())
      return io;
  }
  if (!m_io)
    m_io = std::make_unique<CVyIOImpl>();
  return m_io.get();
}
