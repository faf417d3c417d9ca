// The test support a run loads with "-ld" beside the customizable-blocks module: a block whose
// authoring entities the checks read through the property framework while the block editor has
// it open. It stands in for the plain entities' property provider the outside properties module
// gives the program, so a mixed selection has rows of its own to show.
//   NORUTESTPROPBLOCK  name: a master "name" with a line from (0,0) to (10,0), a linear parameter
//                      along it with a pattern activity, an XY parameter with a pattern activity,
//                      a table parameter at (3,3) with its table activity, and an alignment at
//                      (0,-5) pointing (3,4); one reference at the origin
//   NORUTESTPROPROWS   "rows CLASS: NAME=VALUE | ..." for each authoring entity of the active
//                      document's session, in the block's order
//   NORUTESTPROPSET    class, row, real: the row of the session's first entity of that class set
//                      as the palette sets it: "set ROW: taken|refused"
//   NORUTESTPROPMIXED  the session's linear element and line selected together: "mixed element:
//                      ..." and "mixed line: ..." with the rows each lists
//   NORUTESTPROPPOINTS "points CLASS x,y x,y ... label x,y" for each parameter entity of every
//                      block of the drawing
//   NORUTESTPROPEMPTY  name: a master "name" with lines (0,0)-(10,0) and (0,20)-(10,20) and an
//                      empty graph, for the block editor's commands to fill; one reference
#include <QString>
#include <QStringList>

#include "DbBlockReference.h"
#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbLine.h"
#include "EdCommandContext.h"
#include "EdUserIO.h"
#include "Custblocks/Database/VyCustBlockAlignmentParameter.h"
#include "Custblocks/Database/VyCustBlockArrayAction.h"
#include "Custblocks/Database/VyCustBlockGrip.h"
#include "Custblocks/Database/VyCustBlockLinearParameter.h"
#include "Custblocks/Database/VyCustBlockLookupAction.h"
#include "Custblocks/Database/VyCustBlockLookupParameter.h"
#include "Custblocks/Database/VyCustBlockXYParameter.h"
#include "Custblocks/Database/Entities/VyDbCustBlockEntities.h"
#include "Custblocks/Database/VyDbCustBlockGraph.h"
#include "Custblocks/Database/VyDbCustBlockStorage.h"
#include "cvyaccessors.h"
#include "cvycustblockutils.h"
#include "cvyproperties.h"
#include "vycommandmodule.h"

#include <memory>

namespace
{
QString text(const CVyString& value) { return QString(value); }
// There is no null test here, so the context and its user IO must both exist by the time a command
// reports anything.
void say(OdEdCommandContext* context, const QString& line)
{
  context->userIO()->putString(OdString(line.toStdWString().c_str()));
}
// The answer is null for a missing context and for a base database of another class. The raw
// pointer owns nothing and is good only while the context's drawing stays open.
OdDbDatabase* drawingOf(OdEdCommandContext* context)
{
  return context ? OdDbDatabase::cast(context->baseDatabase()).get() : nullptr;
}

// All three positions of a point get the same value, so a new parameter starts out with its
// defined, current and updated geometry in agreement. The z that the callers pass is 0.
void place(CVyCustBlockParameter* parameter, unsigned index, const OdGePoint3d& at)
{
  parameter->SetDefinedPosition(index, at);
  parameter->SetCurrentPosition(index, at);
  parameter->SetUpdatedPosition(index, at);
}

// Adds an action to the graph and links it with the parameter in both directions: the parameter
// records a connection to the action's id, and the action records the parameter's id and the index
// of the point it follows. Callers append the parameter first, so both nodes belong to the graph
// before either id is read.
template <class Action>
void drive(CVyDbCustBlockGraph* graph, CVyCustBlockParameter* parameter, int pointIndex)
{
  OdSmartPtr<Action> action = Action::createObject();
  graph->AppendNode(action);
  parameter->AddConnection(action->GetElementId(), false, true);
  action->SetParameter(parameter->GetElementId());
  action->SetParameterPointIndex(pointIndex);
}

// Works in three stages, each in its own scope: the block definition, its graph in the storage,
// then a reference in model space. The smart pointers of one stage are released before the next
// begins, so no stage still holds the earlier objects open for writing.
int makeBlock(OdEdCommandContext* context)
{
  OdDbDatabase* db = drawingOf(context);
  CVyCustBlockUtils* service = CVyCustBlockUtils::Get();
  if (!db || !service)
    return RTERROR;
  const OdString name = context->userIO()->getString(L"Block name: ", 1);
  OdDbObjectId master;
  {
    OdDbBlockTablePtr table = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
    // An empty name or one already in the table ends the command before anything is created, so
    // each run of a test needs a fresh name.
    if (name.isEmpty() || table->has(name))
      return RTERROR;
    OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::createObject();
    record->setName(name);
    // The record joins the table before the line is appended, so the line goes into a record that
    // already belongs to the drawing. The id returned here is what the later stages use to find
    // the block.
    master = table->add(record);
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(OdGePoint3d(0, 0, 0));
    line->setEndPoint(OdGePoint3d(10, 0, 0));
    record->appendOdDbEntity(line);
  }
  {
    CVyDbCustBlockStoragePtr storage = CVyDbCustBlockStorage::GetStorage(db, OdDb::kForWrite, true);
    CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::createObject();
    CVyCustBlockLinearParameterPtr width = CVyCustBlockLinearParameter::createObject();
    graph->AppendNode(width);
    place(width, 0, OdGePoint3d(0, 0, 0));
    place(width, 1, OdGePoint3d(10, 0, 0));
    // The activity follows point 1, the far end at (10,0), while point 0 stays the base of the
    // parameter.
    drive<CVyCustBlockArrayAction>(graph, width, 1);
    CVyCustBlockXYParameterPtr grid = CVyCustBlockXYParameter::createObject();
    graph->AppendNode(grid);
    place(grid, 0, OdGePoint3d(0, 10, 0));
    // The second point lies 10 away from the first in x and in y, which gives both directions of
    // the parameter a length.
    place(grid, 1, OdGePoint3d(10, 20, 0));
    drive<CVyCustBlockArrayAction>(graph, grid, 1);
    CVyCustBlockLookupParameterPtr table = CVyCustBlockLookupParameter::createObject();
    graph->AppendNode(table);
    place(table, 0, OdGePoint3d(3, 3, 0));
    // Only point 0 of the table parameter was placed, so its activity is tied to that one.
    drive<CVyCustBlockLookupAction>(graph, table, 0);
    CVyCustBlockAlignmentParameterPtr align = CVyCustBlockAlignmentParameter::createObject();
    graph->AppendNode(align);
    place(align, 0, OdGePoint3d(0, -5, 0));
    // The alignment's second point is its direction from the first.
    place(align, 1, OdGePoint3d(3, 4, 0));
    // Storing the graph under the master's id is what ties the parameters to the block. A null
    // storage is caught first, before it would be called.
    if (storage.isNull() || !storage->AppendMasterBlock(master, graph))
      return RTERROR;
  }
  // No position is set on the reference, so it keeps the default one at the origin. Its id is kept
  // because the service takes the list of references to work on.
  OdDbObjectIdArray refs;
  {
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
    ref->setDatabaseDefaults(db);
    ref->setBlockTableRecord(master);
    refs.append(space->appendOdDbEntity(ref));
  }
  // The command succeeds even when no instance comes back, so a test has to read "made yes" or
  // "made no" rather than rely on the return code.
  say(context, QStringLiteral("made %1").arg(service->CreateBlockInstance(master, &refs).isNull() ? "no" : "yes"));
  return RTNORM;
}

// A block with lines and an empty graph, for the block editor's commands to fill.
int makeEmptyBlock(OdEdCommandContext* context)
{
  OdDbDatabase* db = drawingOf(context);
  if (!db)
    return RTERROR;
  const OdString name = context->userIO()->getString(L"Block name: ", 1);
  OdDbObjectId master;
  {
    OdDbBlockTablePtr table = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
    if (name.isEmpty() || table->has(name))
      return RTERROR;
    OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::createObject();
    record->setName(name);
    master = table->add(record);
    // The two lines run parallel, 20 apart in y, and each is 10 long.
    const OdGePoint3d ends[][2] = {{OdGePoint3d(0, 0, 0), OdGePoint3d(10, 0, 0)},
                                   {OdGePoint3d(0, 20, 0), OdGePoint3d(10, 20, 0)}};
    for (const auto& end : ends) {
      OdDbLinePtr line = OdDbLine::createObject();
      line->setStartPoint(end[0]);
      line->setEndPoint(end[1]);
      record->appendOdDbEntity(line);
    }
  }
  {
    CVyDbCustBlockStoragePtr storage = CVyDbCustBlockStorage::GetStorage(db, OdDb::kForWrite, true);
    // The block gets a graph without any nodes, so it is entered in the storage although it has no
    // parameters or actions yet.
    if (storage.isNull() || !storage->AppendMasterBlock(master, CVyDbCustBlockGraph::createObject()))
      return RTERROR;
  }
  // Unlike makeBlock, this one does not ask the service for a block instance; the reference is
  // only appended to model space.
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
  ref->setDatabaseDefaults(db);
  ref->setBlockTableRecord(master);
  space->appendOdDbEntity(ref);
  say(context, QStringLiteral("made empty"));
  return RTNORM;
}

// Turns a row's value into fixed text that a test can compare: the double 10 becomes "10.000", the
// integer 7 becomes "7". A collection shows its current element through a recursive call, or "?"
// when it has none, and any type not handled here shows as "-".
QString shown(const CVyVariant& value)
{
  switch (value.GetType()) {
  case CVyVariant::kDouble:
    return QString::number(value.GetDouble(), 'f', 3);
  case CVyVariant::kInt32:
    return QString::number(value.GetInt32());
  case CVyVariant::kString:
    return text(value.GetString());
  case CVyVariant::kCollection: {
    const CVyVariantCollectionElement* current = value.GetCollection()->GetCurrent();
    return current ? shown(current->GetValue()) : QStringLiteral("?");
  }
  default:
    return QStringLiteral("-");
  }
}

// A null container gives an empty string, since the loop condition tests it. With values off only
// the names are joined and no value is read from the object, as in "A | B" instead of "A=1.000 |
// B=2".
QString rowsOf(const CVyPropertiesContainerImpl* rows, OdRxObject* object, bool values)
{
  QStringList parts;
  for (int i = 0; rows && i < rows->GetCount(); ++i) {
    const CVyPropertyDescription* row = rows->GetAt(i);
    parts << (values ? text(row->GetName()) + "=" + shown(row->GetValue(object)) : text(row->GetName()));
  }
  return parts.join(QStringLiteral(" | "));
}

// The authoring entities of the session's block, in its order.
OdDbObjectIdArray sessionEntities()
{
  // The list stays empty when the service, the document or an active session is missing. Otherwise
  // it takes in every entity of the block, plain lines included, so callers pick out the kinds
  // they want by casting.
  OdDbObjectIdArray ids;
  CVyCustBlockUtils* service = CVyCustBlockUtils::Get();
  CVyDocument* document = ACTIVE_DOCUMENT();
  if (!service || !document || !service->IsBEDITActive(document))
    return ids;
  // A block that can't be opened, or isn't a block record, leaves this pointer null. The loop then
  // starts with a null iterator and the result is empty.
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(service->GetCurrentBlockId(document).openObject().get());
  for (OdDbObjectIteratorPtr it = block.isNull() ? OdDbObjectIteratorPtr() : block->newIterator(); it && !it->done();
       it->step())
    ids.append(it->objectId());
  return ids;
}

// The name comes from the object's property extension, not from its runtime class, and is empty
// when no extension is attached. A test must pass setRow the class as listRows prints it.
QString classNameOf(OdRxObject* object)
{
  CVyPropertyBasePtr pe = CVyPropertyBase::GetPropertyPE(object);
  return pe.isNull() ? QString() : text(pe->GetClassName(object));
}

int listRows(OdEdCommandContext* context)
{
  const OdDbObjectIdArray ids = sessionEntities();
  // An empty session fails the command, but a block that holds only plain entities succeeds
  // without printing a line.
  if (ids.isEmpty())
    return RTERROR;
  for (const OdDbObjectId& id : ids) {
    OdDbObjectPtr object = id.openObject();
    if (CVyDbCustBlockEntity::cast(object.get()).isNull())
      continue;
    // The caller owns the returned container, and the unique_ptr frees it after each entity.
    std::unique_ptr<CVyPropertiesContainerImpl> rows = CVyPropertyBase::ListProperties(object, false);
    say(context, QStringLiteral("rows %1: %2").arg(classNameOf(object), rowsOf(rows.get(), object, true)));
  }
  return RTNORM;
}

// All three answers are read before the session is looked at, so a script must supply them even
// when no entity will match. Only the first entity of the class is changed; RTERROR means that
// none was found.
int setRow(OdEdCommandContext* context)
{
  const QString kind = QString::fromStdWString(context->userIO()->getString(L"Class: ", 1).c_str());
  const OdString name = context->userIO()->getString(L"Row: ", 1);
  const double wanted = context->userIO()->getReal(L"Value: ");
  for (const OdDbObjectId& id : sessionEntities()) {
    // Setting a row changes the entity, so it is opened for writing. Those that don't match are
    // released again at the end of their turn.
    OdDbObjectPtr object = id.openObject(OdDb::kForWrite);
    if (CVyDbCustBlockEntity::cast(object.get()).isNull() || classNameOf(object) != kind)
      continue;
    std::unique_ptr<CVyPropertiesContainerImpl> rows = CVyPropertyBase::ListProperties(object, false);
    const CVyPropertyDescription* row = rows ? rows->Find(CVyString(name)) : nullptr;
    // A row that isn't listed counts as refused. The value is handed over as a double whatever
    // type the row shows.
    const int answer = row ? row->SetValue(object, CVyVariant(wanted)) : kVyPropertyRefused;
    say(context, QStringLiteral("set %1: %2")
                   .arg(QString::fromStdWString(name.c_str()),
                        answer == kVyPropertyTaken ? QStringLiteral("taken") : QStringLiteral("refused")));
    return RTNORM;
  }
  return RTERROR;
}

int mixed(OdEdCommandContext* context)
{
  CVyCustBlockUtils* service = CVyCustBlockUtils::Get();
  OdDbObjectPtr element;
  OdDbObjectPtr line;
  for (const OdDbObjectId& id : sessionEntities()) {
    OdDbObjectPtr object = id.openObject();
    // The first match of each kind is kept and later ones are ignored, so the block's order
    // decides which two entities are compared.
    if (element.isNull() && !CVyDbCustBlockLinearParameterEntity::cast(object.get()).isNull())
      element = object;
    if (line.isNull() && !OdDbLine::cast(object.get()).isNull())
      line = object;
  }
  if (!service || element.isNull() || line.isNull())
    return RTERROR;
  OdDbObjectPtr objects[2] = {element, line};
  OdArray<const OdRxClass*> classes;
  CVyPropertyBasePtr pes[2];
  for (int i = 0; i < 2; ++i) {
    pes[i] = CVyPropertyBase::GetPropertyPE(objects[i]);
    if (pes[i].isNull())
      return RTERROR;
    // The list holds the classes of the property extensions, not those of the entities themselves,
    // and classFor below compares against the same kind.
    classes.append(pes[i]->isA());
  }
  // The selection's classes as the palette asks the block service to sort them.
  service->FilterOutCustomBlocks(classes);
  // The filter may change the list, so each extension looks for its own class in what is left and
  // falls back to the last entry. If {A, B} were cut down to {B}, both objects would be asked with
  // B. At least one class has to remain.
  const auto classFor = [&classes](const CVyPropertyBasePtr& pe) {
    for (const OdRxClass* cls : classes)
      if (cls == pe->isA())
        return cls;
    return classes.last();
  };
  for (int i = 0; i < 2; ++i) {
    // GetPropertyNames hands its container back through this pointer, and the unique_ptr then
    // takes it over. It starts as null so that a call that sets nothing yields an empty row list.
    CVyPropertiesContainerImpl* container = nullptr;
    pes[i]->GetPropertyNames(objects[i], container, objects[i]->isA(), const_cast<OdRxClass*>(classFor(pes[i])), false);
    std::unique_ptr<CVyPropertiesContainerImpl> rows(container);
    say(context, QStringLiteral("mixed %1: %2")
                   .arg(i == 0 ? QStringLiteral("element") : QStringLiteral("line"), rowsOf(rows.get(), objects[i], false)));
  }
  return RTNORM;
}

// Drops z and keeps three decimals, so (3,4,0) prints as "3.000,4.000".
QString point(const OdGePoint3d& p) { return QStringLiteral("%1,%2").arg(p.x, 0, 'f', 3).arg(p.y, 0, 'f', 3); }

// Reports in two passes, first the parameter entities found in the blocks and then the parameters
// in the stored graphs. Lines of the first pass begin with "points" and those of the second with
// "element", so a test can compare the two.
int points(OdEdCommandContext* context)
{
  OdDbDatabase* db = drawingOf(context);
  if (!db)
    return RTERROR;
  OdDbBlockTablePtr table = db->getBlockTableId().safeOpenObject();
  for (OdDbSymbolTableIteratorPtr b = table->newIterator(); !b->done(); b->step()) {
    OdDbBlockTableRecordPtr block = b->getRecordId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
      CVyDbCustBlockParameterEntityPtr entity = CVyDbCustBlockParameterEntity::cast(it->objectId().openObject().get());
      if (entity.isNull())
        continue;
      QStringList parts;
      for (const OdGePoint3d& p : entity->GetDefinitionPoints())
        parts << point(p);
      // Only the first label is printed, and an entity without labels ends after its points.
      if (entity->GetLabelCount() > 0)
        parts << QStringLiteral("label") << point(entity->GetLabelPosition(0));
      say(context, QStringLiteral("points %1 %2").arg(QString::fromStdWString(entity->isA()->name().c_str()),
                                                     parts.join(' ')));
    }
  }
  // The parameters of every block's graph, where the block editor's changes are kept.
  CVyDbCustBlockStoragePtr storage = CVyDbCustBlockStorage::GetStorage(db, OdDb::kForRead, false);
  // Without a storage this pass prints nothing and the command still succeeds.
  for (OdDbSymbolTableIteratorPtr b = table->newIterator(); !storage.isNull() && !b->done(); b->step()) {
    OdDbObjectId graphId;
    // Blocks with no graph of their own, such as ordinary ones, are passed over.
    if (!storage->GetMasterBlockGraphId(b->getRecordId(), graphId))
      continue;
    CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::cast(graphId.openObject().get());
    for (int id : graph.isNull() ? CVyIntArray() : graph->GetAllNodeIds()) {
      // A graph holds actions as well as parameters; the cast lets only the parameters through.
      CVyCustBlockParameterPtr parameter = CVyCustBlockParameter::cast(graph->GetNode(id).get());
      if (parameter.isNull())
        continue;
      QStringList parts;
      for (unsigned i = 0; i < parameter->GetPointCount(); ++i)
        parts << point(parameter->GetDefinedPosition(i));
      say(context, QStringLiteral("element %1 %2").arg(QString::fromStdWString(parameter->isA()->name().c_str()),
                                                      parts.join(' ')));
    }
  }
  return RTNORM;
}

// Besides the commands, the module supplies a property provider for plain entities and keeps it
// attached for as long as it is loaded. The line in the mixed selection gets its rows through it.
class CustBlockPropsModule : public VyCommandModule
{
public:
  void initApp() override
  {
    VyCommandModule::initApp();
    // The provider is created only when both classes are registered. Attached to OdDbEntity, it
    // serves derived classes that have no closer provider of their own, OdDbLine among them.
    if (OdDbEntity::desc() && CVyPropertyBase::desc()) {
      m_plain.reset(new CVyEntityPE);
      m_plain->AttachTo(OdDbEntity::desc());
    }
  }
  void uninitApp() override
  {
    // The provider is detached before the module drops its own reference, so the class doesn't
    // keep an object whose code is about to be unloaded.
    if (m_plain && OdDbEntity::desc())
      m_plain->DetachFrom(OdDbEntity::desc());
    m_plain.reset();
    VyCommandModule::uninitApp();
  }

protected:
  OdString group() const override { return OdString(L"NORUTESTCUSTBLOCKPROPS"); }
  std::vector<OdSmartPtr<VyModuleCommand>> commands() override
  {
    return {VyModuleCommand::create(group(), OdString(L"_NORUTESTPROPBLOCK"), makeBlock),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTPROPROWS"), listRows),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTPROPSET"), setRow),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTPROPMIXED"), mixed),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTPROPPOINTS"), points),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTPROPEMPTY"), makeEmptyBlock)};
  }

private:
  // The provider is reference counted, so the unique_ptr must give its reference back with
  // release() instead of deleting the object.
  struct Release
  {
    void operator()(CVyEntityPE* pe) const { pe->release(); }
  };
  std::unique_ptr<CVyEntityPE, Release> m_plain;
};
} // namespace

ODRX_DEFINE_DYNAMIC_MODULE(CustBlockPropsModule)
