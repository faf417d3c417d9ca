#pragma once

#include <string>
#include <vector>

#include "documents/cvydatabaseimpl.h"
#include "cvydatabasereactor.h"
#include "support/documents/drawingtestsupport.h"
#include "support/hostservices/vartestsupport.h"

namespace noru::test::sysvars
{
// One record as undo handed it to the drawing: its class, its id and, for a value record, the
// value it carries.
struct SeenRecord
{
  OdRxClass* cls = nullptr;
  int id = 0;
  OdResBufPtr value;
};

// The program's drawing, noting every partial-undo record it is handed before applying it.
class SpyDatabase : public CVyDatabaseImpl
{
public:
  void applyPartialUndo(OdDbDwgFiler* filer, OdRxClass* cls) override;

  // The records with the program's ids (4096 and up under the drawing's class), in the order
  // they were applied.
  std::vector<SeenRecord> seen;
};

using SpyDatabasePtr = OdSmartPtr<SpyDatabase>;

// The ids of the records, in their order.
std::vector<int> idsOf(const std::vector<SeenRecord>& records);

// A metric drawing with default contents and the defaults of its variables, behind the host
// services, whose undo history starts empty.
SpyDatabasePtr newSpyDrawing(OdDbHostAppServices* services);

// The hub of the drawing tests with a command line that keeps what Write was given.
class RecordingHub : public documents::DrawingTestHub
{
public:
  std::vector<CVyString> written;
  void Write(const CVyString& text, CVyDocument*) override { written.push_back(text); }
};

// Keeps one log of what the drawing's kernel reactors and the editor's reactors hear, each entry
// with the drawing's CIRCLERAD at that moment.
class OrderLog
{
public:
  std::vector<std::string> entries;
  CVyDatabaseImpl* drawing = nullptr;
  void add(const std::string& who, const std::string& what);
};

class LoggingDbReactor : public CVyDatabaseReactor
{
public:
  OrderLog* log = nullptr;
  std::string name;

  void headerSysVarWillChange(const OdDbDatabase*, const OdString& var) override;
  void headerSysVarChanged(const OdDbDatabase*, const OdString& var) override;
  void headerSysVar_CIRCLERAD_WillChange(const OdDbDatabase*) override;
  void headerSysVar_CIRCLERAD_Changed(const OdDbDatabase*) override;
};

class LoggingEditorReactor : public OdEditorReactor
{
public:
  OrderLog* log = nullptr;
  void sysVarWillChange(OdDbDatabase*, const OdString& var) override;
  void sysVarChanged(OdDbDatabase*, const OdString& var) override;
};

// The drawing tests' start-up, with the recording hub in front and the editor's announcements
// recorded.
class ChangeTest : public documents::DrawingTest
{
protected:
  void SetUp() override;
  void TearDown() override;

  // A drawing with default contents whose undo history starts empty.
  SpyDatabasePtr newSpyDrawing();
  hostservices::SysVarRecorder& recorder() { return *m_recorder; }

  RecordingHub recordingHub;

private:
  OdSmartPtr<hostservices::SysVarRecorder> m_recorder;
};
} // namespace noru::test::sysvars
