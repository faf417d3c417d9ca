// Collection: the objects of an extraction's data source, as copies placed in the world of the
// drawing that holds them and scaled into the current drawing's units.
#include "cdataextracthelper.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QtDebug>

#include <algorithm>
#include <cmath>
#include <functional>

#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "DbHostAppServices.h"
#include "DbLayout.h"
#include "DbTable.h"
#include "DbViewport.h"
#include "OdError.h"
#include "RxDynamicLinker.h"
#include "cassocpatternutils.h"
#include "cvyaccessors.h"
#include "cvycustblockutils.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvysystemservices.h"
#include "cvyutils.h"

// Set anew at the start of each fillDatabase call, so it holds the state found by the latest
// collection.
bool CDataextractHelper::m_bIsBIMSupported = false;

namespace
{
// Empty until setUnitQuestion is called; without it fillDatabase scales foreign drawings without
// asking.
std::function<bool(QObject*)> g_unitQuestion;
// Filled by readDrawing in step with the lines below, one path per message, and emptied together
// with them when a new collection starts.
std::vector<CVyString> g_readFailures;
std::vector<QString> g_readFailureLines;

// Used for a ratio of units against 1 and for differences between scale factors.
constexpr double kTolerance = 1e-10;

// The units a drawing's values are written in; drawings that differ here are announced.
struct UnitsSignature
{
  int lunits, luprec, aunits, auprec, insunits;
  bool operator==(const UnitsSignature& other) const
  {
    // All five values must match. Two drawings in the same insert units still count as different
    // when, say, their linear precision is 2 and 4.
    return lunits == other.lunits && luprec == other.luprec && aunits == other.aunits &&
           auprec == other.auprec && insunits == other.insunits;
  }
};

UnitsSignature signatureOf(OdDbDatabase* db)
{
  return {db->getLUNITS(), db->getLUPREC(), db->getAUNITS(), db->getAUPREC(),
          static_cast<int>(db->getINSUNITS())};
}

// A cloud is recognised by the extended data stored on the reference itself, not by its block's
// name.
bool isCloud(const OdDbObject* object) { return !object->xData(OdString(L"PE_CLOUD")).isNull(); }

bool isArray(const OdDbObject* object)
{
  CAssocpatternUtils* arrays = CAssocpatternUtils::Get();
  return arrays && arrays->IsAssocArrayBlock(object);
}

// The clone belongs to no drawing, so it can be moved and scaled without touching the source
// entity.
OdDbEntityPtr copyOf(const OdDbEntity* entity) { return OdDbEntity::cast(entity->clone()); }

// The block ids on the way down to the reference being walked: a block that (through others)
// holds a reference to itself is not walked a second time.
using BlockPath = std::vector<OdDbObjectId>;

void walkReference(const OdDbBlockReference* reference, CVyDataSourceSettings* source,
                   std::vector<CVyCollectedObject>& objects, double factor, bool extract, OdGeMatrix3d matrix,
                   bool insideArray, BlockPath& path, OdDbDatabase* database);

// Whether a reference met in a layout or a block is walked: only anonymous blocks that are none
// of dynamic, a cloud or an array are left out (unless met inside an array).
bool expands(const OdDbBlockReference* reference, const OdDbBlockTableRecord* block, bool insideArray)
{
  return insideArray || CDataextractHelper::isDynamicBlock(reference) || isCloud(reference) ||
         !block->isAnonymous() || isArray(reference);
}

// Adds a placed copy of the reference and then of what its block holds, going down into nested
// references. The matrix gathers the placements from the outermost reference inwards, so an entity
// needs one transformBy to reach its drawing's world. The extract flag travels down as well: once
// a reference on the way is scaled unevenly, what lies beneath it is still collected but marked
// false.
void walkReference(const OdDbBlockReference* reference, CVyDataSourceSettings* source,
                   std::vector<CVyCollectedObject>& objects, double factor, bool extract, OdGeMatrix3d matrix,
                   bool insideArray, BlockPath& path, OdDbDatabase* database)
{
  const OdDbObjectId blockId = reference->blockTableRecord();
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject());
  if (block.isNull())
    return;
  OdDbBlockReferencePtr copy = OdDbBlockReference::cast(reference->clone());
  if (copy.isNull())
    return;
  // A copy is in no drawing, so its attributes cannot be added to it; its block's constant
  // attributes fill their columns through the block itself.

  const OdGeMatrix3d transform = reference->blockTransform();
  // Only a transform that is orthogonal with one scale for all axes joins the matrix. With another
  // one the contents get the matrix of the levels above.
  const bool orthogonal = transform.isUniScaledOrtho();
  if (orthogonal)
    matrix = matrix * transform;
  if (!matrix.isEqualTo(OdGeMatrix3d::kIdentity) && orthogonal) {
    // The matrix already contains this reference's own placement. Position and rotation are reset
    // so that transformBy below does not apply them a second time.
    copy->setPosition(OdGePoint3d::kOrigin);
    copy->setRotation(0.0);
    OdDbDatabase* blockDb = block->database();
    // A unitless block takes its drawing's units: the transform alone carries the scale, which
    // the copy's own scale factors would otherwise apply a second time.
    const OdDb::UnitsValue units = block->getBlockInsertUnits();
    const double blockUnits = CVyUtils::GetUnitScalingFactor(units);
    const double drawingUnits = blockDb ? CVyUtils::GetUnitScalingFactor(blockDb->getINSUNITS()) : 1.0;
    // The own scale is reset when the block has no units or the same units as its drawing, where
    // the ratio is 1. With differing units the copy keeps its scale factors.
    if (units == OdDb::kUnitsUndefined || std::fabs(blockUnits / drawingUnits - 1.0) <= kTolerance)
      copy->setScaleFactors(OdGeScale3d(1.0, 1.0, 1.0));
  }
  copy->transformBy(matrix);

  const bool array = isArray(reference);
  bool childrenInsideArray = false;
  // An array reference is not collected itself, and neither are the references directly inside it,
  // which are the array's items. The flag is true for that one level: below an item it is false
  // again, so references inside the item are collected as usual.
  if (!array && !insideArray)
    objects.push_back({copy, extract, database});
  else
    childrenInsideArray = !insideArray;
  // A cloud counts as one object; the entities its block is drawn with are not collected.
  if (isCloud(reference))
    return;

  const OdGeScale3d scale = reference->scaleFactors();
  // Scales of (2, 2, 2) leave the contents extractable, while (2, 2, 1) marks them false and sets
  // the flag on the source. Since the parent's extract value is part of the test, a uniform
  // reference inside an uneven one is marked false too.
  const bool uniform =
    extract && std::fabs(scale.sx - scale.sy) <= kTolerance && std::fabs(scale.sx - scale.sz) <= kTolerance;
  if (!uniform && !source->nonUniformBlocksFound)
    source->nonUniformBlocksFound = true;
  if (factor != 1.0) {
    // The drawing's units are scaled in its world, after the placement, as the reference's own
    // position is; scaling inside the block would leave the contents where the reference was.
    matrix = OdGeMatrix3d::scaling(factor, OdGePoint3d::kOrigin) * matrix;
    // The copy may already be in the list, but the smart pointer there shares the same object, so
    // the new position shows there as well. With a factor of 25.4, an x of 2 becomes 50.8.
    copy->setPosition(
      OdGePoint3d(copy->position().x * factor, copy->position().y * factor, copy->position().z * factor));
  }

  // The block stays on the path only while its contents are walked. Two references to one block
  // side by side are therefore both followed; only a reference back to a block further up is
  // stopped.
  path.push_back(blockId);
  for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
    OdDbEntityPtr entity = it->entity();
    if (entity.isNull() || entity->isKindOf(OdDbViewport::desc()))
      continue;
    OdDbBlockReferencePtr nested = OdDbBlockReference::cast(entity);
    // A table is a kind of block reference, so the cast alone would let it through as one. It is
    // collected as a single entity instead of being taken apart.
    if (nested.isNull() || entity->isKindOf(OdDbTable::desc())) {
      OdDbEntityPtr entityCopy = copyOf(entity);
      if (entityCopy.isNull())
        continue;
      entityCopy->transformBy(matrix);
      objects.push_back({entityCopy, uniform, database});
      continue;
    }
    OdDbBlockTableRecordPtr nestedBlock = OdDbBlockTableRecord::cast(nested->blockTableRecord().openObject());
    if (nestedBlock.isNull())
      continue;
    if (std::find(path.begin(), path.end(), nested->blockTableRecord()) != path.end()) {
      qWarning().noquote() << QStringLiteral("Data extraction: block \"%1\" holds a reference to itself; "
                                             "the reference is left out")
                                .arg(CVyString(nestedBlock->getName()).toQString());
      continue;
    }
    if (!expands(nested, nestedBlock, array || childrenInsideArray))
      continue;
    // The factor passed down is 1.0 because the matrix already includes the drawing's scaling;
    // passing it again would scale nested contents twice.
    walkReference(nested, source, objects, 1.0, uniform, matrix, childrenInsideArray, path, database);
  }
  path.pop_back();
}

// A drawing file read as the host services read it; null (and reported) when it cannot be.
OdDbDatabasePtr readDrawing(const CVyString& path)
{
  CVySystemServices* hub = GetVySystemServices();
  OdDbHostAppServices* services = hub ? hub->GetHostAppServices() : nullptr;
  if (!services)
    return OdDbDatabasePtr();
  QString why;
  try {
    // The library's own reader: a source that cannot be read is left out and named once, without
    // the opener's recovery question and boxes, which would come again on every page and update.
    OdDbDatabasePtr db = services->OdDbHostAppServices::readFile(OdString(path.c_str()), false, true,
                                                                 Oda::kShareDenyNo, OdPassword());
    if (!db.isNull())
      return db;
    why = QCoreApplication::translate("CDataextractHelper", "the reader gave no drawing");
  } catch (const OdError& error) {
    why = CVyString(error.description()).toQString();
  } catch (const std::exception& error) {
    why = QString::fromLocal8Bit(error.what());
  }
  // Reached both when the reader threw and when it returned null; in either case the caller gets
  // null and goes on with the next drawing.
  g_readFailures.push_back(path);
  g_readFailureLines.push_back(QCoreApplication::translate("CDataextractHelper",
                                                           "The drawing %1 cannot be read (%2): it is left out.")
                                 .arg(QDir::toNativeSeparators(path.toQString()), why));
  // The log keeps it too; the user is told by the caller, once per collection.
  qWarning().noquote() << QStringLiteral("Data extraction: %1").arg(g_readFailureLines.back());
  return OdDbDatabasePtr();
}
} // namespace

void CDataextractHelper::setUnitQuestion(std::function<bool(QObject* parent)> question)
{
  g_unitQuestion = std::move(question);
}

// The paths of the last collection; the reference is to the live list, which the next fillDatabase
// call empties.
const std::vector<CVyString>& CDataextractHelper::unreadDrawings() { return g_readFailures; }

// One line per drawing that failed, and an empty string when none did, which callers can use to
// decide whether to show anything.
QString CDataextractHelper::unreadDrawingsReport()
{
  QStringList lines;
  for (const QString& line : g_readFailureLines)
    lines << line;
  return lines.join(QLatin1Char('\n'));
}

// Fills the source in one of two ways: from handles selected in the current drawing, or from
// drawing files, ticked or found in folders, with the current drawing added last if wanted. False
// comes back solely when the unit question is declined; files that are missing or unreadable are
// passed over and do not change the result.
bool CDataextractHelper::fillDatabase(CVyDataSourceSettings* source, bool suppressScan, QObject* parent)
{
  m_bIsBIMSupported =
    odrxDynamicLinker() && !odrxDynamicLinker()->loadApp(OdString(L"VyBIMCommands"), true).isNull();

  // The objects go first: copies may refer to the drawings they were made from.
  source->collectedObjects.clear();
  source->openedDatabases.clear();
  source->nonUniformBlocksFound = false;
  g_readFailures.clear();
  g_readFailureLines.clear();

  CVyDocument* document = ACTIVE_DOCUMENT();
  OdDbDatabase* current = document ? document->GetVyDatabase() : nullptr;

  if (!source->useDrawings) {
    for (const CVyString& text : source->selectedHandles) {
      if (!current)
        continue;
      // A handle that no longer leads to a live object, for instance after the entity was erased,
      // is skipped without a message.
      const OdDbObjectId id = current->getOdDbObjectId(OdDbHandle(OdString(text.c_str())), false);
      if (id.isNull() || id.isErased())
        continue;
      OdDbObjectPtr object = id.openObject();
      if (object.isNull())
        continue;
      OdDbBlockReferencePtr reference = OdDbBlockReference::cast(object);
      if (!reference.isNull() && !object->isKindOf(OdDbTable::desc())) {
        std::vector<CVyCollectedObject> list;
        collectEntitiesInBlockReference(reference, source, list, 1.0, true, OdGeMatrix3d::kIdentity, false);
        // The walk notes the reference's own database; here it is set to the current drawing for
        // the whole list.
        for (CVyCollectedObject& entry : list)
          entry.database = current;
        source->collectedObjects.insert(source->collectedObjects.end(), list.begin(), list.end());
      } else
        source->collectedObjects.push_back({object, true, current});
    }
    return true;
  }

  std::vector<CVyString> paths;
  // Keeps the order in which paths come and drops exact repeats, so a drawing both listed and
  // ticked in a folder is read once. The comparison is by text: two spellings of one path count as
  // two.
  const auto addPath = [&paths](const CVyString& path) {
    if (std::find(paths.begin(), paths.end(), path) == paths.end())
      paths.push_back(path);
  };
  for (const CVyString& path : source->drawingFiles)
    addPath(path);
  for (const CVyFolderSettings& folder : source->folders) {
    for (const CVyStorage& drawing : folder.drawings)
      if (drawing.checked)
        addPath(CVyString(folder.folderPath.toQString() + QDir::separator() + drawing.name.toQString()));
    // With suppressScan the folders are not searched and only their ticked drawings count. The
    // search appends to the same list that already holds the paths added above.
    if (folder.autoInclude && !suppressScan)
      iterateFiles(folder.folderPath, folder.includeSubfolders,
                   {folder.useWildcard ? folder.wildcard : CVyString(L"*.DXF")}, paths);
  }

  // Without a current drawing there are no units to scale into, so the file collection ends here
  // with empty lists.
  if (!current)
    return true;
  const UnitsSignature currentUnits = signatureOf(current);
  const double currentScale = CVyUtils::GetUnitScalingFactor(current->getINSUNITS());
  // The question is put at most once per call, at the first drawing whose units differ, and not at
  // all when no parent was given.
  bool ask = parent != nullptr;
  for (const CVyString& path : paths) {
    if (path.isEmpty() || !QFileInfo::exists(path.toQString()))
      continue;
    OdDbDatabasePtr db = readDrawing(path);
    if (db.isNull())
      continue;
    double factor = 1.0;
    if (!(signatureOf(db) == currentUnits)) {
      if (ask) {
        // Declining ends the call at once. Objects of drawings read earlier in the loop stay in
        // the source, so the caller has to heed the false.
        if (g_unitQuestion && !g_unitQuestion(parent))
          return false;
        ask = false;
      }
      // Scale of the source drawing over scale of the current one: 25.4 over 1 makes a length of 2
      // into 50.8. If the drawings differ merely in precision or angle settings, both scales are
      // equal and the factor stays 1.
      factor = CVyUtils::GetUnitScalingFactor(db->getINSUNITS()) / currentScale;
    }
    std::vector<CVyCollectedObject> list;
    collectIds(db, source, list, factor);
    // Keeps the database open beyond this loop round, since the collected entries point to it
    // without owning it.
    source->openedDatabases.push_back(db);
    source->collectedObjects.insert(source->collectedObjects.end(), list.begin(), list.end());
  }
  if (source->includeCurrentDrawing) {
    std::vector<CVyCollectedObject> list;
    collectIds(current, source, list, 1.0);
    // The current drawing is held like the opened ones; its factor is 1.0 because it sets the
    // units for the rest.
    source->openedDatabases.push_back(OdDbDatabasePtr(current));
    source->collectedObjects.insert(source->collectedObjects.end(), list.begin(), list.end());
  }
  return true;
}

// Reaches the entities through the layouts, each of which names the block that holds its contents.
// Model space is one of these blocks, and paper space layouts are left out when the source asks
// for model space alone.
void CDataextractHelper::collectIds(OdDbDatabase* db, CVyDataSourceSettings* source,
                                    std::vector<CVyCollectedObject>& objects, double factor)
{
  OdDbDictionaryPtr layouts = OdDbDictionary::cast(db->getLayoutDictionaryId(true).openObject());
  if (layouts.isNull())
    return;
  for (OdDbDictionaryIteratorPtr it = layouts->newIterator(); !it->done(); it->next()) {
    OdDbLayoutPtr layout = OdDbLayout::cast(it->getObject());
    if (layout.isNull())
      continue;
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(layout->getBlockTableRecordId().openObject());
    if (block.isNull())
      continue;
    if (block->objectId() == db->getModelSpaceId() || !source->modelSpaceOnly)
      collectEntities(block, source, objects, factor);
  }
  // Entries that came without a database are given this one, so that later steps can tell which
  // drawing they belong to.
  for (CVyCollectedObject& entry : objects)
    if (!entry.database)
      entry.database = db;
}

// Handles the top level of one layout. Plain entities and tables are copied and scaled about the
// origin here, while references go to the block walk, which applies the factor itself.
void CDataextractHelper::collectEntities(OdDbBlockTableRecord* block, CVyDataSourceSettings* source,
                                         std::vector<CVyCollectedObject>& objects, double factor)
{
  const OdGeMatrix3d scaling = OdGeMatrix3d::scaling(factor, OdGePoint3d::kOrigin);
  for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
    OdDbEntityPtr entity = it->entity();
    if (entity.isNull() || entity->isKindOf(OdDbViewport::desc()))
      continue;
    OdDbBlockReferencePtr reference = OdDbBlockReference::cast(entity);
    if (reference.isNull() || entity->isKindOf(OdDbTable::desc())) {
      OdDbEntityPtr copy = copyOf(entity);
      if (copy.isNull())
        continue;
      // With a factor of 1.0 the transform would change nothing, so it is skipped.
      if (factor != 1.0)
        copy->transformBy(scaling);
      objects.push_back({copy, true, block->database()});
      continue;
    }
    OdDbBlockTableRecordPtr referenced =
      OdDbBlockTableRecord::cast(reference->blockTableRecord().openObject());
    if (referenced.isNull() || !expands(reference, referenced, false))
      continue;
    // The walk starts with an identity matrix, outside an array and with extract true; it narrows
    // these on its own way down.
    collectEntitiesInBlockReference(reference, source, objects, factor, true, OdGeMatrix3d::kIdentity, false);
  }
}

void CDataextractHelper::collectEntitiesInBlockReference(const OdDbBlockReference* reference,
                                                         CVyDataSourceSettings* source,
                                                         std::vector<CVyCollectedObject>& objects,
                                                         double factor, bool extract, OdGeMatrix3d matrix,
                                                         bool insideArray)
{
  BlockPath path;
  // The block that holds the reference goes on the path first, so a reference nested deeper that
  // leads back to this owner is recognised as a loop too.
  if (OdDbObjectId owner = reference->ownerId(); !owner.isNull())
    path.push_back(owner);
  walkReference(reference, source, objects, factor, extract, matrix, insideArray, path,
                reference->database());
}

// True for a reference to a dynamic block, including one whose own block is an anonymous variant,
// because the definition behind it is looked up first. Custom blocks count as dynamic here as
// well.
bool CDataextractHelper::isDynamicBlock(const OdDbBlockReference* reference)
{
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(reference->blockTableRecord().openObject());
  if (block.isNull())
    return false;
  const OdDbObjectId definition = CVyUtils::GetDynBlockDefinition(block->objectId());
  if (!definition.isNull() && CVyUtils::IsDynBlock(definition))
    return true;
  CVyCustBlockUtils* custom = CVyCustBlockUtils::Get();
  return custom && custom->IsCustomBlock(block->objectId(), false);
}

// Gives the block name for a reference. For other objects, tables, clouds and references without a
// block it leaves the name as it was, so the caller has to set a fallback before the call.
void CDataextractHelper::getClassName(const OdDbObject* object, CVyString& name)
{
  const OdDbBlockReference* reference = OdDbBlockReference::cast(object).get();
  if (!reference || object->isKindOf(OdDbTable::desc()))
    return;
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(reference->blockTableRecord().openObject());
  if (block.isNull() || isCloud(object))
    return;
  const OdDbObjectId definition = CVyUtils::GetDynBlockDefinition(block->objectId());
  CVyCustBlockUtils* custom = CVyCustBlockUtils::Get();
  if (!definition.isNull() &&
      (CVyUtils::IsDynBlock(definition) || (custom && custom->IsCustomBlock(definition, false)))) {
    // The definition's name is used because the block behind a changed dynamic reference can be an
    // anonymous one, whose name would tell the user nothing.
    name = CVyUtils::GetDynBlockName(definition);
    return;
  }
  name = CVyString(block->getName());
}

int CDataextractHelper::openDialog(CVyString& path, bool existing, QObject* parent)
{
  (void)parent; // the file picker parents its dialog to the main window
  CVySystemServices* hub = GetVySystemServices();
  // Without the system services no dialog can be shown; -5001 comes back and the path is
  // untouched.
  if (!hub)
    return -5001;
  const CVyString title(
    existing ? QCoreApplication::translate("CDataextractHelper", "Select Existing Data Extraction File")
             : QCoreApplication::translate("CDataextractHelper", "Open Template"));
  const CVyString filter(QCoreApplication::translate("DET", "DET file (*.det)&*.det&&"));
  CVyUserIOFileNameTypes::_FileNameRetVal result = CVyUserIOFileNameTypes::kFileNameNone;
  CVyString chosen;
  int filterIndex = -1;
  CVyString extension;
  const int code =
    hub->FileDialog(&result, &chosen, 1, CVyUserIOFileNameTypes::kFileNameOpen, title, CVyString(), filter,
                    CVyString(), &filterIndex, &extension, CVyUserIOFileNameTypes::kFileNameNoFlags, nullptr);
  // The path is replaced only on 5100, so after a cancel the caller still has the value it passed
  // in and must go by the returned code.
  if (code == 5100)
    path = chosen;
  return code;
}
