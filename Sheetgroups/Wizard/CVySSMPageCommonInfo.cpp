/*
 * Holds the state the wizard pages share and owns the two sheet set databases: the example, kept
 * open for comparison, and the work database that becomes the new set. setSSFile replaces the work
 * database, either from a private copy of the example with its references re-pointed and its
 * sheets removed, or as an empty set with default references. On Finish the dialog calls
 * fillSubsetDefaults before the save and createFolderHierarchy after it. discardWorkDatabase also
 * deletes the work file, while closeDatabases leaves files in place.
 */
#include "Sheetgroups/Wizard/CVySSMPageCommonInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include "DbDictionary.h"
#include "DbLayout.h"
#include "OdError.h"
#include "Sheetgroups/Core/CVySheetGroupFileWatcher.h"
#include "Sheetgroups/Publish/CVySheetSetPublishList.h"
#include "Sheetgroups/include/csheetgroupshelper.h"
#include "cvyaccessors.h"
#include "cvysheetgroupinterface.h"

namespace SheetGroupWizard
{
namespace
{
OdString od(const QString& s) { return OdString(s.toStdWString().c_str()); }
QString qs(const OdString& s) { return QString::fromStdWString(std::wstring(s.c_str())); }

// Replaces the last three characters whatever they are, so the name must end in a three-letter
// extension: Plans.dst gives Plans.dbl.
QString lockFileOf(const QString& dst) { return dst.left(dst.size() - 3) + QStringLiteral("dbl"); }

// The relative form kept for a reference: its stored name when that is relative.
QString relativeFileName(const dst::OdSmFileReference* reference)
{
  // An absolute stored name, a missing one and a null reference all give an empty result, which
  // callers read as "no relative form".
  const QString stored = reference ? qs(reference->getFileName()) : QString();
  return stored.isEmpty() || QDir::isAbsolutePath(QDir::fromNativeSeparators(stored)) ? QString() : stored;
}

// A reference found under another name (beside the example, or by a relative name) is re-pointed
// there: the new set lives elsewhere, where the stored name would find nothing.
QString resolveFileName(dst::OdSmFileReference* reference, bool& differs)
{
  if (!reference)
    return QString();
  // Both names are compared with native separators, so C:/Sets/a.dwg and C:\Sets\a.dwg count as
  // equal. The flag is only ever set, never cleared, so one variable can gather the result of many
  // calls.
  const QString resolved = qs(reference->resolveFileName());
  const QString stored = qs(reference->getFileName());
  if (!resolved.isEmpty() && QDir::toNativeSeparators(resolved) != QDir::toNativeSeparators(stored)) {
    differs = true;
    reference->setFileName(od(QDir::toNativeSeparators(resolved)));
  }
  return resolved;
}

void resolveSubsetLocations(dst::OdSmSubset* subset, const QString& base)
{
  if (!subset)
    return;
  if (dst::OdSmDbLayoutReferencePtr dwt = subset->getDefDwtLayout(); !dwt.isNull()) {
    // Local and unused afterwards: the caller comes here only when it has already decided to save.
    bool differs = false;
    resolveFileName(dwt.get(), differs);
  }
  // Only locations that do not resolve are changed; one that is found keeps its stored name.
  if (dst::OdSmFileReferencePtr location = subset->getNewSheetLocation();
      !location.isNull() && location->resolveFileName().isEmpty()) {
    QString relative = relativeFileName(location.get());
    if (relative.isEmpty()) {
      location->setFileName(od(base));
    } else {
      // With base C:\Sets, a stored .\Plans loses its first two characters and becomes
      // C:\Sets\Plans. A name that climbs with .. is tidied by cleanPath in the same step.
      if (relative.startsWith(QLatin1String("./")) || relative.startsWith(QLatin1String(".\\")))
        relative = relative.mid(2);
      location->setFileName(od(QDir::toNativeSeparators(
        QDir::cleanPath(QFileInfo(base + QDir::separator() + relative).absoluteFilePath()))));
    }
  }
  dst::OdSmEnum<dst::OdSmComponent> items = subset->getSheetEnumerator();
  while (dst::OdSmComponentPtr item = items.next())
    if (auto* child = dynamic_cast<dst::OdSmSubset*>(item.get()))
      resolveSubsetLocations(child, base);
}

void removeDrawingSheets(dst::OdSmSubset* subset)
{
  if (!subset)
    return;
  // Sheets are gathered first and removed after the loop, so the list is not changed while the
  // enumerator walks it. Subsets stay, emptied of their sheets at every depth.
  std::vector<dst::OdSmComponentPtr> sheets;
  dst::OdSmEnum<dst::OdSmComponent> items = subset->getSheetEnumerator();
  while (dst::OdSmComponentPtr item = items.next()) {
    if (dynamic_cast<dst::OdSmSheet*>(item.get()))
      sheets.push_back(item);
    else if (auto* child = dynamic_cast<dst::OdSmSubset*>(item.get()))
      removeDrawingSheets(child);
  }
  for (const dst::OdSmComponentPtr& sheet : sheets)
    subset->removeComponent(sheet.get());
}

QString locationOf(dst::OdSmSubset* subset)
{
  // A null subset, no location and an empty location all give an empty text, which
  // fillChildDefaults takes as "not set".
  dst::OdSmFileReferencePtr location = subset ? subset->getNewSheetLocation() : dst::OdSmFileReferencePtr();
  if (location.isNull())
    return QString();
  const QString resolved = qs(location->resolveFileName());
  return resolved.isEmpty() ? qs(location->getFileName()) : resolved;
}

// Passes template and location down from parent to child where the child has none. The parent must
// not be null, as it is used unchecked.
void fillChildDefaults(dst::OdSmSubset* parent, bool ownFolders)
{
  const QString parentLocation = locationOf(parent);
  dst::OdSmDbLayoutReferencePtr parentTemplate = parent->getDefDwtLayout();
  dst::OdSmEnum<dst::OdSmComponent> items = parent->getSheetEnumerator();
  while (dst::OdSmComponentPtr item = items.next()) {
    auto* subset = dynamic_cast<dst::OdSmSubset*>(item.get());
    if (!subset)
      continue;
    dst::OdSmDbLayoutReferencePtr own = subset->getDefDwtLayout();
    if ((own.isNull() || own->getFileName().isEmpty()) && !parentTemplate.isNull() &&
        !parentTemplate->getFileName().isEmpty()) {
      // The template's resolved path is preferred, with the stored name as the fallback when it
      // cannot be found.
      const OdString resolved = parentTemplate->resolveFileName();
      CSheetgroupsHelper::createSmDbLayoutReference(
        subset, CVyString(qs(parentTemplate->getName())),
        CVyString(qs(resolved.isEmpty() ? parentTemplate->getFileName() : resolved)));
    }
    // With the parent at D:\Job and own folders on, subset Plans gets D:\Job\Plans; with them off
    // it gets D:\Job. A location already set is kept.
    if (locationOf(subset).isEmpty() && !parentLocation.isEmpty())
      CSheetgroupsHelper::createSmFileReference(
        subset,
        CVyString(ownFolders ? QDir::toNativeSeparators(QDir(parentLocation).filePath(qs(subset->getName())))
                             : parentLocation));
    // Goes deeper only after this subset is filled in, so its own children can inherit the values
    // it has just been given.
    fillChildDefaults(subset, ownFolders);
  }
}

void createSubsetFolders(dst::OdSmSubset* subset)
{
  // Parents are handled before their children because mkdir creates a single level: D:\Job\Plans
  // has to exist before D:\Job\Plans\A can be made.
  if (dst::OdSmFileReferencePtr location = subset->getNewSheetLocation(); !location.isNull()) {
    QString folder = qs(location->resolveFileName());
    if (folder.isEmpty())
      folder = qs(location->getFileName());
    if (!folder.isEmpty() && !QFileInfo(folder).exists())
      QDir().mkdir(folder); // one level: a missing parent makes it fail
  }
  dst::OdSmEnum<dst::OdSmComponent> items = subset->getSheetEnumerator();
  while (dst::OdSmComponentPtr item = items.next())
    if (auto* child = dynamic_cast<dst::OdSmSubset*>(item.get()))
      createSubsetFolders(child);
}

// The example copied into a new private file (never beside the example, whose folder may be
// read-only or hold a stale copy); empty when no copy could be made.
QString privateCopyOf(const QString& example)
{
  const QString folder = CVySheetGroupInterface::GetPrivateRuntimeFolder();
  QFile source(example);
  if (folder.isEmpty() || !source.open(QIODevice::ReadOnly))
    return QString();
  QTemporaryFile copy(folder + QStringLiteral("/SsmExample-XXXXXX.dst"));
  // The file has to outlive this object, so deleting it falls to the caller, and to the failure
  // branch below.
  copy.setAutoRemove(false);
  if (!copy.open())
    return QString();
  const QByteArray bytes = source.readAll();
  // readAll reports a failed read only through error(), and a full disk shows up as a short write
  // or a failed flush. A partial copy is deleted rather than returned.
  if (source.error() != QFile::NoError || copy.write(bytes) != bytes.size() || !copy.flush()) {
    copy.remove();
    return QString();
  }
  return copy.fileName();
}
} // namespace

CVySSMPageCommonInfo::CVySSMPageCommonInfo() = default;

CVySSMPageCommonInfo::~CVySSMPageCommonInfo()
{
  exampleDatabase.release();
  if (!m_exampleCopy.isEmpty())
    QFile::remove(m_exampleCopy);
}

void CVySSMPageCommonInfo::setSSFile(const CVyString& path)
{
  // A second choice replaces the first: the old work file is deleted and the new one is created
  // under the same path. That path is read first, as discarding closes the database that knows it.
  if (workDatabase && !path.isEmpty()) {
    workFilePath = CVyString(QDir::toNativeSeparators(qs(workDatabase->getFileName())));
    discardWorkDatabase();
  }
  exampleFilePath = path;
  // Index 0 builds from the example; any other value starts an empty set and keeps the path only
  // as exampleFilePath.
  if (flowTypeIndex == 0)
    fromExample(path.toQString());
  else
    empty();
}

// Drops the unfinished set together with its file and lock file. Calling it without a work
// database does nothing.
void CVySSMPageCommonInfo::discardWorkDatabase()
{
  if (!workDatabase)
    return;
  // The name is read before closing, and the files are deleted last, after the lock and the
  // database have let go of them.
  const QString file = qs(workDatabase->getFileName());
  CVySheetGroupFileWatcher::GetWatcher()->unlockDwlForWrite(file);
  CSheetgroupsHelper::getSheetSetMgr()->closeDatabase(workDatabase);
  workDatabase = nullptr;
  m_work.release();
  QFile::remove(file);
  QFile::remove(lockFileOf(file));
}

// Closes without deleting or unlocking, and clears each pointer so that a repeated call is
// harmless. workDatabase is only a plain pointer beside the owning m_work, so the two are reset
// together.
void CVySSMPageCommonInfo::closeDatabases()
{
  dst::OdSmSheetSetMgrPtr manager = CSheetgroupsHelper::getSheetSetMgr();
  if (workDatabase) {
    manager->closeDatabase(workDatabase);
    workDatabase = nullptr;
    m_work.release();
  }
  if (!exampleDatabase.isNull()) {
    manager->closeDatabase(exampleDatabase.get());
    exampleDatabase.release();
  }
}

void CVySSMPageCommonInfo::fromExample(const QString& example)
{
  dst::OdSmSheetSetMgrPtr manager = CSheetgroupsHelper::getSheetSetMgr();
  const QString copy = privateCopyOf(example);
  // Without a copy the example is still read, but nothing of it is resolved and saved.
  const QString source = copy.isEmpty() ? example : copy;
  // An example from an earlier choice is closed before another is opened in its place.
  if (!exampleDatabase.isNull()) {
    manager->closeDatabase(exampleDatabase.get());
    exampleDatabase.release();
  }
  if (!m_exampleCopy.isEmpty())
    QFile::remove(m_exampleCopy);
  m_exampleCopy.clear();
  try {
    // A file that cannot be opened leaves exampleDatabase null, which later code treats as "no
    // example" instead of failing.
    exampleDatabase = manager->openDatabase(od(source), false, false);
  } catch (const OdError&) {
    exampleDatabase.release();
  }
  if (!exampleDatabase.isNull() && !copy.isEmpty()) {
    dst::OdSmSheetSetPtr set = exampleDatabase->getSheetSet();
    // References resolve as they do beside the example, not in the private folder.
    exampleDatabase->setFileName(od(example));
    bool differs = false;
    QString base;
    if (!set.isNull()) {
      if (dst::OdSmResourcesPtr resources = set->getResources(); !resources.isNull()) {
        dst::OdSmEnum<dst::OdSmFileReference> files = resources->getEnumerator();
        while (dst::OdSmFileReferencePtr file = files.next())
          resolveFileName(file.get(), differs);
      }
      resolveFileName(set->getDefLabelBlk().get(), differs);
      if (dst::OdSmCalloutBlocksPtr callouts = set->getCalloutBlocks(); !callouts.isNull()) {
        dst::OdSmEnum<dst::OdSmDbBlockRecordReference> blocks = callouts->getEnumerator();
        while (dst::OdSmDbBlockRecordReferencePtr block = blocks.next())
          resolveFileName(block.get(), differs);
      }
      resolveFileName(set->getAltPageSetups().get(), differs);
      resolveFileName(set->getDefDwtLayout().get(), differs);
      // The resolved location of the set is the base for its subsets' relative locations.
      base = resolveFileName(set->getNewSheetLocation().get(), differs);
      // Subsets are visited only if a reference of the set itself was re-pointed; otherwise their
      // stored names stay and the copy is not saved again.
      if (differs) {
        dst::OdSmEnum<dst::OdSmComponent> items = set->getSheetEnumerator();
        while (dst::OdSmComponentPtr item = items.next())
          if (auto* subset = dynamic_cast<dst::OdSmSubset*>(item.get()))
            resolveSubsetLocations(subset, base);
      }
    }
    // The name must go back to the copy before the save, or the save would overwrite the user's
    // example.
    exampleDatabase->setFileName(od(copy));
    if (differs)
      CSheetgroupsHelper::saveSmDb(exampleDatabase.get());
  }
  try {
    // The work database is created from the source file on disk, so the re-pointed references had
    // to be saved first. An OdError from the second attempt, in the handler, goes on to the
    // caller.
    m_work = manager->createDatabase(od(workFilePath.toQString()), od(source), true);
  } catch (const OdError&) {
    // An unreadable example still gives a new, empty sheet set.
    m_work = manager->createDatabase(od(workFilePath.toQString()), OdString(), true);
  }
  workDatabase = m_work.get();
  // The copy was needed only as the source for the new file and can go now.
  if (!copy.isEmpty())
    QFile::remove(copy);
  // The new set takes over the example's structure and settings but none of its sheets.
  removeDrawingSheets(workDatabase->getSheetSet().get());
  CSheetgroupsHelper::saveSmDb(workDatabase);
  // Locked once the file has been written; discardWorkDatabase and the dialog's finish release
  // this lock.
  CVySheetGroupFileWatcher::GetWatcher()->lockDwlForWrite(workFilePath.toQString());
}

void CVySSMPageCommonInfo::empty()
{
  dst::OdSmSheetSetMgrPtr manager = CSheetgroupsHelper::getSheetSetMgr();
  m_work = manager->createDatabase(od(workFilePath.toQString()), OdString(), true);
  workDatabase = m_work.get();
  // Saved before the defaults below are added, so those stay in memory until a later save, such as
  // the one on Finish.
  CSheetgroupsHelper::saveSmDb(workDatabase);
  CVySheetGroupFileWatcher::GetWatcher()->lockDwlForWrite(workFilePath.toQString());

  dst::OdSmSheetSetPtr set = workDatabase->getSheetSet();
  if (set.isNull())
    return;
  // The resources, view categories and callout blocks are made with the sheet set on first use.
  set->getResources();
  set->getViewCategories();
  set->getCalloutBlocks();
  // Each reference is created only if the set has none, and is given its owner through initNew
  // before it is attached. The pages and the code below can then use them without creating them
  // first.
  if (set->getDefLabelBlk().isNull()) {
    dst::OdSmDbBlockRecordReferencePtr label = dst::OdSmDbBlockRecordReference::createObject();
    label->initNew(set.get());
    set->setDefLabelBlk(label);
  }
  if (set->getAltPageSetups().isNull()) {
    dst::OdSmFileReferencePtr overrides = dst::OdSmFileReference::createObject();
    overrides->initNew(set.get());
    set->setAltPageSetups(overrides);
  }
  if (set->getNewSheetLocation().isNull()) {
    dst::OdSmFileReferencePtr location = dst::OdSmFileReference::createObject();
    location->initNew(set.get());
    set->setNewSheetLocation(location);
  }
  if (set->getDefDwtLayout().isNull()) {
    dst::OdSmDbLayoutReferencePtr dwt = dst::OdSmDbLayoutReference::createObject();
    dwt->initNew(set.get());
    set->setDefDwtLayout(dwt);
  }

  CVySheetGroupInterface* service = GetVySheetSetInterface();
  const QString dwtFile = service ? service->GetDwgSheetCreationTemplateFile().toQString() : QString();
  // Without a service, a template path or a readable drawing the method stops here, and the new
  // set keeps its empty references.
  OdDbDatabasePtr drawing = CVySheetSetPublishList::loadDrawing(CVyString(dwtFile));
  if (drawing.isNull())
    return;
  QString layoutName;
  try {
    const OdDbObjectId dictionaryId = drawing->getLayoutDictionaryId(true);
    OdDbDictionaryPtr layouts = OdDbDictionary::cast(dictionaryId.openObject(OdDb::kForRead));
    if (layouts.isNull())
      return;
    for (OdDbDictionaryIteratorPtr it = layouts->newIterator(); !it->done(); it->next()) {
      OdDbLayoutPtr layout = OdDbLayout::cast(it->getObject(OdDb::kForRead));
      // Model space is recognised by its block record, not by its name. The first other layout in
      // dictionary order is taken, which need not be the first tab.
      if (layout.isNull() || layout->getBlockTableRecordId() == drawing->getModelSpaceId())
        continue;
      layoutName = qs(layout->getLayoutName());
      break;
    }
  } catch (const OdError&) {
    // Any error while reading the layouts only costs the defaults; the set itself is already
    // usable.
    return;
  }
  if (layoutName.isEmpty())
    return;
  // Written only once a layout name is known, so the template file and its layout are set together
  // or not at all.
  set->getAltPageSetups()->setFileName(od(dwtFile));
  set->getDefDwtLayout()->setName(od(layoutName));
  set->getDefDwtLayout()->setFileName(od(dwtFile));
}

void CVySSMPageCommonInfo::fillSubsetDefaults()
{
  // Begins with the set as the parent, so top-level subsets inherit from it. createFolders decides
  // whether each subset gets a folder of its own or shares its parent's.
  if (dst::OdSmSheetSetPtr set = workDatabase ? workDatabase->getSheetSet() : dst::OdSmSheetSetPtr();
      !set.isNull())
    fillChildDefaults(set.get(), createFolders);
}

// Begins with the top-level subsets, so the folder of the set itself is not created here. The work
// database must still be open, as without it nothing is done.
void CVySSMPageCommonInfo::createFolderHierarchy()
{
  dst::OdSmSheetSetPtr set = workDatabase ? workDatabase->getSheetSet() : dst::OdSmSheetSetPtr();
  if (set.isNull())
    return;
  dst::OdSmEnum<dst::OdSmComponent> items = set->getSheetEnumerator();
  while (dst::OdSmComponentPtr item = items.next())
    if (auto* subset = dynamic_cast<dst::OdSmSubset*>(item.get()))
      createSubsetFolders(subset);
}
} // namespace SheetGroupWizard
