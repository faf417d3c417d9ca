/*
 * Commands get their surroundings here: a context is resolved to its drawing and document, and
 * global services supply the document manager and the hub. A typed file name loses its blanks and
 * quotes in unquoted, then absoluteFileName resolves it against the start folder, shared state
 * that noteStartFolder has to set before relative names depend on it. Messages prefer the
 * document's input engine, then the given input, then the hub's command line.
 */
#include "vycommandsupport.h"

#include <QApplication>
#include <QDir>

#include <vector>

#include "EdExceptions.h"
#include "MemoryStream.h"
#include "OdError.h"
#include "cvyaccessors.h"
#include "cvycommandcontext.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvydocumentmanager.h"
#include "cvyinputpointmanagerimpl.h"
#include "cvypointrequests.h"
#include "cvyuserio.h"
#include "cvyscriptengine.h"
#include "cvysystemservices.h"
#include "cvytestutils.h"
#include "cvymainframe.h"
#include "cvycachedcast.h"
#include "vysafefileqt.h"

namespace vycommands
{
namespace
{
QString& startFolder()
{
  // A function-local static is built at the first call, so a module load that runs early still
  // finds a constructed string.
  static QString folder;
  return folder;
}
} // namespace

OdString groupName() { return OdString(L"VYCOMMANDS"); }

void openUndoStep(OdDbDatabase* db)
{
  // Null is let through quietly, so callers may pass the result of databaseOf unchecked.
  if (db && !VyCachedCast<CVyDatabase>(db))
    db->startUndoRecord();
}

OdDbDatabase* databaseOf(OdEdCommandContext* context)
{
  // Without the reference a cast of the smart pointers counts (an atomic step each way): the
  // drawings commands run on are of classes derived from OdDbDatabase. Anything else is asked as
  // the cast asks.
  if (OdDbDatabase* db = context ? VyCachedCast<OdDbDatabase>(context->baseDatabase()) : nullptr)
    return db;
  return context ? OdDbDatabase::cast(context->baseDatabase()).get() : nullptr;
}

OdDbObjectId currentSpace(OdDbDatabase* db)
{
  // The drawing must not be null: the fallback below dereferences it, also when the active block
  // id is null.
  if (CVyDatabase* drawing = VyCachedCast<CVyDatabase>(db)) {
    const OdDbObjectId active = drawing->GetActiveBlockId();
    if (!active.isNull())
      return active;
  }
  return db->getModelSpaceId();
}

bool pointOrEmpty(OdEdUserIO* io, CVyPointRequests* requests, const OdString& prompt, const OdGePoint3d* base,
                  const OdString& keywords, OdGePoint3d& point)
{
  // With requests given, io is not touched and may be null; without it, io is required.
  if (requests)
    return requests->getPointOrEmpty(point, prompt, base, keywords);
  try {
    point = io->getPoint(prompt, OdEd::kInpThrowEmpty, base, keywords);
    // On an empty answer the assignment never happens, so point keeps its old value. Other
    // exceptions, such as a cancel, pass on to the caller.
    return true;
  } catch (const OdEdEmptyInput&) {
    return false;
  }
}

CVyDocument* documentOf(OdEdCommandContext* context)
{
  CVyCommandContext* documentContext = dynamic_cast<CVyCommandContext*>(context);
  return documentContext ? documentContext->GetVyDocument() : nullptr;
}

CVyDocumentManager* documentManager()
{
  CVySystemServices* hub = GetVySystemServices();
  return hub ? hub->GetVyDocumentManager() : nullptr;
}

void noteStartFolder()
{
  // The first call wins: a later change of the current folder does not move the base of relative
  // names.
  if (startFolder().isEmpty())
    startFolder() = QDir::currentPath();
}

QString unquoted(const QString& answer)
{
  // A name with blanks may come quoted.
  QString name = answer.trimmed();
  // The length test keeps a lone quote from counting as both opening and closing. For "a b.dxf"
  // with its quotes, 9 characters, mid(1, 7) gives a b.dxf.
  if (name.size() >= 2 && name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"')))
    name = name.mid(1, name.size() - 2);
  return name;
}

QString absoluteFileName(const QString& answer)
{
  const QString name = unquoted(answer);
  // Resolving an empty name would give the folder itself, so callers get the empty string back to
  // test.
  if (name.isEmpty())
    return name;
  const QString folder = startFolder().isEmpty() ? QDir::currentPath() : startFolder();
  // An absolute name ignores the folder. With the folder /work/a, ../b.dxf becomes /work/b.dxf.
  return QDir::cleanPath(QDir(folder).absoluteFilePath(name));
}

bool writeDxfSafely(OdDbDatabase* db, const QString& path, OdDb::DwgVersion version, QString* why)
{
  OdSmartPtr<OdMemoryStream> stream = OdMemoryStream::createNew();
  // The drawing is written to memory first, so an error raised here leaves the file at path
  // untouched.
  db->writeFile(stream.get(), OdDb::kDxf, version);
  std::vector<char> bytes(static_cast<size_t>(stream->length()));
  stream->seek(0, OdDb::kSeekFromStart);
  if (!bytes.empty())
    stream->getBytes(bytes.data(), static_cast<OdUInt32>(bytes.size()));
  return VySafeFile::writeFile(path, QByteArray(bytes.data(), int(bytes.size())), why);
}

void say(OdEdUserIO* io, const QString& text)
{
  if (io) {
    io->putString(CVyString(text).toOdString());
    return;
  }
  // Without a drawing the command has no input engine; the hub's command line still shows it.
  if (CVySystemServices* hub = GetVySystemServices())
    hub->WriteLine(CVyString(text), nullptr, false);
}

namespace
{
void refuseIn(CVyDocument* document, OdEdUserIO* io, const QString& text)
{
  // A missing document or engine falls through to say, which also copes with a null io.
  if (CVyUserIO* engine = document ? document->GetVyUserIO() : nullptr) {
    engine->Refuse(CVyString(text));
    return;
  }
  say(io, text);
}
} // namespace

void refuse(OdEdCommandContext* context, OdEdUserIO* io, const QString& text)
{
  refuseIn(documentOf(context), io, text);
}

void refuse(OdDbDatabase* db, OdEdUserIO* io, const QString& text)
{
  CVyDocumentManager* documents = documentManager();
  refuseIn(documents && db ? documents->GetVyDocument(db) : nullptr, io, text);
}
// The scope owns neither pointer, so the engine and the tracker must outlive it. A null document,
// or an engine of another class, leaves m_manager null and the scope does nothing.
TrackerScope::TrackerScope(CVyDocument* document, CVyTracker* tracker)
  : m_manager(document ? dynamic_cast<CVyInputPointManagerImpl*>(document->GetVyUserIO()) : nullptr),
    m_tracker(tracker)
{
  if (m_manager && m_tracker)
    m_manager->AddTracker(m_tracker);
}

TrackerScope::~TrackerScope()
{
  if (m_manager && m_tracker)
    m_manager->RemoveTracker(m_tracker);
}
OdResBufPtr sysVar(OdDbDatabase* db, const wchar_t* name)
{
  // An error raised by the lookup becomes the same null result as a missing drawing, so callers
  // need one test.
  try {
    return db ? db->getSysVar(OdString(name)) : OdResBufPtr();
  } catch (const OdError&) {
    return OdResBufPtr();
  }
}
bool noDialogs()
{
  CVyScriptEngine* script = GetVyScriptEngine();
  CVySystemServices* hub = GetVySystemServices();
  return !CVyTestUtils::IsGUIEnabled() || !hub || !hub->GetMainFrame() ||
         !qobject_cast<QApplication*>(QCoreApplication::instance()) || (script && script->IsActive());
}

} // namespace vycommands
