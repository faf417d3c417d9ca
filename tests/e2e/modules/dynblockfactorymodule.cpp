// The test support a run loads with "-ld" to meet a dynamic block: no drawing of the program's
// own making holds one until this makes it, so NORUTESTDYNBLOCK makes one in the open drawing, the
// block "DYNDOOR" with two references and one representation block with its reference, and
// writes "dynamic block DYNDOOR: 2 references, 1 representations". NORUTESTDYNBLOCKNAMED makes the
// same under a name it asks for; NORUTESTPLAINBLOCK asks for a name and makes a plain block of
// one line with one reference at 0,40; NORUTESTBASEPOINTBLOCK makes a named dynamic block as
// NORUTESTDYNBLOCKNAMED does with a base point parameter at 2,3 in its graph;
// NORUTESTVISIBILITYNAMESBLOCK and NORUTESTLOOKUPBLOCK ask for a name and make the factory's block
// of visibility states with equal and empty names, or its block with a lookup table.
#include <QString>

#include "DbBlockReference.h"
#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbLine.h"
#include "DynBlockFactory.h"
#include "EdCommandContext.h"
#include "EdUserIO.h"
#include "OdError.h"
#include "cvyaccessors.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "vycommandmodule.h"

namespace
{
void say(OdEdCommandContext* context, const QString& line)
{
  if (OdEdUserIO* io = context ? context->userIO() : nullptr)
    io->putString(OdString(line.toStdWString().c_str()));
}

int makeDynamicBlock(OdEdCommandContext* context)
{
  CVyDocument* document = ACTIVE_DOCUMENT();
  CVyDatabase* db = document ? document->GetVyDatabase() : nullptr;
  if (!db) {
    say(context, QStringLiteral("no drawing"));
    return RTERROR;
  }
  try {
    OdDynBlockFactory factory(db);
    const OdDynBlockFactoryResult made = factory.makeStretchBlock(L"DYNDOOR", 2, 1);
    say(context, QStringLiteral("dynamic block DYNDOOR: %1 references, %2 representations")
                   .arg(made.references.size())
                   .arg(made.representations.size()));
  } catch (const OdError& error) {
    say(context,
        QStringLiteral("dynamic block not made: ") + QString::fromStdWString(error.description().str()));
    return RTERROR;
  }
  return RTNORM;
}

OdString askName(OdEdCommandContext* context)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  return io ? io->getString(OdString(L"Block name: "), 1) : OdString();
}

int makeNamedDynamicBlock(OdEdCommandContext* context, bool withBasePoint)
{
  CVyDocument* document = ACTIVE_DOCUMENT();
  CVyDatabase* db = document ? document->GetVyDatabase() : nullptr;
  const OdString name = askName(context);
  if (!db || name.isEmpty())
    return RTERROR;
  try {
    OdDynBlockFactory factory(db);
    const OdDynBlockFactoryResult made = factory.makeStretchBlock(name, 2, 1);
    if (withBasePoint) {
      OdSmartPtr<OdDbBlockBasepointParameter> base = OdDbBlockBasepointParameter::createObject();
      base->setName(L"Base Point");
      base->setDefinitionPoint(OdGePoint3d(2, 3, 0));
      OdDynBlockFactory::addNode(made.block, base);
    }
    say(context, QStringLiteral("dynamic block %1: %2 references, %3 representations")
                   .arg(QString::fromStdWString(name.c_str()))
                   .arg(made.references.size())
                   .arg(made.representations.size()));
  } catch (const OdError& error) {
    say(context,
        QStringLiteral("dynamic block not made: ") + QString::fromStdWString(error.description().str()));
    return RTERROR;
  }
  return RTNORM;
}

// The factory's blocks that the converters of visibility states and lookup tables take.
int makeFactoryBlock(OdEdCommandContext* context, bool lookup)
{
  CVyDocument* document = ACTIVE_DOCUMENT();
  CVyDatabase* db = document ? document->GetVyDatabase() : nullptr;
  const OdString name = askName(context);
  if (!db || name.isEmpty())
    return RTERROR;
  try {
    OdDynBlockFactory factory(db);
    if (lookup)
      factory.makeLookupBlock(name);
    else
      factory.makeVisibilityNamesBlock(name);
    say(context, QStringLiteral("dynamic block %1 made").arg(QString::fromStdWString(name.c_str())));
  } catch (const OdError& error) {
    say(context,
        QStringLiteral("dynamic block not made: ") + QString::fromStdWString(error.description().str()));
    return RTERROR;
  }
  return RTNORM;
}

int makePlainBlock(OdEdCommandContext* context)
{
  CVyDocument* document = ACTIVE_DOCUMENT();
  CVyDatabase* db = document ? document->GetVyDatabase() : nullptr;
  const OdString name = askName(context);
  if (!db || name.isEmpty())
    return RTERROR;
  OdDbBlockTablePtr table = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
  if (table->has(name)) {
    say(context, QStringLiteral("plain block not made: the name is taken"));
    return RTERROR;
  }
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
  block->setName(name);
  const OdDbObjectId id = table->add(block);
  OdDbLinePtr line = OdDbLine::createObject();
  line->setStartPoint(OdGePoint3d(0, 0, 0));
  line->setEndPoint(OdGePoint3d(3, 3, 0));
  block->appendOdDbEntity(line);
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
  reference->setBlockTableRecord(id);
  reference->setPosition(OdGePoint3d(0, 40, 0));
  space->appendOdDbEntity(reference);
  say(context, QStringLiteral("plain block %1 made").arg(QString::fromStdWString(name.c_str())));
  return RTNORM;
}

class DynBlockFactoryModule : public VyCommandModule
{
public:
  void initApp() override
  {
    odDynBlocksInit();
    VyCommandModule::initApp();
  }
  void uninitApp() override
  {
    VyCommandModule::uninitApp();
    odDynBlocksUninit();
  }

protected:
  OdString group() const override { return OdString(L"NORUTESTDYNBLOCKS"); }
  std::vector<OdSmartPtr<VyModuleCommand>> commands() override
  {
    return {VyModuleCommand::create(group(), OdString(L"_NORUTESTDYNBLOCK"), makeDynamicBlock),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTDYNBLOCKNAMED"),
                                    [](OdEdCommandContext* c) { return makeNamedDynamicBlock(c, false); }),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTBASEPOINTBLOCK"),
                                    [](OdEdCommandContext* c) { return makeNamedDynamicBlock(c, true); }),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTPLAINBLOCK"), makePlainBlock),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTVISIBILITYNAMESBLOCK"),
                                    [](OdEdCommandContext* c) { return makeFactoryBlock(c, false); }),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTLOOKUPBLOCK"),
                                    [](OdEdCommandContext* c) { return makeFactoryBlock(c, true); })};
  }
};
} // namespace

ODRX_DEFINE_DYNAMIC_MODULE(DynBlockFactoryModule)
