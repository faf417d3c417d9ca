/*
 * Carries out the commands that change how a drawing is seen: zooming, panning, swapping text and
 * graphics windows, clean screen and shading. Each returns RTERROR when an object it needs is
 * missing, and RTNORM once it has done its work or told the user why it cannot. A zoom runs in a
 * fixed order: remember the present framing, change the view, then write the result to the
 * database. Zoom Previous takes from that remembered list, which is kept per view and shared by
 * all calls.
 */
#include "vyviewcommands.h"
#include "vysheetcommands.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "EdExceptions.h"
#include "ResBuf.h"
#include "cvyaccessors.h"
#include "cvydisplaydevice.h"
#include "cvydocument.h"
#include "cvyinputpointmanagerimpl.h"
#include "cvymainframe.h"
#include "cvysystemservices.h"
#include "cvyui.h"
#include "cvyuserio.h"
#include "cvyshading.h"
#include "cvyview.h"
#include "DbDatabase.h"
#include "DbViewportTableRecord.h"
#include "vycommandsupport.h"

namespace vycommands
{
namespace
{
QString text(const OdString& value) { return QString::fromStdWString(value.str()); }

// The answer is taken by value, so dropping the underscore leaves the caller's text as typed.
// Whole words are compared: "_e" and "EXTENTS" both match Extents, while "ext" does not.
bool isOption(QString answer, const char* shortName, const char* longName)
{
  // A leading underscore names the option in English whatever the language.
  if (answer.startsWith(QLatin1Char('_')))
    answer.remove(0, 1);
  return answer.compare(QLatin1String(shortName), Qt::CaseInsensitive) == 0 ||
         answer.compare(QLatin1String(longName), Qt::CaseInsensitive) == 0;
}

// The framings a view had before its zooms, latest last, for ZOOM Previous.
struct Framing
{
  OdGePoint3d target;
  OdGeVector3d direction;
  OdGeVector3d up;
  double height;
};
// The eleventh framing pushed for a view drops its oldest one.
constexpr size_t kPreviousViews = 10;

// Keyed by the view's address, so that ZOOM Previous in one view does not bring back a framing
// from another. The map is built on first use and lasts between commands.
std::map<const CVyView*, std::vector<Framing>>& previousViews()
{
  static std::map<const CVyView*, std::vector<Framing>> views;
  return views;
}

// Must run before the view is changed, because it reads the framing from the view itself.
void rememberFraming(const CVyView& view)
{
  std::vector<Framing>& list = previousViews()[&view];
  list.push_back(Framing{view.target(), view.viewDir(), view.upVector(), view.fieldHeight()});
  if (list.size() > kPreviousViews)
    list.erase(list.begin());
}

bool restoreFraming(CVyView& view)
{
  // find is used rather than the index operator, so asking for a view without history adds no
  // empty entry.
  auto it = previousViews().find(&view);
  if (it == previousViews().end() || it->second.empty())
    return false;
  // Copied out, because pop_back destroys the element. The framing being left is not pushed, so
  // repeated calls step further back instead of swapping between two views.
  const Framing f = it->second.back();
  it->second.pop_back();
  view.setView(f.target, f.direction, f.up);
  view.setFieldHeight(f.height);
  return true;
}

// A zoom is the drawing's: its stored view and its extents follow, so that a drawing zoomed
// without a window (a batch run) keeps what it was zoomed to.
void keepInDrawing(const CVyView& view, OdDbDatabase* db)
{
  // To be called after the view has changed; called earlier it would store the old framing.
  CVyDisplayDevice::StoreView(view, db);
  CVyDisplayDevice::StoreDrawingExtents(db);
}

// The window picked is a rectangle on the screen: in a turned view the box its two corners span
// in the drawing would show more than was framed.
void zoomToWindow(CVyView& view, const OdGePoint3d& first, const OdGePoint3d& second)
{
  const OdGeMatrix3d toEye = view.worldToEye();
  const OdGePoint3d a = toEye * first, b = toEye * second;
  const double w = std::fabs(b.x - a.x), h = std::fabs(b.y - a.y);
  // A view without a device size is treated as square, which also avoids dividing by zero.
  const double aspect = view.deviceWidth() > 0 && view.deviceHeight() > 0
                          ? double(view.deviceWidth()) / view.deviceHeight()
                          : 1.0;
  // The larger need wins, so the whole window fits. On an 800 by 400 device the aspect is 2; a
  // window 10 wide and 4 high gives max(4, 10 / 2) = 5, and a field 5 high shows the full width of
  // 10.
  const double height = std::max(h, w / aspect);
  // The middle is taken in eye coordinates at depth 0, so the depths of the two picked points play
  // no part in the new target.
  const OdGePoint3d centre = view.eyeToWorld() * OdGePoint3d((a.x + b.x) / 2, (a.y + b.y) / 2, 0.0);
  view.setView(centre, view.viewDir(), view.upVector());
  // Two equal corners give a height of 0: the view is then centred on that point and keeps its
  // field height.
  if (height > 0.0 && std::isfinite(height))
    view.setFieldHeight(height);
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
      text(io->getString(L"Enter a scale factor (nX or nXP), or [All/Extents/Window/Previous] <Extents>: "))
        .trimmed();
    // Fit is what a middle-button double click asks for: the drawing's extents.
    if (answer.isEmpty() || isOption(answer, "A", "All") || isOption(answer, "E", "Extents") ||
        isOption(answer, "FIT", "FIT")) {
      rememberFraming(*view);
      CVyDisplayDevice::ZoomToDrawingExtents(*view, databaseOf(context));
      keepInDrawing(*view, databaseOf(context));
      return RTNORM;
    }
    if (isOption(answer, "P", "Previous")) {
      if (!restoreFraming(*view))
        say(io, QStringLiteral("No previous view saved."));
      else
        keepInDrawing(*view, databaseOf(context));
      return RTNORM;
    }
    if (isOption(answer, "W", "Window")) {
      // Both corners are read before anything is remembered, so a cancel that throws here leaves
      // the history and the view as they were.
      const OdGePoint3d first = io->getPoint(L"Specify first corner: ");
      const OdGePoint3d second = io->getPoint(L"Specify opposite corner: ", 0, &first);
      rememberFraming(*view);
      zoomToWindow(*view, first, second);
      keepInDrawing(*view, databaseOf(context));
      return RTNORM;
    }
    // A scale: the input engine reads it as the user typed it.
    double scale = 0.0;
    // Tried after the keywords, so an answer that names an option is not read as a scale. If this
    // fails too, the user is told what is accepted and the loop asks again.
    if (engine->GetZoomScale(&scale, CVyString(answer), view) == RTNORM) {
      rememberFraming(*view);
      view->Zoom(scale);
      keepInDrawing(*view, databaseOf(context));
      return RTNORM;
    }
    say(io, QStringLiteral("Requires a scale factor (nX or nXP) or an option keyword."));
  }
}

// Starts the pan and returns at once, without a prompt. A locked view is left alone silently,
// unlike in Pan, which tells the user.
int PanInternal(OdEdCommandContext* context)
{
  CVyDocument* document = documentOf(context);
  // The cast gives null for another kind of input object as well as for a null one, so the check
  // below covers both.
  auto* manager = document ? dynamic_cast<CVyInputPointManagerImpl*>(document->GetVyUserIO()) : nullptr;
  CVyView* view = document ? document->GetActiveVyView() : nullptr;
  if (!manager || !view)
    return RTERROR;
  // The pan follows the pointer until the middle button is released.
  if (!view->IsPanLocked())
    manager->BeginPan();
  return RTNORM;
}

int Pan(OdEdCommandContext* context)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  CVyDocument* document = documentOf(context);
  auto* manager = document ? dynamic_cast<CVyInputPointManagerImpl*>(document->GetVyUserIO()) : nullptr;
  CVyView* view = document ? document->GetActiveVyView() : nullptr;
  if (!io || !manager || !view)
    return RTERROR;
  if (view->IsPanLocked()) {
    say(io, QStringLiteral("This view cannot be panned."));
    return RTNORM;
  }
  // Left drags pan until Enter or Escape ends the command, also when Escape throws.
  struct DragPan
  {
    CVyInputPointManagerImpl* manager;
    ~DragPan() { manager->SetDragPan(false); }
  } dragPan{manager};
  // Switched on after the guard exists, so every way out from here on switches it off again.
  manager->SetDragPan(true);
  // The answer is ignored; the prompt keeps the command open while the user drags.
  io->getString(L"Press ESC or ENTER to exit. ");
  return RTNORM;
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

// The clean screen: the drawing alone, toolbars and palettes hidden, until it is left again.
int CleanScreen(OdEdCommandContext*, bool on)
{
  CVySystemServices* hub = GetVySystemServices();
  CVyUI* ui = hub ? hub->GetVyUI() : nullptr;
  if (!ui)
    return RTERROR;
  ui->SetCleanScreenState(on);
  return RTNORM;
}

namespace
{
// Shaded modes other than Flat and Gouraud share the name "Shaded". It can appear as the current
// mode in the prompt, though it is not among the options offered.
const char* modeName(int mode)
{
  switch (mode) {
  case vyshading::kFlat:
    return "Flat";
  case vyshading::kGouraud:
    return "Gouraud";
  default:
    return vyshading::IsShaded(mode) ? "Shaded" : "2D wireframe";
  }
}
} // namespace

int ShadeMode(OdEdCommandContext* context)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  OdDbDatabase* db = databaseOf(context);
  CVyDocument* document = documentOf(context);
  if (!io || !db)
    return RTERROR;
  const CVyView* view = document ? document->GetActiveVyView() : nullptr;
  // On a sheet the mode is the floating viewport's that is worked in; the sheet's own space is
  // drawn as it is printed.
  OdDbViewportPtr floating;
  // Past the checks below exactly one of floating and record is set, and the write at the end
  // relies on that.
  OdDbViewportTableRecordPtr record;
  if (!db->getTILEMODE() || (view && view->IsPaperSpaceView())) {
    floating = CurrentFloatingViewport(db);
    if (floating.isNull()) {
      say(io, QStringLiteral("SHADEMODE works in model space only; type MSPACE to work inside a viewport of "
                             "this sheet, or switch to the Model tab."));
      return RTNORM;
    }
  } else {
    record = OdDbViewportTableRecord::cast(db->activeViewportId().openObject());
    if (record.isNull()) {
      say(io, QStringLiteral("The drawing has no current viewport to shade."));
      return RTNORM;
    }
  }
  // In model space the view may be null here, so the mode is asked for with the database as well.
  const int current = floating.isNull() ? vyshading::ViewMode(view, db) : int(floating->renderMode());
  // -1 stands for no valid answer yet. Enter takes the current mode, which ends the loop and
  // leaves the drawing unwritten.
  int mode = -1;
  while (mode < 0) {
    const QString prompt =
      QStringLiteral("Enter option [2D wireframe/Flat/Gouraud] <%1>: ").arg(QLatin1String(modeName(current)));
    const QString answer = text(io->getString(OdString(prompt.toStdWString().c_str()))).trimmed();
    if (answer.isEmpty())
      mode = current;
    else if (isOption(answer, "2D", "2D wireframe") || isOption(answer, "2", "2DWIREFRAME"))
      mode = vyshading::k2DWireframe;
    else if (isOption(answer, "F", "Flat"))
      mode = vyshading::kFlat;
    else if (isOption(answer, "G", "Gouraud"))
      mode = vyshading::kGouraud;
    else
      say(io, QStringLiteral("Invalid option keyword: \"%1\". Enter 2D, Flat or Gouraud.").arg(answer));
  }
  if (mode != current) {
    if (!floating.isNull()) {
      // The object must be open for writing before the mode is set; it goes back to read access
      // straight after.
      floating->upgradeOpen();
      floating->setRenderMode(static_cast<OdInt16>(mode));
      floating->downgradeOpen();
    } else {
      record->upgradeOpen();
      record->setRenderMode(static_cast<OdInt16>(mode));
      record->downgradeOpen();
    }
  }
  // Redraws even if the mode stayed the same; without a display device the stored mode still
  // stands.
  if (auto* device = document ? dynamic_cast<CVyDisplayDevice*>(document->GetVyDisplayDevice()) : nullptr)
    device->InvalidateAllViewports();
  return RTNORM;
}

// CleanScreen takes a second argument, so these two give it the context-only form the other
// commands have.
int CleanScreenOn(OdEdCommandContext* context) { return CleanScreen(context, true); }
int CleanScreenOff(OdEdCommandContext* context) { return CleanScreen(context, false); }
} // namespace vycommands
