// Replaying the drawing's own undo records: variable values through their setters, the command
// record to the command line.
#include "sysvars/cvyvariableundo.h"
#include "cvyrefeditundo.h"

#include <vector>

#include <QCoreApplication>
#include <QEventLoop>
#include <QStringList>

#include "DbDatabase.h"
#include "DbMemoryFiler.h"
#include "OdError.h"
#include "cvyaccessors.h"
#include "documents/cvydatabaseimpl.h"
#include "hostservices/cvyhostappservicesimpl.h"
#include "cvysystemservices.h"
#include "sysvars/cvyvariableimpl.h"

namespace
{
// The SDK's own record after which pending events get a turn (its leading 16-bit value).
constexpr OdUInt16 kSdkRecordWithEvents = 5;

// The recorded value in the setter's type: the variant reads back whatever type was filed.
template <class T>
T recordedValue(OdDbDwgFiler* filer)
{
  CVyResBufVariant variant(0);
  variant.Read(filer);
  const T value = variant;
  return value;
}

// Top-level mode is a System preference of the current profile; the profiles keep no such switch
// yet, so it counts as off.
bool topLevelMode() { return false; }

CVyHostAppServicesImpl* hostServices() { return CVyVariableImpl::HostServices(); }

// Restores a value record through the setter of the variable's storage. Answers false for an id
// without a case.
bool restoreValue(CVyDatabaseImpl* db, int id, OdDbDwgFiler* filer)
{
  switch (id) {
    // Per-drawing variables, read-only ones included; a refused value leaves the drawing as it
    // is, as any refused set does.
#define CVY_DB_VAR(NAME, ID, TYPE, METRIC, IMPERIAL, RULE, FLAGS) \
  case ID:                                                        \
    db->set##NAME(recordedValue<TYPE>(filer));                    \
    return true;
#include "documents/cvydrawingvariables.def"

    // The SDK's header variables taken over; the read-only ones have no case.
#define CVY_DB_QUASI(NAME, ID, TYPE, RULE, FLAGS) \
  case ID:                                        \
    if ((FLAGS)&kVarReadOnly)                     \
      return false;                               \
    db->set##NAME(recordedValue<TYPE>(filer));    \
    return true;
#include "documents/cvydrawingvariables.def"

    // Header values the drawing records itself.
#define CVY_DB_HEADER(NAME, TYPE, UNDOID)      \
  case UNDOID:                                 \
    db->set##NAME(recordedValue<TYPE>(filer)); \
    return true;
#include "documents/cvydrawingvariables.def"

    // Application and host registry variables, through the host services' own setters: the
    // three that the SDK keeps without virtual dispatch too, so that their restore also writes
    // the mirror record that the opposite direction applies.
#define CVY_APP_VAR(NAME, ID, TYPE, DEFAULT, RULE, STORE, FLAGS) \
  case ID:                                                       \
    hostServices()->set##NAME(recordedValue<TYPE>(filer));       \
    return true;
#define CVY_HOST_VAR(NAME, ID, TYPE, DEFAULT, RULE, CONVERTER, FLAGS) \
  case ID:                                                            \
    hostServices()->set##NAME(recordedValue<TYPE>(filer));            \
    return true;
#include "cvyappvariables.def"

  default:
    return false;
  }
}

// The name of the variable or header value that a record id belongs to, for the message.
OdString recordName(int id)
{
  switch (id) {
#define CVY_DB_VAR(NAME, ID, TYPE, METRIC, IMPERIAL, RULE, FLAGS) \
  case ID:                                                        \
    return OdString(L"" #NAME);
#define CVY_DB_QUASI(NAME, ID, TYPE, RULE, FLAGS) \
  case ID:                                        \
    return OdString(L"" #NAME);
#define CVY_DB_HEADER(NAME, TYPE, UNDOID) \
  case UNDOID:                            \
    return OdString(L"" #NAME);
#include "documents/cvydrawingvariables.def"
#define CVY_APP_VAR(NAME, ID, TYPE, DEFAULT, RULE, STORE, FLAGS) \
  case ID:                                                       \
    return OdString(L"" #NAME);
#define CVY_HOST_VAR(NAME, ID, TYPE, DEFAULT, RULE, CONVERTER, FLAGS) \
  case ID:                                                            \
    return OdString(L"" #NAME);
#include "cvyappvariables.def"
  default:
    return OdString(CVyString(QString::number(id)).toOdString());
  }
}

void writeLine(const QString& text)
{
  if (CVySystemServices* hub = GetVySystemServices())
    hub->Write(CVyString(text), nullptr);
}

// The step's report that is open, if any (undo runs on the main thread only).
CVyVariableUndo::StepReport* s_openReport = nullptr;

void applyCommandRecord(CVyDatabaseImpl* db, OdDbDwgFiler* filer)
{
  const OdString name = filer->rdString();
  const bool undoing = filer->rdBool();
  const QString text = QCoreApplication::translate("CVyDatabaseImpl", undoing ? "\nUndo %1" : "\nRedo %1")
                         .arg(CVyString(name).toQString());
  if (CVySystemServices* hub = GetVySystemServices())
    hub->Write(CVyString(text), nullptr);

  db->assertWriteEnabled(false, true);
  if (OdDbDwgFiler* mirror = db->undoFiler()) {
    mirror->wrClassTag(OdDbDatabase::desc());
    mirror->wrInt16(CVyVariableUndo::kCommandRecord);
    mirror->wrString(name);
    mirror->wrBool(!undoing);
  }
}
} // namespace

void CVyVariableUndo::Apply(CVyDatabaseImpl* db, OdDbDwgFiler* filer, OdRxClass* cls)
{
  const OdUInt64 start = filer->tell();
  const OdInt16 raw = filer->rdInt16();
  const int id = raw;
  if (id < kFirstOwnId || cls != OdDbDatabase::desc()) {
    filer->seek(static_cast<OdInt64>(start), OdDb::kSeekFromStart);
    db->OdDbDatabase::applyPartialUndo(filer, cls);
    // Undo runs without returning to the event loop: the window gets to repaint here. User
    // input stays queued, so no command can start in the middle of an undo.
    if (static_cast<OdUInt16>(raw) == kSdkRecordWithEvents && !topLevelMode())
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return;
  }
  if (id == kCommandRecord) {
    applyCommandRecord(db, filer);
    return;
  }
  if (CVyRefEditUndo::Handles(id)) {
    CVyRefEditUndo::Apply(db, id, filer);
    return;
  }
  if (id > kLastOwnId)
    return;
  try {
    restoreValue(db, id, filer);
  } catch (const OdError&) {
    // The variable's check refuses the old value now (its folder is gone, say), or the record
    // does not read. Stopping here would leave the rest of the step done and this step half
    // undone: skip this one value and say so.
    Report(recordName(id));
  }
}

void CVyVariableUndo::Report(const OdString& name)
{
  if (s_openReport) {
    std::vector<OdString>& names = s_openReport->m_names;
    for (const OdString& known : names)
      if (known == name)
        return;
    names.push_back(name);
    return;
  }
  writeLine(QCoreApplication::translate("CVyDatabaseImpl", "\nThe value of %1 could not be restored.")
              .arg(CVyString(name).toQString()));
}

CVyVariableUndo::StepReport::StepReport() : m_outer(s_openReport) { s_openReport = this; }

CVyVariableUndo::StepReport::~StepReport()
{
  s_openReport = m_outer;
  if (m_names.empty())
    return;
  QStringList names;
  for (const OdString& name : m_names)
    names << CVyString(name).toQString();
  const QString text =
    m_names.size() == 1
      ? QCoreApplication::translate("CVyDatabaseImpl", "\nThe value of %1 could not be restored.")
          .arg(names[0])
      : QCoreApplication::translate("CVyDatabaseImpl", "\nThe values of %1 could not be restored.")
          .arg(names.join(QStringLiteral(", ")));
  try {
    writeLine(text);
  } catch (...) {
    // The command line is gone; the step itself is done.
  }
}
