/*
 * Implements the database entities that show a custom block's parameters, grips and actions while
 * the block is edited. A parameter kind sets up its lists in the constructor and corrects points
 * and labels as they are stored. When drawn, it calls the shared viewport drawing, which has the
 * kind append label dimensions, styles them from the database and lets each draw itself; the kind
 * then adds its own symbols. Grips and parameters store each other's ids, so erasing a grip also
 * clears its slot in the parameter. Drawing files are read and written base class first, with both
 * sides in the same order.
 */
#include "VyDbCustBlockEntities.h"

#include "Custblocks/Database/VyCustBlockHostVars.h"
#include "Custblocks/graphics/VyCustBlockMarkers.h"
#include "Custblocks/Database/VyCustBlockParameter.h"
#include "Custblocks/Database/VyCustBlockUtilsImpl.h"
#include "Custblocks/Database/VyDbCustBlockGraph.h"
#include "Custblocks/graphics/VyGiCustBlock.h"

#include "DbDatabase.h"
#include "DbFiler.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeLineSeg3d.h"
#include "Ge/GeMatrix3d.h"
#include "Gi/GiWorldDraw.h"
#include "OdError.h"
#include "RxObjectImpl.h"
#include "cvyhostappservices.h"
#include "cvyutils.h"

#include <cmath>

// Bases, grips and actions: the block editor's classes, erasable, no proxy warning.
#define VY_CUSTBLOCK_EDITOR_MEMBERS(ClassName, ParentClass, RegName, DxfName, DOCREATE)                    \
  ODRX_DEFINE_RTTI_MEMBERS(ClassName, ParentClass)                                                       \
  OdRxObjectPtr ClassName::pseudoConstructor() { return OdRxObjectPtr(DOCREATE); }                       \
  ODRX_DEFINE_INIT_MEMBERS(ClassName, ParentClass, RegName, &ClassName::pseudoConstructor, 25, 55, 1153, \
                           DxfName, "VYDBCB Classes", 128)

// The parameter kinds: filed as 2018 drawings' custom entities, every edit allowed.
#define VY_CUSTBLOCK_KIND_MEMBERS(ClassName, ParentClass, DxfName, ElementName)                             \
  ODRX_DEFINE_MEMBERS_EX(ClassName, ParentClass, NEWOBJ_CONSTR, 33, 4, 3071, DxfName,                     \
                         #ClassName " | Description: " ElementName " entity", 0)

// With nullptr the pseudo-constructor hands out no object, so this class serves only as a base.
// The grips below pass a constructor and can be created from a file.
VY_CUSTBLOCK_EDITOR_MEMBERS(CVyDbCustBlockGripEntity, CVyDbCustBlockEntity, "VyDbCustBlockGripEntity",
                            "VY_BLOCK_GRIP_ENTITY", nullptr)
#define VY_GRIP(Name, Dxf) \
  VY_CUSTBLOCK_EDITOR_MEMBERS(CVyDbCustBlock##Name, CVyDbCustBlockGripEntity, "VyDbCustBlock" #Name, Dxf, \
                              NEWOBJ_CONSTR(CVyDbCustBlock##Name))
VY_GRIP(BaseGripEntity, "VY_BLOCK_BASE_GRIP_ENTITY")
VY_GRIP(PolarGripEntity, "VY_BLOCK_POLAR_GRIP_ENTITY")
VY_GRIP(XYGripEntity, "VY_BLOCK_XY_GRIP_ENTITY")
VY_GRIP(LinearGripEntity, "VY_BLOCK_LINEAR_GRIP_ENTITY")
VY_GRIP(RotationGripEntity, "VY_BLOCK_ROTATION_GRIP_ENTITY")
VY_GRIP(AlignmentGripEntity, "VY_BLOCK_ALIGNMENT_GRIP_ENTITY")
VY_GRIP(FlipGripEntity, "VY_BLOCK_FLIP_GRIP_ENTITY")
VY_GRIP(VisibilityGripEntity, "VY_BLOCK_VISIBILITY_GRIP_ENTITY")
VY_GRIP(LookupGripEntity, "VY_BLOCK_LOOKUP_GRIP_ENTITY")

VY_CUSTBLOCK_EDITOR_MEMBERS(CVyDbCustBlock1PointParameterEntity, CVyDbCustBlockParameterEntity,
                            "VyDbCustBlock1PointParameterEntity", "VY_BLOCK_1POINT_PARAMETER_ENTITY",
                            NEWOBJ_CONSTR(CVyDbCustBlock1PointParameterEntity))
VY_CUSTBLOCK_EDITOR_MEMBERS(CVyDbCustBlock2PointParameterEntity, CVyDbCustBlockParameterEntity,
                            "VyDbCustBlock2PointParameterEntity", "VY_BLOCK_2POINT_PARAMETER_ENTITY",
                            NEWOBJ_CONSTR(CVyDbCustBlock2PointParameterEntity))

VY_CUSTBLOCK_KIND_MEMBERS(CVyDbCustBlockPointParameterEntity, CVyDbCustBlockParameterEntity,
                          "CUSTBLOCKPOINTPARAMETERENTITY", "VyCustBlockPointParameter")
VY_CUSTBLOCK_KIND_MEMBERS(CVyDbCustBlockLinearParameterEntity, CVyDbCustBlock2PointParameterEntity,
                          "CUSTBLOCKLINEARPARAMETERENTITY", "VyCustBlockLinearParameter")
VY_CUSTBLOCK_KIND_MEMBERS(CVyDbCustBlockPolarParameterEntity, CVyDbCustBlock2PointParameterEntity,
                          "CUSTBLOCKPOLARPARAMETERENTITY", "VyCustBlockPolarParameter")
VY_CUSTBLOCK_KIND_MEMBERS(CVyDbCustBlockRotationParameterEntity, CVyDbCustBlockParameterEntity,
                          "CUSTBLOCKROTATIONPARAMETERENTITY", "VyCustBlockRotationParameter")
VY_CUSTBLOCK_KIND_MEMBERS(CVyDbCustBlockXYParameterEntity, CVyDbCustBlockParameterEntity,
                          "CUSTBLOCKXYPARAMETERENTITY", "VyCustBlockXYParameter")
VY_CUSTBLOCK_KIND_MEMBERS(CVyDbCustBlockFlipParameterEntity, CVyDbCustBlockParameterEntity,
                          "CUSTBLOCKFLIPPARAMETERENTITY", "VyCustBlockFlipParameter")
VY_CUSTBLOCK_KIND_MEMBERS(CVyDbCustBlockVisibilityParameterEntity, CVyDbCustBlock1PointParameterEntity,
                          "CUSTBLOCKVISIBILITYPARAMETERENTITY", "VyCustBlockVisibilityParameter")
VY_CUSTBLOCK_KIND_MEMBERS(CVyDbCustBlockLookupParameterEntity, CVyDbCustBlock1PointParameterEntity,
                          "CUSTBLOCKLOOKUPPARAMETERENTITY", "VyCustBlockLookupParameter")
VY_CUSTBLOCK_KIND_MEMBERS(CVyDbCustBlockBasePointParameterEntity, CVyDbCustBlock1PointParameterEntity,
                          "CUSTBLOCKBASEPOINTPARAMETERENTITY", "VyCustBlockBasePointParameter")
VY_CUSTBLOCK_KIND_MEMBERS(CVyDbCustBlockAlignmentParameterEntity, CVyDbCustBlockParameterEntity,
                          "CUSTBLOCKALIGNMENTPARAMETERENTITY", "VyCustBlockAlignmentParameter")

VY_CUSTBLOCK_EDITOR_MEMBERS(CVyDbCustBlockBaseOverrideActionEntity, CVyDbCustBlockActionEntity,
                            "VyDbCustBlockBaseOverrideActionEntity", "VY_BLOCK_BASE_OVERRIDE_ACTION_ENTITY",
                            nullptr)
#define VY_ACTION(Name, Parent, Dxf) \
  VY_CUSTBLOCK_EDITOR_MEMBERS(CVyDbCustBlock##Name, Parent, "VyDbCustBlock" #Name, Dxf, \
                              NEWOBJ_CONSTR(CVyDbCustBlock##Name))
VY_ACTION(MoveActionEntity, CVyDbCustBlockActionEntity, "VY_BLOCK_MOVE_ACTION_ENTITY")
VY_ACTION(StretchActionEntity, CVyDbCustBlockActionEntity, "VY_BLOCK_STRETCH_ACTION_ENTITY")
VY_ACTION(PolarStretchActionEntity, CVyDbCustBlockActionEntity, "VY_BLOCK_POLAR_STRETCH_ACTION_ENTITY")
VY_ACTION(ArrayActionEntity, CVyDbCustBlockActionEntity, "VY_BLOCK_ARRAY_ACTION_ENTITY")
VY_ACTION(FlipActionEntity, CVyDbCustBlockActionEntity, "VY_BLOCK_FLIP_ACTION_ENTITY")
VY_ACTION(LookupActionEntity, CVyDbCustBlockActionEntity, "VY_BLOCK_LOOKUP_ACTION_ENTITY")
VY_ACTION(ScaleActionEntity, CVyDbCustBlockBaseOverrideActionEntity, "VY_BLOCK_SCALE_ACTION_ENTITY")
VY_ACTION(RotateActionEntity, CVyDbCustBlockBaseOverrideActionEntity, "VY_BLOCK_ROTATE_ACTION_ENTITY")

namespace
{
OdCmColor rgb(OdUInt8 r, OdUInt8 g, OdUInt8 b)
{
  OdCmColor c;
  c.setRGB(r, g, b);
  return c;
}

OdCmColor blue() { return rgb(0, 0, 255); }
OdCmColor aci5() { return oddbColorOfIndex(5); }

// Size of the parameter symbols from the host's setting, or 12 when no host services are
// available.
double symbolSize()
{
  const CVyHostAppServices* app = VyCustBlockHostVars::AppServices();
  return app ? app->getBPARAMETERSIZE() : 12.0;
}

// Halved as whole numbers, so a size of 12 gives 6 and 15 gives 7.
double halfSymbol() { return static_cast<double>(static_cast<int>(symbolSize()) / 2); }

// Grows with the symbols, in whole steps: a size of 12 gives 8, and 10 gives 7 (6.67 rounded).
double dotSpacing() { return std::round(symbolSize() / 1.5); }

// Without host services the text counts as horizontal.
bool horizontalText()
{
  const CVyHostAppServices* app = VyCustBlockHostVars::AppServices();
  return !app || app->getBPTEXTHORIZONTAL() != 0;
}

OdString labelPrefix()
{
  const CVyHostAppServices* app = VyCustBlockHostVars::AppServices();
  return CVyCustBlockUtilsImpl::GetParameterMTextPrefix(app ? app->getBPARAMETERFONT() : OdString());
}

void dottedLine(OdGiViewportDraw* draw, const OdCmColor& color, const OdGePoint3d& a, const OdGePoint3d& b)
{
  VyGiCustBlock::DrawDottedCurve(draw, color, OdGeLineSeg3d(a, b), dotSpacing());
}

OdCmColor colorOfText(const OdString& text, const OdCmColor& fallback)
{
  return CVyUtils::ConvertStringToColor(QString::fromWCharArray(text.c_str()), fallback);
}

// The unit normal of the line of two points in the XY plane, or false when it has none.
bool lineNormal(const OdGePoint3d& p0, const OdGePoint3d& p1, OdGeVector3d& n)
{
  const OdGeVector3d d = p1 - p0;
  // Equal points, or a line straight along Z, would make the cross product below zero, and that
  // can't be made a unit vector.
  if (d.isZeroLength() || d.isParallelTo(OdGeVector3d::kZAxis))
    return false;
  // For a line along +X this is -Y, so a label above the line has a negative distance. Callers
  // multiply the distance by this same vector, which brings the label back to its own side.
  n = d.crossProduct(OdGeVector3d::kZAxis).normal();
  return true;
}

// Fills in only the geometry and the label text. Colour, precision and text size come later from
// ApplyDimension.
std::shared_ptr<CVyCustBlockLabelDimension> aligned(const OdGePoint3d& a, const OdGePoint3d& b,
                                                    const OdGePoint3d& through, const OdString& text)
{
  auto dim = std::make_shared<CVyCustBlockLabelDimension>();
  dim->kind = CVyCustBlockLabelDimension::kAligned;
  dim->points.append(a);
  dim->points.append(b);
  dim->linePoint = through;
  dim->labelText = text;
  return dim;
}

// Decimals are limited to 0 to 8 and trailing zeros stay: 2.5 with 4 decimals becomes "2.5000".
OdString formatNumber(double value, int decimals)
{
  return OdString(QString::number(value, 'f', std::max(0, std::min(decimals, 8))).toStdWString().c_str());
}

void textAt(OdGiViewportDraw* draw, const OdGePoint3d& at, const OdGeVector3d& direction, double height,
            const OdString& text)
{
  // Written as a negated comparison so that a height that isn't a number is turned away as well.
  if (text.isEmpty() || !(height > 0.0))
    return;
  draw->geometry().text(at, OdGeVector3d::kZAxis, direction, height, 1.0, 0.0, text);
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Label dimensions

double CVyCustBlockLabelDimension::Measurement() const
{
  // The distance between the measured points themselves; where the label stands has no effect.
  if (kind == kAligned && points.size() >= 2)
    return points[0].distanceTo(points[1]);
  // An ordinate label shows a single coordinate of the point, the X or the Y value.
  if (kind == kOrdinate && points.size() >= 1)
    return usingXAxis ? points[0].x : points[0].y;
  if (kind == kAngular && points.size() >= 3) {
    const OdGeVector3d a = points[1] - points[0], b = points[2] - points[0];
    if (a.isZeroLength() || b.isZeroLength())
      return 0.0;
    // Measured counterclockwise around Z, from 0 up to a full turn. From +X to -Y this is 270
    // degrees, not 90, so the order of the two points matters.
    double angle = a.angleTo(b, OdGeVector3d::kZAxis);
    return angle * 180.0 / M_PI;
  }
  return 0.0;
}

// Puts the measured value in place of each "<>" in the label. With 2 decimals and a length of 2.5,
// "D=<>" becomes "D=2.50". An empty label shows the value alone, and a label without "<>" is shown
// as it is. Angles use their own precision and get a degree sign.
OdString CVyCustBlockLabelDimension::ShownText() const
{
  const bool angular = kind == kAngular;
  const OdString value = formatNumber(Measurement(), angular ? dimadec : dimdec) + (angular ? L"\u00b0" : L"");
  QString shown = QString::fromWCharArray((labelText.isEmpty() ? OdString(L"<>") : labelText).c_str());
  shown.replace(QStringLiteral("<>"), QString::fromWCharArray(value.c_str()));
  return OdString(shown.toStdWString().c_str());
}

// Draws the lines of the kind first and the text last. When the points can't form the figure, for
// example when two of them coincide, the lines are left out and the text still appears at
// linePoint.
void CVyCustBlockLabelDimension::Draw(OdGiViewportDraw* draw) const
{
  if (!draw)
    return;
  OdGiSubEntityTraits& traits = draw->subEntityTraits();
  traits.setTrueColor(color.entityColor());
  traits.setFillType(kOdGiFillNever);
  traits.setLineWeight(OdDb::kLnWt000);
  const double height = TextHeight();
  const auto segment = [draw](const OdGePoint3d& a, const OdGePoint3d& b) {
    const OdGePoint3d pts[2] = {a, b};
    draw->geometry().polyline(2, pts);
  };
  OdGePoint3d textPoint = linePoint;
  OdGeVector3d along = OdGeVector3d::kXAxis;
  if (kind == kAligned && points.size() >= 2) {
    OdGeVector3d n;
    if (lineNormal(points[0], points[1], n)) {
      // Signed distance of the label from the measured line. Both ends are shifted by it, so the
      // dimension line runs parallel to the measured one and through linePoint.
      const double t = (linePoint - points[0]).dotProduct(n);
      const OdGePoint3d a = points[0] + n * t, b = points[1] + n * t;
      segment(points[0], a);
      segment(points[1], b);
      segment(a, b);
      textPoint = a + (b - a) / 2.0;
      // Text follows the line when it isn't forced horizontal or when it stands above the line;
      // otherwise it stays along X.
      if (!dimtih || dimtad)
        along = (b - a).normal();
    }
  } else if (kind == kOrdinate && points.size() >= 1) {
    segment(points[0], linePoint);
  } else if (kind == kAngular && points.size() >= 3) {
    const OdGeVector3d a = points[1] - points[0], b = points[2] - points[0];
    // linePoint sets only the radius here. The arc runs counterclockwise from the first arm to the
    // second, the same way Measurement counts.
    const double r = points[0].distanceTo(linePoint);
    if (!a.isZeroLength() && !b.isZeroLength() && r > 0.0) {
      draw->geometry().circularArc(points[0], r, OdGeVector3d::kZAxis, a, a.angleTo(b, OdGeVector3d::kZAxis));
      segment(points[0], points[0] + a.normal() * r);
      segment(points[0], points[0] + b.normal() * r);
    }
  }
  const OdString shown = ShownText();
  // Text is drawn from its start, so it is moved back by half its width, with a character taken as
  // 0.6 of the height: 4 characters of height 10 move back 12. Then it is raised half a height
  // above the line, or lowered by as much so that the line runs through its middle.
  const OdGePoint3d start = textPoint - along * (0.3 * height * shown.getLength()) +
                            OdGeVector3d::kZAxis.crossProduct(along) * (dimtad ? 0.5 * height : -0.5 * height);
  textAt(draw, start, along, height, shown);
}

// ---------------------------------------------------------------------------------------------
// Parameter entity drawing

bool CVyDbCustBlockParameterEntity::BuildDimension(CVyCustBlockLabelDimensionList& list, OdDbDatabase* db,
                                                   OdGiViewportDraw* draw) const
{
  // Last step for the kinds: they append their dimensions and then call this to have them styled.
  // An empty list means there is nothing to draw and gives false.
  if (!db || list.empty())
    return false;
  // All entries are checked before the first is styled, so a null one can't leave the list half
  // done.
  for (const auto& dim : list)
    if (!dim)
      return false;
  for (const auto& dim : list)
    ApplyDimension(dim.get(), db, draw);
  return true;
}

bool CVyDbCustBlockParameterEntity::ApplyDimension(CVyCustBlockLabelDimension* dim, OdDbDatabase* db,
                                                   OdGiViewportDraw* draw) const
{
  // Copies the display settings of the database into the dimension, so the label shows lengths and
  // angles with the drawing's own precision.
  if (!dim || !db)
    return false;
  dim->color = ParameterColor(blue());
  // Text that turns with its line is placed above it.
  if (!horizontalText())
    dim->dimtad = 1;
  dim->dimsah = false;
  dim->dimblk = L"_ClosedBlank";
  dim->dimatfit = 2;
  dim->dimlunit = db->getLUNITS();
  dim->dimaunit = db->getAUNITS();
  dim->dimdec = db->getLUPREC();
  dim->dimadec = db->getAUPREC();
  dim->dimzin = db->getDIMZIN();
  // The text height is a divisor in the scale below, so a zero or negative setting is replaced by
  // 0.18. With a pixel of 0.5 units the scale is 0.5 * 12 / 0.18 = 33.33, and 0.18 times that is 6
  // units, or 12 pixels.
  dim->dimtxt = db->getDIMTXT() > 0.0 ? db->getDIMTXT() : 0.18;
  dim->text = labelPrefix() + (dim->labelText.isEmpty() ? OdString(L"<>") : dim->labelText);
  if (!horizontalText()) {
    dim->dimtih = false;
    dim->dimtoh = false;
  }
  // The label stays 12 pixels high at every zoom.
  dim->dimscale = VyGiCustBlock::GetPixelSize(draw) * 12.0 / dim->dimtxt;
  return true;
}

// Starts with an empty list that the kind's own BuildDimension fills. When that returns false, no
// dimension is drawn at all.
bool CVyDbCustBlockParameterEntity::DrawDimension(OdDbDatabase* db, OdGiViewportDraw* draw) const
{
  if (!draw)
    return false;
  CVyCustBlockLabelDimensionList list;
  if (!BuildDimension(list, db, draw))
    return false;
  for (const auto& dim : list)
    dim->Draw(draw);
  return true;
}

// Plain label for kinds that show text without measuring anything; lead goes in front of the text.
// The label count is checked first, because position and text 0 are read below.
void CVyDbCustBlockParameterEntity::DrawTextLabel(OdGiViewportDraw* draw, const OdString& lead,
                                                  const OdCmColor& fallback) const
{
  if (GetLabelCount() < 1 || m_labelTexts.isEmpty())
    return;
  OdGiSubEntityTraits& traits = draw->subEntityTraits();
  traits.setTrueColor(ParameterColor(fallback).entityColor());
  traits.setLineWeight(OdDb::kLnWt000);
  textAt(draw, GetLabelPosition(0), OdGeVector3d::kXAxis, VyGiCustBlock::GetPixelSize(draw) * 12.0,
         lead + GetLabelText(0));
}

// Shared part of each kind's drawing. The label dimensions need only the database, while markers
// and the warning sign also need the graph and the parameter behind this entity, so each missing
// link ends the drawing early.
void CVyDbCustBlockParameterEntity::subViewportDraw(OdGiViewportDraw* draw) const
{
  if (!draw)
    return;
  OdDbDatabase* db = database();
  DrawDimension(db, draw);
  // When only the extents are wanted, the markers and the warning sign are left out and don't
  // enlarge them.
  if (!db || draw->regenType() == kOdGiForExtents)
    return;
  OdDbObjectPtr object = GetAssociatedGraph().isNull() ? OdDbObjectPtr() : GetAssociatedGraph().openObject();
  const CVyDbCustBlockGraph* graph = dynamic_cast<const CVyDbCustBlockGraph*>(object.get());
  if (!graph)
    return;
  CVyCustBlockElementPtr node = graph->GetNode(GetAssociatedElement());
  const CVyCustBlockParameter* parameter = CVyCustBlockParameter::cast(node.get()).get();
  if (!parameter)
    return;
  VyCustBlockMarkers::ExtractAndDrawMarkers(draw, graph, OdGeMatrix3d::kIdentity, GetAssociatedElement(), 0);
  // An invalid parameter gets an attention sign at its first point, provided it has one.
  if (!parameter->IsValidParameter() && !m_points.isEmpty())
    VyGiCustBlock::DrawFigure(draw, rgb(0, 0, 0), m_points[0], 16, VyGiCustBlock::kAttention);
}

// ---------------------------------------------------------------------------------------------
// Two-point base

CVyDbCustBlock2PointParameterEntity::CVyDbCustBlock2PointParameterEntity() { InitLists(2, 2, 1); }

// Keeps the label opposite the middle of the line. Of the given point only the distance from the
// line is used; its position along the line is dropped.
void CVyDbCustBlock2PointParameterEntity::SetLabelPosition(unsigned index, const OdGePoint3d& point)
{
  const OdArray<OdGePoint3d>& p = GetDefinitionPoints();
  OdGeVector3d n;
  // Fewer points than the kind's (a damaged drawing): the label is stored as given.
  if (index != 0 || p.size() < 2 || !lineNormal(p[0], p[1], n)) {
    StoreLabelPosition(index, point);
    return;
  }
  // For a line from (0,0) to (10,0) and a point (3,4), n is (0,-1) and t is -4, so the label is
  // stored at (5,4).
  const double t = (point - p[0]).dotProduct(n);
  StoreLabelPosition(0, p[0] + (p[1] - p[0]) / 2.0 + n * t);
}

// Places the icon beside the second point, as far from the line as the label. With a line from
// (0,0) to (10,0) and the label at (5,4) that is (10,4). If the line has no normal, the second
// point itself is used.
OdGePoint3d CVyDbCustBlock2PointParameterEntity::GetDefaultActivityIconPosition() const
{
  const OdArray<OdGePoint3d>& p = GetDefinitionPoints();
  if (p.size() < 2)
    return CVyDbCustBlockParameterEntity::GetDefaultActivityIconPosition();
  OdGeVector3d n;
  if (!lineNormal(p[0], p[1], n) || GetLabelCount() < 1)
    return p[1];
  const double t = (GetLabelPosition(0) - p[0]).dotProduct(n);
  return p[1] + n * t;
}

// ---------------------------------------------------------------------------------------------
// Kinds

CVyDbCustBlockPointParameterEntity::CVyDbCustBlockPointParameterEntity() { InitLists(1, 1, 1); }

void CVyDbCustBlockPointParameterEntity::subViewportDraw(OdGiViewportDraw* draw) const
{
  CVyDbCustBlockParameterEntity::subViewportDraw(draw);
}

CVyDbCustBlockLinearParameterEntity::CVyDbCustBlockLinearParameterEntity() { InitLists(2, 2, 1); }

bool CVyDbCustBlockLinearParameterEntity::IsBasePointStart() const
{
  assertReadEnabled();
  return m_baseIsStart;
}

// Compares before writing, as the other setters here do, so setting the same value needs no write
// access and doesn't mark the object as changed.
void CVyDbCustBlockLinearParameterEntity::SetIsBasePointStart(bool start)
{
  if (IsBasePointStart() == start)
    return;
  assertWriteEnabled();
  m_baseIsStart = start;
}

void CVyDbCustBlockLinearParameterEntity::subViewportDraw(OdGiViewportDraw* draw) const
{
  CVyDbCustBlockParameterEntity::subViewportDraw(draw);
  const OdArray<OdGePoint3d>& p = GetDefinitionPoints();
  if (!draw || p.size() < 2)
    return;
  const OdCmColor color = ParameterColor(aci5());
  // The base is either the first point or the middle of the line: from (0,0) to (10,0) the cross
  // stands at (0,0) or at (5,0).
  const OdGePoint3d base = m_baseIsStart ? p[0] : p[0] + (p[1] - p[0]) / 2.0;
  VyGiCustBlock::DrawFigure(draw, color, base, symbolSize(), VyGiCustBlock::kCross);
  VyGiCustBlock::DrawFigure(draw, color, p[1], halfSymbol(), VyGiCustBlock::kPlus);
}

OdResult CVyDbCustBlockLinearParameterEntity::dwgInFields(OdDbDwgFiler* filer)
{
  // The base class reads its part first, as dwgOutFields writes it. If that fails, the flag isn't
  // read, since the filer's position would no longer be known. A new field has to go at the same
  // place in both methods.
  const OdResult res = CVyDbCustBlock2PointParameterEntity::dwgInFields(filer);
  if (res != eOk)
    return res;
  m_baseIsStart = filer->rdBool();
  return eOk;
}

void CVyDbCustBlockLinearParameterEntity::dwgOutFields(OdDbDwgFiler* filer) const
{
  CVyDbCustBlock2PointParameterEntity::dwgOutFields(filer);
  filer->wrBool(m_baseIsStart);
}

CVyDbCustBlockPolarParameterEntity::CVyDbCustBlockPolarParameterEntity() { InitLists(2, 2, 2); }

void CVyDbCustBlockPolarParameterEntity::subViewportDraw(OdGiViewportDraw* draw) const
{
  CVyDbCustBlockParameterEntity::subViewportDraw(draw);
  const OdArray<OdGePoint3d>& p = GetDefinitionPoints();
  if (!draw || p.size() < 2)
    return;
  const OdCmColor color = ParameterColor(aci5());
  // The cross marks the base, which for this kind is the first point, and the smaller plus marks
  // the end point.
  VyGiCustBlock::DrawFigure(draw, color, p[0], symbolSize(), VyGiCustBlock::kCross);
  VyGiCustBlock::DrawFigure(draw, color, p[1], halfSymbol(), VyGiCustBlock::kPlus);
}

CVyDbCustBlockRotationParameterEntity::CVyDbCustBlockRotationParameterEntity() { InitLists(3, 3, 1); }

bool CVyDbCustBlockRotationParameterEntity::GetAngleDirection() const
{
  assertReadEnabled();
  return m_clockwise;
}

void CVyDbCustBlockRotationParameterEntity::SetAngleDirection(bool clockwise)
{
  if (GetAngleDirection() == clockwise)
    return;
  assertWriteEnabled();
  m_clockwise = clockwise;
}

void CVyDbCustBlockRotationParameterEntity::SetDefinitionPoints(const OdArray<OdGePoint3d>& points)
{
  CVyDbCustBlockParameterEntity::SetDefinitionPoints(points);
  // The base class has stored the points, and they are now corrected in place. With fewer than
  // three there is no angle point to correct.
  OdArray<OdGePoint3d>& p = Points();
  if (p.size() < 3)
    return;
  // The angle point keeps its direction on the circle through the radius point.
  const OdGeVector3d toAngle = p[2] - p[0];
  // With the centre at (0,0), the radius point at (5,0) and an angle point of (0,20), the angle
  // point becomes (0,5). One that lies on the centre has no direction and stays there.
  if (!toAngle.isZeroLength())
    p[2] = p[0] + toAngle.normal() * p[0].distanceTo(p[1]);
}

// Moves the label onto the middle of the swept angle and keeps its distance from the centre. When
// an arm has no length or runs along Z, there is no such middle, and the point is stored as given.
void CVyDbCustBlockRotationParameterEntity::SetLabelPosition(unsigned index, const OdGePoint3d& point)
{
  const OdArray<OdGePoint3d>& p = GetDefinitionPoints();
  if (index == 0 && p.size() >= 3) {
    const OdGeVector3d a = p[1] - p[0], b = p[2] - p[0];
    if (!a.isZeroLength() && !b.isZeroLength() && !a.isParallelTo(OdGeVector3d::kZAxis) &&
        !b.isParallelTo(OdGeVector3d::kZAxis)) {
      // With arms along +X and +Y theta is 90 degrees and the label goes to 45. Clockwise, 90 -
      // 360 gives -270, and half of that puts the label at -135, in the middle of the other arc.
      double theta = a.angleTo(b, OdGeVector3d::kZAxis);
      if (m_clockwise)
        theta -= 2.0 * M_PI;
      const double r = point.distanceTo(p[0]);
      StoreLabelPosition(0, p[0] + a.normal().rotateBy(theta / 2.0, OdGeVector3d::kZAxis) * r);
      return;
    }
  }
  StoreLabelPosition(index, point);
}

OdGePoint3d CVyDbCustBlockRotationParameterEntity::GetDefaultActivityIconPosition() const
{
  const OdArray<OdGePoint3d>& p = GetDefinitionPoints();
  if (p.isEmpty() || GetLabelCount() < 1)
    return CVyDbCustBlockParameterEntity::GetDefaultActivityIconPosition();
  // The icon stands on the label's circle, straight along +X from the centre: for a centre (0,0)
  // and a label at (3,4) that is (5,0).
  return p[0] + OdGeVector3d::kXAxis * p[0].distanceTo(GetLabelPosition(0));
}

void CVyDbCustBlockRotationParameterEntity::subViewportDraw(OdGiViewportDraw* draw) const
{
  CVyDbCustBlockParameterEntity::subViewportDraw(draw);
  const OdArray<OdGePoint3d>& p = GetDefinitionPoints();
  if (!draw || p.size() < 2)
    return;
  const OdCmColor color = ParameterColor(aci5());
  const double r = p[0].distanceTo(p[1]);
  // A radius of zero gives no circle, but the cross at the centre is still drawn.
  if (r > 0.0)
    VyGiCustBlock::DrawDottedCurve(draw, color, OdGeCircArc3d(p[0], OdGeVector3d::kZAxis, r), dotSpacing());
  VyGiCustBlock::DrawFigure(draw, color, p[0], symbolSize(), VyGiCustBlock::kCross);
}

OdResult CVyDbCustBlockRotationParameterEntity::dwgInFields(OdDbDwgFiler* filer)
{
  const OdResult res = CVyDbCustBlockParameterEntity::dwgInFields(filer);
  if (res != eOk)
    return res;
  m_clockwise = filer->rdBool();
  return eOk;
}

void CVyDbCustBlockRotationParameterEntity::dwgOutFields(OdDbDwgFiler* filer) const
{
  CVyDbCustBlockParameterEntity::dwgOutFields(filer);
  filer->wrBool(m_clockwise);
}

CVyDbCustBlockXYParameterEntity::CVyDbCustBlockXYParameterEntity() { InitLists(4, 4, 2); }

// Keeps the four points a rectangle. Points 0 and 1 are opposite corners, point 2 has the X of 1
// and the Y of 0, and point 3 the X of 0 and the Y of 1.
void CVyDbCustBlockXYParameterEntity::SetDefinitionPoints(const OdArray<OdGePoint3d>& points)
{
  // Has to be a copy, because the base call replaces the stored points and the comparison below
  // needs the earlier ones.
  const OdArray<OdGePoint3d> old = GetDefinitionPoints();
  CVyDbCustBlockParameterEntity::SetDefinitionPoints(points);
  OdArray<OdGePoint3d>& p = Points();
  if (p.size() < 4 || old.size() < 4)
    return;
  // A moved side corner carries the opposite corners with it.
  if (p[0].isEqualTo(old[0]) && p[1].isEqualTo(old[1])) {
    // With corners (0,0) and (10,5), moving point 2 to (12,1) gives point 0 as (0,1) and point 1
    // as (12,5). Point 3 stays at (0,5).
    p[0].y = p[2].y;
    p[1].x = p[2].x;
    p[0].x = p[3].x;
    p[1].y = p[3].y;
  }
  // The side corners are always worked out again from the main ones, so a main corner that moved
  // takes them along, and all share the height of point 0.
  p[2] = OdGePoint3d(p[1].x, p[0].y, p[0].z);
  p[3] = OdGePoint3d(p[0].x, p[1].y, p[0].z);
}

// Each label can move in one direction only: label 0 stays centred in X, label 1 in Y. With
// corners (0,0) and (10,6), label 0 at (3,-2) becomes (5,-2) and label 1 at (12,1) becomes (12,3).
void CVyDbCustBlockXYParameterEntity::SetLabelPosition(unsigned index, const OdGePoint3d& point)
{
  const OdArray<OdGePoint3d>& p = GetDefinitionPoints();
  OdGePoint3d at = point;
  if (p.size() >= 2) {
    if (index == 0)
      at.x = (p[0].x + p[1].x) / 2.0;
    else if (index == 1)
      at.y = (p[0].y + p[1].y) / 2.0;
  }
  StoreLabelPosition(index, at);
}

OdGePoint3d CVyDbCustBlockXYParameterEntity::GetDefaultActivityIconPosition() const
{
  const OdArray<OdGePoint3d>& p = GetDefinitionPoints();
  return p.size() >= 3 ? p[2] : CVyDbCustBlockParameterEntity::GetDefaultActivityIconPosition();
}

void CVyDbCustBlockXYParameterEntity::subViewportDraw(OdGiViewportDraw* draw) const
{
  CVyDbCustBlockParameterEntity::subViewportDraw(draw);
  const OdArray<OdGePoint3d>& p = GetDefinitionPoints();
  if (!draw || p.isEmpty())
    return;
  VyGiCustBlock::DrawFigure(draw, ParameterColor(aci5()), p[0], symbolSize(), VyGiCustBlock::kCross);
}

namespace
{
// Flip and alignment lines: the middle moves the whole line, an end its mirror end.
void keepMirrored(const OdArray<OdGePoint3d>& old, OdArray<OdGePoint3d>& p)
{
  // With fewer than three earlier or new points there is nothing to compare, and the points stay
  // as given.
  if (p.size() < 3 || old.size() < 3)
    return;
  if (!p[0].isEqualTo(old[0])) {
    const OdGeVector3d d = p[0] - old[0];
    if (p[1].isEqualTo(old[1]))
      p[1] += d;
    if (p[2].isEqualTo(old[1]))
      p[1] += d;
  }
  // Point 0 is the middle. If end 1 differs from before, end 2 becomes its mirror image: middle
  // (0,0) and end (3,1) give (-3,-1). Otherwise end 1 is worked out from end 2.
  if (!p[1].isEqualTo(old[1]))
    p[2] = p[0] + (p[0] - p[1]);
  else
    p[1] = p[0] + (p[0] - p[2]);
}
} // namespace

CVyDbCustBlockFlipParameterEntity::CVyDbCustBlockFlipParameterEntity() { InitLists(3, 3, 1); }

void CVyDbCustBlockFlipParameterEntity::SetDefinitionPoints(const OdArray<OdGePoint3d>& points)
{
  const OdArray<OdGePoint3d> old = GetDefinitionPoints();
  CVyDbCustBlockParameterEntity::SetDefinitionPoints(points);
  keepMirrored(old, Points());
}

void CVyDbCustBlockFlipParameterEntity::subViewportDraw(OdGiViewportDraw* draw) const
{
  CVyDbCustBlockParameterEntity::subViewportDraw(draw);
  const OdArray<OdGePoint3d>& p = GetDefinitionPoints();
  if (!draw || p.size() < 3)
    return;
  // The dotted line joins the two ends. The label is plain text, so no measured value is put into
  // it.
  dottedLine(draw, ParameterColor(blue()), p[1], p[2]);
  DrawTextLabel(draw, OdString(), blue());
}

CVyDbCustBlockVisibilityParameterEntity::CVyDbCustBlockVisibilityParameterEntity() { InitLists(1, 1, 1); }

// Text begins exactly at the label point, so the two leading spaces keep it a little to the right
// of that point.
void CVyDbCustBlockVisibilityParameterEntity::subViewportDraw(OdGiViewportDraw* draw) const
{
  CVyDbCustBlockParameterEntity::subViewportDraw(draw);
  if (draw)
    DrawTextLabel(draw, L"  ", blue());
}

CVyDbCustBlockLookupParameterEntity::CVyDbCustBlockLookupParameterEntity() { InitLists(1, 1, 1); }

void CVyDbCustBlockLookupParameterEntity::subViewportDraw(OdGiViewportDraw* draw) const
{
  CVyDbCustBlockParameterEntity::subViewportDraw(draw);
  if (draw)
    DrawTextLabel(draw, L"  ", blue());
}

CVyDbCustBlockBasePointParameterEntity::CVyDbCustBlockBasePointParameterEntity() { InitLists(1, 0, 0); }

void CVyDbCustBlockBasePointParameterEntity::subViewportDraw(OdGiViewportDraw* draw) const
{
  CVyDbCustBlockParameterEntity::subViewportDraw(draw);
  const OdArray<OdGePoint3d>& p = GetDefinitionPoints();
  if (!draw || p.isEmpty())
    return;
  VyGiCustBlock::DrawFigure(draw, ParameterColor(aci5()), p[0], symbolSize(), VyGiCustBlock::kCircledPlus);
}

CVyDbCustBlockAlignmentParameterEntity::CVyDbCustBlockAlignmentParameterEntity() { InitLists(3, 3, 0); }

bool CVyDbCustBlockAlignmentParameterEntity::IsPerpendicular() const
{
  assertReadEnabled();
  return m_perpendicular;
}

void CVyDbCustBlockAlignmentParameterEntity::SetPerpendicular(bool perpendicular)
{
  if (IsPerpendicular() == perpendicular)
    return;
  assertWriteEnabled();
  m_perpendicular = perpendicular;
}

void CVyDbCustBlockAlignmentParameterEntity::SetDefinitionPoints(const OdArray<OdGePoint3d>& points)
{
  const OdArray<OdGePoint3d> old = GetDefinitionPoints();
  CVyDbCustBlockParameterEntity::SetDefinitionPoints(points);
  keepMirrored(old, Points());
}

// An alignment parameter exists only as long as it has a grip. After the slot is stored, the
// entity erases itself unless some slot still holds a grip that can be opened. Callers must
// therefore expect it to be gone after clearing the last slot.
void CVyDbCustBlockAlignmentParameterEntity::SetGripEntityId(unsigned index, const OdDbObjectId& id)
{
  CVyDbCustBlockParameterEntity::SetGripEntityId(index, id);
  for (unsigned i = 0; i < GetGripCount(); ++i) {
    const OdDbObjectId slot = GetGripEntityId(i);
    if (!slot.isNull() && !slot.openObject(OdDb::kForRead).isNull())
      return;
  }
  // The entity may be open for reading only at this point, and erasing needs write access.
  if (!isWriteEnabled())
    upgradeOpen();
  erase(true);
}

void CVyDbCustBlockAlignmentParameterEntity::subViewportDraw(OdGiViewportDraw* draw) const
{
  CVyDbCustBlockParameterEntity::subViewportDraw(draw);
  const OdArray<OdGePoint3d>& p = GetDefinitionPoints();
  if (!draw || p.size() < 3)
    return;
  const OdCmColor color = ParameterColor(blue());
  // Draws the alignment line between the ends and a cross on its middle point.
  dottedLine(draw, color, p[1], p[2]);
  VyGiCustBlock::DrawFigure(draw, color, p[0], symbolSize(), VyGiCustBlock::kCross);
}

// ---------------------------------------------------------------------------------------------
// Label dimensions of the kinds

bool CVyDbCustBlockPointParameterEntity::BuildDimension(CVyCustBlockLabelDimensionList& list, OdDbDatabase* db,
                                                        OdGiViewportDraw* draw) const
{
  const OdArray<OdGePoint3d>& p = GetDefinitionPoints();
  if (!p.isEmpty() && GetLabelCount() >= 1) {
    auto dim = std::make_shared<CVyCustBlockLabelDimension>();
    dim->kind = CVyCustBlockLabelDimension::kOrdinate;
    dim->points.append(p[0]);
    dim->linePoint = GetLabelPosition(0);
    const OdGeVector3d v = dim->linePoint - p[0];
    // Shows the coordinate across the direction in which the label was pulled. A label offset of
    // (1,5) shows X, one of (5,1) shows Y, and equal offsets show X.
    dim->usingXAxis = v.x * v.x <= v.y * v.y;
    dim->labelText = GetLabelText(0);
    list.push_back(dim);
  }
  return CVyDbCustBlockParameterEntity::BuildDimension(list, db, draw);
}

namespace
{
// Shared by the linear and polar kinds: label 0 measures from the first point to the second. With
// a point or the label missing nothing is added, and the base class then reports false.
void twoPointLabel(const CVyDbCustBlockParameterEntity* e, CVyCustBlockLabelDimensionList& list)
{
  const OdArray<OdGePoint3d>& p = e->GetDefinitionPoints();
  if (p.size() >= 2 && e->GetLabelCount() >= 1)
    list.push_back(aligned(p[0], p[1], e->GetLabelPosition(0), e->GetLabelText(0)));
}
} // namespace

bool CVyDbCustBlockLinearParameterEntity::BuildDimension(CVyCustBlockLabelDimensionList& list, OdDbDatabase* db,
                                                         OdGiViewportDraw* draw) const
{
  twoPointLabel(this, list);
  return CVyDbCustBlockParameterEntity::BuildDimension(list, db, draw);
}

bool CVyDbCustBlockPolarParameterEntity::BuildDimension(CVyCustBlockLabelDimensionList& list, OdDbDatabase* db,
                                                        OdGiViewportDraw* draw) const
{
  twoPointLabel(this, list);
  return CVyDbCustBlockParameterEntity::BuildDimension(list, db, draw);
}

bool CVyDbCustBlockRotationParameterEntity::BuildDimension(CVyCustBlockLabelDimensionList& list,
                                                           OdDbDatabase* db, OdGiViewportDraw* draw) const
{
  const OdArray<OdGePoint3d>& p = GetDefinitionPoints();
  if (p.size() >= 3 && GetLabelCount() >= 1) {
    auto dim = std::make_shared<CVyCustBlockLabelDimension>();
    dim->kind = CVyCustBlockLabelDimension::kAngular;
    dim->points.append(p[0]);
    // The dimension counts counterclockwise, so the arms are swapped for a clockwise parameter.
    // With arms along +X and -Y the label then reads 90 degrees instead of 270.
    dim->points.append(m_clockwise ? p[2] : p[1]);
    dim->points.append(m_clockwise ? p[1] : p[2]);
    dim->linePoint = GetLabelPosition(0);
    dim->labelText = GetLabelText(0);
    list.push_back(dim);
  }
  return CVyDbCustBlockParameterEntity::BuildDimension(list, db, draw);
}

bool CVyDbCustBlockXYParameterEntity::BuildDimension(CVyCustBlockLabelDimensionList& list, OdDbDatabase* db,
                                                     OdGiViewportDraw* draw) const
{
  const OdArray<OdGePoint3d>& p = GetDefinitionPoints();
  if (p.size() >= 3 && GetLabelCount() >= 2) {
    // Label 0 measures along X from corner 0 to corner 2, and label 1 along Y from corner 2 to
    // corner 1. Corners (0,0) and (10,6) put point 2 at (10,0) and give 10 and 6.
    list.push_back(aligned(p[0], p[2], GetLabelPosition(0), GetLabelText(0)));
    list.push_back(aligned(p[2], p[1], GetLabelPosition(1), GetLabelText(1)));
  }
  return CVyDbCustBlockParameterEntity::BuildDimension(list, db, draw);
}

// ---------------------------------------------------------------------------------------------
// Grip entities

OdDbObjectId CVyDbCustBlockGripEntity::GetConnectedParameterEntity() const
{
  assertReadEnabled();
  return m_parameter;
}

// Takes only the id of an existing parameter entity. A null id or one of another class is ignored,
// so the link can't be cleared this way.
void CVyDbCustBlockGripEntity::SetConnectedParameterEntity(const OdDbObjectId& id)
{
  OdDbObjectPtr object = id.isNull() ? OdDbObjectPtr() : id.openObject(OdDb::kForRead);
  if (CVyDbCustBlockParameterEntity::cast(object.get()).isNull())
    return;
  assertWriteEnabled();
  m_parameter = id;
}

// Looks for this grip among the parameter's slots. The result is also 0 when there is no parameter
// or the grip isn't listed, so 0 alone doesn't prove a link.
unsigned CVyDbCustBlockGripEntity::GetIndexInConnectedParameter() const
{
  assertReadEnabled();
  OdDbObjectPtr object = m_parameter.isNull() ? OdDbObjectPtr() : m_parameter.openObject(OdDb::kForRead);
  const CVyDbCustBlockParameterEntity* parameter = CVyDbCustBlockParameterEntity::cast(object.get()).get();
  if (!parameter)
    return 0;
  for (unsigned i = 0; i < parameter->GetGripCount(); ++i)
    if (parameter->GetGripEntityId(i) == objectId())
      return i;
  return 0;
}

OdGePoint3d CVyDbCustBlockGripEntity::GetPosition() const
{
  assertReadEnabled();
  return m_position;
}

void CVyDbCustBlockGripEntity::SetPosition(const OdGePoint3d& point)
{
  // The comparison has a tolerance, so a move smaller than that isn't stored.
  if (GetPosition().isEqualTo(point))
    return;
  assertWriteEnabled();
  m_position = point;
}

OdGeVector3d CVyDbCustBlockGripEntity::GetDirection() const
{
  assertReadEnabled();
  return m_direction;
}

void CVyDbCustBlockGripEntity::SetDirection(const OdGeVector3d& direction)
{
  if (GetDirection().isEqualTo(direction))
    return;
  assertWriteEnabled();
  m_direction = direction;
}

OdUInt32 CVyDbCustBlockGripEntity::subSetAttributes(OdGiDrawableTraits* traits) const
{
  return OdDbEntity::subSetAttributes(traits) | 0x900;
}

// False tells the renderer that the picture depends on the viewport, so subViewportDraw is called
// for each one.
bool CVyDbCustBlockGripEntity::subWorldDraw(OdGiWorldDraw*) const { return false; }

void CVyDbCustBlockGripEntity::subViewportDraw(OdGiViewportDraw* draw) const
{
  if (!draw)
    return;
  // Indexed by the value of GetType, so the order has to match it. A new type needs an entry here
  // and a wider range in the check below.
  static const VyGiCustBlock::Shape shapes[] = {VyGiCustBlock::kSquare, VyGiCustBlock::kTriangle,
                                                VyGiCustBlock::kCircle, VyGiCustBlock::kTag,
                                                VyGiCustBlock::kArrow,  VyGiCustBlock::kDropDown};
  const int type = GetType();
  if (type < 0 || type > 5)
    return;
  const CVyHostAppServices* app = VyCustBlockHostVars::AppServices();
  const OdCmColor color = colorOfText(app ? app->getBGRIPOBJCOLOR() : OdString(), oddbColorOfIndex(4));
  // Without host services the grip is drawn with size 8 and colour index 4.
  const double size = app ? app->getBGRIPOBJSIZE() : 8.0;
  VyGiCustBlock::DrawShape(draw, color, m_position, OdGeVector3d::kZAxis, size, shapes[type], &m_direction);
}

OdResult CVyDbCustBlockGripEntity::subGetGeomExtents(OdGeExtents3d& extents) const
{
  extents = OdGeExtents3d();
  // Only the position counts; the drawn symbol doesn't enlarge the extents.
  extents.addPoint(GetPosition());
  return eOk;
}

OdResult CVyDbCustBlockGripEntity::subTransformBy(const OdGeMatrix3d& xfm)
{
  // A fixed grip stays where it is and still reports success, so transforming a whole selection
  // doesn't fail because of it.
  if (IsFixed())
    return eOk;
  assertWriteEnabled();
  m_position.transformBy(xfm);
  m_direction.transformBy(xfm);
  // Scaling changes the length of the direction: a factor of 2 makes it 2, and this brings it back
  // to 1. A zero vector can't be normalized and is left alone.
  if (!m_direction.isZeroLength())
    m_direction.normalize();
  return eOk;
}

OdResult CVyDbCustBlockGripEntity::subErase(bool erasing)
{
  // Clears the slots that hold this grip before it is erased, so the parameter doesn't keep the id
  // of an erased object.
  if (erasing && !m_parameter.isNull()) {
    CVyDbCustBlockParameterEntityPtr parameter =
      CVyDbCustBlockParameterEntity::cast(m_parameter.openObject(OdDb::kForWrite).get());
    // The setter is called by its base class name to pass over the alignment override, which would
    // erase the parameter itself once its last grip is gone.
    if (!parameter.isNull())
      for (unsigned i = 0; i < parameter->GetGripCount(); ++i)
        if (parameter->GetGripEntityId(i) == objectId())
          parameter->CVyDbCustBlockParameterEntity::SetGripEntityId(i, OdDbObjectId());
  }
  return OdDbEntity::subErase(erasing);
}

OdResult CVyDbCustBlockGripEntity::dwgInFields(OdDbDwgFiler* filer)
{
  const OdResult res = CVyDbCustBlockEntity::dwgInFields(filer);
  if (res != eOk)
    return res;
  assertWriteEnabled();
  m_position = filer->rdPoint3d();
  m_direction = filer->rdVector3d();
  // A soft pointer: the grip refers to its parameter without owning it.
  m_parameter = filer->rdSoftPointerId();
  return eOk;
}

void CVyDbCustBlockGripEntity::dwgOutFields(OdDbDwgFiler* filer) const
{
  CVyDbCustBlockEntity::dwgOutFields(filer);
  filer->wrPoint3d(m_position);
  filer->wrVector3d(m_direction);
  filer->wrSoftPointerId(m_parameter);
}

// ---------------------------------------------------------------------------------------------
// Scale and rotate actions: a base point of their own is marked with a cross.

bool CVyDbCustBlockBaseOverrideActionEntity::IsBaseDependent() const
{
  assertReadEnabled();
  return m_dependent;
}

void CVyDbCustBlockBaseOverrideActionEntity::SetBaseDependent(bool dependent)
{
  if (IsBaseDependent() == dependent)
    return;
  assertWriteEnabled();
  m_dependent = dependent;
}

OdGeVector3d CVyDbCustBlockBaseOverrideActionEntity::GetBaseOffset() const
{
  assertReadEnabled();
  return m_offset;
}

void CVyDbCustBlockBaseOverrideActionEntity::SetBaseOffset(const OdGeVector3d& offset)
{
  if (GetBaseOffset().isEqualTo(offset))
    return;
  assertWriteEnabled();
  m_offset = offset;
}

OdUInt32 CVyDbCustBlockBaseOverrideActionEntity::subSetAttributes(OdGiDrawableTraits* traits) const
{
  return OdDbEntity::subSetAttributes(traits) | 0x900;
}

bool CVyDbCustBlockBaseOverrideActionEntity::subWorldDraw(OdGiWorldDraw*) const { return false; }

void CVyDbCustBlockBaseOverrideActionEntity::subViewportDraw(OdGiViewportDraw* draw) const
{
  // A dependent action has no base point of its own, so there is nothing to mark.
  if (!draw || m_dependent)
    return;
  const CVyHostAppServices* app = VyCustBlockHostVars::AppServices();
  const OdCmColor color = colorOfText(app ? app->getBPARAMETERCOLOR() : OdString(), blue());
  // The offset is taken from the origin, so an offset of (2,3,0) puts the cross at that very
  // point.
  VyGiCustBlock::DrawFigure(draw, color, OdGePoint3d::kOrigin + m_offset, symbolSize(), VyGiCustBlock::kCross);
}

OdResult CVyDbCustBlockBaseOverrideActionEntity::dwgInFields(OdDbDwgFiler* filer)
{
  const OdResult res = CVyDbCustBlockActionEntity::dwgInFields(filer);
  if (res != eOk)
    return res;
  // The flag and then the offset, in the order dwgOutFields writes them; changing one method
  // without the other would misread every later value.
  m_dependent = filer->rdBool();
  m_offset = filer->rdVector3d();
  return eOk;
}

void CVyDbCustBlockBaseOverrideActionEntity::dwgOutFields(OdDbDwgFiler* filer) const
{
  CVyDbCustBlockActionEntity::dwgOutFields(filer);
  filer->wrBool(m_dependent);
  filer->wrVector3d(m_offset);
}
