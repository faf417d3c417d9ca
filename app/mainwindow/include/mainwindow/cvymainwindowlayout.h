#pragma once

#include <map>

#include <QByteArray>
#include <QPoint>
#include <QString>

#include "cvystring.h"
#include "cvyui.h"
#include "docking/cvydockwidgetimpl.h"

class QDataStream;
class QMainWindow;
class QWidget;
class CVySettingsImpl;

// A snapshot of the main window's dock frames, toolbars and geometry, as the profile's settings
// store keeps it under "window": one group per frame and per toolbar, named by its object name
// in lower case. Reading converts the older form (a Qt main-window state blob and one blob per
// dock) once. Main thread only.
class CVyMainWindowLayout
{
public:
  enum LayoutState
  {
    NoDocumentLayout = 0,
    DocumentLayout = 1
  };
  // Bits chosen by every caller.
  enum Mode
  {
    ToolBars = 1,
    DockWidgets = 2,
    Geometry = 4,
    All = 7
  };
  using DockMap = std::map<CVyString, DockWidgetData>;
  using ToolBarMap = std::map<CVyString, ToolBarData>;

  explicit CVyMainWindowLayout(LayoutState state);
  virtual ~CVyMainWindowLayout();

  LayoutState state() const { return m_state; }

  // Takes the frames (and with state 1 the geometry) of the running window.
  void getFrom(QMainWindow* window, int mode, LayoutState state);
  // Puts the stored records back on the window's frames (only onlyDock's when given; the front
  // tabs are raised all the same) and the stored geometry on the window.
  bool applyTo(QMainWindow* window, int mode, CVyDockWidgetImpl* onlyDock = nullptr);
  // Records one dock frame of the program's kinds.
  void saveDockWidgetState(QWidget* frame);

  // Reads the keyed form; the older form is converted first when the store still holds it.
  // suffix names the group of the older toolbar blob.
  void load(CVySettingsImpl* settings, int mode, CVyString suffix);
  void save(CVySettingsImpl* settings, int mode);

  // The older form's readers: false at the first fault, keeping what was taken before it.
  bool loadOldLayout(QByteArray& blob);
  bool loadOldDockWidgets(QDataStream& stream, Qt::DockWidgetArea area);

  const DockWidgetData* dockWidgetData(const CVyString& name) const;
  ToolBarData* toolBarData(const CVyString& name, bool create);
  ToolBarMap& toolBarsState() { return m_toolBars; }
  const ToolBarMap& toolBarsState() const { return m_toolBars; }
  DockMap& dockWidgetsState() { return m_docks; }
  const DockMap& dockWidgetsState() const { return m_docks; }
  bool isGeometryEmpty() const { return m_geometry.isEmpty(); }
  const QByteArray& geometry() const { return m_geometry; }

  // Puts a top-level window where a stored geometry (the toolkit's saved form) had its inside:
  // the inside rectangle as it was, without the title bar's height the toolkit adds when no
  // window manager says what the frame is; moved onto a screen only when none shows enough of
  // it. False, the window unchanged, when the bytes hold no geometry.
  static bool restoreWindowGeometry(QWidget& window, const QByteArray& stored);

  // The screen density factor the stored dock sizes are scaled by; tests give their own.
  using DpiFactorSource = double (*)();
  static void SetDpiFactorSource(DpiFactorSource source);

private:
  void migrate(CVySettingsImpl* settings, const CVyString& suffix);
  void writeRecords(CVySettingsImpl* settings, int mode, bool replaceGroups);
  void readToolBars(CVySettingsImpl* settings);
  void readDockWidgets(CVySettingsImpl* settings);

  LayoutState m_state;
  QByteArray m_geometry;
  DockMap m_docks;
  ToolBarMap m_toolBars;
  int m_oldDockDepth = 0;
};

// The program's two layouts: 0 with no drawing open, 1 with a drawing; any other value (-1 for
// "the current one") gives the drawing layout. Null until the program installs them.
CVyMainWindowLayout* vyMainWindowLayout(int state);
// The program's hub host installs its layouts for its life; null pointers take them away.
void VySetMainWindowLayouts(CVyMainWindowLayout* noDocument, CVyMainWindowLayout* document);
