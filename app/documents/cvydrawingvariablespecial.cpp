// The drawing variables whose getter or setter does more than read or change their member: the
// command and file state variables, the grid and snap modes as the SDK keeps them and the
// undo-control and state bits. The variables kept in the drawing's dictionaries have their own
// file (cvydrawingvariabledictionary.cpp).

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include "EdCommand.h"
#include "cvyaccessors.h"
#include "cvycommandcontext.h"
#include "cvycommandtoken.h"
#include "cvydocument.h"
#include "cvydrawingvariableaccess.h"
#include "cvyexecutioncontext.h"
#include "hostservices/cvyhostappservicesimpl.h"
#include "cvysystemservices.h"

namespace
{
CVyFileData* fileDataOf(const OdDbDatabase* db)
{
  const CVyDatabaseImpl* drawing = dynamic_cast<const CVyDatabaseImpl*>(db);
  return drawing ? const_cast<CVyDatabaseImpl*>(drawing)->GetFileData() : nullptr;
}

QString filePathOf(const OdDbDatabase* db)
{
  CVyFileData* data = fileDataOf(db);
  return data ? data->GetFileName().toQString() : QString();
}

QString withTrailingSeparator(QString folder)
{
  if (!folder.isEmpty() && !folder.endsWith(QDir::separator()))
    folder += QDir::separator();
  return folder;
}

CVyCommandContext* commandContextOf(const OdDbDatabase* db)
{
  CVyDocument* document = CVyDrawingVariableImpl::DocumentOf(db);
  return document ? document->GetCommandContext() : nullptr;
}
} // namespace

// Undo control: the stored bits, with 8 telling an open undo group and 1 that undo is recorded.
template <>
short CVyDrawingVariableImpl::get<kDrawingVar_UNDOCTL, short>(
  const CVyVariable<kDrawingVar_UNDOCTL, short>& variable, const OdDbDatabase* db)
{
  short value = variable.m_value;
  if (!db)
    return value;
  value = db->isUndoBlockStarted() ? short(value | 8) : short(value & ~8);
  value = db->isUndoRecordingDisabled() ? short(value & ~1) : short(value | 1);
  return value;
}

template <>
bool CVyDrawingVariableImpl::set<kDrawingVar_UNDOCTL, short>(
  CVyVariable<kDrawingVar_UNDOCTL, short>* variable, short value, CVyDatabaseImpl* db, const CVyString& name,
  bool valid, ReactorFn willChange, ReactorFn changed)
{
  db->disableUndoRecording((value & 1) == 0);
  return set_impl<kDrawingVar_UNDOCTL, short>(variable, value, db, name, valid, willChange, changed);
}

// DIASTAT: the change as any other; a document's repetition of a command (MULTIPLE) belongs to
// its command context, which the kernel's interface does not reach yet.
template <>
bool CVyDrawingVariableImpl::set<kDrawingVar_DIASTAT, short>(
  CVyVariable<kDrawingVar_DIASTAT, short>* variable, short value, CVyDatabaseImpl* db, const CVyString& name,
  bool valid, ReactorFn willChange, ReactorFn changed)
{
  return set_impl<kDrawingVar_DIASTAT, short>(variable, value, db, name, valid, willChange, changed);
}

// ERRNO and DBMOD: plain stores, neither checked, announced nor undone.
#define CVY_DEFINE_PLAIN_STORE(ID)                                                                          \
  template <>                                                                                               \
  short CVyDrawingVariableImpl::get<ID, short>(const CVyVariable<ID, short>& variable, const OdDbDatabase*) \
  {                                                                                                         \
    return variable.m_value;                                                                                \
  }                                                                                                         \
  template <>                                                                                               \
  bool CVyDrawingVariableImpl::set<ID, short>(CVyVariable<ID, short> * variable, short value,               \
                                              CVyDatabaseImpl*, const CVyString&, bool, ReactorFn,          \
                                              ReactorFn)                                                    \
  {                                                                                                         \
    variable->m_value = value;                                                                              \
    return true;                                                                                            \
  }
CVY_DEFINE_PLAIN_STORE(kDrawingVar_ERRNO)
CVY_DEFINE_PLAIN_STORE(kDrawingVar_DBMOD)
#undef CVY_DEFINE_PLAIN_STORE

// CMDACTIVE: what the drawing's document is running, as bits: 1 a command (not one defined in
// LISP), 2 a transparent command, 4 a script, 8 a modal dialog, 32 LISP. A drawing without a
// document runs nothing, dialog or not. The add-in engine's bit (64) stays clear: the program has
// no add-in engine.
template <>
short CVyDrawingVariableImpl::get<kDrawingVar_CMDACTIVE, short>(
  const CVyVariable<kDrawingVar_CMDACTIVE, short>&, const OdDbDatabase* db)
{
  CVyDocument* document = DocumentOf(db);
  if (!document)
    return 0;
  short bits = 0;
  CVyCommandContext* context = document->GetCommandContext();
  if (context && !context->IsQuiescent()) {
    for (unsigned int i = 0; i < context->GetCommandStackDepth(); ++i) {
      const CVyCommandToken* token = context->GetCommandToken(i);
      if (!token || !token->GetCommand())
        continue;
      if (!token->IsLISPRegisteredCommand()) {
        bits |= 1;
        break;
      }
    }
    if (context->IsTransparentCommandActive())
      bits |= 2;
    if (context->IsScriptActive())
      bits |= 4;
    if (CVyExecutionContext* execution = CVyExecutionContext::GetActiveVyExecutionContext()) {
      if (context->IsLISPActive() && execution->GetExecutionMode() == 1)
        bits |= 32;
    }
  }
  if (QApplication::activeModalWidget())
    bits |= 8;
  return bits;
}

// CMDNAMES: the commands on the document's stack from the bottom up, an apostrophe before each
// transparent one, global names without their leading "_"; commands defined in LISP are left out.
template <>
OdString CVyDrawingVariableImpl::get<kDrawingVar_CMDNAMES, OdString>(
  const CVyVariable<kDrawingVar_CMDNAMES, OdString>&, const OdDbDatabase* db)
{
  CVyCommandContext* context = commandContextOf(db);
  if (!context)
    return OdString();
  OdString names;
  for (unsigned int i = 0; i < context->GetCommandStackDepth(); ++i) {
    const CVyCommandToken* token = context->GetCommandToken(i);
    if (!token)
      continue;
    if (token->IsQuoted())
      names += L"'";
    OdEdCommand* command = token->GetCommand();
    if (command && !token->IsLISPRegisteredCommand()) {
      OdString name = command->globalName();
      if (!name.isEmpty() && name[0] == L'_')
        name = name.mid(1);
      names += name;
    }
  }
  return names;
}

// LOGFILENAME: the log folder (LOGFILEPATH) followed by "history.txt", the same for every drawing.
template <>
OdString CVyDrawingVariableImpl::get<kDrawingVar_LOGFILENAME, OdString>(
  const CVyVariable<kDrawingVar_LOGFILENAME, OdString>&, const OdDbDatabase*)
{
  QString folder;
  CVySystemServices* hub = GetVySystemServices();
  if (auto* host = dynamic_cast<CVyHostAppServicesImpl*>(hub ? hub->GetHostAppServices() : nullptr))
    folder = CVyString(host->getLOGFILEPATH()).toQString();
  return CVyString(withTrailingSeparator(folder) + QStringLiteral("history.txt")).toOdString();
}

// OPENFORMATVERSION: the version of the file the document's drawing came from; the product's own
// format carries a version of its own.
template <>
short CVyDrawingVariableImpl::get<kDrawingVar_OPENFORMATVERSION, short>(
  const CVyVariable<kDrawingVar_OPENFORMATVERSION, short>&, const OdDbDatabase* db)
{
  CVyDocument* document = DocumentOf(db);
  CVyDatabase* drawing = document ? document->GetVyDatabase() : nullptr;
  CVyFileData* data = drawing ? drawing->GetFileData() : nullptr;
  if (!data)
    return 0;
  if (data->GetFileType() == CVyFileData::kZAZ)
    return static_cast<short>(data->GetZazVersion());
  return static_cast<short>(data->GetDwgVersion());
}

// PREVCMD: the document's last command comes from its command history, which the kernel's
// document does not hand out yet; a drawing without a document has none either.
template <>
OdString
CVyDrawingVariableImpl::get<kDrawingVar_PREVCMD, OdString>(const CVyVariable<kDrawingVar_PREVCMD, OdString>&,
                                                           const OdDbDatabase*)
{
  return OdString();
}

// DWGNAME: the drawing file's name without its folder.
template <>
OdString
CVyDrawingVariableImpl::get<kDrawingVar_DWGNAME, OdString>(const CVyVariable<kDrawingVar_DWGNAME, OdString>&,
                                                           const OdDbDatabase* db)
{
  return CVyString(QFileInfo(filePathOf(db)).fileName()).toOdString();
}

// DWGPREFIX: the canonical folder of a titled drawing's file, with one trailing separator; empty
// when the drawing has no file on disk.
template <>
OdString CVyDrawingVariableImpl::get<kDrawingVar_DWGPREFIX, OdString>(
  const CVyVariable<kDrawingVar_DWGPREFIX, OdString>&, const OdDbDatabase* db)
{
  QString folder;
  const CVyDatabaseImpl* drawing = dynamic_cast<const CVyDatabaseImpl*>(db);
  if (drawing && drawing->getDWGTITLED())
    folder = QFileInfo(filePathOf(db)).canonicalPath();
  return CVyString(withTrailingSeparator(QDir::toNativeSeparators(folder))).toOdString();
}

// DWGTITLED: whether the drawing has a name of its own.
template <>
bool CVyDrawingVariableImpl::get<kDrawingVar_DWGTITLED, bool>(const CVyVariable<kDrawingVar_DWGTITLED, bool>&,
                                                              const OdDbDatabase* db)
{
  const CVyDatabaseImpl* drawing = dynamic_cast<const CVyDatabaseImpl*>(db);
  return drawing && drawing->IsTitled();
}

// GRIDMODE and SNAPMODE: the SDK's own values; false when the SDK fails to answer. Without an
// SDK getter of the name the drawing's member serves, as for any other taken-over variable.
#define CVY_DEFINE_SDK_MODE(ID)                                                                             \
  template <>                                                                                               \
  bool CVyDrawingVariableImpl::get<ID, bool>(const CVyVariable<ID, bool>& variable, const OdDbDatabase* db) \
  {                                                                                                         \
    OdSysVarGetFn sdkGetter = CVyQuasiVariable<ID, bool>::s_oldGetFn;                                       \
    if (!sdkGetter)                                                                                         \
      return variable.m_value;                                                                              \
    try {                                                                                                   \
      return FromSdkValue<bool>(sdkGetter(db), db);                                                         \
    } catch (const OdError&) {                                                                              \
      return false;                                                                                         \
    }                                                                                                       \
  }
CVY_DEFINE_SDK_MODE(kDrawingVar_GRIDMODE)
CVY_DEFINE_SDK_MODE(kDrawingVar_SNAPMODE)
#undef CVY_DEFINE_SDK_MODE
