// The graphics screen and the text window, the status bar's progress meter, redraws and
// regenerations of the document's display, the colour dialog, the background colour, single input
// requests, and the entry points that only report failure (polyline contours, picture export).
#include <QString>

#include "CmColor.h"
#include "DbEntity.h"
#include "OdError.h"
#include "cvyaccessors.h"
#include "cvydatabase.h"
#include "cvydisplaydevice.h"
#include "cvydocument.h"
#include "cvydocumentmanager.h"
#include "cvyeventprocessor.h"
#include "cvygsmodelimpl.h"
#include "cvyhostappservices.h"
#include "cvymainframe.h"
#include "cvyqtcolorpicker.h"
#include "cvystatusbar.h"
#include "cvysystemservices.h"
#include "devapi/cvyapiimpl.h"
#include "userinput/cvyuserioimpl.h"

namespace
{
CVyMainFrame* mainFrame()
{
  CVySystemServices* hub = GetVySystemServices();
  return hub ? hub->GetMainFrame() : nullptr;
}

CVyStatusBar* statusBar()
{
  CVyMainFrame* frame = mainFrame();
  return frame ? frame->GetStatusBar() : nullptr;
}

CVyDisplayDevice* displayOf(CVyDocument* document)
{
  return document ? dynamic_cast<CVyDisplayDevice*>(document->GetVyDisplayDevice()) : nullptr;
}

// DEVOPTIONS bit 0: the developer functions leave the display as it is.
constexpr int kNoFullRedraw = 1;

// A full redraw now would repaint from inside the trackers' update or a paint of its own.
bool fullRedrawAllowed(CVyDocument* document)
{
  auto* input = document ? dynamic_cast<CVyUserIOImpl*>(document->GetVyUserIO()) : nullptr;
  if (input && input->IsUpdateTrackersActive())
    return false;
  if (CVyEventHelperInfo* events = CVyEventHelperInfo::Get(); events && events->IsPaintEvent())
    return false;
  CVySystemServices* hub = GetVySystemServices();
  auto* host = hub ? dynamic_cast<CVyHostAppServices*>(hub->GetHostAppServices()) : nullptr;
  return !(host && (host->getDEVOPTIONS() & kNoFullRedraw));
}

// The numbers the graphics model's per-entity operation takes for a redraw mode.
void entityOperation(int mode, int& a, int& b)
{
  switch (mode) {
  case 1:
    a = 0, b = 1;
    break;
  case 2:
    a = 1, b = 0;
    break;
  case 3:
    a = 2, b = 0;
    break;
  case 4:
    a = 0, b = 2;
    break;
  default:
    a = 0, b = 0;
  }
}
} // namespace

int CVyAPIImpl::qpx_getcolorindex(int, int initial, int flag, int* number)
{
  ResetVCERRNO();
  if (!number || initial < 0 || initial > 256)
    return QPX_ERROR;
  CVyMainFrame* frame = mainFrame();
  CVyQtColorPicker picker(frame ? frame->GetVyWidget() : nullptr, Qt::black, true, flag != 0);
  OdCmColor current;
  current.setColorIndex(static_cast<OdInt16>(initial));
  picker.setColor(current);
  if (picker.exec() != 1)
    return QPX_ERROR;
  const QString chosen = picker.getColor();
  if (chosen == QLatin1String("ByLayer")) {
    *number = 256;
    return QPX_OK;
  }
  if (chosen == QLatin1String("ByBlock")) {
    *number = 0;
    return QPX_OK;
  }
  bool isNumber = false;
  const int index = chosen.toInt(&isNumber);
  // A true colour or a book colour has no colour number: the caller's value stays and the
  // answer says so.
  if (chosen.size() > 3 || !isNumber)
    return QPX_ERROR;
  *number = index;
  return QPX_OK;
}

int CVyAPIImpl::qpx_getbackgroundcolorref(std::uint32_t* rgb)
{
  ResetVCERRNO();
  CVyDisplayDevice* device = displayOf(m_document);
  if (!rgb || !device)
    return QPX_ERROR;
  // The device keeps red in the lowest byte; the interface has it in bits 16-23.
  const std::uint32_t kept = device->GetBackgroundColor();
  *rgb = ((kept & 0xff) << 16) | (kept & 0xff00) | ((kept >> 16) & 0xff);
  return QPX_OK;
}

int CVyAPIImpl::qpx_graphscr()
{
  ResetVCERRNO();
  CVyMainFrame* frame = mainFrame();
  if (!frame)
    return QPX_ERROR;
  // Hidden whether or not the main window counts it as shown (it does so only while the text
  // window has the focus); hiding a hidden window changes nothing.
  frame->ShowTextWindow(false);
  return frame->IsTextWindowVisible() ? QPX_ERROR : QPX_OK;
}

int CVyAPIImpl::qpx_textscr()
{
  ResetVCERRNO();
  CVyMainFrame* frame = mainFrame();
  if (!frame)
    return QPX_ERROR;
  if (!frame->IsTextWindowVisible())
    frame->ShowTextWindow(true);
  return QPX_OK;
}

int CVyAPIImpl::qpx_textpage() { return qpx_textscr(); }

int CVyAPIImpl::qpx_cleartextscr()
{
  ResetVCERRNO();
  CVyMainFrame* frame = mainFrame();
  if (!frame)
    return QPX_ERROR;
  frame->ClearCommandWindow();
  return QPX_OK;
}

int CVyAPIImpl::qpx_activate_progress_barW(const wchar_t* text)
{
  ResetVCERRNO();
  CVyStatusBar* bar = statusBar();
  if (!bar)
    return QPX_ERROR;
  bar->StartProgressor(CVyString(text ? text : L""));
  return QPX_OK;
}

int CVyAPIImpl::qpx_activate_progress_barA(const char* text)
{
  return qpx_activate_progress_barW(VyWideFromNarrow(text).c_str());
}

int CVyAPIImpl::qpx_hide_progress_bar()
{
  ResetVCERRNO();
  CVyStatusBar* bar = statusBar();
  if (!bar)
    return QPX_ERROR;
  bar->StopProgressor();
  return QPX_OK;
}

int CVyAPIImpl::qpx_set_progress_state(int value)
{
  ResetVCERRNO();
  CVyStatusBar* bar = statusBar();
  if (!bar)
    return QPX_ERROR;
  bar->MeterProgress(value);
  return QPX_OK;
}

int CVyAPIImpl::qpx_redraw(const qpx_name name, int mode)
{
  ResetVCERRNO();
  CVyDatabase* db = GetVyDatabase();
  if (!db)
    return QPX_ERROR;
  auto* input = m_document ? dynamic_cast<CVyUserIOImpl*>(m_document->GetVyUserIO()) : nullptr;
  if (input)
    input->ClearGraphicVectors();
  CVyDisplayDevice* device = displayOf(m_document);
  OdDbObjectId id;
  if (!name || (name[0] == 0 && name[1] == 0) || CVyAPI::GetObjectId(name, id) != QPX_OK || id.isNull() ||
      mode == 0) {
    if (device && fullRedrawAllowed(m_document))
      device->Redraw();
    return QPX_OK;
  }
  try {
    OdDbEntityPtr entity = OdDbEntity::cast(id.openObject());
    auto* model = dynamic_cast<CVyGsModelImpl*>(db->GetVyGsModel());
    if (!entity.isNull() && model) {
      int a = 0, b = 0;
      entityOperation(mode, a, b);
      model->RedrawEntity(entity.get(), a, b);
    }
  } catch (const OdError&) {
    return QPX_ERROR;
  }
  // The cleared vectors and the entity show at the window's next paint.
  if (device)
    device->invalidate();
  return QPX_OK;
}

int CVyAPIImpl::qpx_regen()
{
  ResetVCERRNO();
  CVyDisplayDevice* device = displayOf(m_document);
  if (!GetVyDatabase() || !device)
    return QPX_ERROR;
  device->Regen();
  return QPX_OK;
}

qpx_resbufW* CVyAPIImpl::qpx_inputW(const wchar_t* prompt, int flags)
{
  ResetVCERRNO();
  auto* input = m_document ? dynamic_cast<CVyUserIOImpl*>(m_document->GetVyUserIO()) : nullptr;
  return input ? input->GetInputQPX(prompt, flags) : nullptr;
}

qpx_resbufA* CVyAPIImpl::qpx_inputA(const char* prompt, int flags)
{
  const CVyString wide = CVyString::from_ansi_str(prompt ? prompt : "");
  qpx_resbufW* answer = qpx_inputW(wide.c_str(), flags);
  qpx_resbufA* narrow = answer ? ConvertToA(answer, 0) : nullptr;
  qpx_relrbW(answer);
  return narrow;
}

int CVyAPIImpl::qpx_pcontour(const qpx_name, int, double*, double*)
{
  ResetVCERRNO();
  return QPX_ERROR;
}

// No picture is written: the format is the other platform's own.
int CVyAPIImpl::qpx_wmfoutW(const wchar_t*, short document, int, wchar_t, const qpx_point, const qpx_point, int,
                            int)
{
  ResetVCERRNO();
  CVySystemServices* hub = GetVySystemServices();
  CVyDocumentManager* manager = hub ? hub->GetVyDocumentManager() : nullptr;
  if (manager)
    for (CVyDocumentIteratorPtr it = manager->NewIterator(); it && !it->Done(); it->Step())
      if (it->Document() && it->Document()->GetVyNumber() == document)
        break;
  return QPX_ERROR;
}

int CVyAPIImpl::qpx_wmfoutA(const char* fileName, short document, int viewport, char mode, const qpx_point lowerLeft,
                            const qpx_point upperRight, int width, int height)
{
  return qpx_wmfoutW(VyWideFromNarrow(fileName).c_str(), document, viewport, static_cast<wchar_t>(mode), lowerLeft,
                     upperRight, width, height);
}
