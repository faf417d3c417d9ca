/*
 * Publishes a list of drawing layouts as one PDF, either saved to a folder or handed to the
 * system's print queue. SsmPublish() reads the list with readPublishList(), settles the output
 * before any drawing is opened, then renders sheet by sheet into a PDF held in memory. Nothing
 * reaches the disk or the queue until the loop is over and at least one page exists. A sheet that
 * fails is noted and the rest go on. The process-wide running flag and the hand-over list file are
 * both released by local objects whose destructors run on each later return.
 */
#include "vypublishcommand.h"
#include "vypublishlist.h"

#include <algorithm>
#include <vector>

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "DbDictionary.h"
#include "DbHostAppServices.h"
#include "DbLayout.h"
#include "DbPlotSettings.h"
#include "OdError.h"
#include "cvyplpreviewengine.h"
#include "cvypreviewhandler.h"
#include "cvypreviewplotter.h"
#include "cvyaccessors.h"
#include "cvysettings.h"
#include "cvysheetgroupinterface.h"
#include "cvysystemservices.h"
#include "cvyprofile.h"
#include "cvyprofilemanager.h"
#include "vycommandsupport.h"
#include "vysafefile.h"

namespace vycommands
{
namespace
{
// The length is passed along, so the conversion does not depend on a terminating zero.
QString qs(const OdString& text) { return QString::fromWCharArray(text.c_str(), text.getLength()); }

// Reads an on/off option from the current profile's publish group. A missing service, profile,
// settings object, key or value counts as off, and any nonzero integer as on.
bool publishOption(const wchar_t* key)
{
  CVySystemServices* hub = GetVySystemServices();
  CVyProfileManager* profiles = hub ? hub->GetVyProfileManager() : nullptr;
  CVyProfile* profile = profiles ? profiles->ProfileGetCurrent() : nullptr;
  CVySettings* settings = profile ? profile->GetSettings() : nullptr;
  const CVyString group(CVySheetGroupInterface::PublishOptionsGroup());
  if (!settings || !settings->HasKey(group, CVyString(key)))
    return false;
  OdResBufPtr value = settings->Read(group, CVyString(key), CVySettings::kInt32);
  return !value.isNull() && value->getInt32() != 0;
}

// Null when there is no host or the path is not an existing file. Errors raised while reading are
// not caught here: in the sheet loop they end up in the list of failed sheets.
OdDbDatabasePtr readDrawing(const QString& path)
{
  CVySystemServices* hub = GetVySystemServices();
  OdDbHostAppServices* host = hub ? hub->GetHostAppServices() : nullptr;
  if (!host || !QFileInfo(path).isFile())
    return OdDbDatabasePtr();
  // The qualified name calls the base class's readFile directly, even if the host's own class
  // overrides it.
  return host->OdDbHostAppServices::readFile(CVyString(path).toOdString());
}

// A null id when the drawing has no layout dictionary.
OdDbObjectId layoutNamed(OdDbDatabase* db, const QString& name)
{
  OdDbDictionaryPtr layouts = OdDbDictionary::cast(db->getLayoutDictionaryId().openObject());
  return layouts.isNull() ? OdDbObjectId() : layouts->getAt(CVyString(name).toOdString());
}

// The page setup of that name in the override file, or null.
OdDbPlotSettingsPtr overrideSetup(const PublishList& list, OdDbDatabasePtr& keep)
{
  if (list.pageSetupFile.isEmpty() || list.pageSetup.isEmpty())
    return OdDbPlotSettingsPtr();
  // The caller holds the database through keep, because the returned settings are an object inside
  // it and are used for as long as the sheets are rendered.
  keep = readDrawing(list.pageSetupFile);
  if (keep.isNull())
    return OdDbPlotSettingsPtr();
  OdDbDictionaryPtr setups = OdDbDictionary::cast(keep->getPlotSettingsDictionaryId(false).openObject());
  return setups.isNull() ? OdDbPlotSettingsPtr()
                         : OdDbPlotSettings::cast(setups->getAt(CVyString(list.pageSetup).toOdString()).openObject());
}

// The page's size in millimetres as the settings plot it.
QSizeF pageSize(OdDbPlotSettings& settings)
{
  double width = 0.0, height = 0.0;
  settings.getPlotPaperSize(width, height);
  // Without a positive size, or with a size in pixels that cannot be taken as millimetres, the
  // page falls back to upright A4. The negated test also catches NaN.
  if (!(width > 0.0 && height > 0.0) || settings.plotPaperUnits() == OdDbPlotSettings::kPixels) {
    width = 210.0;
    height = 297.0;
  }
  // A quarter turn swaps the sides: 210 by 297 at 90 degrees gives 297 by 210, which SsmPublish()
  // lays out as landscape. Turns of 0 and 180 degrees leave the size alone.
  if (settings.plotRotation() == OdDbPlotSettings::k90degrees ||
      settings.plotRotation() == OdDbPlotSettings::k270degrees)
    std::swap(width, height);
  return QSizeF(width, height);
}

// Makes a file name of a sheet set name: "A/B: plan" becomes "A_B_ plan". Control characters are
// replaced too, and a name that is empty after trimming becomes "Publish".
QString safeName(QString name)
{
  static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
  for (QChar& c : name)
    if (forbidden.contains(c) || c.unicode() < 32)
      c = QLatin1Char('_');
  name = name.trimmed();
  return name.isEmpty() ? QStringLiteral("Publish") : name;
}

// Where a file output goes: beside the open sheet set of that name's file, else beside the first
// sheet's drawing.
QString outputFolder(const PublishList& list)
{
  if (CVySheetGroupInterface* service = GetVySheetSetInterface()) {
    // The first open sheet set decides the folder; the sheets are consulted when none is open, and
    // the working directory when there are no sheets either.
    const QStringList open = service->GetOpenedSheetSetFileList();
    if (!open.isEmpty())
      return QFileInfo(open.front()).absolutePath();
  }
  return list.sheets.empty() ? QDir::currentPath() : QFileInfo(list.sheets.front().file).absolutePath();
}

// The system's printer queue: lp with a default destination; empty when there is none.
QString printerCommand()
{
  const QString lp = QStandardPaths::findExecutable(QStringLiteral("lp"));
  const QString lpstat = QStandardPaths::findExecutable(QStringLiteral("lpstat"));
  if (lp.isEmpty() || lpstat.isEmpty())
    return QString();
  QProcess ask;
  ask.start(lpstat, {QStringLiteral("-d")});
  // The wait is limited to five seconds so that a print system that does not answer cannot hold
  // the command for long.
  if (!ask.waitForFinished(5000) || ask.exitCode() != 0)
    return QString();
  const QString answer = QString::fromLocal8Bit(ask.readAllStandardOutput());
  // The colon matters: without a default, lpstat can still succeed and answer "no system default
  // destination", which must not match.
  return answer.contains(QLatin1String("system default destination:")) ? lp : QString();
}
// Removes the list when it is one the palette wrote (its private folder, its name): a typed path
// of any other file is never deleted.
void removeHandOver(const QString& path)
{
  // Folder, prefix and suffix must all fit: in the private folder SsmBpTemp-7.bpl is removed,
  // while SsmBpTemp-7.txt or plan.bpl stays.
  const QString folder = CVySheetGroupInterface::GetPrivateRuntimeFolder();
  const QFileInfo list(path);
  if (path.isEmpty() || folder.isEmpty() || !list.isFile() ||
      list.absolutePath() != QFileInfo(folder).absoluteFilePath() ||
      !list.fileName().startsWith(QLatin1String("SsmBpTemp-")) || list.suffix() != QLatin1String("bpl"))
    return;
  QFile::remove(path);
}
} // namespace

// Returns RTNORM when every sheet came out or the list had none, RTCAN when a prompt is broken
// off, and RTERROR otherwise. A partly published list is also RTERROR, even though its PDF was
// written or printed.
int SsmPublish(OdEdCommandContext* context)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  if (!io)
    return RTERROR;
  QString path, name;
  int mode = 0;
  try {
    path = qs(io->getString(OdString(L"Publish list: "), 1));
    mode = io->getInt(OdString(L"Publish mode: "));
    name = qs(io->getString(OdString(L"Sheet set name: "), 1));
  } catch (const OdError&) {
    // The remover below does not exist yet, so a cancelled prompt cleans up here. If the first
    // prompt was the one cancelled, path is still empty and nothing is removed.
    removeHandOver(path);
    return RTCAN;
  }
  // The list is the palette's hand-over: it goes when the publish ends, whatever the outcome.
  struct ListRemover
  {
    QString path;
    ~ListRemover() { removeHandOver(path); }
  } remover{path};
  // Tested before the Running guard exists: a refused second call must not clear the flag of the
  // publish that holds it.
  if (CVySheetGroupInterface::IsPublishAlreadyRunning()) {
    say(io, QStringLiteral("A publish is running already."));
    return RTERROR;
  }
  PublishList list;
  QString why;
  // Declared after the remover, so it is destroyed, and the file closed, before the list is
  // removed.
  QFile file(path);
  if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
    why = file.errorString();
  else if (file.size() > kMaxPublishListBytes)
    why = QStringLiteral("the list is too large");
  else
    readPublishList(file.readAll(), list, why);
  if (!why.isEmpty()) {
    say(io, QStringLiteral("The publish list \"%1\" cannot be read: %2").arg(path, why));
    return RTERROR;
  }
  if (mode < 1 || mode > 6) {
    say(io, QStringLiteral("Unknown publish mode %1.").arg(mode));
    return RTERROR;
  }
  if (list.sheets.empty()) {
    say(io, QStringLiteral("Nothing to publish: no sheet of the selection is included for publishing."));
    return RTNORM;
  }
  // Mode 1 forces a file whatever the list says; in modes 2 to 6 the list decides.
  const bool fileOutput = list.fileOutput || mode == 1;
  QString printer;
  if (!fileOutput) {
    printer = printerCommand();
    if (printer.isEmpty()) {
      say(io, QStringLiteral("No printer queue is set up on this system: nothing was printed."));
      return RTERROR;
    }
  }
  // Set once the checks that need no drawing have passed; the guard right below clears it on each
  // way out.
  CVySheetGroupInterface::SetPublishAlreadyRunning(true);
  struct Running
  {
    ~Running() { CVySheetGroupInterface::SetPublishAlreadyRunning(false); }
  } running;
  // Reversed before the loop, so the page order and the "sheet 1 of 5" messages both follow the
  // new order.
  if (publishOption(L"PublishReverseOrder"))
    std::reverse(list.sheets.begin(), list.sheets.end());
  CVySheetGroupInterface* service = GetVySheetSetInterface();
  const CVyString stampKey = service ? service->GetSSMPrintStampSettingName() : CVyString();
  const bool stamp = publishOption(stampKey.isEmpty() ? L"SSM_PrintStamp" : stampKey.c_str());
  // Declared before the settings taken from it, so that it is released after them.
  OdDbDatabasePtr overrideFile;
  OdDbPlotSettingsPtr imported = overrideSetup(list, overrideFile);

  QBuffer bytes;
  bytes.open(QIODevice::WriteOnly);
  QPdfWriter pdf(&bytes);
  // The page's width and height in pixels follow from this resolution, and they are the size asked
  // of RenderPage below.
  pdf.setResolution(static_cast<int>(CVyPreviewPlotter::kDeviceDpi));
  pdf.setTitle(name);
  pdf.setCreator(QStringLiteral("noru"));
  QPainter painter;
  int pages = 0;
  QStringList failed;
  const int total = static_cast<int>(list.sheets.size());
  for (int i = 0; i < total; ++i) {
    const PublishList::Sheet& sheet = list.sheets[static_cast<size_t>(i)];
    const QString label = sheet.title.isEmpty() ? sheet.layout : sheet.title;
    say(io, QStringLiteral("Publishing sheet %1 of %2: %3").arg(i + 1).arg(total).arg(label));
    // The try block is inside the loop, so an OdError costs one sheet and not the whole publish.
    try {
      OdDbDatabasePtr db = readDrawing(sheet.file);
      if (db.isNull()) {
        failed << QStringLiteral("%1: the drawing %2 cannot be read.").arg(label, sheet.file);
        continue;
      }
      const OdDbObjectId layoutId = layoutNamed(db, sheet.layout);
      CVyPreviewParameters params = CVyPlPreviewEngine::ParametersForLayout(db, layoutId);
      if (params.layouts.isEmpty() || params.plotSettings.isEmpty()) {
        failed << QStringLiteral("%1: the layout %2 is not found in %3.").arg(label, sheet.layout, sheet.file);
        continue;
      }
      // An override setup replaces the layout's own settings for all sheets, and with them the
      // page size.
      OdDbPlotSettings& settings = imported.isNull() ? *params.plotSettings[0] : *imported;
      const QSizeF size = pageSize(settings);
      // Qt keeps page sizes upright: a wide page is an upright one turned.
      const QPageLayout layout(
        QPageSize(QSizeF(std::min(size.width(), size.height()), std::max(size.width(), size.height())),
                  QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
        size.width() > size.height() ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
      // Set before begin() or newPage(), because a layout takes effect with the next page started.
      // Sheets of different sizes can therefore share one PDF.
      pdf.setPageLayout(layout);
      // The painter starts with the first sheet that gets this far, so sheets that failed earlier
      // leave no blank page.
      if (pages == 0) {
        if (!painter.begin(&pdf)) {
          failed << QStringLiteral("%1: the output cannot be started.").arg(label);
          // Without a started output no later sheet could be drawn either, so the loop ends
          // instead of going on.
          break;
        }
      } else {
        pdf.newPage();
      }
      const QRect target(0, 0, pdf.width(), pdf.height());
      const QImage picture = CVyPreviewHandler::RenderPage(settings, params, target.size());
      painter.drawImage(target, picture);
      if (stamp) {
        painter.setPen(Qt::black);
        // The stamp is drawn after the picture, which would otherwise cover it, and stays 10
        // pixels off the left, right and bottom edges.
        painter.drawText(target.adjusted(10, 0, -10, -10), Qt::AlignLeft | Qt::AlignBottom,
                         QStringLiteral("%1, %2, %3")
                           .arg(QFileInfo(sheet.file).fileName(), sheet.layout,
                                QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm"))));
      }
      ++pages;
    } catch (const OdError& error) {
      failed << QStringLiteral("%1: %2").arg(label, qs(error.description()));
    }
  }
  // Ending the painter completes the PDF; the buffer must not be read before that.
  if (painter.isActive())
    painter.end();
  for (const QString& failure : failed)
    say(io, QStringLiteral("Not published: %1").arg(failure));
  if (pages == 0) {
    say(io, QStringLiteral("Nothing was published."));
    return RTERROR;
  }
  const QByteArray data = bytes.data();
  std::string error;
  if (fileOutput) {
    const QString target = QDir(outputFolder(list)).filePath(safeName(name) + QStringLiteral(".pdf"));
    if (!VySafeFile::writeFile(QFile::encodeName(target).toStdString(), data.constData(),
                               static_cast<std::size_t>(data.size()), &error)) {
      say(io, QStringLiteral("The PDF \"%1\" cannot be written: %2").arg(target, QString::fromStdString(error)));
      return RTERROR;
    }
    say(io, QStringLiteral("Published %1 of %2 sheets to \"%3\".").arg(pages).arg(total).arg(QDir::toNativeSeparators(target)));
    return failed.isEmpty() ? RTNORM : RTERROR;
  }
  // The directory and the job file in it are deleted when this goes out of scope, which is after
  // the wait for lp below.
  QTemporaryDir scratch;
  const QString job = scratch.filePath(safeName(name) + QStringLiteral(".pdf"));
  if (!scratch.isValid() ||
      !VySafeFile::writeFile(QFile::encodeName(job).toStdString(), data.constData(),
                             static_cast<std::size_t>(data.size()), &error)) {
    say(io, QStringLiteral("The print job cannot be written: %1").arg(QString::fromStdString(error)));
    return RTERROR;
  }
  QProcess lp;
  lp.start(printer, {QStringLiteral("-t"), name, job});
  // A queue command that does not start, runs past 30 seconds or exits with an error counts as a
  // refusal.
  if (!lp.waitForFinished(30000) || lp.exitCode() != 0) {
    say(io, QStringLiteral("The printer queue refused the job: %1")
              .arg(QString::fromLocal8Bit(lp.readAllStandardError()).trimmed()));
    return RTERROR;
  }
  say(io, QStringLiteral("Sent %1 of %2 sheets to the printer queue.").arg(pages).arg(total));
  return failed.isEmpty() ? RTNORM : RTERROR;
}
} // namespace vycommands
