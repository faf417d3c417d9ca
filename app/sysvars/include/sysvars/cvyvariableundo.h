#pragma once

#include <vector>

#include "DbFiler.h"
#include "OdString.h"
#include "OdaCommon.h"
#include "cvyresbufvariant.h"

class CVyDatabaseImpl;
class OdDbDatabase;
class OdRxClass;

// The drawing's own undo records of the values the SDK does not undo by itself: system variables,
// the command that opened an undo step and a few header values. Each is a partial-undo record of
// the drawing database: the class OdDbDatabase::desc(), a 16-bit id and a body (the replaced
// value as a resbuf variant, or the command's name and direction).
class CVyVariableUndo
{
public:
  // Ids 4096 and up under the drawing's class are the program's; lower ones are the SDK's.
  static constexpr int kFirstOwnId = 4096;
  static constexpr OdInt16 kCommandRecord = 4097;
  static constexpr int kLastOwnId = 4690;

  // Asserts the drawing write-enabled (no automatic undo, modification recorded) and, when it
  // records undo, writes the record of a change of the variable id that replaces oldValue. The
  // record is filed apart first and reaches the undo stream in one piece, so a value that fails
  // to file leaves nothing half-written.
  static void Record(OdDbDatabase* db, int id, const CVyResBufVariant& oldValue);

  // Applies one record handed back by undo or redo (the filer stands just behind the class tag).
  // A value record is restored through the variable's ordinary setter, which writes the value it
  // replaces as the opposite direction's record; the command record writes "Undo NAME" or
  // "Redo NAME" to the command line and its mirror. Records of other classes and ids below 4096
  // go to the SDK whole; ids without a case are skipped (the SDK frames every record).
  // A value record that fails (its value refused now, its data damaged) is skipped and its
  // variable's name kept for the step's report; the rest of the step is still replayed.
  static void Apply(CVyDatabaseImpl* db, OdDbDwgFiler* filer, OdRxClass* cls);

  // Held for one undo or redo step of a drawing: collects the names of the values that could
  // not be restored and writes one message naming them all when the step is over. Without one,
  // each failed record gets its own message.
  class StepReport
  {
  public:
    StepReport();
    ~StepReport();
    StepReport(const StepReport&) = delete;
    StepReport& operator=(const StepReport&) = delete;

  private:
    StepReport* m_outer;
    std::vector<OdString> m_names;
    friend class CVyVariableUndo;
  };

  // Held while the program sets one of its read-only state variables (the last prompt, a
  // palette's state): no step a user undoes, so no record is written and the redo history that
  // any write ends survives every prompt the command window prints.
  class Unrecorded
  {
  public:
    Unrecorded();
    ~Unrecorded();
    Unrecorded(const Unrecorded&) = delete;
    Unrecorded& operator=(const Unrecorded&) = delete;

  private:
    bool m_outer;
  };

private:
  static void Report(const OdString& name);
};
