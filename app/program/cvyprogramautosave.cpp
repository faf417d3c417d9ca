/*
 * Keeps a recovery copy of each changed drawing while the program runs. A timer tick walks the
 * open documents, compares each database's change count with the one last kept, and writes a copy
 * once a change has waited out the SAVETIME interval. The state per database lives in m_watched. A
 * copy and its recovery record are dropped when the drawing is saved, renamed or closed, or when
 * Finish runs. The destructor removes no copies, so without a call to Finish they stay on disk.
 */
#include "program/cvyprogramautosave.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "cvyaccessors.h"
#include "cvycommandcontext.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvyfiledata.h"
#include "cvyhostappservices.h"
#include "cvypreferences.h"
#include "cvyprofile.h"
#include "cvyprofilemanager.h"
#include "cvysystemservices.h"
#include "documents/cvydatabaseimpl.h"
#include "services/cvydrawingrecoverdata.h"
#include "services/cvysystemfilesimpl.h"

namespace
{
// Often enough that a copy is due within seconds of its minute.
constexpr int kTickMs = 2000;

CVyHostAppServices* host()
{
  CVySystemServices* hub = GetVySystemServices();
  return hub ? dynamic_cast<CVyHostAppServices*>(hub->GetHostAppServices()) : nullptr;
}

CVyProfile* currentProfile()
{
  CVySystemServices* hub = GetVySystemServices();
  CVyProfileManager* profiles = hub ? hub->GetVyProfileManager() : nullptr;
  return profiles ? profiles->ProfileGetCurrent() : nullptr;
}

// Empty when a service on the way is missing or no path is set; save then leaves without touching
// the watch, so the next tick tries again.
QString autosaveFolder()
{
  CVyProfile* profile = currentProfile();
  auto* files = profile ? dynamic_cast<CVySystemFilesImpl*>(profile->GetSystemFiles()) : nullptr;
  return files ? QDir::cleanPath(files->GetAutosavePath().toQString()) : QString();
}

// Gives the extension without its dot, which CopyName adds: "bak" is used as it is, ".bak" falls
// back to "vl$".
QString temporaryExtension()
{
  CVyProfile* profile = currentProfile();
  CVyPreferences* preferences = profile ? profile->GetPreferences() : nullptr;
  const QString extension = preferences && preferences->OpenSave()
                              ? preferences->OpenSave()->GetTempFileExtension().toQString()
                              : QString();
  // A name part only; the default where none (or a path) is set.
  if (extension.isEmpty() || extension.contains(QLatin1Char('/')) || extension.contains(QLatin1Char('.')))
    return QStringLiteral("vl$");
  return extension;
}

void say(const QString& text)
{
  if (CVySystemServices* hub = GetVySystemServices())
    hub->WriteLine(CVyString(text));
}
} // namespace

CVyProgramAutoSave::CVyProgramAutoSave()
{
  m_reactor.owner = this;
  if (CVySystemServices* hub = GetVySystemServices())
    if (CVyDocumentManager* documents = hub->GetVyDocumentManager()) {
      // The manager is given a pointer to a member of this object, so the destructor has to take
      // it back.
      documents->AddReactor(&m_reactor);
      m_reactorAdded = true;
    }
  connect(&m_timer, &QTimer::timeout, this, &CVyProgramAutoSave::tick);
  m_timer.start(kTickMs);
}

CVyProgramAutoSave::~CVyProgramAutoSave()
{
  m_timer.stop();
  if (m_reactorAdded)
    if (CVySystemServices* hub = GetVySystemServices())
      if (CVyDocumentManager* documents = hub->GetVyDocumentManager())
        documents->RemoveReactor(&m_reactor);
}

void CVyProgramAutoSave::Finish()
{
  m_timer.stop();
  for (auto& entry : m_watched)
    forget(entry.second);
  m_watched.clear();
}

// Drawings of the same name in different folders share one autosave folder, so eight hex digits of
// the path's hash keep their copies apart: "/a/plan.v2.dwg" gives "plan.v2_", the digits, a dot
// and the extension. The same path gives the same name each time, so a later copy replaces the
// earlier one.
QString CVyProgramAutoSave::CopyName(const QString& drawing, const QString& extension)
{
  const QString mark = QString::fromLatin1(
    QCryptographicHash::hash(QDir::cleanPath(drawing).toUtf8(), QCryptographicHash::Sha1).toHex().left(8));
  QString base = QFileInfo(drawing).completeBaseName();
  if (base.isEmpty())
    base = QStringLiteral("Drawing");
  return base + QLatin1Char('_') + mark + QLatin1Char('.') + extension;
}

void CVyProgramAutoSave::Reactor::DocumentToBeDestroyed(CVyDocument* document)
{
  CVyDatabase* database = document ? document->GetVyDatabase() : nullptr;
  auto found = owner->m_watched.find(database);
  if (found == owner->m_watched.end())
    return;
  // A drawing closed as the user chose keeps nothing for a recovery.
  owner->forget(found->second);
  // Entries are keyed by address: a later database at the same address would otherwise inherit
  // this one's count and copy.
  owner->m_watched.erase(found);
}

// Uses the drawing name stored with the copy, not the current one, since the recovery record was
// made under it. An empty copy name means nothing is on disk, so a second call does nothing.
void CVyProgramAutoSave::forget(Watched& watched)
{
  if (watched.copy.isEmpty())
    return;
  QFile::remove(watched.copy);
  CVyDrawingRecoverData::Remove(watched.drawing);
  watched.copy.clear();
}

void CVyProgramAutoSave::tick()
{
  CVyHostAppServices* services = host();
  CVySystemServices* hub = GetVySystemServices();
  CVyDocumentManager* documents = hub ? hub->GetVyDocumentManager() : nullptr;
  if (!services || !documents || hub->IsApplicationExiting())
    return;
  // Minutes to milliseconds: 10 gives 600000. Zero or less turns the copies off, though changes
  // are still timed below.
  const qint64 interval = qint64(services->getSAVETIME()) * 60 * 1000;
  CVyDocumentIteratorPtr it = documents->NewIterator();
  if (it.isNull())
    return;
  for (it->Start(); !it->Done(); it->Step()) {
    CVyDocument* document = it->Document();
    CVyDatabase* database = document ? document->GetVyDatabase() : nullptr;
    auto* impl = dynamic_cast<CVyDatabaseImpl*>(database);
    if (!impl)
      continue;
    Watched& watched = m_watched[database];
    if (database->getDBMOD() == 0) {
      // Saved: the drawing's own file holds the work.
      forget(watched);
      watched.savedAt = impl->ChangeCount();
      watched.changed = false;
      continue;
    }
    // The last copy already holds this state; without this test an unsaved but idle drawing would
    // be written again every interval.
    if (impl->ChangeCount() == watched.savedAt) {
      watched.changed = false;
      continue;
    }
    // The clock starts at the first change seen and later edits do not restart it, so steady work
    // cannot put the copy off.
    if (!watched.changed) {
      watched.changed = true;
      watched.since.start();
    }
    if (interval <= 0 || watched.since.elapsed() < interval)
      continue;
    // Between commands only: a command's half-made change is no state to keep.
    CVyCommandContext* context = document->GetCommandContext();
    // The clock keeps running, so the copy is tried again at the next tick rather than after
    // another interval.
    if (context && !context->IsQuiescent())
      continue;
    save(database, watched);
  }
}

void CVyProgramAutoSave::save(CVyDatabase* database, Watched& watched)
{
  auto* impl = dynamic_cast<CVyDatabaseImpl*>(database);
  CVyFileData* data = database->GetFileData();
  const QString folder = autosaveFolder();
  if (!impl || !data || folder.isEmpty())
    return;
  const QString drawing = data->GetFileName().toQString();
  const QString name = CopyName(drawing, temporaryExtension());
  const QString copy = folder + QLatin1Char('/') + name;
  // Stays empty on success; any text in it marks a failure below.
  QString why;
  if (!QDir().mkpath(folder))
    why = QCoreApplication::translate("CVyProgramAutoSave", "the folder cannot be made");
  else if (impl->WriteCopy(copy, &why))
    why.clear();
  else if (why.isEmpty())
    why = QCoreApplication::translate("CVyProgramAutoSave", "not written");
  // Tried again only after the next interval, not at every tick.
  watched.savedAt = impl->ChangeCount();
  watched.changed = false;
  if (!why.isEmpty()) {
    // One message for a run of failures; the next success allows a new one.
    if (!watched.failedSaid)
      say(QCoreApplication::translate("CVyProgramAutoSave", "Automatic save of %1 to %2 failed: %3")
            .arg(QDir::toNativeSeparators(drawing), QDir::toNativeSeparators(copy), why));
    watched.failedSaid = true;
    // The change that was not kept is still due.
    watched.savedAt = impl->ChangeCount() - 1;
    return;
  }
  watched.failedSaid = false;
  // A drawing renamed since (SAVEAS) leaves its earlier copy.
  if (!watched.copy.isEmpty() && watched.copy != copy)
    forget(watched);
  watched.drawing = drawing;
  watched.copy = copy;
  CVyDrawingRecoverData::Update(drawing, &name, nullptr);
  say(QCoreApplication::translate("CVyProgramAutoSave", "Automatic save to %1")
        .arg(QDir::toNativeSeparators(copy)));
}
