/*
 * Hands out GDI display devices and contexts, answers which rendering features are available, and
 * passes repaint requests on to Qt. It also keeps the table of views drawn in a single colour,
 * which lies outside the class, so all gate objects share it, under one mutex.
 */
#include "cvyrenderbasegateimpl.h"

#include <map>
#include <mutex>

#include <QWidget>

#include "cvydocument.h"

#include "cvygdidisplay.h"
#include "cvygscache.h"

CVyRenderBaseGateImpl::CVyRenderBaseGateImpl() = default;
CVyRenderBaseGateImpl::~CVyRenderBaseGateImpl() = default;

bool CVyRenderBaseGateImpl::IsHighlightSupported(HighlightType type) const
{
  return type == kHighlightDashed || type == kHighlightThick;
}

bool CVyRenderBaseGateImpl::CanUseMultithreadedRendering() const { return false; }

CVyDisplayDevice* CVyRenderBaseGateImpl::CreateVyDisplayDevice(CVyDocument* document,
                                                               CVyDisplayContext* context, int type)
{
  if (!context)
    return nullptr;
  // The gate keeps no pointer to the device; the caller receives the only one returned here.
  auto* device = new CVyGDIDisplayDevice(document, context);
  device->SetDeviceType(type);
  return device;
}

CVyDisplayContext* CVyRenderBaseGateImpl::CreateDisplayContext(QWidget* documentWindow, CVyDocument* document,
                                                               int)
{
  return CVyGDIDisplayFactory::CreateDisplayContext(documentWindow, document);
}
std::unique_ptr<CVyGsCache> CVyRenderBaseGateImpl::CreateGLCache(CVyGLPlatformContext*) { return nullptr; }

namespace
{
// The views in single-colour mode and their colours; asked by the renderers while they paint.
std::mutex s_singleColorMutex;
std::map<const CVyView*, unsigned int> s_singleColorViews;
} // namespace

void CVyRenderBaseGateImpl::SetViewSingleColorMode(CVyView* view, bool on, unsigned int color)
{
  if (!view)
    return;
  std::lock_guard<std::mutex> lock(s_singleColorMutex);
  // The top byte is dropped, so 0xff102030 is stored as 0x102030. Setting a view again replaces
  // its colour.
  if (on)
    s_singleColorViews[view] = color & 0x00ffffffu;
  else
    s_singleColorViews.erase(view);
}

bool CVyRenderBaseGateImpl::GetViewSingleColorMode(const CVyView* view, unsigned int* color)
{
  std::lock_guard<std::mutex> lock(s_singleColorMutex);
  const auto it = s_singleColorViews.find(view);
  if (it == s_singleColorViews.end())
    return false;
  // Pass null to ask only for the mode. When the view is not in the table, the caller's colour
  // stays untouched.
  if (color)
    *color = it->second;
  return true;
}

void CVyRenderBaseGateImpl::RequestRepaint(CVyDocument* document)
{
  QWidget* window = document ? document->GetVyDocumentWindow() : nullptr;
  if (!window)
    return;
  // update() only queues a paint, so repeated requests merge. findChildren searches all levels,
  // which reaches drawing widgets nested deeper in the window.
  window->update();
  for (QWidget* child : window->findChildren<QWidget*>())
    child->update();
}
