#include "vypackandgocommand.h"

#include <map>
#include <memory>
#include <set>

#include <zip.h>

#include <cctype>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMessageBox>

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
#include "cvymessagebox.h"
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
void fontsOf(OdDbDatabase* db, OdDbHostAppServices* host, std::vector<QString>& fonts)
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
        fonts.push_back(QDir::cleanPath(info.absoluteFilePath()));
    }
  }
}

OdDbHostAppServices* hostServices()
{
  CVySystemServices* hub = GetVySystemServices();
  return hub ? hub->GetHostAppServices() : nullptr;
}

// The drawing as the program reads it; null with why when it does not read.
OdDbDatabasePtr readDrawing(const QString& path, QString& why)
{
  OdDbHostAppServices* host = hostServices();
  if (!host) {
    why = QStringLiteral("no drawing reader");
    return OdDbDatabasePtr();
  }
  try {
    OdDbDatabasePtr db = host->OdDbHostAppServices::readFile(CVyString(path).toOdString());
    if (db.isNull())
      why = QStringLiteral("it does not read as a drawing");
    return db;
  } catch (const OdError& error) {
    why = qs(error.description());
    if (why.isEmpty())
      why = QStringLiteral("it does not read as a drawing");
  }
  return OdDbDatabasePtr();
}

// A drawing by its content, whatever its name: a DXF (text or binary) or a DWG.
bool looksLikeDrawing(QFile& file)
{
  const QByteArray head = file.peek(256);
  if (head.startsWith("AutoCAD Binary DXF"))
    return true;
  if (head.size() >= 6 && head[0] == 'A' && head[1] == 'C' &&
      std::isdigit(static_cast<unsigned char>(head[2])) && std::isdigit(static_cast<unsigned char>(head[5])))
    return true;
  // Text DXF: its first group is 0 SECTION, or a 999 comment before it.
  QList<QByteArray> lines = head.split('\n');
  int at = 0;
  const auto line = [&](int i) { return i < lines.size() ? lines[i].trimmed() : QByteArray(); };
  if (line(at) == "999")
    at += 2;
  return line(at) == "0" && line(at + 1) == "SECTION";
}

// An image by its content, as the picture reader judges it.
bool looksLikeImage(QFile& file)
{
  const qint64 at = file.pos();
  const bool image = !QImageReader::imageFormat(&file).isEmpty();
  file.seek(at);
  return image;
}

enum class Kind
{
  Drawing,
  Image,
  Font,
};

// What goes into the package, and what does not with why.
struct Plan
{
  std::map<QString, Kind> files;
  std::map<QString, QString> unread;    // file -> why it is left out
  std::map<QString, QString> wrongKind; // file -> what its reference names it as
  QStringList skipped;                  // optional files that are not there
  int count() const { return static_cast<int>(files.size() + unread.size() + wrongKind.size()); }

  // False when the file does not go in: an empty name (nothing referenced), one already met,
  // missing, unreadable or not of the kind the reference names.
  // A name the set stores relative to its own folder is taken there, never in the folder the
  // program runs in.
  QDir base;

  bool take(const QString& name, Kind kind, const QString& namedAs, bool optional)
  {
    const QString path =
      name.isEmpty() ? QString() : QDir::cleanPath(base.absoluteFilePath(QDir::fromNativeSeparators(name)));
    if (path.isEmpty() || files.count(path) || unread.count(path) || wrongKind.count(path) ||
        skipped.contains(path))
      return false;
    const QFileInfo info(path);
    if (!info.exists()) {
      if (optional)
        skipped << path;
      else
        unread[path] = QStringLiteral("not found");
      return false;
    }
    QFile file(path);
    if (!info.isFile()) {
      unread[path] = QStringLiteral("not a file");
      return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
      unread[path] = file.errorString();
      return false;
    }
    if ((kind == Kind::Drawing && !looksLikeDrawing(file)) ||
        (kind == Kind::Image && !looksLikeImage(file))) {
      wrongKind[path] = namedAs;
      return false;
    }
    files[path] = kind;
    return true;
  }
};

// The external references and pictures of a drawing as it stores them, with the files they
// resolve to.
struct Reference
{
  OdDbObjectId id;
  bool image = false;
  QString file;
};

std::vector<Reference> referencesIn(OdDbDatabase* db, const QString& drawing)
{
  std::vector<Reference> out;
  OdDbBlockTablePtr blocks = OdDbBlockTable::cast(db->getBlockTableId().openObject());
  for (OdDbSymbolTableIteratorPtr it = blocks.isNull() ? OdDbSymbolTableIteratorPtr() : blocks->newIterator();
       !it.isNull() && !it->done(); it->step()) {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(it->getRecordId().openObject());
    if (!block.isNull() && block->isFromExternalReference())
      if (const QString file = resolved(qs(block->pathName()), drawing); !file.isEmpty())
        out.push_back({it->getRecordId(), false, file});
  }
  OdDbDictionaryPtr root = OdDbDictionary::cast(db->getNamedObjectsDictionaryId().openObject());
  OdDbDictionaryPtr images =
    root.isNull() ? OdDbDictionaryPtr() : OdDbDictionary::cast(root->getAt(OdString(L"ACAD_IMAGE_DICT")).openObject());
  for (OdDbDictionaryIteratorPtr it = images.isNull() ? OdDbDictionaryIteratorPtr() : images->newIterator();
       !it.isNull() && !it->done(); it->next()) {
    OdDbRasterImageDefPtr image = OdDbRasterImageDef::cast(it->objectId().openObject());
    if (!image.isNull())
      if (const QString file = resolved(qs(image->sourceFileName()), drawing); !file.isEmpty())
        out.push_back({it->objectId(), true, file});
  }
  return out;
}

// Every drawing taken, then what it references (external references and theirs, pictures, the
// fonts of its text styles), breadth first and bounded.
void followReferences(Plan& plan, std::vector<QString> drawings)
{
  OdDbHostAppServices* host = hostServices();
  for (std::size_t at = 0; at < drawings.size() && plan.count() <= kMaxFiles; ++at) {
    const QString drawing = drawings[at];
    QString why;
    OdDbDatabasePtr db = readDrawing(drawing, why);
    if (db.isNull()) {
      plan.files.erase(drawing);
      plan.unread[drawing] = why;
      continue;
    }
    const QString of = QFileInfo(drawing).fileName();
    for (const Reference& reference : referencesIn(db.get(), drawing)) {
      if (reference.image)
        plan.take(reference.file, Kind::Image, QStringLiteral("an image of %1").arg(of), false);
      else if (plan.take(reference.file, Kind::Drawing, QStringLiteral("an external reference of %1").arg(of),
                         false))
        drawings.push_back(QDir::cleanPath(reference.file));
    }
    std::vector<QString> fonts;
    if (host)
      fontsOf(db.get(), host, fonts);
    for (const QString& font : fonts)
      plan.files.emplace(font, Kind::Font);
  }
}

// Names inside the package: files inside the sheet set's folder keep their relative paths, the
// others go under a folder per source folder named after it; no two names alike (letter case
// aside, for the systems where the package is unpacked).
std::map<QString, QString> packageNames(const QString& sheetSet, const std::map<QString, Kind>& files,
                                        const QString& reportName)
{
  const QDir root = QFileInfo(sheetSet).absoluteDir();
  std::map<QString, QString> names;
  std::set<QString> tops{QFileInfo(sheetSet).fileName().toLower(), reportName.toLower()};
  names[sheetSet] = QFileInfo(sheetSet).fileName();
  std::vector<QString> outside;
  for (const auto& entry : files) {
    const QString relative = root.relativeFilePath(entry.first);
    if (relative.startsWith(QLatin1String("../")) || QDir::isAbsolutePath(relative)) {
      outside.push_back(entry.first);
      continue;
    }
    names[entry.first] = relative;
    tops.insert(relative.section(QLatin1Char('/'), 0, 0).toLower());
  }
  std::map<QString, QString> folders;
  for (const QString& file : outside) {
    const QString source = QFileInfo(file).absolutePath();
    auto folder = folders.find(source);
    if (folder == folders.end()) {
      QString base = QFileInfo(source).fileName();
      if (base.isEmpty())
        base = QStringLiteral("files");
      QString name = base;
      for (int n = 2; tops.count(name.toLower()); ++n)
        name = QStringLiteral("%1 (%2)").arg(base).arg(n);
      tops.insert(name.toLower());
      folder = folders.emplace(source, name).first;
    }
    names[file] = folder->second + QLatin1Char('/') + QFileInfo(file).fileName();
  }
  return names;
}

// The reference from one name in the package to another.
QString relativeInPackage(const QString& from, const QString& to)
{
  return QDir(QStringLiteral("/") + QFileInfo(QStringLiteral("/") + from).path())
    .relativeFilePath(QStringLiteral("/") + to);
}

// The drawing's copy at the temporary path, its external references and pictures naming their
// files in the package; false with why when it could not be made.
bool copyDrawing(const QString& drawing, const QString& copy, const std::map<QString, QString>& names,
                 QString& why)
{
  if (!QDir().mkpath(QFileInfo(copy).absolutePath())) {
    why = QStringLiteral("the temporary folder cannot be made");
    return false;
  }
  OdDbDatabasePtr db = readDrawing(drawing, why);
  if (db.isNull())
    return false;
  const QString self = names.at(drawing);
  bool changed = false;
  for (const Reference& reference : referencesIn(db.get(), drawing)) {
    const auto named = names.find(reference.file);
    if (named == names.end())
      continue;
    const OdString stored = CVyString(relativeInPackage(self, named->second)).toOdString();
    if (reference.image) {
      OdDbRasterImageDefPtr image = OdDbRasterImageDef::cast(reference.id.openObject(OdDb::kForWrite));
      if (!image.isNull() && image->sourceFileName() != stored) {
        image->setSourceFileName(stored);
        changed = true;
      }
    } else {
      OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(reference.id.openObject(OdDb::kForWrite));
      if (!block.isNull() && block->pathName() != stored) {
        block->setPathName(stored);
        changed = true;
      }
    }
  }
  QFile::remove(copy);
  if (!changed) {
    if (QFile::copy(drawing, copy))
      return true;
    why = QStringLiteral("it cannot be copied");
    return false;
  }
  try {
    return writeDxfSafely(db.get(), copy, db->originalFileVersion(), &why);
  } catch (const OdError& error) {
    why = qs(error.description());
  }
  return false;
}

// The temporary copies of one pack, removed when it is done.
class Copies
{
public:
  ~Copies()
  {
    for (const QString& file : m_files)
      QFile::remove(file);
  }
  void add(const QString& file) { m_files << file; }

private:
  QStringList m_files;
};

struct NamesScope
{
  explicit NamesScope(const std::map<QString, QString>& names)
  {
    CVySheetGroupInterface::SetPackageNamesForPnG(names);
  }
  ~NamesScope() { CVySheetGroupInterface::ClearPackageNamesForPnG(); }
};

QString reportText(const QString& sheetSet, const std::map<QString, QString>& packed, const Plan& plan)
{
  QString text = QStringLiteral("Pack and Go Report\n\nSheet set: %1\nCreated: %2\n\nFiles in the package:\n")
                   .arg(QDir::toNativeSeparators(sheetSet), QDateTime::currentDateTime().toString(Qt::ISODate));
  for (const auto& entry : packed)
    text += QStringLiteral("  %1  (from %2)\n").arg(entry.second, QDir::toNativeSeparators(entry.first));
  if (!plan.unread.empty()) {
    text += QStringLiteral("\nFiles that could not be read and are not in the package:\n");
    for (const auto& entry : plan.unread)
      text += QStringLiteral("  %1 (%2)\n").arg(QDir::toNativeSeparators(entry.first), entry.second);
  }
  if (!plan.wrongKind.empty()) {
    text += QStringLiteral("\nFiles left out as not of the kind their references name:\n");
    for (const auto& entry : plan.wrongKind)
      text += QStringLiteral("  %1 (named as %2)\n").arg(QDir::toNativeSeparators(entry.first), entry.second);
  }
  if (!plan.skipped.isEmpty()) {
    text += QStringLiteral("\nOptional files that are not there:\n");
    for (const QString& file : plan.skipped)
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
  const QString sheetSet =
    QDir::cleanPath(QFileInfo(QDir::fromNativeSeparators(info->sheetSetFile)).absoluteFilePath());
  const QDir root = QFileInfo(sheetSet).absoluteDir();

  // What the set names, judged before anything is read: an empty reference names nothing, a
  // template that is gone is not needed.
  Plan plan;
  plan.base = root;
  for (const QString& file : info->templateFiles)
    plan.take(file, Kind::Drawing, QStringLiteral("a template"), true);
  for (const QString& file : info->blockFiles)
    plan.take(file, Kind::Drawing, QStringLiteral("a block drawing"), false);
  std::vector<QString> drawings;
  for (const auto& entry : plan.files)
    drawings.push_back(entry.first);
  for (const auto& entry : info->drawingFiles)
    if (plan.take(entry.first, Kind::Drawing, QStringLiteral("a sheet"), false))
      drawings.push_back(QDir::cleanPath(root.absoluteFilePath(QDir::fromNativeSeparators(entry.first))));
  followReferences(plan, drawings);
  if (plan.count() > kMaxFiles) {
    say(io, QStringLiteral("The sheet set references more than %1 files: nothing was packed.").arg(kMaxFiles));
    return RTERROR;
  }

  // A file that is not what its reference says goes in only with the user's word, never in a run
  // nobody watches.
  if (!plan.wrongKind.empty()) {
    QStringList named;
    for (const auto& entry : plan.wrongKind)
      named << QStringLiteral("%1 (named as %2)").arg(QDir::toNativeSeparators(entry.first), entry.second);
    for (const QString& line : named)
      say(io, QStringLiteral("  Not of the kind its reference names: %1").arg(line));
    if (noDialogs()) {
      QStringList files;
      for (const auto& entry : plan.wrongKind)
        files << QDir::toNativeSeparators(entry.first);
      say(io, QStringLiteral("Pack and Go refused: not of the kind their references name: %1")
                .arg(files.join(QStringLiteral(", "))));
      return RTERROR;
    }
    const QString text = QStringLiteral("These files are not of the kind the sheet set's references "
                                        "name:\n\n%1\n\nLeave them out and pack the rest?")
                           .arg(named.join(QLatin1Char('\n')));
    if (CVyMessageBox::question(nullptr, QStringLiteral("Pack and Go"), text,
                                QMessageBox::StandardButtons(QMessageBox::Yes | QMessageBox::No),
                                QMessageBox::No) != QMessageBox::Yes) {
      say(io, QStringLiteral("Pack and Go cancelled: nothing was packed."));
      return RTCAN;
    }
  }

  const QString reportName =
    QFileInfo(sheetSet).completeBaseName() + QStringLiteral(" - Pack and Go Report.txt");
  const std::map<QString, QString> names = packageNames(sheetSet, plan.files, reportName);
  Copies copies;
  // The sheet set's copy with its references naming the files in the package.
  CVySheetGroupInterface::PnGTriples triples;
  {
    const NamesScope scope(names);
    QStringList list;
    for (const auto& entry : plan.files)
      list << entry.first;
    triples = service->resolveSheetSetForPnG(sheetSet, list, root);
  }
  QString setCopy;
  std::map<QString, QString> temporaries; // source -> its temporary copy
  for (const auto& triple : triples) {
    if (std::get<0>(triple) == std::get<1>(triple))
      setCopy = std::get<0>(triple);
    else
      temporaries[QDir::cleanPath(std::get<0>(triple))] = std::get<1>(triple);
  }
  if (setCopy.isEmpty() || !QFileInfo(setCopy).isFile()) {
    say(io, QStringLiteral("The sheet set \"%1\" cannot be read: nothing was packed.")
              .arg(QDir::toNativeSeparators(sheetSet)));
    return RTERROR;
  }
  copies.add(setCopy);

  std::map<QString, QString> packed; // source -> name in the package
  std::map<QString, QString> sources; // name in the package -> the file zipped under it
  packed[sheetSet] = names.at(sheetSet);
  sources[names.at(sheetSet)] = setCopy;
  for (const auto& entry : plan.files) {
    const QString& file = entry.first;
    const QString& name = names.at(file);
    QString from = file;
    if (entry.second == Kind::Drawing) {
      auto temporary = temporaries.find(file);
      from = temporary != temporaries.end()
               ? temporary->second
               : CVySheetGroupInterface::GetTempDrawingFileNameForPnG(file, name, 0);
      QString why;
      if (from.isEmpty() || from == file) {
        plan.unread[file] = QStringLiteral("no private temporary folder");
        continue;
      }
      copies.add(from);
      if (!copyDrawing(file, from, names, why)) {
        plan.unread[file] = why;
        continue;
      }
    }
    packed[file] = name;
    sources[name] = from;
  }
  // The list the package will hold, before it is written.
  say(io, QStringLiteral("Pack and Go of %1:").arg(QDir::toNativeSeparators(sheetSet)));
  for (const auto& entry : packed)
    say(io, QStringLiteral("  %1").arg(entry.second));
  for (const auto& entry : plan.unread)
    say(io, QStringLiteral("  Cannot be read, left out: %1 (%2)")
              .arg(QDir::toNativeSeparators(entry.first), entry.second));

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
  for (const auto& entry : sources) {
    zip_source_t* source = zip_source_file(archive, QFile::encodeName(entry.second).constData(), 0, -1);
    if (!source || zip_file_add(archive, entry.first.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) < 0) {
      if (source)
        zip_source_free(source);
      ok = false;
      break;
    }
  }
  const QByteArray report = reportText(sheetSet, packed, plan).toUtf8();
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
  std::string why;
  if (!VySafeFile::replace(QFile::encodeName(temporary).toStdString(), QFile::encodeName(target).toStdString(), &why) &&
      !QFileInfo::exists(target)) {
    say(io, QStringLiteral("The package \"%1\" cannot be written: %2")
              .arg(QDir::toNativeSeparators(target), QString::fromStdString(why)));
    QFile::remove(temporary);
    return RTERROR;
  }
  if (!plan.unread.empty()) {
    say(io, QStringLiteral("Packed %1 files into \"%2\"; %3 could not be read and are left out.")
              .arg(packed.size())
              .arg(QDir::toNativeSeparators(target))
              .arg(plan.unread.size()));
    return RTERROR;
  }
  say(io, QStringLiteral("Packed %1 files into \"%2\".").arg(packed.size()).arg(QDir::toNativeSeparators(target)));
  return RTNORM;
}
} // namespace vycommands
