/*
 * Gives tests of system variable changes a drawing that notes its undo records and reactors that
 * log announcements. Both reactor kinds write to an OrderLog through a plain pointer, which must
 * be set before they are registered. Sharing one log is what makes their relative order visible.
 */
#include "support/sysvars/changetestsupport.h"

#include "cvyaccessors.h"
#include "documents/cvydrawingvariableimpl.h"
#include "cvyresbufvariant.h"
#include "sysvars/cvyvariableundo.h"

namespace noru::test::sysvars
{
void SpyDatabase::applyPartialUndo(OdDbDwgFiler* filer, OdRxClass* cls)
{
  // Reading the record below moves the filer, so its start is kept for the rewind.
  const OdUInt64 start = filer->tell();
  const int id = filer->rdInt16();
  if (cls == OdDbDatabase::desc() && id >= CVyVariableUndo::kFirstOwnId) {
    SeenRecord record{cls, id, OdResBufPtr()};
    // A command record is noted by its id alone; other records have their value read right after
    // the id.
    if (id != CVyVariableUndo::kCommandRecord) {
      CVyResBufVariant value(0);
      value.Read(filer);
      record.value = value.GetResBuf();
    }
    seen.push_back(record);
  }
  // The base class must find the record from its first byte, also when it was not noted.
  filer->seek(static_cast<OdInt64>(start));
  CVyDatabaseImpl::applyPartialUndo(filer, cls);
}

std::vector<int> idsOf(const std::vector<SeenRecord>& records)
{
  std::vector<int> ids;
  for (const SeenRecord& record : records)
    ids.push_back(record.id);
  return ids;
}

void OrderLog::add(const std::string& who, const std::string& what)
{
  // The radius is read during the call, so an entry shows whether the change had already happened.
  // Without a drawing the entry ends in -1.000000.
  entries.push_back(who + " " + what + " " + std::to_string(drawing ? drawing->getCIRCLERAD() : -1.0));
}

void LoggingDbReactor::headerSysVarWillChange(const OdDbDatabase*, const OdString& var)
{
  log->add(name, "will " + CVyString(var).ansi_str());
}

void LoggingDbReactor::headerSysVarChanged(const OdDbDatabase*, const OdString& var)
{
  log->add(name, "changed " + CVyString(var).ansi_str());
}

void LoggingDbReactor::headerSysVar_CIRCLERAD_WillChange(const OdDbDatabase*)
{
  log->add(name, "will-CIRCLERAD");
}

void LoggingDbReactor::headerSysVar_CIRCLERAD_Changed(const OdDbDatabase*)
{
  log->add(name, "changed-CIRCLERAD");
}

void LoggingEditorReactor::sysVarWillChange(OdDbDatabase*, const OdString& var)
{
  log->add("editor", "will " + CVyString(var).ansi_str());
}

void LoggingEditorReactor::sysVarChanged(OdDbDatabase*, const OdString& var)
{
  log->add("editor", "changed " + CVyString(var).ansi_str());
}

void ChangeTest::SetUp()
{
  DrawingTest::SetUp();
  // The active document still comes from the base hub's document manager.
  recordingHub.host = host.get();
  SetVySystemServices(&recordingHub);
  m_recorder = OdRxObjectImpl<hostservices::SysVarRecorder>::createObject();
  // The editor outlives a single test, so TearDown has to take this reactor off again before
  // releasing it.
  odedEditor()->addReactor(m_recorder.get());
}

void ChangeTest::TearDown()
{
  odedEditor()->removeReactor(m_recorder.get());
  m_recorder.release();
  DrawingTest::TearDown();
}

SpyDatabasePtr newSpyDrawing(OdDbHostAppServices* services)
{
  SpyDatabasePtr drawing(new SpyDatabase, kOdRxObjAttach);
  drawing->setAppServices(services);
  drawing->initialize(OdDb::kMetric);
  CVyDrawingVariableImpl::SetVariablesDefault(drawing.get());
  // Setting the defaults can itself leave undo records and the modified mark, so both are cleared
  // last.
  drawing->clearUndo();
  drawing->setModified(false);
  return drawing;
}

SpyDatabasePtr ChangeTest::newSpyDrawing() { return sysvars::newSpyDrawing(host.get()); }
} // namespace noru::test::sysvars
