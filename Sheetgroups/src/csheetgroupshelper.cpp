/*
 * Connects sheet set databases with the drawings whose layouts they list, and serves the sheet set
 * user interface with icons, file states, commands and opened documents. Sheet set files are
 * opened and saved through one shared manager under a retry policy. Most comparisons of drawings
 * go through referencedFile, which gives a path with native separators, so the other side is
 * passed through native first. A drawing carries its own record of its sheet set in a dictionary,
 * which must be created before it can be updated. The retry policy and the drawing access hooks
 * are process-wide state that callers may replace.
 */
#include "Sheetgroups/include/csheetgroupshelper.h"

#include "cvyaccessors.h"
#include "cvyhostappservices.h"
#include "cvysystemservices.h"
#include "cvyutils.h"
#include "cvymessages.h"

#include <QFile>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <mutex>
#include <regex>

#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "DbViewport.h"
#include "DbLayout.h"
#include "DbPlotSettings.h"
#include "DbXrecord.h"
#include "DbViewTableRecord.h"
#include "AbstractViewPE.h"
#include "MemoryStream.h"
#include "OdError.h"
#include "vysafefile.h"
#include "cvyimbraqtgate.h"
#include "cvyselectionsetimplprivate.h"
#include "cvyview.h"
#include "OdFileModes.h"
#include "ResBuf.h"
#include "RxObjectImpl.h"
#include "RxSystemServices.h"
#include "SummInfo.h"
#include "cvyaccessors.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvydocumentmanager.h"
#include "cvydwlfilemanager.h"
#include "cvyfiledata.h"
#include "cvysheetgroupinterface.h"
#include "cvyfilelockmanager.h"
#include "cvyresources.h"
#include "cvysystemservices.h"

using namespace dst;

namespace
{
// Key of the record in the drawing's named objects dictionary. Lookup and creation both use this
// constant, so a changed value would leave the records of existing drawings unfound.
const OdChar kDictionary[] = L"AcSheetSetData";

// Guards g_policy. The lock is held just long enough to copy the policy in or out, so the pauses
// between attempts run without it.
std::mutex g_policyMutex;
CSheetgroupsHelper::RetryPolicy g_policy;

QString tr(const char* text) { return QCoreApplication::translate("CSheetgroupsHelper", text); }

QString qs(const OdString& s) { return QString::fromStdWString(s.str()); }

OdString od(const QString& s) { return OdString(s.toStdWString()); }

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

// Waits on the calling thread between two attempts. A pause function in the policy takes the place
// of the sleep and receives the same number of milliseconds, so a caller can keep its own loop
// running or skip the wait altogether.
void pauseAfterFailure(const CSheetgroupsHelper::RetryPolicy& policy)
{
  if (policy.pause)
    policy.pause(policy.pauseMs);
  else
    QThread::msleep(static_cast<unsigned long>(policy.pauseMs));
}

OdString handleText(const OdDbObject* object) { return object->handle().ascii(); }

// A new xrecord of one value under name, replacing an entry of that name.
void setEntry(OdDbDictionary* dictionary, const OdChar* name, OdResBuf* value)
{
  OdDbXrecordPtr record = OdDbXrecord::createObject();
  record->setFromRbChain(value);
  dictionary->setAt(OdString(name), record);
}

// Stores text with group code 1. getFromSheetSetDataDict accepts no other code, so the two must
// change together.
void setText(OdDbDictionary* dictionary, const OdChar* name, const QString& text)
{
  OdResBufPtr rb = OdResBuf::newRb(1);
  rb->setString(od(text));
  setEntry(dictionary, name, rb);
}

// Stores a number with group code 90, the code for a 32-bit integer. addToSheetSetDataDict tests
// for the same code when it reads UpdateCount back.
void setInteger(OdDbDictionary* dictionary, const OdChar* name, OdInt32 value)
{
  OdResBufPtr rb = OdResBuf::newRb(90);
  rb->setInt32(value);
  setEntry(dictionary, name, rb);
}

// Local time to the millisecond, stored as text such as "2020/01/31 14:05:09.250". It carries no
// time zone, so values written in different zones do not compare.
QString now() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd hh:mm:ss.zzz")); }

// An invalid id gives a null pointer instead of an error, and so does an object that is no
// dictionary. Callers therefore need one isNull test for both cases. With kForRead the result must
// not be modified.
OdDbDictionaryPtr openDictionary(const OdDbObjectId& id, OdDb::OpenMode mode)
{
  if (!id.isValid())
    return OdDbDictionaryPtr();
  return OdDbDictionary::cast(id.openObject(mode).get());
}

// The paper layouts of a drawing in sorted order.
std::vector<OdDbLayoutPtr> paperLayouts(OdDbDatabase* db)
{
  std::vector<OdDbLayoutPtr> layouts;
  OdDbDictionaryPtr dictionary = openDictionary(db->getLayoutDictionaryId(), OdDb::kForRead);
  if (dictionary.isNull())
    return layouts;
  for (OdDbDictionaryIteratorPtr it = dictionary->newIterator(); !it->done(); it->next()) {
    OdDbLayoutPtr layout = OdDbLayout::cast(it->getObject(OdDb::kForRead).get());
    // The layout dictionary also holds the model layout. It is recognised by its block being model
    // space, not by its name.
    if (!layout.isNull() && layout->getBlockTableRecordId() != db->getModelSpaceId())
      layouts.push_back(layout);
  }
  return layouts;
}
} // namespace

bool CSheetgroupsHelper::isSSMOpenDwgSheet = false;
bool CSheetgroupsHelper::isCommandMode = false;
QString CSheetgroupsHelper::s_ShowDwgAssociatedSSMsg;

// ---- retries -----------------------------------------------------------------------------------

void CSheetgroupsHelper::setRetryPolicy(const RetryPolicy& policy)
{
  std::lock_guard<std::mutex> lock(g_policyMutex);
  g_policy = policy;
}

CSheetgroupsHelper::RetryPolicy CSheetgroupsHelper::retryPolicy()
{
  // Returns a copy, so a loop keeps the policy it started with even when another thread sets a new
  // one meanwhile.
  std::lock_guard<std::mutex> lock(g_policyMutex);
  return g_policy;
}

// ---- sheet set files ---------------------------------------------------------------------------

OdSmSheetSetMgrPtr CSheetgroupsHelper::getSheetSetMgr()
{
  // Created on the first call and shared by all later ones, so every sheet set opened through this
  // class comes from the same manager.
  static const OdSmSheetSetMgrPtr manager = OdSmSheetSetMgr::createObject();
  return manager;
}

namespace
{
// Holds the text of the last failed open. It lives inside a function so that it is constructed on
// first use, whatever the order in which other static objects are initialised.
QString& openError()
{
  static QString s_why;
  return s_why;
}
} // namespace

QString CSheetgroupsHelper::lastOpenError() { return openError(); }

// Returns a null pointer when the file is missing or every attempt fails. The description of the
// last OdError stays available through lastOpenError, until a successful open clears it.
OdSmDatabasePtr CSheetgroupsHelper::openOdSmDatabase(const CVyString& path)
{
  // A path that is no regular file gets no retry, since waiting helps against a file that is
  // briefly held, not against one that is absent.
  if (!QFileInfo(path.toQString()).isFile())
    return OdSmDatabasePtr();
  const RetryPolicy policy = retryPolicy();
  // The pause follows each failure, the last one included. With 3 attempts and 200 ms, a file that
  // stays unavailable costs 600 ms of waiting before null is returned.
  for (int attempt = 0; attempt < policy.attempts; ++attempt) {
    try {
      OdSmDatabasePtr db = getSheetSetMgr()->openDatabase(od(path.toQString()), false, false);
      openError().clear();
      return db;
    } catch (const OdError& error) {
      openError() = qs(error.description());
      pauseAfterFailure(policy);
    }
  }
  return OdSmDatabasePtr();
}

// Retries in the same way as openOdSmDatabase, but reports failure just by the result and leaves
// lastOpenError alone. A null database counts as a failure, and so does a policy with zero
// attempts, which skips the loop.
bool CSheetgroupsHelper::saveSmDb(OdSmDatabase* db)
{
  if (!db)
    return false;
  const RetryPolicy policy = retryPolicy();
  for (int attempt = 0; attempt < policy.attempts; ++attempt) {
    try {
      db->save(nullptr);
      return true;
    } catch (const OdError&) {
      pauseAfterFailure(policy);
    }
  }
  return false;
}

// Finds the first database with a sheet whose layout name and drawing both match. The order of the
// list therefore decides when two sheet sets hold the same layout. Null entries are skipped.
OdSmDatabasePtr CSheetgroupsHelper::getOdSmDatabase(const CVyString& drawingPath, const CVyString& layoutName,
                                                    const std::vector<OdSmDatabasePtr>& databases)
{
  for (const OdSmDatabasePtr& db : databases) {
    if (db.isNull())
      continue;
    // The enumeration covers the persistent objects of the database, so no walk through nested
    // subsets is needed. Objects that are no sheets, or sheets without a layout, leave a null
    // layout and are passed over.
    auto objects = db->enumerate();
    while (OdSmPersistPtr object = objects.next()) {
      OdSmSheetPtr sheet = OdSmSheet::cast(object.get());
      OdSmDbLayoutReferencePtr layout = sheet.isNull() ? OdSmDbLayoutReferencePtr() : sheet->getLayout();
      if (layout.isNull() || qs(layout->getName()) != layoutName.toQString())
        continue;
      if (CSheetgroupsHelper::referencedFile(layout) == native(drawingPath.toQString()))
        return db;
    }
  }
  return OdSmDatabasePtr();
}

CVyString CSheetgroupsHelper::getDefaultSheetGroupLocation()
{
  QString product = GetVyResources() ? GetVyResources()->GetProductName().toQString() : QString();
  const QStringList parts = product.split(QLatin1Char(' '));
  // Of a product name with three or more words the first two are kept: "One Two 2020" gives the
  // folder "One Two Drawing Sheet Sets". A name of one or two words is used whole.
  if (parts.size() >= 3)
    product = parts[0] + QLatin1Char(' ') + parts[1];
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  const QString folder =
    QFileInfo(documents + QLatin1Char('/') + product + QStringLiteral(" Drawing Sheet Sets"))
      .absoluteFilePath();
  if (!QFileInfo::exists(folder))
    QDir().mkpath(folder); // a failure leaves the path to the caller
  return CVyString(native(folder));
}

// Builds a sheet from a layout reference, fills in its title, number and properties, and inserts
// it into the subset. Nothing is saved here, so the caller follows with saveSmDb. A null result
// means that an argument was null or that the import was refused.
OdSmSheetPtr CSheetgroupsHelper::addSheetToOdSmDatabase(OdSmDatabase* db, OdSmSubset* subset,
                                                        const CVyString& drawingPath,
                                                        const CVyString& layoutName, const CVyString& title,
                                                        const CVyString& number,
                                                        const CVyString& layoutHandle)
{
  if (!db || !subset)
    return OdSmSheetPtr();
  // The reference must be initialised with its owner before its fields are set, and filled before
  // importSheet, which makes the sheet out of it.
  OdSmDbLayoutReferencePtr reference = OdSmDbLayoutReference::createObject();
  reference->initNew(subset);
  reference->setAcDbHandle(od(layoutHandle.toQString()));
  reference->setName(od(layoutName.toQString()));
  reference->setFileName(od(drawingPath.toQString()));
  OdSmSheetPtr sheet = subset->importSheet(reference);
  if (sheet.isNull())
    return sheet;
  sheet->setTitle(od(title.toQString()));
  sheet->setNumber(od(number.toQString()));
  OdSmSheetSetPtr set = db->getSheetSet();
  if (!set.isNull()) {
    // Only the properties the sheet set defines for each sheet go to the new sheet.
    for (const auto& entry : set->getCustomPropertyBag()->properties()) {
      // The flags are compared as a whole, not bit by bit, so a property that combines the sheet
      // flag with another one is passed over too.
      if (entry.value->getFlags() != OdSmCustomPropertyValue::kSheetProperty)
        continue;
      // A new value object is made for the sheet, because the original belongs to the sheet set's
      // own bag. The copy starts with the sheet set's value as its default.
      OdSmCustomPropertyValuePtr value = OdSmCustomPropertyValue::createObject();
      value->initNew(sheet);
      value->setFlags(OdSmCustomPropertyValue::kSheetProperty);
      value->setValue(entry.value->getValue());
      sheet->getCustomPropertyBag()->setProperty(entry.name, value);
    }
  }
  subset->insertComponent(sheet, nullptr);
  return sheet;
}

// Sets the default template layout of the subset. An existing reference is changed in place, so
// its identity within the database stays; a new one is made and attached just when the subset has
// none.
void CSheetgroupsHelper::createSmDbLayoutReference(OdSmSubset* subset, const CVyString& layoutName,
                                                   const CVyString& templatePath)
{
  if (!subset)
    return;
  OdSmDbLayoutReferencePtr reference = subset->getDefDwtLayout();
  if (reference.isNull()) {
    reference = OdSmDbLayoutReference::createObject();
    reference->initNew(subset);
    subset->setDefDwtLayout(reference);
  }
  reference->setName(od(layoutName.toQString()));
  reference->setFileName(od(templatePath.toQString()));
}

// Sets the folder for new sheets, reusing the subset's existing reference in the same way as
// createSmDbLayoutReference does.
void CSheetgroupsHelper::createSmFileReference(OdSmSubset* subset, const CVyString& folder)
{
  if (!subset)
    return;
  OdSmFileReferencePtr reference = subset->getNewSheetLocation();
  if (reference.isNull()) {
    reference = OdSmFileReference::createObject();
    reference->initNew(subset);
    subset->setNewSheetLocation(reference);
  }
  reference->setFileName(od(folder.toQString()));
}

// The by-reference and array bits are masked off first, so a string passed by reference passes
// like a plain one. An empty variant is valid and stands for a property without text; numbers and
// other types are not.
bool CSheetgroupsHelper::isValidCustomProperty(const OdVariant& value)
{
  const int type = value.varType() & ~(OdVariant::kByRef | OdVariant::kArray);
  return type == OdVariant::kVoid || type == OdVariant::kString || type == OdVariant::kAnsiString;
}

// Handles the types isValidCustomProperty admits. Ansi text is decoded with the local 8-bit
// encoding, an empty variant gives an empty string, and the remaining types are read as wide
// strings, so the type should be checked beforehand.
CVyString CSheetgroupsHelper::getCustomProperty(const OdVariant& value)
{
  const int type = value.varType() & ~(OdVariant::kByRef | OdVariant::kArray);
  if (type == OdVariant::kAnsiString)
    return CVyString(QString::fromLocal8Bit(value.getAnsiString().c_str()));
  if (type == OdVariant::kVoid)
    return CVyString();
  return CVyString(qs(value.getString()));
}

CVyString CSheetgroupsHelper::getSheetTitle(const OdSmComponent* component)
{
  QString number, title;
  if (auto* sheet = dynamic_cast<const OdSmSheet*>(component)) {
    number = qs(sheet->getNumber());
    title = qs(sheet->getTitle());
  } else if (auto* view = dynamic_cast<const OdSmSheetView*>(component)) {
    number = qs(view->getNumber());
    title = qs(view->getTitle());
  }
  // Number "A-01" and title "Plan" give "A-01 - Plan". Without a number the title stands alone,
  // with no leading dash. A component that is neither a sheet nor a sheet view gives an empty
  // string.
  return CVyString(number.isEmpty() ? title : number + QStringLiteral(" - ") + title);
}

CVyString CSheetgroupsHelper::getAltPageSetups(const OdSmDatabase* db)
{
  if (!db || db->getSheetSet().isNull())
    return CVyString();
  return CVyString(CSheetgroupsHelper::referencedFile(db->getSheetSet()->getAltPageSetups().get()));
}

// Answers a state that treeItemIconValue turns into a picture: 1 normal, 2 not writable, 8
// missing, 22 excluded from publishing. The first problem found wins, so a locked sheet that is
// also not to be plotted gives 2, not 22.
int CSheetgroupsHelper::getDrawingSheetOrSubsetNodeState(const OdSmComponent* component, bool readFileStatus)
{
  // Without this flag no file is touched, which keeps a tree with many sheets quick to fill. The
  // price is that do-not-plot marks are not reported either.
  if (!readFileStatus)
    return 1;
  if (auto* sheet = dynamic_cast<const OdSmSheet*>(component)) {
    OdSmDbLayoutReferencePtr layout = sheet->getLayout();
    const OdString file = layout.isNull() ? OdString() : layout->resolveFileName();
    // The reference could not be resolved to a file, which is shown as a missing drawing.
    if (file.isEmpty())
      return 8;
    OdRxSystemServices* services = odrxSystemServices();
    // Missing system services count as not writable, so a sheet is not shown as editable when that
    // cannot be established.
    if (!services || !services->accessFile(file, Oda::kFileWrite))
      return 2;
    // A drawing another instance has open for editing cannot be written here either (its edit
    // lock is the sharing lock other systems refuse the open with).
    CVyFileLockManager* locks = CVyFileLockManager::Get();
    if (locks && locks->IsLockedElsewhere(qs(file)))
      return 2;
    return sheet->getDoNotPlot() ? 22 : 1;
  }
  if (auto* subset = dynamic_cast<const OdSmSubset*>(component)) {
    OdSmFileReferencePtr location = subset->getNewSheetLocation();
    if (location.isNull())
      return 1;
    // An unresolved folder is missing only if a path was stored and does not exist. A reference
    // with no path at all just means that no location was chosen, which is normal.
    if (location->resolveFileName().isEmpty()) {
      const QString stored = qs(location->getFileName());
      if (stored.isEmpty())
        return 1;
      return QFileInfo::exists(stored) ? 1 : 8;
    }
    return subset->getOverrideSheetPublish() ? 22 : 1;
  }
  return 1;
}

// ---- the sheet set record in a drawing ---------------------------------------------------------

OdDbObjectId CSheetgroupsHelper::getSheetSetDataDictionary(OdDbDatabase* db)
{
  // A null database throws here, while most helpers in this class return quietly. Callers that may
  // hold a null pointer must test it first, as addToSheetSetDataDict and IsDrawingCanBeImported
  // do.
  if (!db)
    throw OdError(eNoDatabase);
  OdDbDictionaryPtr named = openDictionary(db->getNamedObjectsDictionaryId(), OdDb::kForRead);
  return named.isNull() ? OdDbObjectId() : named->getAt(OdString(kDictionary));
}

// Returns the existing record if there is one, so repeated calls do not lose its entries. The
// named objects dictionary is opened for writing from the start because a new entry may be added
// to it.
OdDbObjectId CSheetgroupsHelper::createSheetSetDataDictionary(OdDbDatabase* db)
{
  if (!db)
    throw OdError(eNoDatabase);
  OdDbDictionaryPtr named = openDictionary(db->getNamedObjectsDictionaryId(), OdDb::kForWrite);
  if (named.isNull())
    return OdDbObjectId();
  OdDbObjectId id = named->getAt(OdString(kDictionary));
  if (!id.isValid())
    id = named->setAt(OdString(kDictionary), OdDbDictionary::createObject());
  return id;
}

// Writes the whole record: which layout of the drawing belongs to which sheet set, plus version,
// counter and time. The layout reference must already belong to a sheet set database, since the
// file name and version are taken from there.
void CSheetgroupsHelper::addToSheetSetDataDict(OdDbDatabase* db, const CVyString& drawingPath,
                                               const OdSmDbLayoutReference* layout)
{
  if (!db)
    return;
  OdDbDictionaryPtr dictionary = openDictionary(createSheetSetDataDictionary(db), OdDb::kForWrite);
  if (dictionary.isNull() || !layout || !layout->getDatabase())
    return;
  const OdSmDatabase* sheetSet = layout->getDatabase();
  setText(dictionary, L"LayoutHandle", qs(layout->getAcDbHandle()));
  setText(dictionary, L"LayoutName", qs(layout->getName()));
  setText(dictionary, L"SheetDwgName", drawingPath.toQString());
  setText(dictionary, L"ShSetFileName", qs(sheetSet->getFileName()));
  setInteger(dictionary, L"ShSetVersion", sheetSet->getVersion());
  // Counts how often the record was written. A stored 4 becomes 5; a first write, or an entry that
  // is not an integer of code 90, starts at 1.
  OdInt32 count = 1;
  if (dictionary->has(OdString(L"UpdateCount"))) {
    OdDbXrecordPtr record =
      OdDbXrecord::cast(dictionary->getAt(OdString(L"UpdateCount"), OdDb::kForRead).get());
    OdResBufPtr rb = record.isNull() ? OdResBufPtr() : record->rbChain();
    if (!rb.isNull() && rb->restype() == 90)
      count = rb->getInt32() + 1;
  }
  setInteger(dictionary, L"UpdateCount", count);
  setText(dictionary, L"UpdateTime", now());
}

// Changes just the two paths and the time in a record that already exists. Without one it does
// nothing, so a drawing outside any sheet set is not marked as belonging to one. The layout,
// version and counter entries keep their values.
void CSheetgroupsHelper::updateFilenamesInSheetSetDataDict(OdDbDatabase* db, const CVyString& drawingPath,
                                                           const CVyString& sheetSetPath)
{
  OdDbDictionaryPtr dictionary = openDictionary(getSheetSetDataDictionary(db), OdDb::kForWrite);
  if (dictionary.isNull())
    return;
  setText(dictionary, L"SheetDwgName", drawingPath.toQString());
  setText(dictionary, L"ShSetFileName", sheetSetPath.toQString());
  setText(dictionary, L"UpdateTime", now());
}

// Reads a text entry of the record. A missing dictionary, a missing entry, an entry that is no
// xrecord and one whose first value is not text all give an empty string, so this does not serve
// for UpdateCount or ShSetVersion.
CVyString CSheetgroupsHelper::getFromSheetSetDataDict(const OdDbDictionary* dictionary, const CVyString& name)
{
  if (!dictionary || !dictionary->has(od(name.toQString())))
    return CVyString();
  OdDbXrecordPtr record = OdDbXrecord::cast(dictionary->getAt(od(name.toQString()), OdDb::kForRead).get());
  OdResBufPtr rb = record.isNull() ? OdResBufPtr() : record->rbChain();
  if (rb.isNull() || rb->restype() != 1)
    return CVyString();
  return CVyString(qs(rb->getString()));
}

// Answers from the drawing's own record, without opening the sheet set or checking that its file
// exists. The output path is written only when the result is true.
bool CSheetgroupsHelper::isDwgAssociatedWithSheetSet(OdDbDatabase* db, const CVyString& drawingPath,
                                                     CVyString& sheetSetPath)
{
  OdDbDictionaryPtr dictionary = openDictionary(getSheetSetDataDictionary(db), OdDb::kForRead);
  if (dictionary.isNull())
    return false;
  const QString stored =
    native(getFromSheetSetDataDict(dictionary, CVyString(QStringLiteral("SheetDwgName"))).toQString());
  if (stored.isEmpty())
    return false;
  // A record of "/old/A1.dwg" accepts "/new/A1.dwg", because the bare names agree, but refuses
  // "/old/A2.dwg". A copy renamed outside the sheet set thus no longer counts as associated.
  const QString given = native(drawingPath.toQString());
  // The same file, or one of the same name moved with its sheet set (names compare exactly).
  if (stored != given && QFileInfo(stored).fileName() != QFileInfo(given).fileName())
    return false;
  sheetSetPath = getFromSheetSetDataDict(dictionary, CVyString(QStringLiteral("ShSetFileName")));
  return true;
}

// Rebuilds the drawing's record from the sheet set. The first initialised paper layout that the
// sheet set lists is recorded and the search ends, since the record has room for one layout.
void CSheetgroupsHelper::setSheetSetDataDictionary(OdDbDatabase* db, const CVyString& drawingPath,
                                                   const CVyString& sheetSetPath)
{
  OdSmDatabasePtr sheetSet = openOdSmDatabase(sheetSetPath);
  if (sheetSet.isNull() || !db)
    return;
  for (const OdDbLayoutPtr& layout : paperLayouts(db)) {
    if (!isLayoutInitialized(layout->objectId()))
      continue;
    OdSmDbLayoutReferencePtr reference;
    if (IsSheetUnavailableForImport(sheetSet->getSheetSet(), layout, drawingPath, reference)) {
      addToSheetSetDataDict(db, drawingPath, reference);
      return;
    }
  }
}

// Tells whether a layout was ever set up, judged by its having a viewport. The import functions
// skip layouts without one, as they hold nothing laid out yet.
bool CSheetgroupsHelper::isLayoutInitialized(const OdDbObjectId& layoutId)
{
  if (!layoutId.isValid())
    return false;
  OdDbLayoutPtr layout = OdDbLayout::cast(layoutId.openObject(OdDb::kForRead).get());
  if (layout.isNull())
    return false;
  // The layout's own list is the cheap test. The walk through the block below opens its entities
  // one after another until it meets a viewport.
  if (!layout->getViewportArray().isEmpty())
    return true;
  // A drawing read from DXF lists no viewports in its layouts: the viewports in the layout's
  // block say it was set up.
  OdDbBlockTableRecordPtr block =
    OdDbBlockTableRecord::cast(layout->getBlockTableRecordId().openObject(OdDb::kForRead));
  if (block.isNull())
    return false;
  for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step())
    if (OdDbViewport::cast(it->objectId().openObject(OdDb::kForRead)).get())
      return true;
  return false;
}

// Finds the paper layout a sheet refers to, by handle or by name. The handle still identifies a
// layout that was renamed, while the name serves when the stored handle does not fit.
OdDbObjectId CSheetgroupsHelper::getAssociatedDwgSheetLayoutObjId(OdDbDatabase* db,
                                                                  OdSmDbLayoutReference* reference)
{
  if (!db || !reference)
    return OdDbObjectId();
  for (const OdDbLayoutPtr& layout : paperLayouts(db)) {
    if (reference->getAcDbHandle() == handleText(layout))
      return layout->objectId();
    if (reference->getName() == layout->getLayoutName()) {
      // A match by name brings the reference up to date, so the next lookup can succeed by handle.
      // This changes the sheet set in memory; saving it is left to the caller.
      reference->setAcDbHandle(handleText(layout));
      return layout->objectId();
    }
  }
  return OdDbObjectId();
}

// Returns the index of the first sheet set that uses the drawing, or -1. The index counts null
// entries as well, so it can be applied to the caller's list directly.
int CSheetgroupsHelper::CheckDwgAvailableInSheetSetDbs(const CVyString& drawingPath,
                                                       const std::vector<OdSmDatabasePtr>& databases)
{
  for (std::size_t i = 0; i < databases.size(); ++i) {
    if (databases[i].isNull())
      continue;
    bool found = false;
    IsDwgFileInSheetSet(databases[i]->getSheetSet(), drawingPath, found);
    if (found)
      return static_cast<int>(i);
  }
  return -1;
}

// Searches the component tree in depth. The flag is both result and stop signal: it must be false
// on the first call, and once it is true the remaining branches return at once.
void CSheetgroupsHelper::IsDwgFileInSheetSet(const OdSmComponent* component, const CVyString& drawingPath,
                                             bool& found)
{
  if (!component || found)
    return;
  if (auto* sheet = dynamic_cast<const OdSmSheet*>(component)) {
    if (!sheet->getLayout().isNull() && CSheetgroupsHelper::referencedFile(sheet->getLayout()) == native(drawingPath.toQString()))
      found = true;
    return;
  }
  if (auto* subset = dynamic_cast<const OdSmSubset*>(component)) {
    auto children = subset->getSheetEnumerator();
    while (OdSmComponentPtr child = children.next()) {
      IsDwgFileInSheetSet(child, drawingPath, found);
      if (found)
        return;
    }
  }
}

// A sheet matches when its drawing is the given one and its layout agrees by handle or by name.
// Subsets are searched in depth, and the sheet set itself can be passed as the root. The reference
// is set only with a true result, which setSheetSetDataDictionary relies on.
bool CSheetgroupsHelper::IsSheetUnavailableForImport(const OdSmComponent* component, const OdDbLayout* layout,
                                                     const CVyString& drawingPath,
                                                     OdSmDbLayoutReferencePtr& reference)
{
  if (!component || !layout)
    return false;
  if (auto* sheet = dynamic_cast<const OdSmSheet*>(component)) {
    OdSmDbLayoutReferencePtr own = sheet->getLayout();
    if (own.isNull() || CSheetgroupsHelper::referencedFile(own) != native(drawingPath.toQString()))
      return false;
    // Handles are hexadecimal text, so they are compared without regard to case: "1A" and "1a" are
    // the same layout. Names must agree exactly.
    if (own->getAcDbHandle().iCompare(handleText(layout)) == 0 || own->getName() == layout->getLayoutName()) {
      reference = own;
      return true;
    }
    return false;
  }
  if (auto* subset = dynamic_cast<const OdSmSubset*>(component)) {
    auto children = subset->getSheetEnumerator();
    while (OdSmComponentPtr child = children.next())
      if (IsSheetUnavailableForImport(child, layout, drawingPath, reference))
        return true;
  }
  return false;
}

// A drawing that already carries a sheet set record is refused, whichever sheet set it names.
// Otherwise a single initialised paper layout is enough.
bool CSheetgroupsHelper::IsDrawingCanBeImported(const CVyString&, OdDbDatabase* db)
{
  if (!db || getSheetSetDataDictionary(db).isValid())
    return false;
  for (const OdDbLayoutPtr& layout : paperLayouts(db))
    if (isLayoutInitialized(layout->objectId()))
      return true;
  return false;
}

// ---- open documents and file information -------------------------------------------------------

namespace
{
// Each open document with a database and the file it was opened from; stops when visit answers true.
template <class Visit>
void eachOpenDocument(Visit visit)
{
  CVySystemServices* services = GetVySystemServices();
  CVyDocumentManager* manager = services ? services->GetVyDocumentManager() : nullptr;
  if (!manager)
    return;
  for (CVyDocumentIteratorPtr it = manager->NewIterator(); !it.isNull() && !it->Done(); it->Step()) {
    CVyDocument* document = it->Document();
    CVyDatabase* db = document ? document->GetVyDatabase() : nullptr;
    CVyFileData* data = db ? db->GetFileData() : nullptr;
    if (data && visit(document, native(data->GetFileName().toQString()), data->IsReadOnly()))
      return;
  }
}
} // namespace

// Finds a document of this file opened in exactly the given mode. A file open read-only is not
// found when an editable one is asked for, which lets openDrawingFileInMode treat the two
// separately.
CVyDocument* CSheetgroupsHelper::getOpenedDocumentInMode(const CVyString& path, bool readOnly)
{
  const QString wanted = native(path.toQString());
  CVyDocument* found = nullptr;
  eachOpenDocument([&](CVyDocument* document, const QString& file, bool documentReadOnly) {
    if (file == wanted && documentReadOnly == readOnly)
      found = document;
    return found != nullptr;
  });
  return found;
}

CVyDocument* CSheetgroupsHelper::getOpenedDocument(const CVyString& path, bool& readOnly)
{
  const QString wanted = native(path.toQString());
  CVyDocument* editable = nullptr;
  CVyDocument* readOnlyMatch = nullptr;
  eachOpenDocument([&](CVyDocument* document, const QString& file, bool documentReadOnly) {
    if (file != wanted)
      return false;
    // A read-only match is remembered but the search goes on, because the same file may also be
    // open for editing and that document is preferred.
    if (documentReadOnly) {
      readOnlyMatch = document;
      return false;
    }
    editable = document;
    return true;
  });
  if (editable) {
    readOnly = false;
    return editable;
  }
  // The flag is left as the caller set it when the file is not open at all, so the returned
  // pointer must be tested before the flag is used.
  if (readOnlyMatch)
    readOnly = true;
  return readOnlyMatch;
}

CVyString CSheetgroupsHelper::fileFormatSize(qint64 bytes)
{
  // The macro marks the units for translation without translating them; tr looks them up when the
  // text is built, in the language active then.
  static const char* const units[] = {
    QT_TRANSLATE_NOOP("CSheetgroupsHelper", "Bytes"), QT_TRANSLATE_NOOP("CSheetgroupsHelper", "KB"),
    QT_TRANSLATE_NOOP("CSheetgroupsHelper", "MB"),    QT_TRANSLATE_NOOP("CSheetgroupsHelper", "GB"),
    QT_TRANSLATE_NOOP("CSheetgroupsHelper", "TB"),    QT_TRANSLATE_NOOP("CSheetgroupsHelper", "PB")};
  double size = static_cast<double>(bytes);
  int unit = 0;
  // Divides until the number is below 1024 or the last unit is reached. 1536 bytes give "1.50 KB"
  // and 1023 give "1023.00 Bytes". The bound of 5 is the index of the last unit, so larger sizes
  // stay in PB.
  while (size >= 1024.0 && unit < 5) {
    size /= 1024.0;
    ++unit;
  }
  return CVyString(QStringLiteral("%0 %1").arg(QString::number(size, 'f', 2), tr(units[unit])));
}

// An open database answers from its summary information, even if the name there is empty. Without
// one the owner of the file is used, then the user name from the environment, which describes the
// current user and not the last editor.
CVyString CSheetgroupsHelper::getDwgFileLastEditedUserName(OdDbDatabase* db, const CVyString& path)
{
  if (db) {
    OdDbDatabaseSummaryInfoPtr info = oddbGetSummaryInfo(db);
    return CVyString(info.isNull() ? QString() : qs(info->getLastSavedBy()));
  }
  QString owner = QFileInfo(path.toQString()).owner();
  if (owner.isEmpty())
    owner = QString::fromLatin1(qgetenv("USER"));
  if (owner.isEmpty())
    owner = QString::fromLatin1(qgetenv("USERNAME"));
  return CVyString(owner);
}

// Describes the file for display, testing in order: missing, writable, write protected, locked by
// someone. The user is filled in just for the last case and otherwise keeps the value the caller
// passed.
CVyString CSheetgroupsHelper::getFileStatusString(const CVyString& path, CVyString& user)
{
  if (!QFileInfo::exists(path.toQString()))
    return CVyString(tr("File is missing"));
  OdRxSystemServices* services = odrxSystemServices();
  if (services && services->accessFile(od(path.toQString()), Oda::kFileWrite))
    return CVyString(tr("Accessible"));
  // Not writable and nobody holding its edit lock: the file itself is protected.
  CVyFileLockManager* locks = CVyFileLockManager::Get();
  // Without a lock manager a lock cannot be told from a protected file, so the plainer message is
  // given.
  if (!locks || !locks->IsLockedElsewhere(path.toQString()))
    return CVyString(tr("Drawing file is write protected."));
  CVyString owner;
  CVyString second;
  CVyDwlFileManager::ReadDwlFile(path, owner, second);
  user = owner;
  return CVyString(tr("Locked for editing by ") +
                   QStringLiteral("%1 %2").arg(owner.toQString(), second.toQString()));
}

// Removes one semicolon from the end: "a;b;" becomes "a;b" and "a;;" becomes "a;". Text without
// one is left untouched.
void CSheetgroupsHelper::removeLastCommaChar(CVyString& text)
{
  QString value = text.toQString();
  if (!value.isEmpty() && value.endsWith(QLatin1Char(';'))) {
    value.chop(1);
    text = CVyString(value);
  }
}

bool CSheetgroupsHelper::isTextContainsSpecialSymols(const CVyString& text)
{
  // Every character in the set is ASCII, so matching on UTF-8 bytes works: the bytes of a longer
  // sequence are all above 127 and cannot be mistaken for one of them. The expression is compiled
  // once.
  static const std::regex forbidden(R"([\\<>/?":;*|,=`])");
  const std::string utf8 = text.toQString().toStdString();
  return std::regex_search(utf8, forbidden);
}

// ---- icons -------------------------------------------------------------------------------------

QString CSheetgroupsHelper::iconResource(int icon, bool dark)
{
  // One row per picture; several values share one.
  struct Row
  {
    std::initializer_list<int> values;
    const char* name; // "@" stands for the theme folder
  };
  static const Row rows[] = {{{0}, ":/images/shared/ok.png"},
                             {{1}, ":/images/shared/cancel.png"},
                             {{2}, ":/images/shared/help.png"},
                             {{3}, ":/images/DesignResources/svg_icons/@/back.svg"},
                             {{4}, ":/images/DesignResources/svg_icons/@/next.svg"},
                             {{5, 33, 37}, ":/sheetgroupmanagerimages/icons/@/sheet_group.svg"},
                             {{6}, ":/sheetgroupmanagerimages/icons/@/sheet_subgroup.svg"},
                             {{7}, ":/sheetgroupmanagerimages/icons/@/open_sheet_group.svg"},
                             {{8}, ":/sheetgroupmanagerimages/icons/@/new_sheet_group.svg"},
                             {{9}, ":/sheetgroupmanagerimages/icons/@/preview.svg"},
                             {{10}, ":/sheetgroupmanagerimages/icons/@/refresh.svg"},
                             {{11}, ":/sheetgroupmanagerimages/icons/@/recent_open.svg"},
                             {{12}, ":/sheetgroupmanagerimages/icons/@/help.svg"},
                             {{13, 32, 38}, ":/sheetgroupmanagerimages/icons/@/sheet.svg"},
                             {{14}, ":/sheetgroupmanagerimages/icons/@/sheet_lock.svg"},
                             {{15, 39}, ":/sheetgroupmanagerimages/icons/@/sheet_missing.svg"},
                             {{16}, ":/sheetgroupmanagerimages/icons/@/add.svg"},
                             {{17}, ":/sheetgroupmanagerimages/icons/@/delete.svg"},
                             {{18}, ":/images/svg_icons/@/command/print.svg"},
                             {{19}, ":/sheetgroupmanagerimages/icons/@/sheet_selection-16.svg"},
                             {{20}, ":/sheetgroupmanagerimages/icons/@/no_print.svg"},
                             {{22}, ":/sheetgroupmanagerimages/icons/@/lock.svg"},
                             {{23}, ":/sheetgroupmanagerimages/icons/@/location.svg"},
                             {{24}, ":/sheetgroupmanagerimages/icons/@/new_location.svg"},
                             {{25}, ":/sheetgroupmanagerimages/icons/@/open-folder.svg"},
                             {{26}, ":/sheetgroupmanagerimages/icons/@/cad_file.svg"},
                             {{27}, ":/sheetgroupmanagerimages/icons/@/view.svg"},
                             {{28}, ":/sheetgroupmanagerimages/icons/@/miss-location.svg"},
                             {{29}, ":/sheetgroupmanagerimages/icons/@/miss-folder.svg"},
                             {{30}, ":/sheetgroupmanagerimages/icons/@/sheet_subgroup_missing.svg"},
                             {{31, 34}, ":/sheetgroupmanagerimages/icons/@/class.svg"},
                             {{35, 40}, ":/sheetgroupmanagerimages/icons/@/sheet_view.svg"},
                             {{36, 41}, ":/sheetgroupmanagerimages/icons/@/sheet_view_missing.svg"},
                             {{42}, ":/sheetgroupmanagerimages/icons/@/class_new.svg"},
                             {{43}, ":/images/shared/moveup.png"},
                             {{44}, ":/images/shared/movedown.png"},
                             {{45}, ":/sheetgroupmanagerimages/icons/light/delete.png"},
                             {{46}, ":/sheetgroupmanagerimages/icons/@/rename-20.svg"}};
  // A row without "@" has one picture for both themes; value 45 names the light folder outright
  // and so ignores the theme. Value 6 in the dark theme gives
  // ":/sheetgroupmanagerimages/icons/dark/sheet_subgroup.svg".
  for (const Row& row : rows)
    for (int value : row.values)
      if (value == icon)
        return QString::fromLatin1(row.name).replace(QLatin1Char('@'),
                                                     dark ? QStringLiteral("dark") : QStringLiteral("light"));
  return QString();
}

QIcon CSheetgroupsHelper::getIcon(int icon, bool mode)
{
  // The upper bound is the highest value in the table of iconResource and must grow with it,
  // otherwise a new picture stays empty.
  if (icon < 0 || icon > 46)
    return QIcon();
  if (icon == 21)
    return CVyUtils::GetIcon(35, 16, false);
  CVySystemServices* services = GetVySystemServices();
  bool dark = services && static_cast<int>(services->GetRibbonTheme()) > 1;
  // With mode set, a dark theme is not enough: the dark pictures are used only if the host also
  // has this bit set. Without the host, or without the bit, the light ones are taken.
  if (dark && mode) {
    auto* host = services ? dynamic_cast<CVyHostAppServices*>(services->GetHostAppServices()) : nullptr;
    dark = host && (host->getDEBUGMODE2() & 0x200000);
  }
  const QString resource = iconResource(icon, dark);
  // Vector pictures go through the loader at 16 pixels; bitmaps are handed to QIcon as they are.
  if (resource.endsWith(QLatin1String(".svg")))
    return CVyUtils::LoadIconFromResource(resource, 16);
  return QIcon(resource);
}

// Turns a node kind and a state of getDrawingSheetOrSubsetNodeState into an icon value. Kind 4
// with state 8 gives 15, the missing sheet, while kind 2 falls back to 6 for states it does not
// know. Any pair without a picture gives -1.
int CSheetgroupsHelper::treeItemIconValue(int kind, int state)
{
  switch (kind) {
  case 1:
    return 5;
  case 2:
    return state == 22 ? 20 : state == 8 ? 30 : 6;
  case 4:
    switch (state) {
    case 1:
      return 13;
    case 2:
      return 14;
    case 8:
      return 15;
    case 22:
      return 20;
    default:
      return -1;
    }
  default:
    return -1;
  }
}

QIcon CSheetgroupsHelper::getSSMTreeItemIcon(int kind, int state, bool mode)
{
  const int value = treeItemIconValue(kind, state);
  return value < 0 ? QIcon() : getIcon(value, mode);
}

// ---- opening sheet drawings ----------------------------------------------------------------------

namespace
{
// Replaceable functions for finding, opening and probing drawings. An empty one means that the
// real application services are used, so each helper below tests its own hook first.
CSheetgroupsHelper::DrawingAccess& drawingAccess()
{
  static CSheetgroupsHelper::DrawingAccess access;
  return access;
}

CVyDocument* findOpenDrawing(const CVyString& path, bool readOnly)
{
  if (drawingAccess().findOpen)
    return drawingAccess().findOpen(path, readOnly);
  return CSheetgroupsHelper::getOpenedDocumentInMode(path, readOnly);
}

void activate(CVyDocument* document)
{
  CVySystemServices* services = GetVySystemServices();
  if (CVyDocumentManager* documents = services ? services->GetVyDocumentManager() : nullptr)
    documents->SetActiveDocument(document);
}

void sayInvalidDrawing()
{
  CVyMessages::Warning(QCoreApplication::translate("CSheetgroupsHelper", "The specified drawing file is invalid."));
}

// Opens the drawing and makes it the active document. A failed open shows a warning and gives
// null; a missing document manager gives null without a message. With the open hook installed,
// activation is left to the hook.
CVyDocument* openAndActivate(const CVyString& path, bool readOnly)
{
  if (drawingAccess().open) {
    CVyDocument* document = drawingAccess().open(path, readOnly);
    if (!document)
      sayInvalidDrawing();
    return document;
  }
  CVySystemServices* services = GetVySystemServices();
  CVyDocumentManager* documents = services ? services->GetVyDocumentManager() : nullptr;
  if (!documents)
    return nullptr;
  VyOpenDocumentArgs args;
  args.mode = readOnly ? 0 : 32;
  args.flags = readOnly ? 2 : 0;
  args.documentNumber = -1;
  args.passThrough = readOnly ? 2 : 0;
  CVyDocument* document = documents->OpenDocument(
    path, nullptr, static_cast<unsigned long>(reinterpret_cast<quintptr>(&args)), OdString());
  if (!document) {
    sayInvalidDrawing();
    return nullptr;
  }
  documents->SetActiveDocument(document);
  return document;
}

// Tests write access before an open for editing is tried. Without system services the answer is
// yes, so the open itself decides.
bool canWriteDrawing(const CVyString& path)
{
  if (drawingAccess().canWrite)
    return drawingAccess().canWrite(path);
  OdRxSystemServices* system = odrxSystemServices();
  return !system || system->accessFile(OdString(path.c_str()), 0x40000000);
}
} // namespace

// Replaces all hooks at once; a default-constructed value restores the application's own
// behaviour.
void CSheetgroupsHelper::setDrawingAccess(const DrawingAccess& access) { drawingAccess() = access; }

// Shows the drawing in the wanted mode, reusing a document already open in that mode. If it cannot
// be written, the user is told who holds it and may accept a read-only document, so the mode of
// the result can differ from the one requested. Null means that the user declined or the open
// failed.
CVyDocument* CSheetgroupsHelper::openDrawingFileInMode(const CVyString& path, bool readOnly)
{
  if (CVyDocument* open = findOpenDrawing(path, readOnly)) {
    activate(open);
    return open;
  }
  if (readOnly)
    return openAndActivate(path, true);
  if (canWriteDrawing(path))
    return openAndActivate(path, false);
  CVyString user, when;
  CVyDwlFileManager::ReadDwlFile(path, user, when);
  const QString text = QCoreApplication::translate(
                         "CSheetgroupsHelper",
                         "%1 is actively in use by: \n%2 at %3.\nWould you like to open the file read-only?")
                         .arg(path.toQString(), user.toQString(), when.toQString());
  if (!CVyMessages::Warning(text, CVyMessages::Buttons::YesNo))
    return nullptr;
  // The search at the top looked for an editable document. The file may still be open read-only
  // here, and a second search avoids opening it twice.
  if (CVyDocument* open = findOpenDrawing(path, true)) {
    activate(open);
    return open;
  }
  return openAndActivate(path, true);
}

// Remembers the modified flags of the document's database and puts them back at the end of the
// scope, so that work done in between does not mark the drawing as changed. The document pointer
// is not owned and must stay valid until then.
CSheetgroupsHelper::KeepModifiedState::KeepModifiedState(CVyDocument* document) : m_document(document)
{
  if (CVyDatabase* db = document ? document->GetVyDatabase() : nullptr)
    m_dbmod = db->getDBMOD();
}

CSheetgroupsHelper::KeepModifiedState::~KeepModifiedState()
{
  if (CVyDatabase* db = m_document ? m_document->GetVyDatabase() : nullptr)
    db->setDBMOD(m_dbmod);
}

void CSheetgroupsHelper::zoomViewInDocument(CVyDocument* document, const OdDbObjectId& viewId,
                                            bool switchLayout)
{
  CVyDatabase* db = document ? document->GetVyDatabase() : nullptr;
  if (!db)
    return;
  // The sign of the result steers the rest: negative means the view was not shown and the document
  // is left alone, positive means the layout changed as well, so the layout tabs have to follow.
  const int shown = showNamedView(db, document->GetActiveVyView(), viewId, switchLayout);
  if (shown < 0)
    return;
  if (shown > 0)
    if (CVyIMBRAQTGate* gate = GetVyIMBRAQTGate())
      gate->UpdateLayoutTabs(document);
  // Objects selected before may lie outside the view now shown, or in the layout just left.
  if (CVySelectionSet* selection = document->GetVyMainSelectionSet())
    selection->Clear();
}

// Applies a named view to a viewport. Returns -1 if nothing was shown, 0 if the view was set in
// the current layout and 1 if the layout was switched for it. The window's view may be null; then
// the database's active viewport is used.
int CSheetgroupsHelper::showNamedView(OdDbDatabase* db, CVyView* view, const OdDbObjectId& viewId,
                                      bool switchLayout)
{
  if (!db || viewId.isNull())
    return -1;
  try {
    OdDbViewTableRecordPtr named = OdDbViewTableRecord::cast(viewId.openObject(OdDb::kForWrite).get());
    if (named.isNull())
      return -1;
    int switched = 0;
    if (switchLayout) {
      OdDbLayoutPtr layout = OdDbLayout::cast(named->getLayout().openObject(OdDb::kForRead).get());
      // A view that belongs to the current layout, or to none that can be opened, causes no switch
      // and the result stays 0.
      if (!layout.isNull() && layout->objectId() != db->currentLayoutId()) {
        db->setCurrentLayout(layout->objectId());
        switched = 1;
        view = nullptr; // the window's view belonged to the layout left
      }
    }
    // This must come after the layout switch: the view was set to null there, so the active
    // viewport of the new layout is asked for.
    OdDbObjectId viewportId = view ? view->GetViewportId() : OdDbObjectId();
    if (viewportId.isNull())
      viewportId = db->activeViewportId();
    OdDbObjectPtr viewport = viewportId.openObject(OdDb::kForWrite);
    OdAbstractViewPEPtr from = OdAbstractViewPE::of(named.get());
    OdAbstractViewPEPtr to = viewport.isNull() ? OdAbstractViewPEPtr() : OdAbstractViewPE::of(viewport.get());
    // If the camera cannot be copied after a switch, the result is still 1, so that the caller
    // updates the layout tabs.
    if (from.isNull() || to.isNull())
      return switched ? switched : -1;
    // The protocol extensions hide the difference between a viewport entity of paper space and a
    // viewport table record of model space, so one call serves both.
    to->setView(viewport.get(), from->target(named.get()), from->direction(named.get()),
                from->upVector(named.get()), from->fieldWidth(named.get()), from->fieldHeight(named.get()),
                from->isPerspective(named.get()), from->viewOffset(named.get()));
    // The window follows the viewport it shows.
    if (view) {
      // The values are read back from the viewport, not from the named view, so the window shows
      // what the viewport actually holds.
      view->setView(to->target(viewport.get()), to->direction(viewport.get()), to->upVector(viewport.get()));
      view->setFieldHeight(to->fieldHeight(viewport.get()));
    }
    return switched;
  } catch (const OdError&) {
    return -1;
  }
}

// A folder of that name counts as missing too. The user is told here, so callers need no message
// of their own.
bool CSheetgroupsHelper::checkFileExists(const QString& path)
{
  if (QFileInfo(path).isFile())
    return true;
  CVyMessages::Warning(QCoreApplication::translate("CSheetgroupsHelper",
                                                  "Cannot find the specified file.\nPlease verify that the file exists."),
                       CVyMessages::Buttons::Ok, CVyMessages::Over::Nothing);
  return false;
}

QString CSheetgroupsHelper::addParenthesis(const QString& text, const QString& suffix)
{
  // "Plan" with "2" gives "Plan (2)", and an empty text gives "(2)" without a leading blank. Both
  // values go into one arg call, so a "%1" inside the text is not taken for a place to fill.
  return text.isEmpty() ? QStringLiteral("(%1)").arg(suffix) : QStringLiteral("%1 (%2)").arg(text, suffix);
}

// Builds a chain of result buffers from code and text pairs, in the given order, and hands it over
// for execution. The values travel as typed items, so a path with blanks stays one answer.
void CSheetgroupsHelper::sendCommand(std::initializer_list<std::pair<int, QString>> items)
{
  CVySystemServices* services = GetVySystemServices();
  if (!services)
    return;
  OdResBufPtr head, tail;
  for (const auto& item : items) {
    OdResBufPtr rb = OdResBuf::newRb(item.first);
    // Code 5005 carries text and 5010 an integer parsed from the text, where unreadable digits
    // give 0. Any other code goes into the chain without a value, and its text is ignored.
    if (item.first == 5005)
      rb->setString(od(item.second));
    else if (item.first == 5010)
      rb->setInt32(item.second.toInt());
    // The head keeps the whole chain alive and the tail marks where to append, so the first item
    // sets both.
    if (head.isNull())
      head = rb;
    else
      tail->setNext(rb);
    tail = rb;
  }
  CVySystemServices::CVyExpressionParserData parse;
  parse.hiddenCommandAllowed = true;
  services->SendStringToExecute(&parse, head);
}

// ---- page setups of the page setup override file ---------------------------------------------------

QStringList CSheetgroupsHelper::getPageLayouts(const OdSmDatabase* db)
{
  QStringList names;
  const QString file = getAltPageSetups(db).toQString();
  if (file.isEmpty() || !QFileInfo(file).isFile())
    return names;
  CVySystemServices* services = GetVySystemServices();
  OdDbHostAppServices* host = services ? services->GetHostAppServices() : nullptr;
  if (!host)
    return names;
  try {
    // The file is read as a separate database with sharing allowed, so a drawing open elsewhere
    // can still be listed.
    OdDbDatabasePtr drawing = host->readFile(od(file), false, false, Oda::kShareDenyNo);
    if (drawing.isNull())
      return names;
    OdDbDictionaryPtr root = OdDbDictionary::cast(drawing->getNamedObjectsDictionaryId().openObject());
    OdDbDictionaryPtr settings = root.isNull()
                                   ? OdDbDictionaryPtr()
                                   : OdDbDictionary::cast(root->getAt(L"ACAD_PLOTSETTINGS", OdDb::kForRead));
    if (settings.isNull())
      return names;
    // Entries that are no plot settings are left out. The names come from the dictionary keys, not
    // from the objects.
    for (OdDbDictionaryIteratorPtr it = settings->newIterator(); !it->done(); it->next())
      if (!OdDbPlotSettings::cast(it->getObject()).isNull())
        names << qs(it->name());
  } catch (const OdError&) {
    names.clear(); // an unreadable file offers nothing
  }
  // Only those SSMPAGELAYOUT chose, when it chose.
  QStringList chosen;
  // A false result means that no choice was made and all names stay. A choice that was made but is
  // empty hides them all. Names match without regard to case but keep the spelling and order of
  // the file.
  if (CVySheetGroupInterface::ReadPageLayoutChoice(file, &chosen)) {
    QStringList offered;
    for (const QString& name : names)
      if (chosen.contains(name, Qt::CaseInsensitive))
        offered << name;
    names = offered;
  }
  return names;
}

// Writes the drawing as DXF in the version it originally had. The text is produced in memory
// first, so an error while writing out the database leaves the target file untouched. The error
// pointer is optional and is set only on failure.
bool CSheetgroupsHelper::writeDrawing(OdDbDatabase* db, const QString& file, QString* error)
{
  std::string why;
  try {
    OdMemoryStreamPtr stream = OdMemoryStream::createNew();
    db->writeFile(stream, OdDb::kDxf, db->originalFileVersion());
    std::string bytes(static_cast<std::size_t>(stream->length()), '\0');
    // Writing leaves the stream at its end; without going back, the read below would not start at
    // the first byte. The buffer was sized from the stream's length beforehand.
    stream->seek(0, OdDb::kSeekFromStart);
    if (!bytes.empty())
      stream->getBytes(&bytes[0], static_cast<OdUInt32>(bytes.size()));
    // The file name goes through Qt's own encoding for file names, so that names beyond ASCII
    // reach the file system in the form it expects.
    if (VySafeFile::writeFile(QFile::encodeName(file).toStdString(), bytes, &why))
      return true;
  } catch (const OdError& failure) {
    if (error)
      *error = QString::fromStdWString(std::wstring(failure.description().c_str()));
    return false;
  }
  if (error)
    *error = QString::fromLocal8Bit(why.c_str());
  return false;
}

QWidget* CSheetgroupsHelper::mainWindow() { return CVyMessages::MainWindow(); }

// Gives the path of a reference: the resolved file if it can be found, else the path as stored.
// The optional flag tells the two apart, since a stored path alone does not prove that the file
// exists. A null reference gives an empty path and false.
QString CSheetgroupsHelper::referencedFile(const OdSmFileReference* reference, bool* resolved)
{
  if (resolved)
    *resolved = false;
  if (!reference)
    return QString();
  QString file = qs(reference->resolveFileName());
  if (resolved)
    *resolved = !file.isEmpty();
  if (file.isEmpty())
    file = qs(reference->getFileName());
  // Separators are made native here because the callers compare the result as text with paths that
  // went through native.
  return QDir::toNativeSeparators(file);
}
