#include "vypackandgocommand.h"

#include <map>
#include <memory>
#include <set>

#include <zip.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "DbHostAppServices.h"
#include "DbRasterImage.h"
#include "DbSymbolTable.h"
#include "DbTextStyleTable.h"
#include "DbTextStyleTableRecord.h"
#include "OdError.h"
#include "cvyaccessors.h"
#include "cvypackandgossminfo.h"
#include "cvysheetgroupinterface.h"
#include "cvysystemservices.h"
#include "vycommandsupport.h"
#include "vysafefile.h"

namespace vycommands
{
namespace
{
QString qs(const OdString& text) { return QString::fromWCharArray(text.c_str(), text.getLength()); }

// A package is a sheet set's files, never a walk without end.
constexpr int kMaxFiles = 20000;

// A reference as a drawing stores it: absolute, or relative to the drawing's folder.
QString resolved(const QString& stored, const QString& drawing)
{
  if (stored.isEmpty())
    return QString();
  const QString path = QDir::fromNativeSeparators(stored);
  const QFileInfo info(QDir::isAbsolutePath(path) ? path : QFileInfo(drawing).absoluteDir().filePath(path));
  if (info.isFile())
    return QDir::cleanPath(info.absoluteFilePath());
  // Moved with the drawing: the same name in its folder.
  const QFileInfo beside(QFileInfo(drawing).absoluteDir().filePath(info.fileName()));
  return beside.isFile() ? QDir::cleanPath(beside.absoluteFilePath()) : QDir::cleanPath(info.absoluteFilePath());
}

// The font files of the drawing's text styles that this machine has; a font it lacks is
// substituted where the package is opened, as here.
void fontsOf(OdDbDatabase* db, OdDbHostAppServices* host, std::set<QString>& files)
{
  OdDbTextStyleTablePtr styles = OdDbTextStyleTable::cast(db->getTextStyleTableId().openObject());
  for (OdDbSymbolTableIteratorPtr it = styles.isNull() ? OdDbSymbolTableIteratorPtr() : styles->newIterator();
       !it.isNull() && !it->done(); it->step()) {
    OdDbTextStyleTableRecordPtr style = OdDbTextStyleTableRecord::cast(it->getRecordId().openObject());
    if (style.isNull())
      continue;
    for (const OdString& font : {style->fileName(), style->bigFontFileName()}) {
      const QString name = qs(font).trimmed();
      if (name.isEmpty())
        continue;
      const QString suffix = QFileInfo(name).suffix().toLower();
      const bool trueType = suffix == QLatin1String("ttf") || suffix == QLatin1String("ttc") ||
                            suffix == QLatin1String("otf");
      const QString found = qs(host->findFile(font, db, trueType ? kTrueTypeFontFile : kFontFile));
      const QFileInfo info(QDir::fromNativeSeparators(found));
      if (!found.isEmpty() && info.isAbsolute() && info.isFile())
        files.insert(QDir::cleanPath(info.absoluteFilePath()));
    }
  }
}

// The files a drawing references: its external references (and theirs), its pictures and the
// fonts of its text styles.
void referencesOf(const QString& drawing, std::set<QString>& files, std::set<QString>& seen, QStringList& unread)
{
  if (!seen.insert(drawing).second || static_cast<int>(seen.size()) > kMaxFiles)
    return;
  CVySystemServices* hub = GetVySystemServices();
  OdDbHostAppServices* host = hub ? hub->GetHostAppServices() : nullptr;
  OdDbDatabasePtr db;
  try {
    db = host && QFileInfo(drawing).isFile() ? host->OdDbHostAppServices::readFile(CVyString(drawing).toOdString())
                                             : OdDbDatabasePtr();
  } catch (const OdError&) {
    db = OdDbDatabasePtr();
  }
  if (db.isNull()) {
    unread << drawing;
    return;
  }
  std::vector<QString> xrefs;
  OdDbBlockTablePtr blocks = OdDbBlockTable::cast(db->getBlockTableId().openObject());
  for (OdDbSymbolTableIteratorPtr it = blocks.isNull() ? OdDbSymbolTableIteratorPtr() : blocks->newIterator();
       !it.isNull() && !it->done(); it->step()) {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(it->getRecordId().openObject());
    if (!block.isNull() && block->isFromExternalReference())
      if (const QString file = resolved(qs(block->pathName()), drawing); !file.isEmpty())
        xrefs.push_back(file);
  }
  OdDbDictionaryPtr root = OdDbDictionary::cast(db->getNamedObjectsDictionaryId().openObject());
  OdDbDictionaryPtr images =
    root.isNull() ? OdDbDictionaryPtr() : OdDbDictionary::cast(root->getAt(OdString(L"ACAD_IMAGE_DICT")).openObject());
  for (OdDbDictionaryIteratorPtr it = images.isNull() ? OdDbDictionaryIteratorPtr() : images->newIterator();
       !it.isNull() && !it->done(); it->next()) {
    OdDbRasterImageDefPtr image = OdDbRasterImageDef::cast(it->objectId().openObject());
    if (!image.isNull())
      if (const QString file = resolved(qs(image->sourceFileName()), drawing); !file.isEmpty())
        files.insert(file);
  }
  fontsOf(db.get(), host, files);
  for (const QString& xref : xrefs) {
    files.insert(xref);
    referencesOf(xref, files, seen, unread);
  }
}

QString reportText(const QString& sheetSet, const std::map<QString, QString>& packed, const QStringList& unread)
{
  QString text = QStringLiteral("Pack and Go Report\n\nSheet set: %1\nCreated: %2\n\nFiles in the package:\n")
                   .arg(QDir::toNativeSeparators(sheetSet), QDateTime::currentDateTime().toString(Qt::ISODate));
  for (const auto& entry : packed)
    text += QStringLiteral("  %1  (from %2)\n").arg(entry.second, QDir::toNativeSeparators(entry.first));
  if (!unread.isEmpty()) {
    text += QStringLiteral("\nFiles that could not be read and are not in the package:\n");
    for (const QString& file : unread)
      text += QStringLiteral("  %1\n").arg(QDir::toNativeSeparators(file));
  }
  return text;
}
} // namespace

int SsmPackAndGo(OdEdCommandContext* context)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  if (!io)
    return RTERROR;
  int kind = 0;
  try {
    kind = io->getInt(OdString(L"Pack and go (2 the sheet list's selection, 1 the active drawing's set): "));
    if (kind == 1)
      (void)io->getString(OdString(L"Drawing: "), 1);
  } catch (const OdError&) {
    return RTCAN;
  }
  CVySheetGroupInterface* service = GetVySheetSetInterface();
  if ((kind != 1 && kind != 2) || !service) {
    say(io, QStringLiteral("Pack and Go needs a sheet set open in the Sheet Set Manager."));
    return RTERROR;
  }
  std::unique_ptr<CVyPackAndGoSSMInfo> info(service->getSSMInfoForPnG(kind == 2 ? 1 : 0));
  if (!info || info->sheetSetFile.isEmpty()) {
    say(io, QStringLiteral("There is no sheet set to pack."));
    return RTERROR;
  }
  if (info->status == CVyPackAndGoSSMInfo::kMustSaveFirst) {
    say(io, QStringLiteral("Pack and Go can not continue: drawings of the sheet set require saving."));
    return RTERROR;
  }
  const QString sheetSet = QDir::cleanPath(QDir::fromNativeSeparators(info->sheetSetFile));
  const QDir root = QFileInfo(sheetSet).absoluteDir();
  std::set<QString> files;
  QStringList unread;
  for (const QString& file : info->templateFiles)
    files.insert(QDir::cleanPath(QDir::fromNativeSeparators(file)));
  for (const QString& file : info->blockFiles)
    files.insert(QDir::cleanPath(QDir::fromNativeSeparators(file)));
  std::set<QString> seen;
  for (const auto& entry : info->drawingFiles) {
    const QString drawing = QDir::cleanPath(QDir::fromNativeSeparators(entry.first));
    files.insert(drawing);
    referencesOf(drawing, files, seen, unread);
  }
  if (static_cast<int>(files.size()) > kMaxFiles) {
    say(io, QStringLiteral("The sheet set references more than %1 files: nothing was packed.").arg(kMaxFiles));
    return RTERROR;
  }
  // The sheet set's copy with its references pointing into the package.
  QStringList list;
  for (const QString& file : files)
    list << file;
  const CVySheetGroupInterface::PnGTriples triples = service->resolveSheetSetForPnG(sheetSet, list, root);
  QString setCopy, setName;
  for (const auto& triple : triples)
    if (std::get<0>(triple) == std::get<1>(triple)) {
      setCopy = std::get<0>(triple);
      setName = std::get<2>(triple);
    }
  if (setCopy.isEmpty() || !QFileInfo(setCopy).isFile()) {
    setCopy = sheetSet;
    setName = QFileInfo(sheetSet).fileName();
  }
  std::map<QString, QString> packed; // source -> name in the package
  packed[setCopy] = setName;
  for (const QString& file : files) {
    if (!QFileInfo(file).isFile() || !QFile(file).open(QIODevice::ReadOnly)) {
      if (!unread.contains(file))
        unread << file;
      continue;
    }
    packed[file] = CVySheetGroupInterface::GetZipFileNameForPnG(file, 1, root, root.absolutePath());
  }
  // The list the package will hold, before it is written.
  say(io, QStringLiteral("Pack and Go of %1:").arg(QDir::toNativeSeparators(sheetSet)));
  for (const auto& entry : packed)
    say(io, QStringLiteral("  %1").arg(entry.second));
  for (const QString& file : unread)
    say(io, QStringLiteral("  Cannot be read, left out: %1").arg(QDir::toNativeSeparators(file)));

  const QString target = root.filePath(QFileInfo(sheetSet).completeBaseName() + QStringLiteral(".zip"));
  const QString temporary = target + QStringLiteral(".part");
  QFile::remove(temporary);
  int error = 0;
  zip_t* archive = zip_open(QFile::encodeName(temporary).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!archive) {
    say(io, QStringLiteral("The package \"%1\" cannot be written.").arg(QDir::toNativeSeparators(target)));
    return RTERROR;
  }
  bool ok = true;
  for (const auto& entry : packed) {
    zip_source_t* source = zip_source_file(archive, QFile::encodeName(entry.first).constData(), 0, -1);
    if (!source || zip_file_add(archive, entry.second.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) < 0) {
      if (source)
        zip_source_free(source);
      ok = false;
      break;
    }
  }
  const QByteArray report = reportText(sheetSet, packed, unread).toUtf8();
  const QString reportName = QFileInfo(sheetSet).completeBaseName() + QStringLiteral(" - Pack and Go Report.txt");
  if (ok) {
    // The buffer is copied by libzip at close: it stays alive until then.
    zip_source_t* source = zip_source_buffer(archive, report.constData(), static_cast<zip_uint64_t>(report.size()), 0);
    ok = source && zip_file_add(archive, reportName.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) >= 0;
    if (!ok && source)
      zip_source_free(source);
  }
  if (!ok || zip_close(archive) != 0) {
    say(io, QStringLiteral("The package \"%1\" cannot be written: %2")
              .arg(QDir::toNativeSeparators(target), QString::fromUtf8(zip_strerror(archive))));
    zip_discard(archive);
    QFile::remove(temporary);
    return RTERROR;
  }
  // The set's re-pointed copy lived for the package only.
  if (setCopy != sheetSet)
    QFile::remove(setCopy);
  std::string why;
  if (!VySafeFile::replace(QFile::encodeName(temporary).toStdString(), QFile::encodeName(target).toStdString(), &why) &&
      !QFileInfo::exists(target)) {
    say(io, QStringLiteral("The package \"%1\" cannot be written: %2")
              .arg(QDir::toNativeSeparators(target), QString::fromStdString(why)));
    QFile::remove(temporary);
    return RTERROR;
  }
  say(io, QStringLiteral("Packed %1 files into \"%2\".").arg(packed.size()).arg(QDir::toNativeSeparators(target)));
  return unread.isEmpty() ? RTNORM : RTERROR;
}
} // namespace vycommands
