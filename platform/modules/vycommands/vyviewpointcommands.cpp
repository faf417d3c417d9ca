/*
 * Turns the active view to a new direction and fits the drawing into it again. Both commands get
 * the input, database and view first, and a paper space view is turned away before a question is
 * asked. They then read answers in a loop until one gives a direction, typed or looked up in a
 * table, or an empty first answer ends the command with the view as it was. The direction goes to
 * one shared helper, which turns the view, zooms, stores the result in the database and has the
 * viewports redrawn.
 */
#include "vyviewpointcommands.h"

#include <cmath>

#include "Ge/GeExtents3d.h"
#include "Ge/GeMatrix3d.h"

#include "cvydisplaydevice.h"
#include "cvydocument.h"
#include "cvyview.h"
#include "vycommandsupport.h"

namespace vycommands
{
namespace
{
QString text(const OdString& value) { return QString::fromStdWString(value.str()); }

// The view looks from the view point towards the target, the drawing's Z upwards on the screen
// (Y where it looks straight along Z), and takes in the whole drawing, as the point moved it.
void lookFrom(CVyView& view, CVyDocument* document, OdDbDatabase* db, const OdGeVector3d& from)
{
  // Points from the target to the viewer, so 0,0,1 looks down. Callers must not pass a vector of
  // zero length, which has no direction to normalize.
  const OdGeVector3d dir = from.normal();
  // Z less its part along dir, which leaves it square to the line of sight. From 1,1,1 this gives
  // -1/3,-1/3,2/3.
  OdGeVector3d up = OdGeVector3d::kZAxis - dir * dir.dotProduct(OdGeVector3d::kZAxis);
  // For 0,0,1 and 0,0,-1 nothing is left of Z, and a zero vector cannot serve as the up direction.
  if (up.length() < 1e-9)
    up = OdGeVector3d::kYAxis;
  view.setView(view.target(), dir, up.normal());
  // The drawing's box as the view sees it, with a margin of a twentieth each side.
  OdGeExtents3d all;
  // When no extents are found the view still turns, but is not zoomed.
  if (CVyDisplayDevice::DrawingExtents(db, all)) {
    view.ZoomToBox(all.minPoint(), all.maxPoint());
    if (!(all.maxPoint() - all.minPoint()).isZeroLength())
      view.Zoom(1.0 / 1.1);
  }
  // Stored after the zoom, so that the database gets the final direction and size together.
  CVyDisplayDevice::StoreView(view, db);
  if (auto* device = dynamic_cast<CVyDisplayDevice*>(document->GetVyDisplayDevice()))
    device->InvalidateAllViewports();
}

// The view of the active document, or null with the reason said.
CVyView* activeView(OdEdCommandContext* context, OdEdUserIO* io, CVyDocument*& document)
{
  // The document is handed back through the reference; it is not null whenever a view is returned.
  document = documentOf(context);
  CVyView* view = document ? document->GetActiveVyView() : nullptr;
  if (io && view && view->IsPaperSpaceView()) {
    say(io, QStringLiteral("A sheet is seen from above: type MSPACE to work inside one of its viewports, or "
                           "switch to the Model tab."));
    return nullptr;
  }
  return view;
}

// A direction from the target to the viewer; it need not have unit length, as lookFrom normalizes
// it.
struct Preset
{
  const char* shortName;
  const char* name;
  double x, y, z;
};
// The six views square to the drawing's axes and the four isometric ones from above.
const Preset kPresets[] = {
  {"T", "Top", 0, 0, 1},    {"B", "Bottom", 0, 0, -1}, {"F", "Front", 0, -1, 0},   {"BA", "Back", 0, 1, 0},
  {"L", "Left", -1, 0, 0},  {"R", "Right", 1, 0, 0},   {"SW", "SWiso", -1, -1, 1}, {"SE", "SEiso", 1, -1, 1},
  {"NE", "NEiso", 1, 1, 1}, {"NW", "NWiso", -1, 1, 1},
};

// The whole short or full name must match, in either case: "b" is Bottom, "ba" is Back and "bac"
// finds nothing. The result points into the table and is not to be freed.
const Preset* presetNamed(QString answer)
{
  // A leading underscore names the option in English whatever the language.
  if (answer.startsWith(QLatin1Char('_')))
    answer.remove(0, 1);
  for (const Preset& p : kPresets)
    if (answer.compare(QLatin1String(p.shortName), Qt::CaseInsensitive) == 0 ||
        answer.compare(QLatin1String(p.name), Qt::CaseInsensitive) == 0)
      return &p;
  return nullptr;
}
} // namespace

int ViewPoint(OdEdCommandContext* context)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  OdDbDatabase* db = databaseOf(context);
  CVyDocument* document = nullptr;
  CVyView* view = activeView(context, io, document);
  if (!io || !db || !view)
    return RTERROR;
  // Read once: the view does not change until an answer is accepted, so a repeated prompt shows
  // the same default.
  const OdGeVector3d now = view->viewDir();
  for (;;) {
    const QString prompt = QStringLiteral("Specify a view point <%1,%2,%3>: ")
                             .arg(now.x, 0, 'g', 6)
                             .arg(now.y, 0, 'g', 6)
                             .arg(now.z, 0, 'g', 6);
    const QString answer = text(io->getString(OdString(prompt.toStdWString().c_str()))).trimmed();
    if (answer.isEmpty())
      return RTNORM;
    const QStringList parts = answer.split(QLatin1Char(','));
    bool ok = parts.size() == 3;
    double v[3] = {0, 0, 0};
    for (int i = 0; ok && i < 3; ++i) {
      v[i] = parts[i].trimmed().toDouble(&ok);
      // The limit keeps the squares in length() finite: 1e100 squared is 1e200, while 1e200
      // squared would overflow a double.
      ok = ok && std::isfinite(v[i]) && std::fabs(v[i]) <= 1e100;
    }
    const OdGeVector3d from(v[0], v[1], v[2]);
    if (ok && from.length() > 1e-12) {
      lookFrom(*view, document, db, from);
      return RTNORM;
    }
    // If ok still holds here, three numbers were read but their vector is too short to give a
    // direction.
    refuse(context, io,
           ok ? QStringLiteral("The view point cannot be the origin: give a direction such as 1,1,1.")
              : QStringLiteral("Requires a view point as three numbers x,y,z."));
  }
}

int ViewPresets(OdEdCommandContext* context)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  OdDbDatabase* db = databaseOf(context);
  CVyDocument* document = nullptr;
  CVyView* view = activeView(context, io, document);
  if (!io || !db || !view)
    return RTERROR;
  for (;;) {
    QString answer =
      text(io->getString(
             L"Enter an option [Orthographic/Top/Bottom/Front/BAck/Left/Right/SWiso/SEiso/NEiso/NWiso]: "))
        .trimmed();
    if (answer.isEmpty())
      return RTNORM;
    const QString bare = answer.startsWith(QLatin1Char('_')) ? answer.mid(1) : answer;
    if (bare.compare(QLatin1String("O"), Qt::CaseInsensitive) == 0 ||
        bare.compare(QLatin1String("Orthographic"), Qt::CaseInsensitive) == 0)
      answer = text(io->getString(L"Enter an option [Top/Bottom/Front/BAck/Left/Right] <Top>: ")).trimmed();
    // An empty answer can only come from the second question, since the first has returned on one
    // already.
    if (answer.isEmpty())
      answer = QStringLiteral("Top");
    // The second answer is looked up in the same table, so an isometric name is accepted there
    // too.
    if (const Preset* p = presetNamed(answer)) {
      lookFrom(*view, document, db, OdGeVector3d(p->x, p->y, p->z));
      return RTNORM;
    }
    refuse(context, io, QStringLiteral("Invalid option keyword: \"%1\".").arg(answer));
  }
}

void addViewPointCommands(const OdString& group, std::vector<OdSmartPtr<VyModuleCommand>>& list)
{
  list.push_back(VyModuleCommand::create(group, L"_VPOINT", ViewPoint, 0));
  list.push_back(VyModuleCommand::create(group, L"_-VIEW", ViewPresets, 0));
}
} // namespace vycommands
