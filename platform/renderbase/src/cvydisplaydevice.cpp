#include "cvydisplaydevice.h"

#include <QPainter>

#include <algorithm>

#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvygdidisplay.h"
#include "cvyinputpointmanagerimpl.h"
#include "cvyviewdrawinfo.h"
#include "cvyviewimpl.h"

CVyDisplayDevice::CVyDisplayDevice(CVyDocument* document, CVyDisplayContext* context)
  : m_document(document), m_context(context)
{
  SetBackgroundColor(ODRGB(0, 0, 0));
}

CVyDisplayDevice::~CVyDisplayDevice() = default;

OdDbDatabase* CVyDisplayDevice::GetDatabase() const
{
  if (m_db)
    return m_db;
  return m_document ? m_document->GetVyDatabase() : nullptr;
}

void CVyDisplayDevice::SetBackgroundColor(ODCOLORREF color)
{
  if (color == m_background && !m_palette.empty())
    return;
  m_background = color & 0x00ffffff;
  const ODCOLORREF* palette = odcmAcadPalette(m_background);
  m_palette.assign(palette, palette + 256);
  invalidate();
}

CVyViewImpl* CVyDisplayDevice::GetActiveView() const
{
  if (m_active)
    return m_active;
  return ViewAt(0);
}

void CVyDisplayDevice::SetActiveView(CVyViewImpl* view)
{
  for (int i = 0; i < NumViews(); ++i)
    if (ViewAt(i) == view) {
      m_active = view;
      return;
    }
}

CVyViewImpl* CVyDisplayDevice::HitTest(const QPoint& point) const
{
  if (CVyViewImpl* maximized = GetMaximizedView())
    return maximized;
  for (int i = 0; i < NumViews(); ++i)
    if (ViewAt(i)->ContainsDevicePoint(point))
      return ViewAt(i);
  return nullptr;
}

void CVyDisplayDevice::AddReactor(CVyDeviceReactor* reactor)
{
  if (reactor && std::find(m_reactors.begin(), m_reactors.end(), reactor) == m_reactors.end())
    m_reactors.push_back(reactor);
}

void CVyDisplayDevice::RemoveReactor(CVyDeviceReactor* reactor)
{
  m_reactors.erase(std::remove(m_reactors.begin(), m_reactors.end(), reactor), m_reactors.end());
}

void CVyDisplayDevice::paint()
{
  const std::vector<CVyDeviceReactor*> reactors = m_reactors;
  for (CVyDeviceReactor* reactor : reactors)
    reactor->OnUpdateStarted();
  QImage& picture = m_context->GetPicture();
  if (!picture.isNull()) {
    CVyViewDrawInfo info;
    info.InitializeOutputSize(picture.width(), picture.height());
    info.InitializePalette(m_background);
    info.InitializeDatabase(GetDatabase());
    if (CVyViewImpl* view = GetMaximizedView() ? GetMaximizedView() : GetActiveView()) {
      info.InitializeFromVyView(view);
      info.InitializeOutputSize(picture.width(), picture.height());
    }
    picture = CVyGDIBitmapDevice().Render(info);
  }
  m_valid = true;
  ++m_updates;
  for (CVyDeviceReactor* reactor : reactors)
    reactor->OnUpdateFinished();
}

void CVyDisplayDevice::Update()
{
  if (!m_valid)
    paint();
}

void CVyDisplayDevice::Redraw() { paint(); }

void CVyDisplayDevice::Regen()
{
  invalidate();
  paint();
}

void CVyDisplayDevice::onSize(int width, int height)
{
  m_context->Resize(width, height);
  for (int i = 0; i < NumViews(); ++i)
    if (ViewAt(i) == GetMaximizedView() || NumViews() == 1)
      ViewAt(i)->SetDeviceSize(m_context->GetWidth(), m_context->GetHeight());
  invalidate();
}

void CVyDisplayDevice::DrawTrackers(CVyInputPointManagerImpl* manager)
{
  QImage& picture = m_context->GetPicture();
  if (!manager || picture.isNull())
    return;
  QPainter painter(&picture);
  CVyViewImpl* view = GetActiveView();
  CVyGDIContext context(true, &painter, m_document, view);
  if (view)
    context.SetWorldToDevice(view->worldToDevice());
  context.SetPalette(GetPalette());
  manager->DrawTrackers(&context);
}

QImage CVyDisplayDevice::GetScreenPicture(int width, int height)
{
  Update();
  return m_context->GetScreenPicture(width, height);
}

void CVyDisplayDevice::InitializeLayout(const OdDbObjectId& layoutId)
{
  m_layout = layoutId;
  // A layout is shown through at least one view, which fills the window.
  if (NumViews() == 0) {
    auto* view = new CVyViewImpl;
    view->SetDeviceSize(m_context->GetWidth(), m_context->GetHeight());
    AddView(view);
  }
  invalidate();
}

void CVyDisplayDevice::DestroyLayout()
{
  m_layout = OdDbObjectId();
  invalidate();
}

void CVyDisplayDevice::Update(double width, double height, bool force)
{
  const int w = width > 0 ? static_cast<int>(width) : 0;
  const int h = height > 0 ? static_cast<int>(height) : 0;
  if (w != m_context->GetWidth() || h != m_context->GetHeight())
    onSize(w, h);
  if (force)
    invalidate();
  Update();
}

void CVyDisplayDevice::InvalidateAllViewports()
{
  ++m_viewportInvalidations;
  invalidate();
}
