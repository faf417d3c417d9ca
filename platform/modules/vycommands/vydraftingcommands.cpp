/*
 * Shows the drafting settings as a tabbed dialog, fills it from the drawing's system variables and
 * writes them back once the entries have been checked. Both commands go through open, which picks
 * the batch message, the table style dialog or the settings dialog. DraftingDialog reads and
 * writes through Variables, which turns exceptions from the database into null values or a reason
 * to show. The page builders create the controls that apply reads later, so all of them have to
 * run before the dialog can be accepted.
 */
#include "vydraftingcommands.h"
#include "vydialogsupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>
#include <vector>

#include "DbDatabase.h"
#include "OdError.h"
#include "OdaDefs.h"
#include "ResBuf.h"
#include "cvyaccessors.h"
#include "cvytablestyledialog.h"
#include "vycommandsupport.h"

namespace vycommands
{
namespace
{
// The pages in the order the macros number them; the snap and the grid share one, and so do the
// object snaps and their tracking.
enum Page
{
  // These values are also the tab positions, so they must match the order of the addTab calls in
  // DraftingDialog.
  kSnapAndGrid = 0,
  kPolar = 1,
  kObjectSnap = 2,
  kDynamicInput = 3,
  kSelectionCycling = 4,
};

// Maps the numbers 0 to 6 onto five tabs: 1 gives the snap and grid tab, 4 the object snap tab and
// 6 selection cycling.
int pageOfIndex(int index)
{
  switch (index) {
  case 0:
  case 1:
    return kSnapAndGrid;
  case 2:
    return kPolar;
  case 3:
  case 4:
    return kObjectSnap;
  case 5:
    return kDynamicInput;
  // 6 lands here, and so would a number outside the range; callers check the range first.
  default:
    return kSelectionCycling;
  }
}

// Highest page number accepted at the prompt. It counts macro numbers, not tabs, so it is larger
// than the last Page value.
constexpr int kLastIndex = 6;
// The page number the table dialogs' style buttons send: the table styles, in a dialog of their own.
constexpr int kTableStyleIndex = 120;
// A spacing past this says nothing a drawing can show.
constexpr double kLargestSpacing = 1e10;
// A bit of OSMODE that turns object snaps off while the chosen mode bits stay stored beside it.
constexpr int kSnapsSuspended = 0x4000;
// This and the next are bits of DYNASNAP; its other bits belong to settings the dialog does not
// show and must survive a write.
constexpr int kPolarOn = 8;
constexpr int kTrackingOn = 16;

struct SnapMode
{
  // Goes into OSMODE as it is and also names the check box, as in osmode1024.
  int bit;
  const char* label;
};

// The object snap modes with their OSMODE bits, and each label's accelerator.
const SnapMode kSnapModes[] = {
  {1, "&Endpoint"},      {2, "&Midpoint"},       {4, "&Center"},      {1024, "Geometric Cen&ter"},
  {8, "&Node"},          {16, "&Quadrant"},      {32, "&Intersection"}, {4096, "E&xtension"},
  {64, "In&sertion"},    {128, "&Perpendicular"}, {256, "Tan&gent"},   {512, "Neare&st"},
  {2048, "&Apparent intersection"}, {8192, "Paralle&l"},
};

// Typed access to the system variables of one drawing. A variable that cannot be read gives zero,
// and writing to it is skipped and counted as success, so one missing variable does not block the
// others.
class Variables
{
public:
  explicit Variables(OdDbDatabase* db) : m_db(db) {}

  // Null stands for a variable the database would not return; every reader and setter below tests
  // for it.
  OdResBufPtr get(const wchar_t* name) const
  {
    try {
      return m_db->getSysVar(OdString(name));
    } catch (const OdError&) {
      return OdResBufPtr();
    }
  }
  int integer(const wchar_t* name) const
  {
    OdResBufPtr rb = get(name);
    if (rb.isNull())
      return 0;
    // The value's own type decides which getter is used; whatever is neither a 16-bit nor a 32-bit
    // integer is read as a boolean and becomes 1 or 0.
    switch (rb->restype()) {
    case OdResBuf::kRtInt16:
      return rb->getInt16();
    case OdResBuf::kRtInt32:
      return rb->getInt32();
    default:
      return rb->getBool() ? 1 : 0;
    }
  }
  double real(const wchar_t* name) const
  {
    OdResBufPtr rb = get(name);
    return rb.isNull() ? 0.0 : rb->getDouble();
  }
  OdGePoint2d point(const wchar_t* name) const
  {
    OdResBufPtr rb = get(name);
    if (rb.isNull())
      return OdGePoint2d();
    // The variable may hold a 2D or a 3D point; the z of a 3D one is dropped here and written back
    // as 0 by setPoint.
    if (rb->restype() == OdResBuf::kRt3dPoint) {
      const OdGePoint3d p = rb->getPoint3d();
      return OdGePoint2d(p.x, p.y);
    }
    return rb->getPoint2d();
  }
  // False, with the reason, when the variable refused the value; it keeps its old one.
  bool setInteger(const wchar_t* name, int value, QString& why) const
  {
    OdResBufPtr rb = get(name);
    if (rb.isNull())
      return true;
    // The new value takes the type of the present one, so the variable gets back the kind of value
    // it gave.
    OdResBufPtr next = OdResBuf::newRb(rb->restype());
    if (rb->restype() == OdResBuf::kRtInt32)
      next->setInt32(value);
    else
      next->setInt16(static_cast<OdInt16>(value));
    return set(name, next, why);
  }
  bool setReal(const wchar_t* name, double value, QString& why) const
  {
    OdResBufPtr rb = get(name);
    if (rb.isNull())
      return true;
    OdResBufPtr next = OdResBuf::newRb(rb->restype());
    next->setDouble(value);
    return set(name, next, why);
  }
  bool setPoint(const wchar_t* name, const OdGePoint2d& value, QString& why) const
  {
    OdResBufPtr rb = get(name);
    if (rb.isNull())
      return true;
    OdResBufPtr next = OdResBuf::newRb(rb->restype());
    if (rb->restype() == OdResBuf::kRt3dPoint)
      next->setPoint3d(OdGePoint3d(value.x, value.y, 0.0));
    else
      next->setPoint2d(value);
    return set(name, next, why);
  }

private:
  // The one place that writes. An exception becomes false with its description in why, which the
  // dialog shows.
  bool set(const wchar_t* name, const OdResBufPtr& value, QString& why) const
  {
    try {
      m_db->setSysVar(OdString(name), value.get());
      return true;
    } catch (const OdError& error) {
      why = QString::fromWCharArray(error.description().c_str());
      return false;
    }
  }
  // Borrowed: the drawing must outlive this object.
  OdDbDatabase* m_db;
};

// A spacing or angle typed in a field: finite, above zero and within the bound; false otherwise.
bool positive(const QLineEdit* field, double bound, double& value)
{
  bool ok = false;
  value = field->text().trimmed().toDouble(&ok);
  return ok && std::isfinite(value) && value > 0.0 && value <= bound;
}

// Twelve significant digits keep the text short: 0.5 shows as 0.5, and the bound 1e10 as
// 10000000000 rather than with an exponent.
QString number(double value) { return QString::number(value, 'g', 12); }

class DraftingDialog : public QDialog
{
public:
  // Keeps a reference to vars, which must therefore outlive the dialog. The page argument is a tab
  // position, already translated by pageOfIndex.
  DraftingDialog(const Variables& vars, int page) : m_vars(vars)
  {
    setObjectName(QStringLiteral("DraftingSettings"));
    setWindowTitle(QStringLiteral("Drafting Settings"));
    auto* layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->addTab(snapAndGrid(), QStringLiteral("Snap and Grid"));
    m_tabs->addTab(polar(), QStringLiteral("Polar Tracking"));
    m_tabs->addTab(objectSnap(), QStringLiteral("Object Snap"));
    m_tabs->addTab(dynamicInput(), QStringLiteral("Dynamic Input"));
    m_tabs->addTab(selectionCycling(), QStringLiteral("Selection Cycling"));
    m_tabs->setCurrentIndex(page);
    layout->addWidget(m_tabs);
    m_error = errorLine(this);
    layout->addWidget(m_error);
    // apply is handed over as a callback; its result tells whether the settings were accepted.
    layout->addWidget(checkedButtons(this, [this] { return apply(); }));
  }

private:
  QLineEdit* field(QWidget* parent, const char* name, double value)
  {
    auto* edit = new QLineEdit(number(value), parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
  }
  QCheckBox* check(QWidget* parent, const char* label, const char* name, bool on)
  {
    auto* box = new QCheckBox(QString::fromLatin1(label), parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(on);
    return box;
  }

  QWidget* snapAndGrid()
  {
    // Created without a parent, since addTab hands the page to the tab widget, which then deletes
    // it. The other pages do the same.
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    const OdGePoint2d snap = m_vars.point(L"SNAPUNIT"), grid = m_vars.point(L"GRIDUNIT");
    m_snapOn = check(page, "Snap On (F9)", "SNAPMODE", m_vars.integer(L"SNAPMODE") != 0);
    form->addRow(m_snapOn);
    form->addRow(QStringLiteral("Snap X spacing:"), m_snapX = field(page, "snapX", snap.x));
    form->addRow(QStringLiteral("Snap Y spacing:"), m_snapY = field(page, "snapY", snap.y));
    m_gridOn = check(page, "Grid On (F7)", "GRIDMODE", m_vars.integer(L"GRIDMODE") != 0);
    form->addRow(m_gridOn);
    form->addRow(QStringLiteral("Grid X spacing:"), m_gridX = field(page, "gridX", grid.x));
    form->addRow(QStringLiteral("Grid Y spacing:"), m_gridY = field(page, "gridY", grid.y));
    form->addRow(QStringLiteral("Major line every:"), m_major = field(page, "gridMajor", m_vars.integer(L"GRIDMAJOR")));
    return page;
  }
  QWidget* polar()
  {
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    m_polarOn = check(page, "Polar Tracking On (F10)", "polar", (m_vars.integer(L"DYNASNAP") & kPolarOn) != 0);
    form->addRow(m_polarOn);
    form->addRow(QStringLiteral("Increment angle:"),
                 m_polarAngle = field(page, "POLARANG", m_vars.real(L"POLARANG")));
    return page;
  }
  QWidget* objectSnap()
  {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    const int osmode = m_vars.integer(L"OSMODE");
    // The box shows the reverse of the bit: a set bit means the snaps are suspended.
    m_osnapOn = check(page, "Object Snap On (F3)", "osnap", !(osmode & kSnapsSuspended));
    m_trackingOn =
      check(page, "Object Snap Tracking On (F11)", "tracking", (m_vars.integer(L"DYNASNAP") & kTrackingOn) != 0);
    grid->addWidget(m_osnapOn, 0, 0);
    grid->addWidget(m_trackingOn, 0, 1);
    // Row 0 holds the two switches, so the modes start at row 1 and fill two columns. Fourteen
    // modes take rows 1 to 7 and leave row at 8.
    int row = 1, column = 0;
    for (const SnapMode& mode : kSnapModes) {
      auto* box = check(page, mode.label, "", (osmode & mode.bit) != 0);
      box->setObjectName(QStringLiteral("osmode%1").arg(mode.bit));
      // The bit is kept with its box so that apply can rebuild OSMODE without relying on the order
      // of the labels.
      m_modes.push_back({mode.bit, box});
      grid->addWidget(box, row, column);
      if (++column == 2) {
        column = 0;
        ++row;
      }
    }
    auto* all = new QPushButton(QStringLiteral("Select All"), page);
    auto* none = new QPushButton(QStringLiteral("Clear All"), page);
    // Changes the boxes only; OSMODE is written when the dialog is applied.
    connect(all, &QPushButton::clicked, this, [this] {
      for (auto& mode : m_modes)
        mode.second->setChecked(true);
    });
    connect(none, &QPushButton::clicked, this, [this] {
      for (auto& mode : m_modes)
        mode.second->setChecked(false);
    });
    // One row further down, because with an odd number of modes the current row would still hold
    // the last one.
    grid->addWidget(all, row + 1, 0);
    grid->addWidget(none, row + 1, 1);
    return page;
  }
  QWidget* dynamicInput()
  {
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    // A negative DYNMODE means off with the chosen mode remembered, so only values above zero tick
    // the box.
    m_dynamicOn = check(page, "Dynamic Input On (F12)", "DYNMODE", m_vars.integer(L"DYNMODE") > 0);
    form->addRow(m_dynamicOn);
    return page;
  }

  QWidget* selectionCycling()
  {
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    m_cyclingOn =
      check(page, "Allow selection cycling", "SELECTIONCYCLING", m_vars.integer(L"SELECTIONCYCLING") != 0);
    form->addRow(m_cyclingOn);
    return page;
  }

  // Shows the reason and brings the user to the field at fault, whichever tab it is on.
  void refuse(QWidget* field, const QString& why)
  {
    m_error->setText(why);
    m_error->show();
    // The tab is switched before the focus is set, since the field may be on a page that is hidden
    // at that moment.
    for (int i = 0; i < m_tabs->count(); ++i)
      if (m_tabs->widget(i)->isAncestorOf(field))
        m_tabs->setCurrentIndex(i);
    field->setFocus();
  }

  // Every field is checked before anything is set: a bad one keeps the dialog open and every
  // variable as it was.
  bool apply()
  {
    // Left unset here: the loop below fills all six or returns before any is used.
    double snapX, snapY, gridX, gridY, angle, major;
    // One row for each number field with its upper bound, where its value goes and how the message
    // names it. A new number field needs a row here to be checked.
    const struct
    {
      QLineEdit* field;
      double bound;
      double* value;
      const char* what;
    } fields[] = {{m_snapX, kLargestSpacing, &snapX, "The snap spacing"},
                  {m_snapY, kLargestSpacing, &snapY, "The snap spacing"},
                  {m_gridX, kLargestSpacing, &gridX, "The grid spacing"},
                  {m_gridY, kLargestSpacing, &gridY, "The grid spacing"},
                  {m_major, 100, &major, "The major line count"},
                  {m_polarAngle, 360, &angle, "The increment angle"}};
    for (const auto& f : fields)
      if (!positive(f.field, f.bound, *f.value)) {
        refuse(f.field, QStringLiteral("%1 must be a number above 0 and at most %2.")
                          .arg(QLatin1String(f.what))
                          .arg(number(f.bound)));
        return false;
      }
    // 5 passes and 5.5 is refused. With the range already checked, the value is a whole number
    // from 1 to 100 and the later cast to int loses nothing.
    if (major != std::floor(major)) {
      refuse(m_major, QStringLiteral("The major line count must be a whole number."));
      return false;
    }
    // Clears the fourteen mode bits, which together make 0x3FFF, and the suspend bit, and keeps
    // anything above. With only Endpoint and Midpoint ticked and the snaps off, the low part
    // becomes 1 + 2 + 16384 = 16387.
    int osmode = m_vars.integer(L"OSMODE") & ~(kSnapsSuspended | 0x3FFF);
    for (const auto& mode : m_modes)
      if (mode.second->isChecked())
        osmode |= mode.first;
    if (!m_osnapOn->isChecked())
      osmode |= kSnapsSuspended;
    // Only the two bits shown are replaced: from 63, with polar on and tracking off, 63 becomes 39
    // and then 47.
    int dynasnap = m_vars.integer(L"DYNASNAP") & ~(kPolarOn | kTrackingOn);
    dynasnap |= (m_polarOn->isChecked() ? kPolarOn : 0) | (m_trackingOn->isChecked() ? kTrackingOn : 0);
    int dynmode = m_vars.integer(L"DYNMODE");
    // Changed only if the box was switched, by flipping the sign so that the mode survives: 2
    // becomes -2 when turned off and 2 again when turned on. Zero has no mode to restore, so
    // turning it on gives 3.
    if (m_dynamicOn->isChecked() != (dynmode > 0))
      dynmode = dynmode == 0 ? 3 : -dynmode;
    int cycling = m_vars.integer(L"SELECTIONCYCLING");
    // An existing nonzero value stays as it is while the box remains ticked; 2 is written only
    // when cycling goes from off to on.
    if (m_cyclingOn->isChecked() != (cycling != 0))
      cycling = m_cyclingOn->isChecked() ? 2 : 0;
    QString why;
    // The chain stops at the first variable that refuses its value, so why holds the reason for
    // that one.
    const bool done = m_vars.setInteger(L"SNAPMODE", m_snapOn->isChecked() ? 1 : 0, why) &&
                      m_vars.setPoint(L"SNAPUNIT", OdGePoint2d(snapX, snapY), why) &&
                      m_vars.setInteger(L"GRIDMODE", m_gridOn->isChecked() ? 1 : 0, why) &&
                      m_vars.setPoint(L"GRIDUNIT", OdGePoint2d(gridX, gridY), why) &&
                      m_vars.setInteger(L"GRIDMAJOR", static_cast<int>(major), why) &&
                      m_vars.setReal(L"POLARANG", angle, why) &&
                      m_vars.setInteger(L"OSMODE", osmode, why) && m_vars.setInteger(L"DYNASNAP", dynasnap, why) &&
                      m_vars.setInteger(L"DYNMODE", dynmode, why) &&
                      m_vars.setInteger(L"SELECTIONCYCLING", cycling, why);
    if (!done) {
      m_error->setText(why);
      m_error->show();
    }
    return done;
  }

  // A reference, not a copy; open keeps the object alive while the dialog runs.
  const Variables& m_vars;
  QTabWidget* m_tabs = nullptr;
  QLabel* m_error = nullptr;
  // Null until the page builders run; apply uses these without testing them.
  QCheckBox *m_snapOn = nullptr, *m_gridOn = nullptr, *m_polarOn = nullptr, *m_osnapOn = nullptr,
            *m_trackingOn = nullptr, *m_dynamicOn = nullptr, *m_cyclingOn = nullptr;
  QLineEdit *m_snapX = nullptr, *m_snapY = nullptr, *m_gridX = nullptr, *m_gridY = nullptr, *m_major = nullptr,
            *m_polarAngle = nullptr;
  std::vector<std::pair<int, QCheckBox*>> m_modes;
};

// Shared by both commands. Returns RTERROR without a prompt or a drawing, RTNONE in a batch run,
// and RTCAN when the settings dialog is cancelled.
int open(OdEdCommandContext* context, int index)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  OdDbDatabase* db = databaseOf(context);
  if (!io || !db)
    return RTERROR;
  // A batch run never waits on a dialog: there the variables are set by name.
  if (noDialogs()) {
    say(io, index == kTableStyleIndex
              ? QStringLiteral("The table styles open in the program's window.")
              : QStringLiteral("The drafting settings open in the program's window; set SNAPMODE, GRIDMODE, "
                               "POLARANG, OSMODE or DYNMODE by name here."));
    return RTNONE;
  }
  // Handled before pageOfIndex, which would turn 120 into the selection cycling tab. The result is
  // RTNORM however the style dialog was closed.
  if (index == kTableStyleIndex) {
    // Over the dialog that asked, which reads the styles again when this one closes.
    CVyTableStyleDialog dialog(db, QApplication::activeWindow());
    dialog.exec();
    return RTNORM;
  }
  // Declared before the dialog so that it is destroyed after it; the dialog holds a reference to
  // it.
  const Variables vars(db);
  DraftingDialog dialog(vars, pageOfIndex(index));
  return dialog.exec() == QDialog::Accepted ? RTNORM : RTCAN;
}
} // namespace

// Number 0 is the snap and grid tab.
int DraftingOptions(OdEdCommandContext* context) { return open(context, 0); }

int DraftingOptionsAtPage(OdEdCommandContext* context)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  if (!io)
    return RTERROR;
  for (;;) {
    // An empty answer gives 0, the first page.
    const int index = io->getInt(L"Tab index <0>: ", 0, 0);
    // 0 to 6 and 120 go through; -1, 7 or 119 fall to the message below, and the loop asks again
    // once that returns.
    if ((index >= 0 && index <= kLastIndex) || index == kTableStyleIndex)
      return open(context, index);
    refuse(context, io,
           QStringLiteral("Requires an integer between 0 and %1, or %2 for the table styles.")
             .arg(kLastIndex)
             .arg(kTableStyleIndex));
  }
}
} // namespace vycommands
