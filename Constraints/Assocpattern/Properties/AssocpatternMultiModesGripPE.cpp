/*
 * Builds the menu of edit modes for a hot or hovered array grip and remembers the mode that was
 * chosen. getGripModes reads the array's counts through CAssocpatternUtils and lets
 * rectangularModes or polarModes list what the grip's key allows; mode, hasMode and setMode are
 * built on that list. Init puts this extension in the place of the one block references carried
 * and keeps that one for grips that are not array grips, and Uninit puts it back. The chosen mode
 * is one static value, which overrides a grip's own first mode from setMode until reset.
 */
#include "AssocpatternMultiModesGripPE.h"

#include <cmath>

#include <QCoreApplication>

#include "Assocpattern/Properties/AssocpatternGripPoints.h"
#include "DbBlockReference.h"
#include "OdError.h"
#include "cassocpatternutils.h"

// Starts as 1, the Move mode, and returns to it when a rectangular or polar array is reset.
unsigned CAssocpatternMultiModesGripPE::s_iCurrentGripMode = 1;

namespace
{
const char kContext[] = "CAssocpatternMultiModesGripPE";
const double kTwoPi = 6.283185307179586;

QString tr(const char* text) { return QCoreApplication::translate(kContext, text); }

// Builds one menu entry, translating its texts at the time of the call. Without a command the
// entry keeps the default action of CVyGripMode, which is how Move is made.
CVyGripMode modeOf(unsigned id, const char* label, const char* status, const char* prompt,
                   const char* command)
{
  CVyGripMode mode;
  mode.Mode = id;
  mode.DisplayString = CVyString(tr(label));
  mode.ToolTip = mode.DisplayString;
  // The pattern stays as it is; only the word inside is translated.
  mode.CLIStatusString = CVyString(QStringLiteral("** %1 **").arg(tr(status)));
  mode.CLIPromptString = CVyString(tr(prompt));
  if (command) {
    mode.Action = CVyGripMode::kCommand;
    mode.CommandString = CVyString(QString::fromLatin1(command));
  }
  return mode;
}

// Fills the menu of a rectangular array's grip. The first entry's id equals the grip's key, which
// getGripModes relies on when it reports the key as the current mode. A new key needs a matching
// first id.
void rectangularModes(int key, int rows, int columns, int levels, std::vector<CVyGripMode>& out)
{
  auto rowCount = [] { return modeOf(2, "Row Count", "ROW COUNT", "Specify row count", "._ROWCOUNT"); };
  auto columnCount = [] {
    return modeOf(16, "Column Count", "COLUMN COUNT", "Specify column count", "._COLUMNCOUNT");
  };
  auto levelCount = [] {
    return modeOf(2048, "Level Count", "LEVEL COUNT", "Specify level count", "._LEVELCOUNT");
  };
  auto levelSpacing = [] {
    return modeOf(4096, "Level Spacing", "LEVEL SPACING", "Specify level spacing", "._LEVELSPACING");
  };
  switch (key) {
  case 1:
    out.push_back(modeOf(1, "Move", "MOVE", "Move point", nullptr));
    // With a single row the layout places no grip 2, so the row count would be out of reach; the
    // base grip offers it instead. The same holds for grip 16 with one column and grip 2048 with
    // one level.
    if (rows == 1)
      out.push_back(rowCount());
    if (columns == 1)
      out.push_back(columnCount());
    if (levels == 1)
      out.push_back(levelCount());
    break;
  case 2:
    out.push_back(rowCount());
    out.push_back(
      modeOf(8, "Total Row Spacing", "TOTAL ROW SPACING", "Specify total row spacing", "._TOTALROWSPACING"));
    break;
  case 4:
    out.push_back(modeOf(4, "Row Spacing", "ROW SPACING", "Specify row spacing", "._ROWSPACING"));
    break;
  case 16:
    out.push_back(columnCount());
    out.push_back(modeOf(64, "Total Column Spacing", "TOTAL COLUMN SPACING", "Specify total column spacing",
                         "._TOTALCOLUMNSPACING"));
    break;
  case 32:
    out.push_back(
      modeOf(32, "Column Spacing", "COLUMN SPACING", "Specify column spacing", "._COLUMNSPACING"));
    break;
  case 128:
    out.push_back(modeOf(128, "Row and Column Count", "ROW AND COLUMN COUNT", "Specify row and column count",
                         "._ROWCOLUMNCOUNT"));
    out.push_back(modeOf(256, "Total Row and Column Spacing", "TOTAL ROW AND COLUMN SPACING",
                         "Specify total row and column spacing", "._ROWCOLUMNSPACING"));
    break;
  case 2048:
    out.push_back(levelCount());
    // With two levels there is no grip 4096, so the spacing is offered on the last level. From
    // three levels on that grip exists, and this one offers the total spacing instead.
    if (levels == 2)
      out.push_back(levelSpacing());
    if (levels >= 3)
      out.push_back(modeOf(8192, "Total Level Spacing", "TOTAL LEVEL SPACING", "Specify total level spacing",
                           "._TOTALLEVELSPACING"));
    break;
  case 4096:
    out.push_back(levelSpacing());
    break;
  default:
    break;
  }
}

// The polar counterpart, with ids of its own: 32 is Level Count here but Column Spacing in a
// rectangular array. An id can therefore be read only together with the kind of array.
void polarModes(int key, int rows, int levels, int items, double fill, std::vector<CVyGripMode>& out)
{
  auto levelCount = [] {
    return modeOf(32, "Level Count", "LEVEL COUNT", "Specify level count", "._LEVELCOUNT");
  };
  auto rowCount = [] { return modeOf(4, "Row Count", "ROW COUNT", "Specify row count", "._ROWCOUNT"); };
  auto levelSpacing = [] {
    return modeOf(64, "Level Spacing", "LEVEL SPACING", "Specify level spacing", "._LEVELSPACING");
  };
  auto elementCount = [] {
    return modeOf(256, "Element Count", "ELEMENT COUNT", "Specify total number of elements",
                  "._ELEMENTCOUNT");
  };
  auto fillAngle = [] {
    return modeOf(1024, "Fill Angle", "FILL ANGLE", "Specify fill angle", "._FILLANGLE");
  };
  auto angleBetween = [] {
    return modeOf(512, "Angle Between", "ANGLE BETWEEN", "Specify angle between", "._ANGLEBETWEEN");
  };
  switch (key) {
  case 1:
    out.push_back(modeOf(1, "Move", "MOVE", "Move point", nullptr));
    break;
  case 2: {
    out.push_back(modeOf(2, "Stretch Radius", "STRETCH RADIUS", "Specify radius", "._STRETCHRADIUS"));
    if (levels == 1)
      out.push_back(levelCount());
    if (rows == 1)
      out.push_back(rowCount());
    // A single item has no grip 256, and a full circle of three or more items has grip 512 in its
    // place. Count and fill angle are therefore offered on the first item.
    const bool fullOrSingle = items == 1 || std::fabs(fill - kTwoPi) <= 1e-10;
    if (fullOrSingle) {
      out.push_back(elementCount());
      out.push_back(fillAngle());
    }
    break;
  }
  case 4:
    out.push_back(rowCount());
    out.push_back(
      modeOf(8, "Total Row Spacing", "TOTAL ROW SPACING", "Specify total row spacing", "._TOTALROWSPACING"));
    break;
  case 8:
    out.push_back(modeOf(8, "Row Spacing", "ROW SPACING", "Specify row spacing", "._ROWSPACING"));
    break;
  case 32:
    out.push_back(levelCount());
    if (levels == 2)
      out.push_back(levelSpacing());
    if (levels >= 3)
      out.push_back(modeOf(128, "Total Level Spacing", "TOTAL LEVEL SPACING", "Specify total level spacing",
                           "._TOTALLEVELSPACING"));
    break;
  case 64:
    out.push_back(levelSpacing());
    break;
  case 256:
    out.push_back(elementCount());
    // Three items or more can be spread over another fill angle. With two items the second is also
    // the last and grip 512 is absent, so the angle between them is offered here.
    if (items >= 3)
      out.push_back(fillAngle());
    if (items == 2)
      out.push_back(angleBetween());
    break;
  case 512:
    out.push_back(angleBetween());
    break;
  default:
    break;
  }
}
} // namespace

void CAssocpatternMultiModesGripPE::Init()
{
  // Both classes must be registered before one can extend the other; until then m_attached stays
  // false and the call can be repeated.
  if (m_attached || !OdDbBlockReference::desc() || !CVyMultiModesGripPE::desc())
    return;
  OdRxClass* reference = OdDbBlockReference::desc();
  // The smart pointer keeps the former extension alive after delX takes it off the class. It must
  // be taken off first, since a class holds one extension object for a given protocol class.
  m_original = CVyMultiModesGripPE::cast(reference->getX(CVyMultiModesGripPE::desc()).get());
  if (!m_original.isNull())
    reference->delX(CVyMultiModesGripPE::desc());
  reference->addX(CVyMultiModesGripPE::desc(), this);
  m_attached = true;
}

void CAssocpatternMultiModesGripPE::Uninit()
{
  if (!m_attached)
    return;
  OdRxClass* reference = OdDbBlockReference::desc();
  if (reference && CVyMultiModesGripPE::desc()) {
    // Another extension may have been put on top since Init, so the one in place is removed only
    // if it is this object.
    if (reference->getX(CVyMultiModesGripPE::desc()).get() == this)
      reference->delX(CVyMultiModesGripPE::desc());
    if (!m_original.isNull())
      reference->addX(CVyMultiModesGripPE::desc(), m_original.get());
  }
  // The reference is dropped after the class has its extension back, so the object is not lost in
  // between.
  m_original.release();
  m_attached = false;
}

// Returns false when this grip has no menu to offer or the array cannot be read. A path array
// returns true with an empty list and leaves currentMode as the caller set it.
bool CAssocpatternMultiModesGripPE::getGripModes(OdDbEntity* entity, OdDbGripData* grip,
                                                 std::vector<CVyGripMode>& modes, unsigned& currentMode) const
{
  modes.clear();
  auto* custom = grip ? dynamic_cast<CAssocpatternCustomGrip*>(grip) : nullptr;
  OdDbBlockReference* reference = entity ? OdDbBlockReference::cast(entity).get() : nullptr;
  CAssocpatternUtils* service = CAssocpatternUtils::Get();
  // The tests run from left to right: a null grip makes custom null, so grip->appData() is not
  // reached with a null pointer.
  if (!custom || !reference || !service || !grip->appData()) {
    // Grips of other block references are the kept extension's.
    if (!custom && !m_original.isNull())
      return m_original->getGripModes(entity, grip, modes, currentMode);
    return false;
  }
  const int key = custom->GetKey();
  const OdDbObjectId id = reference->objectId();
  // The reading calls leave their outputs untouched when the parameters cannot be had, so these
  // starting values then describe an array of one item.
  int levels = 1, rows = 1, columns = 1, items = 1;
  double levelSpacing = 0.0, rowSpacing = 0.0, elevation = 0.0, columnSpacing = 0.0, axes = 0.0;
  try {
    if (service->IsRectangularAssocArrayBlock(reference)) {
      OdGePoint3d base;
      service->getCommonParamValues(id, levels, levelSpacing, rows, rowSpacing, elevation);
      service->getRectParamValues(id, rows, rowSpacing, columns, columnSpacing, axes, base);
      // Without a choice the current mode is the grip's key: grip 16 opens with mode 16, Column
      // Count.
      currentMode = static_cast<unsigned>(key);
      rectangularModes(key, rows, columns, levels, modes);
    } else if (service->IsPolarAssocArrayBlock(reference)) {
      bool clockwise = false;
      double step = 0.0, fill = 0.0;
      OdGePoint3d base, centre;
      service->getCommonParamValues(id, levels, levelSpacing, rows, rowSpacing, elevation);
      service->getPolarParamValues(id, clockwise, step, fill, items, base, centre);
      currentMode = static_cast<unsigned>(key);
      polarModes(key, rows, levels, items, fill, modes);
    } else {
      // A path array has no menu.
      return true;
    }
  } catch (const OdError&) {
    // Entries may have been added before the error, and a caller must not see half a menu.
    modes.clear();
    return false;
  }
  // The chosen mode applies to whichever array grip is asked about, even one whose own list lacks
  // it. After mode 8 is chosen on grip 2, grip 16 reports 8 as well, until reset.
  if (m_modeChosen)
    currentMode = s_iCurrentGripMode;
  return true;
}

unsigned CAssocpatternMultiModesGripPE::mode(OdDbEntity* entity, OdDbGripData* grip) const
{
  std::vector<CVyGripMode> modes;
  unsigned current = 0;
  // Zero stands for no mode, both for a grip without a menu and for a path array, where current
  // keeps its starting value.
  return getGripModes(entity, grip, modes, current) ? current : 0;
}

bool CAssocpatternMultiModesGripPE::hasMode(OdDbEntity* entity, OdDbGripData* grip, unsigned id) const
{
  std::vector<CVyGripMode> modes;
  unsigned current = 0;
  if (!getGripModes(entity, grip, modes, current))
    return false;
  // The list is built anew for this test, so the answer follows the array's present counts: mode
  // 8192 is found on grip 2048 with three levels but not with two.
  for (const CVyGripMode& mode : modes)
    if (mode.Mode == id)
      return true;
  return false;
}

bool CAssocpatternMultiModesGripPE::setMode(OdDbEntity* entity, OdDbGripData* grip, unsigned newMode)
{
  if (!dynamic_cast<CAssocpatternCustomGrip*>(grip) && !m_original.isNull())
    return m_original->setMode(entity, grip, newMode);
  // Asking for the mode already in force stores nothing. For grip 2 with no earlier choice, mode 2
  // returns true here and m_modeChosen stays false.
  if (mode(entity, grip) == newMode)
    return true;
  // A mode missing from the grip's list is refused before the shared value changes.
  if (!hasMode(entity, grip, newMode))
    return false;
  s_iCurrentGripMode = newMode;
  m_modeChosen = true;
  return true;
}

int CAssocpatternMultiModesGripPE::gripType(OdDbEntity*, OdDbGripData*) const { return 0; }

void CAssocpatternMultiModesGripPE::reset(OdDbEntity* entity)
{
  OdDbBlockReference* reference = entity ? OdDbBlockReference::cast(entity).get() : nullptr;
  CAssocpatternUtils* service = CAssocpatternUtils::Get();
  if (!reference || !service) {
    if (!m_original.isNull())
      m_original->reset(entity);
    return;
  }
  // For other block references the shared value stays. Clearing m_modeChosen is what lets
  // getGripModes fall back to the grip's key.
  if (service->IsRectangularAssocArrayBlock(reference) || service->IsPolarAssocArrayBlock(reference))
    s_iCurrentGripMode = 1;
  m_modeChosen = false;
}
