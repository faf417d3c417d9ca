// Drawings put in place of the active document's own (new from a template, or read from a file),
// the drawing information that is not supported, and the preview picture of a drawing file.
#include <QFileInfo>

#include "DbHostAppServices.h"
#include "OdError.h"
#include "cvyaccessors.h"
#include "cvyapidocuments.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvydocumentmanager.h"
#include "cvyfiledata.h"
#include "cvypreviewbitmap.h"
#include "cvysystemservices.h"
#include "devapi/cvyapiimpl.h"

namespace
{
OdString odText(const QString& text) { return OdString(text.toStdWString().c_str()); }
} // namespace

int CVyAPIImpl::attachInPlace(CVyDocument* document, const OdSmartPtr<CVyDatabase>& drawing)
{
  if (drawing.isNull())
    return QPX_ERROR;
  // The drawing going out may still be in use by the command that called us: it lives on until
  // the next exchange or the end of this API object.
  OdRxObjectPtr previous(document->GetVyDatabase());
  if (!document->AttachVyDatabase(drawing.get()))
    return QPX_ERROR;
  m_replacedDrawing = previous;
  return QPX_OK;
}

int CVyAPIImpl::qpx_kvdrnewW(const wchar_t* fileName, const wchar_t* templateName)
{
  ResetVCERRNO();
  CVyDocument* active = VyApiActiveDocument();
  CVyDatabase* current = active ? active->GetVyDatabase() : nullptr;
  CVySystemServices* hub = GetVySystemServices();
  OdDbHostAppServices* host = hub ? hub->GetHostAppServices() : nullptr;
  if (!current || !host)
    return QPX_ERROR;
  const QString path = VyApiFoundFile(templateName);
  CVyDatabasePtr made;
  try {
    OdDbDatabasePtr read = path.isEmpty() ? host->createDatabase(true, current->getMEASUREMENT())
                                          : host->readFile(odText(path), false, false, Oda::kShareDenyNo);
    made = dynamic_cast<CVyDatabase*>(read.get());
  } catch (const OdError&) {
    // A damaged template fails the call; the add-in that asked gets no exception through C.
    return QPX_ERROR;
  }
  if (made.isNull())
    return QPX_ERROR;
  odDbSetPSTYLEMODE(*made, current->getPSTYLEMODE());
  if (CVyFileData* data = made->GetFileData()) {
    data->SetFileName(fileName && *fileName ? CVyString(fileName) : CVyFileData::GetAutoName());
    data->SetFileType(CVyFileData::kNew);
  }
  return attachInPlace(active, made);
}

int CVyAPIImpl::qpx_kvdrnewA(const char* fileName, const char* templateName)
{
  const std::wstring name = VyWideFromNarrow(fileName), from = VyWideFromNarrow(templateName);
  return qpx_kvdrnewW(name.c_str(), from.c_str());
}

int CVyAPIImpl::qpx_kvdropenW(const wchar_t* path, int mode)
{
  ResetVCERRNO();
  CVyDocument* active = VyApiActiveDocument();
  const QString file = VyApiFoundFile(path);
  if (!active || !active->GetVyDatabase() || file.isEmpty())
    return QPX_ERROR;
  CVyDatabasePtr loaded;
  try {
    loaded = CVyDatabase::LoadFile(CVyString(file), nullptr, CVyString());
  } catch (const OdError&) {
    return QPX_ERROR;
  }
  if (loaded.isNull())
    return QPX_ERROR;
  if (CVyFileData* data = loaded->GetFileData())
    data->SetReadOnly(mode == 1);
  return attachInPlace(active, loaded);
}

int CVyAPIImpl::qpx_kvdropenA(const char* path, int mode)
{
  const std::wstring wide = VyWideFromNarrow(path);
  return qpx_kvdropenW(wide.c_str(), mode);
}

int CVyAPIImpl::qpx_setkvdinfoW(const wchar_t*, const qpx_kvd_infoW*)
{
  ResetVCERRNO();
  return QPX_ERROR;
}

int CVyAPIImpl::qpx_setkvdinfoA(const char*, const qpx_kvd_infoA*)
{
  ResetVCERRNO();
  return QPX_ERROR;
}

int CVyAPIImpl::qpx_getpreviewbitmapW(const wchar_t* path, void**, void**)
{
  ResetVCERRNO();
  if (!path || !*path)
    return QPX_ERROR;
  CVyPreviewBitmapPtr reader = CVyPreviewBitmap::Create();
  if (reader.isNull())
    return QPX_ERROR;
  return reader->ReadFromFile(CVyString(path)) ? QPX_OK : QPX_ERROR;
}

int CVyAPIImpl::qpx_getpreviewbitmapA(const char* path, void** bitmap, void** palette)
{
  const std::wstring wide = VyWideFromNarrow(path);
  return qpx_getpreviewbitmapW(wide.c_str(), bitmap, palette);
}
