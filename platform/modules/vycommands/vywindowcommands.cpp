/*
 * Makes an open drawing the active one by its number, and brings a drawing file into the current
 * drawing as a block. The insertion runs in stages: the file is read into a database of its own,
 * copied from there into a block named after the file, and a reference to that block is placed. A
 * stage that fails ends the command, and its result code goes back to the caller.
 */
#include "vywindowcommands.h"

#include <QFileInfo>

#include "DbBlockReference.h"
#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "EdExceptions.h"
#include "cvycommandcontext.h"
#include "cvydatabase.h"
#include "cvystring.h"
#include "cvydocument.h"
#include "cvydocumentmanager.h"
#include "cvyinsertcommands.h"
#include "vycommandsupport.h"

namespace vycommands
{
int SetActiveDocument(OdEdCommandContext* context)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  CVyDocumentManager* manager = documentManager();
  if (!io || !manager)
    return RTERROR;
  OdString option = io->getString(OdString(L"Enter document number [_NU]: "), 0);
  // Upper case first, so that "_nu" and "nu" are accepted as well.
  option.makeUpper();
  if (option != L"_NU" && option != L"NU") {
    say(io, QStringLiteral("Unknown option: %1").arg(QString::fromStdWString(option.c_str())));
    return RTERROR;
  }
  const int number = io->getInt(OdString(L"Document number: "));
  // The number is one the document carries, not its place in the list, so the documents are
  // searched one by one.
  CVyDocumentIteratorPtr it = manager->NewIterator();
  if (!it.isNull())
    for (it->Start(); !it->Done(); it->Step())
      if (CVyDocument* document = it->Document())
        if (document->GetVyNumber() == number) {
          // A drawing that is active already is left alone and still counts as success.
          if (document != manager->GetActiveDocument())
            manager->SetActiveDocument(document);
          return RTNORM;
        }
  say(io, QStringLiteral("No drawing has the number %1.").arg(number));
  return RTERROR;
}

int InsertBlock(OdEdCommandContext* context)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  OdDbDatabase* db = databaseOf(context);
  if (!io || !db) {
    say(io, QStringLiteral("There is no drawing to insert into."));
    return RTERROR;
  }
  const QString path = QString::fromStdWString(io->getString(OdString(L"Enter file name: "), 1).c_str());
  const QFileInfo file(path);
  // Also turns away a folder, which exists but is not a file.
  if (!file.isFile()) {
    say(io, QStringLiteral("Cannot find the drawing \"%1\".").arg(path));
    return RTERROR;
  }
  OdDbHostAppServices* host = db->appServices();
  OdDbDatabasePtr source;
  try {
    // The qualified name calls the base class's reader directly, passing over an override in the
    // host's own class. Without a host the source stays null and is reported below.
    source = host ? host->OdDbHostAppServices::readFile(CVyString(path).toOdString()) : OdDbDatabasePtr();
  } catch (const OdError& error) {
    say(io, QStringLiteral("Cannot read the drawing \"%1\": %2")
              .arg(path, QString::fromStdWString(error.description().c_str())));
    return RTERROR;
  }
  if (source.isNull()) {
    say(io, QStringLiteral("Cannot read the drawing \"%1\".").arg(path));
    return RTERROR;
  }
  // A block the drawing holds already under the drawing's name is the one inserted: a second
  // insert of a drawing adds a reference, not a copy under another name.
  const QString name = file.completeBaseName();
  // Only the last suffix is dropped: "plan.v2.dwg" gives the block "plan.v2".
  const OdString blockName(name.toStdWString().c_str());
  bool held = false;
  {
    // Asked before the copy, because afterwards the name would be in the table either way. The
    // braces let go of the table before CopyFrom works on the same database.
    OdDbBlockTablePtr blocks = OdDbBlockTable::cast(db->getBlockTableId().openObject());
    held = !blocks.isNull() && blocks->has(blockName);
  }
  OdDbObjectId block;
  if (CVyInsertCommands::CopyFrom(db, source.get(), blockName, OdString(), block) != RTNORM) {
    say(io, QStringLiteral("Cannot insert the drawing \"%1\".").arg(path));
    return RTERROR;
  }
  // The flag only chooses this message; the reference is placed in the same way in both cases.
  if (held)
    say(io, QStringLiteral("The drawing holds a block %1 already: that block is inserted.").arg(name));
  // At the origin, at scale 1; the attributes the block defines are asked.
  OdDbBlockReferencePtr reference;
  const int placed = CVyInsertCommands::DoInsert(dynamic_cast<CVyCommandContext*>(context), reference, block, false,
                                                 false, false, false, false, false, false, OdGePoint3d::kOrigin,
                                                 1.0, 1.0, 1.0, 1.0, 0.0, false, false, OdDbObjectId());
  if (placed != RTNORM) {
    // This code is passed back without a message; other failures are reported first.
    if (placed != -5002)
      say(io, QStringLiteral("Cannot insert the drawing \"%1\".").arg(path));
    return placed;
  }
  say(io, QStringLiteral("Inserted the block %1.").arg(name));
  return RTNORM;
}
} // namespace vycommands
