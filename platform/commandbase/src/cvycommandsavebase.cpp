/*
 * Saves a drawing by running the registered _SAVEAS command, and edits an annotation by handing
 * the chosen entity to an extension or to the in-place editor. Both report 5100 for success, -5002
 * for a cancel and -5001 for an error.
 */
#include "cvycommandsavebase.h"

#include "DbDatabase.h"
#include "DbEntity.h"
#include "DbMText.h"
#include "DbSelectionSet.h"
#include "DbText.h"
#include "EdCommandContext.h"
#include "EdCommandStack.h"
#include "EdExceptions.h"
#include "EdUserIO.h"
#include "cvycommandcontext.h"
#include "cvydatabase.h"
#include "cvystring.h"
#include "cvytexteditorextension.h"

int CVyCommandSaveBase::saveAs(OdDbDatabase* db, OdEdUserIO* io, OdEdCommandContext* context, CVyFileData*, bool,
                               bool, int)
{
  // The command works on the context's drawing, so a different db is refused; otherwise the wrong
  // drawing would be saved.
  if (!db || !io || !context || OdDbDatabase::cast(context->baseDatabase()).get() != db)
    return -5001;
  OdEdCommandStackPtr commands = odedRegCmds();
  OdEdCommandPtr command = commands.isNull() ? OdEdCommandPtr() : commands->lookupCmd(OdString(L"_SAVEAS"));
  if (command.isNull())
    return -5001;
  try {
    // A command reports a cancel or a failure by throwing, which is turned into result codes here.
    // The cancel is caught first so that the general handler does not report it as an error.
    commands->executeCommand(command.get(), context);
  } catch (const OdEdCancel&) {
    return -5002;
  } catch (const OdError&) {
    return -5001;
  }
  return 5100;
}

namespace
{
// The pre-selected entity when exactly one is, else the one the user picks.
OdDbObjectId annotationOf(OdEdUserIO* io)
{
  OdDbSelectionSetPtr chosen = io->pickfirst();
  // A pre-selection of, say, three entities does not say which one is meant, so the user is asked.
  if (chosen.isNull() || chosen->numEntities() != 1)
    chosen = io->select(OdString(L"Select an annotation: "), 1);
  if (chosen.isNull() || chosen->numEntities() == 0)
    return OdDbObjectId();
  return chosen->objectIdArray()[0];
}
} // namespace

int VyEditAnnotation(OdEdCommandContext* context)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  if (!io)
    return -5001;
  const OdDbObjectId id = annotationOf(io);
  // Choosing nothing is not an error; the command simply ends.
  if (id.isNull())
    return 5100;
  OdSmartPtr<OdDbEntity> entity = OdDbEntity::cast(id.openObject(OdDb::kForWrite));
  if (entity.isNull())
    return -5001;
  // A context of another class gives null here, and that null is what the extension and the editor
  // receive.
  auto* commands = dynamic_cast<CVyCommandContext*>(context);
  // The point the entity was picked at is the drawing's last point (a queued edit finds it
  // there too).
  const CVyDatabase* drawing = dynamic_cast<const CVyDatabase*>(entity->database());
  const OdGePoint3d pickPoint = drawing ? drawing->getLASTPOINT() : OdGePoint3d::kOrigin;
  // Extensions come before the type test because they may edit entities that are neither text nor
  // multiline text.
  if (CVyTextEditorExtension* extension = CVyTextEditorExtension::Find(commands, entity.get(), pickPoint))
    return extension->EditText(commands, entity.get(), pickPoint);
  if (OdDbText::cast(entity.get()).isNull() && OdDbMText::cast(entity.get()).isNull()) {
    io->putString(OdString(L"The object is not an annotation."));
    return -5001;
  }
  const int result = GetNoteEditor(commands, entity, 0, 0, CVyString(), nullptr, nullptr, false);
  // Clicking elsewhere ends the edit as accepted.
  return result == 5000 ? 5100 : result;
}
