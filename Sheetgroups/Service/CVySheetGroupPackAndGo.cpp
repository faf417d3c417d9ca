// Pack-and-go of a sheet set: a copy of the sheet set file whose references to files of the
// package name them by their names in the package, relative to the sheet set file, so that the
// package finds its files wherever it is unpacked. The file on disk and the sheet set open in
// the palette are left as they are.
#include <QDir>
#include <QFileInfo>

#include "Sheetgroups/Service/CVySheetGroupInterfaceImpl.h"
#include "Sheetgroups/include/csheetgroupshelper.h"
#include "OdError.h"
#include "cvypreferences.h"
#include "cvyprofile.h"
#include "cvyprofilemanager.h"
#include "cvyaccessors.h"
#include "cvysystemservices.h"

using namespace dst;

namespace
{
QString qs(const OdString& text) { return QString::fromStdWString(std::wstring(text.c_str())); }
OdString od(const QString& text) { return OdString(text.toStdWString().c_str()); }

CVyPreferencesPackAndGo* packAndGoPreferences()
{
  CVySystemServices* hub = GetVySystemServices();
  CVyProfileManager* profiles = hub ? hub->GetVyProfileManager() : nullptr;
  CVyProfile* profile = profiles ? profiles->ProfileGetCurrent() : nullptr;
  CVyPreferences* preferences = profile ? profile->GetPreferences() : nullptr;
  return preferences ? preferences->PackAndGo() : nullptr;
}
unsigned short filePathOption()
{
  CVyPreferencesPackAndGo* p = packAndGoPreferences();
  return p ? p->GetFilePathOption() : 0;
}
unsigned short saveFormat()
{
  CVyPreferencesPackAndGo* p = packAndGoPreferences();
  return p ? p->GetSaveFormat() : 0;
}

using Triples = CVySheetGroupInterface::PnGTriples;

// The name in the package as the packed sheet set names it: relative to the sheet set's own
// folder in the package.
QString packedReference(const QString& zipName, const QString& setFolder)
{
  const QString inPackage = QStringLiteral("/") + zipName;
  return QDir::toNativeSeparators(QDir(QStringLiteral("/") + setFolder).relativeFilePath(inPackage));
}

// One reference: redirected to the temporary copy of its file when the package holds that file
// (exact path); every file gets one triple however many references name it.
void resolveFilePath(OdSmFileReference* reference, const QStringList& files, Triples& triples,
                     const QDir& root, const QString& baseFolder, const QString& setFolder)
{
  if (!reference)
    return;
  QString path = qs(reference->resolveFileName());
  if (path.isEmpty())
    path = qs(reference->getFileName());
  // "../x.dxf" stored beside the set resolves to a path with ".." in it: compared cleaned.
  path = path.isEmpty() ? path : QDir::cleanPath(QDir::fromNativeSeparators(path));
  if (path.isEmpty())
    return;
  if (!files.contains(path, Qt::CaseSensitive)) {
    // Not in the package: the packed set still names where the file is, also where the set
    // stored it relative to its own folder (which the package does not have).
    if (QDir::isRelativePath(QDir::fromNativeSeparators(qs(reference->getFileName()))) &&
        QDir::isAbsolutePath(path))
      reference->setFileName(od(QDir::toNativeSeparators(path)));
    return;
  }
  for (const auto& triple : triples)
    if (std::get<0>(triple) == path) {
      reference->setFileName(od(packedReference(std::get<2>(triple), setFolder)));
      return;
    }
  const QString zipName =
    CVySheetGroupInterface::GetZipFileNameForPnG(path, filePathOption(), root, baseFolder);
  const QString temporary = CVySheetGroupInterface::GetTempDrawingFileNameForPnG(path, zipName, saveFormat());
  if (temporary.isEmpty())
    return; // no private folder: the reference keeps its file
  triples.insert(std::make_tuple(path, temporary, zipName));
  reference->setFileName(od(packedReference(zipName, setFolder)));
}

// A subset (the sheet set is one) with its creation template and its components depth first; a
// sheet with its layout. The new sheet location and the model view locations stay.
void resolveDrawingSheetPath(OdSmComponent* component, const QStringList& files, Triples& triples,
                             const QDir& root, const QString& baseFolder, const QString& setFolder)
{
  if (!component)
    return;
  if (OdSmSubsetPtr subset = OdSmSubset::cast(component); !subset.isNull()) {
    resolveFilePath(subset->getDefDwtLayout().get(), files, triples, root, baseFolder, setFolder);
    auto components = subset->getSheetEnumerator();
    while (OdSmComponentPtr child = components.next())
      resolveDrawingSheetPath(child.get(), files, triples, root, baseFolder, setFolder);
  } else if (OdSmSheetPtr sheet = OdSmSheet::cast(component); !sheet.isNull()) {
    resolveFilePath(sheet->getLayout().get(), files, triples, root, baseFolder, setFolder);
  }
}
} // namespace

CVySheetGroupInterface::PnGTriples
CVySheetGroupInterfaceImpl::resolveSheetSetForPnG(const QString& sheetSetPath, const QStringList& files,
                                                  const QDir& root)
{
  Triples triples;
  const unsigned short option = filePathOption();
  const QString zipName = option != 0 ? GetZipFileNameForPnG(sheetSetPath, option, root, QString())
                                      : QFileInfo(sheetSetPath).fileName();
  const QString location = GetTempLocationForPnG();
  if (location.isEmpty() || zipName.isEmpty() || !QFileInfo(sheetSetPath).isFile())
    return triples;
  const QString temporary = QDir::toNativeSeparators(location + QLatin1Char('/') + zipName);

  // A manager of this call's own: the palette's sheet set of that file keeps its name and
  // references.
  OdSmSheetSetMgrPtr manager = OdSmSheetSetMgr::createObject();
  OdSmDatabasePtr db;
  try {
    db = manager.isNull() ? OdSmDatabasePtr() : manager->openDatabase(od(sheetSetPath), false, false);
  } catch (const OdError&) {
    db.release();
  }
  if (db.isNull())
    return triples;
  triples.insert(std::make_tuple(temporary, temporary, zipName));
  if (option != 2) {
    // Relative references resolve against the sheet set's own folder, so they are read before
    // the copy takes its temporary name.
    const QString baseFolder = QFileInfo(sheetSetPath).absolutePath();
    const QString setFolder =
      QFileInfo(zipName).path() == QLatin1String(".") ? QString() : QFileInfo(zipName).path();
    OdSmSheetSetPtr sheetSet = db->getSheetSet();
    if (!sheetSet.isNull()) {
      resolveFilePath(sheetSet->getDefLabelBlk().get(), files, triples, root, baseFolder, setFolder);
      if (OdSmCalloutBlocksPtr callouts = sheetSet->getCalloutBlocks(); !callouts.isNull()) {
        auto blocks = callouts->getEnumerator();
        while (OdSmDbBlockRecordReferencePtr block = blocks.next())
          resolveFilePath(block.get(), files, triples, root, baseFolder, setFolder);
      }
      resolveFilePath(sheetSet->getAltPageSetups().get(), files, triples, root, baseFolder, setFolder);
      resolveDrawingSheetPath(sheetSet.get(), files, triples, root, baseFolder, setFolder);
    }
  }
  db->setFileName(od(temporary));
  QDir().mkpath(QFileInfo(temporary).absolutePath());
  CSheetgroupsHelper::saveSmDb(db.get());
  manager->closeDatabase(db.get());
  return triples;
}
