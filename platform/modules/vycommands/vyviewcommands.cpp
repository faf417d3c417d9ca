#include "vyviewcommands.h"

#include <algorithm>

#include "EdExceptions.h"
#include "ResBuf.h"
#include "cvyaccessors.h"
#include "cvydisplaydevice.h"
#include "cvydocument.h"
#include "cvymainframe.h"
#include "cvysystemservices.h"
#include "cvyuserio.h"
#include "cvyview.h"
#include "vycommandsupport.h"

namespace vycommands
{
namespace
{
QString text(const OdString& value) { return QString::fromStdWString(value.str()); }

bool isOption(const QString& answer, const char* shortName, const char* longName)
{
  return answer.compare(QLatin1String(shortName), Qt::CaseInsensitive) == 0 ||
         answer.compare(QLatin1String(longName), Qt::CaseInsensitive) == 0;
}

CVyMainFrame* mainFrame()
{
  CVySystemServices* hub = GetVySystemServices();
  return hub ? hub->GetMainFrame() : nullptr;
}
} // namespace

int Zoom(OdEdCommandContext* context)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  CVyDocument* document = documentOf(context);
  CVyView* view = document ? document->GetActiveVyView() : nullptr;
  CVyUserIO* engine = document ? document->GetVyUserIO() : nullptr;
  if (!io || !view || !engine)
    return RTERROR;
  for (;;) {
    const QString answer =
      text(io->getString(L"Enter a scale factor (nX or nXP), or [All/Extents/Window] <Extents>: ")).trimmed();
    if (answer.isEmpty() || isOption(answer, "A", "All") || isOption(answer, "E", "Extents")) {
      CVyDisplayDevice::ZoomToDrawingExtents(*view, databaseOf(context));
      return RTNORM;
    }
    if (isOption(answer, "W", "Window")) {
      const OdGePoint3d first = io->getPoint(L"Specify first corner: ");
      const OdGePoint3d second = io->getPoint(L"Specify opposite corner: ", 0, &first);
      const OdGePoint3d low(std::min(first.x, second.x), std::min(first.y, second.y),
                            std::min(first.z, second.z));
      const OdGePoint3d high(std::max(first.x, second.x), std::max(first.y, second.y),
                             std::max(first.z, second.z));
      view->ZoomToBox(low, high);
      return RTNORM;
    }
    // A scale: the input engine reads it as the user typed it.
    double scale = 0.0;
    if (engine->GetZoomScale(&scale, CVyString(answer), view) == RTNORM) {
      view->Zoom(scale);
      return RTNORM;
    }
    say(io, QStringLiteral("Requires a scale factor (nX or nXP) or an option keyword."));
  }
}

int TextScreen(OdEdCommandContext*)
{
  CVyMainFrame* frame = mainFrame();
  if (!frame)
    return RTERROR;
  frame->ShowTextWindow(true);
  return RTNORM;
}

int GraphicsScreen(OdEdCommandContext*)
{
  CVyMainFrame* frame = mainFrame();
  if (!frame)
    return RTERROR;
  frame->ShowTextWindow(false);
  return RTNORM;
}
} // namespace vycommands
