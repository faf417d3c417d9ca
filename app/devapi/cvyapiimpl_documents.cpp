// Drawings made, opened, saved and closed for programs, and the list of the open documents.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "OdError.h"
#include "RxSystemServices.h"
#include "cvyaccessors.h"
#include "cvyapidocuments.h"
#include "cvycustomevent.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvydocumentmanager.h"
#include "cvyfiledata.h"
#include "cvyhostappservices.h"
#include "cvymainframe.h"
#include "cvysystemservices.h"
#include "devapi/cvyapiimpl.h"

namespace
{
// Maps a suffix, in upper or lower case, to the type number kept in CVyFileData: "DXF" gives 1.
// Any other suffix, the empty one included, gives -2, and qpx_kvdsaveasW then adds a suffix
// itself.
int fileTypeOf(const QString& suffix)
{
  const QString lower = suffix.toLower();
  if (lower == QLatin1String("dwg"))
    return 0;
  if (lower == QLatin1String("dxf"))
    return 1;
  if (lower == QLatin1String("kvd"))
    return 3;
  if (lower == QLatin1String("dwt"))
    return 5;
  if (lower == QLatin1String("dws"))
    return 7;
  if (lower == QLatin1String("dae"))
    return 8;
  return -2;
}

// A variable that is null, zero or fails to be read counts as off, so for ISAVEBAK qpx_kvdsave
// then goes on without a backup.
bool hostFlag(CVyDatabase* db, const wchar_t* name)
{
  try {
    OdResBufPtr value = db->getSysVar(OdString(name));
    return !value.isNull() && value->getInt32() != 0;
  } catch (const OdError&) {
    return false;
  }
}

// The drawing file's copy as name.bak, written whole before it takes the old backup's place.
bool backUp(const QString& file)
{
  // Where no file exists yet there is nothing to keep, so a first save is not held up.
  if (!QFileInfo(file).isFile())
    return true;
  const int dot = file.lastIndexOf(QLatin1Char('.'));
  const int slash = file.lastIndexOf(QLatin1Char('/'));
  // The dot counts only behind the last slash: /a/plan.dwg gives /a/plan.bak, while /a.b/plan has
  // its dot in the folder name and gives /a.b/plan.bak.
  const QString backup = (dot > slash ? file.left(dot) : file) + QStringLiteral(".bak");
  QFile source(file);
  if (!source.open(QIODevice::ReadOnly))
    return false;
  QSaveFile target(backup);
  if (!target.open(QIODevice::WriteOnly))
    return false;
  const QByteArray bytes = source.readAll();
  // After a read error or a short write the new copy is dropped; an earlier backup survives,
  // because only commit() replaces it.
  if (source.error() != QFileDevice::NoError || target.write(bytes) != bytes.size()) {
    target.cancelWriting();
    return false;
  }
  return target.commit();
}
} // namespace

int CVyAPIImpl::qpx_kvdnewW(const wchar_t* fileName, const wchar_t* templateName)
{
  ResetVCERRNO();
  CVyDocumentManager* manager = VyApiDocumentManager();
  if (!manager)
    return QPX_ERROR;
  CVyDocument* made = nullptr;
  if (!templateName || !*templateName) {
    made = manager->NewDocument(CVyString(), 1ul, OdString(), CVyString());
  } else {
    const QString path = VyApiFoundFile(templateName);
    if (path.isEmpty()) {
      if (CVySystemServices* hub = GetVySystemServices())
        hub->Write(CVyString(QStringLiteral("\n") +
                             QCoreApplication::translate("CVyAPIImpl", "Template \"%1\" cannot be loaded.")
                               .arg(QString::fromWCharArray(templateName))));
      return QPX_ERROR;
    }
    made = manager->NewDocument(CVyString(path), 0ul, OdString(), CVyString());
    CVySystemServices* hub = GetVySystemServices();
    if (auto* host = dynamic_cast<CVyHostAppServices*>(hub ? hub->GetHostAppServices() : nullptr))
      host->setVCTEMPLATE(OdString(path.toStdWString().c_str()));
  }
  if (!made)
    return QPX_ERROR;
  // The name is only noted in the new drawing's file data; this function writes no file under it.
  if (fileName && *fileName)
    if (CVyDatabase* db = made->GetVyDatabase())
      if (CVyFileData* data = db->GetFileData()) {
        data->SetFileName(CVyString(fileName));
        // The value -1 is none of the types that qpx_kvdsave writes in place, so a save while it
        // stands goes through qpx_kvdsaveasW, where the suffix of the name picks the type.
        data->SetFileType(-1);
      }
  return QPX_OK;
}

int CVyAPIImpl::qpx_kvdnewA(const char* fileName, const char* templateName)
{
  // The wide strings are held in locals so that their buffers outlive the call. c_str() never
  // gives null, and qpx_kvdnewW treats an empty name just as it treats null.
  const std::wstring name = VyWideFromNarrow(fileName), from = VyWideFromNarrow(templateName);
  return qpx_kvdnewW(name.c_str(), from.c_str());
}

int CVyAPIImpl::qpx_kvdopenW(const wchar_t* path, int mode)
{
  ResetVCERRNO();
  const QString file = VyApiFoundFile(path);
  CVyDocumentManager* manager = VyApiDocumentManager();
  if (file.isEmpty() || !manager)
    return QPX_ERROR;
  OdRxSystemServices* services = odrxSystemServices();
  if (services && !services->accessFile(OdString(file.toStdWString().c_str()), static_cast<int>(0x80000000u)))
    return QPX_ERROR;
  if (!QFileInfo(file).isReadable())
    return QPX_ERROR;
  // Mode 1 is passed on as 2 and every other mode as 0. QPX_OK says that the checks above passed
  // and the opening was asked for.
  manager->OpenDocument(CVyString(file), static_cast<OdCodePageId*>(nullptr), mode == 1 ? 2ul : 0ul, OdString());
  return QPX_OK;
}

int CVyAPIImpl::qpx_kvdopenA(const char* path, int mode)
{
  const std::wstring wide = VyWideFromNarrow(path);
  return qpx_kvdopenW(wide.c_str(), mode);
}

int CVyAPIImpl::qpx_kvdsave()
{
  ResetVCERRNO();
  CVyDocument* active = VyApiActiveDocument();
  CVyDatabase* db = active ? active->GetVyDatabase() : nullptr;
  if (!GetVyDatabase() || !db)
    return QPX_ERROR;
  CVyFileData* data = db->GetFileData();
  if (!data || data->IsReadOnly())
    return QPX_ERROR;
  const int type = data->GetFileType();
  // Types 0, 1 and 2 are written in place. Others, such as a dwt drawing of type 5 or a new one
  // marked -1, are saved by qpx_kvdsaveasW under the name they already have; an empty name is
  // refused there.
  if ((type != 0 && type != 1 && type != 2) || data->IsSaveAs()) {
    const std::wstring name = data->GetFileName().toQString().toStdWString();
    return qpx_kvdsaveasW(name.c_str());
  }
  const QString file = data->GetFileName().toQString();
  // No backup, no save: the drawing file is not replaced while its copy could not be made.
  if (hostFlag(db, L"ISAVEBAK") && !backUp(file))
    return QPX_ERROR;
  if (!db->SaveFile(data, true))
    return QPX_ERROR;
  // Cleared only once the file is written, so that a failed save leaves the drawing marked as
  // changed.
  db->setDBMOD(0);
  return QPX_OK;
}

int CVyAPIImpl::qpx_kvdsaveasW(const wchar_t* path)
{
  ResetVCERRNO();
  CVyDocument* active = VyApiActiveDocument();
  CVyDatabase* db = active ? active->GetVyDatabase() : nullptr;
  if (!db || !path || !*path)
    return QPX_ERROR;
  CVyFileData* own = db->GetFileData();
  // A read-only drawing is refused even when the path names a different file.
  if (!own || own->IsReadOnly())
    return QPX_ERROR;
  CVyFileDataPtr data = CVyFileData::Create(*own);
  // A new file is made in a folder that exists; a folder itself is no drawing's name.
  QString file = QString::fromWCharArray(path);
  const QFileInfo info(file);
  if (info.isDir() || !info.absoluteDir().exists() || (info.exists() && !info.isFile()))
    return QPX_ERROR;
  // The name plan.dxf is kept and saved as type 1; plan.v2 has no listed suffix, gives -2 and
  // becomes plan.v2.dwg.
  const int type = fileTypeOf(info.suffix());
  if (type >= -1)
    data->SetFileType(type);
  else
    file += QStringLiteral(".dwg");
  data->SetFileName(CVyString(file));
  data->SetDwgVersion(OdDb::kDHL_1032);
  data->SetZazVersion(14);
  if (!db->SaveFile(data.get(), true))
    return QPX_ERROR;
  db->setDBMOD(0);
  return QPX_OK;
}

int CVyAPIImpl::qpx_kvdsaveasA(const char* path)
{
  const std::wstring wide = VyWideFromNarrow(path);
  return qpx_kvdsaveasW(wide.c_str());
}

int CVyAPIImpl::qpx_kvdclose(int save)
{
  ResetVCERRNO();
  CVyDocument* active = VyApiActiveDocument();
  if (!active)
    return QPX_ERROR;
  // Only the value 1 saves first, and a failed save is returned before the close is asked for, so
  // the drawing stays open with its changes.
  if (save == 1) {
    const int saved = qpx_kvdsave();
    if (saved != QPX_OK)
      return saved;
  }
  CVySystemServices* hub = GetVySystemServices();
  CVyMainFrame* frame = hub ? hub->GetMainFrame() : nullptr;
  QWidget* window = frame ? frame->GetVyWidget() : nullptr;
  if (!window)
    return QPX_ERROR;
  // The close is posted, not carried out: the caller gets its answer first, and the document goes
  // only when the event loop delivers the event. Qt deletes a posted event, so it must come from
  // new and is not freed here.
  QCoreApplication::postEvent(window, new CVyCustomEvent(CVyCustomEvent::kCloseDocument, active, nullptr));
  return QPX_OK;
}

int CVyAPIImpl::qpx_kvdclosevport()
{
  ResetVCERRNO();
  return QPX_ERROR;
}

namespace
{
// Adds a number and a name as two linked nodes at the end of the list, so two drawings give 1,
// a.dwg, 2, b.dwg. On failure head is untouched and still belongs to the caller, who must free it.
bool appendPair(CVyAPIImpl& api, qpx_resbufW*& head, short number, const std::wstring& name)
{
  qpx_resbufW* pair = api.qpx_buildlistW(QPX_T_SHORT, static_cast<int>(number), QPX_T_STRING, name.c_str(), 0);
  if (!pair)
    return false;
  if (!head) {
    head = pair;
  } else {
    qpx_resbufW* last = head;
    while (last->next)
      last = last->next;
    last->next = pair;
  }
  return true;
}

// A drawing without file data gives an empty name: qpx_kvdnamesW leaves such a drawing out, while
// qpx_getactivedocumentW still lists its number with an empty string.
std::wstring fileNameOf(CVyDatabase* db)
{
  CVyFileData* data = db->GetFileData();
  return data ? data->GetFileName().toQString().toStdWString() : std::wstring();
}
} // namespace

int CVyAPIImpl::qpx_kvdnamesW(qpx_resbufW** list)
{
  ResetVCERRNO();
  if (!list)
    return QPX_ERROR;
  *list = nullptr;
  CVyDocumentManager* manager = VyApiDocumentManager();
  if (!manager)
    return QPX_ERROR;
  std::vector<CVyDocument*> open;
  for (CVyDocumentIteratorPtr it = manager->NewIterator(); it && !it->Done(); it->Step())
    open.push_back(it->Document());
  // When the iterator yields nothing, the active document alone stands for the list.
  if (open.empty() && manager->GetActiveDocument())
    open.push_back(manager->GetActiveDocument());
  qpx_resbufW* head = nullptr;
  for (CVyDocument* document : open) {
    if (!document || document->GetVyNumber() < 0)
      continue;
    CVyDatabase* db = document->GetVyDatabase();
    // One document without a database fails the whole call; the pairs built so far are freed and
    // the caller's pointer stays null.
    if (!db) {
      qpx_relrbW(head);
      return QPX_ERROR;
    }
    const std::wstring name = fileNameOf(db);
    if (name.empty())
      continue;
    if (!appendPair(*this, head, document->GetVyNumber(), name)) {
      qpx_relrbW(head);
      return QPX_ERROR;
    }
  }
  *list = head;
  // QPX_OK with a null list is possible: no open document had both a number of zero or more and a
  // name.
  return QPX_OK;
}

int CVyAPIImpl::qpx_kvdnamesA(qpx_resbufA** list)
{
  if (!list)
    return QPX_ERROR;
  qpx_resbufW* wide = nullptr;
  qpx_kvdnamesW(&wide);
  *list = wide ? ConvertToA(wide, 0) : nullptr;
  // The wide list serves only as the source of the conversion and is released here; the narrow one
  // passes to the caller.
  qpx_relrbW(wide);
  return QPX_OK;
}

int CVyAPIImpl::qpx_getactivedocumentW(qpx_resbufW** list)
{
  ResetVCERRNO();
  CVyDocument* active = VyApiActiveDocument();
  CVyDatabase* db = active ? active->GetVyDatabase() : nullptr;
  if (!list || !db)
    return QPX_ERROR;
  *list = nullptr;
  // The caller's pointer, just set to null, serves as the head itself, so it stays null if the
  // pair cannot be built.
  return appendPair(*this, *list, active->GetVyNumber(), fileNameOf(db)) ? QPX_OK : QPX_ERROR;
}

int CVyAPIImpl::qpx_getactivedocumentA(qpx_resbufA** list)
{
  ResetVCERRNO();
  CVyDocument* active = VyApiActiveDocument();
  CVyDatabase* db = active ? active->GetVyDatabase() : nullptr;
  if (!list || !db)
    return QPX_ERROR;
  const std::string name = CVyString(fileNameOf(db).c_str()).ansi_str();
  *list = qpx_buildlistA(QPX_T_SHORT, static_cast<int>(active->GetVyNumber()), QPX_T_STRING, name.c_str(), 0);
  return *list ? QPX_OK : QPX_ERROR;
}
