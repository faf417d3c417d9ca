#pragma once

#include <map>
#include <vector>

#include "cvymainframe.h"
#include "cvystring.h"
#include "cvytoolbarset.h"
#include "cvyui.h"

class QMainWindow;
class CVyToolBarImpl;
class CVyToolBarWidget;
class CVyToolBarsImpl;

// The toolbar records of one layout state (0 no drawing open, 1 a drawing open), keyed by the
// lower-cased toolbar object name.
class CVyToolBarLayout
{
public:
  using Map = std::map<CVyString, ToolBarData>;

  // The valid record of the name; otherwise null, or with create a new one made from the
  // registered toolbar's own data (a default record when none is registered).
  ToolBarData* toolBarData(const CVyString& name, bool create);
  Map& Records() { return m_shared ? *m_shared : m_records; }
  const Map& Records() const { return m_shared ? *m_shared : m_records; }
  void SetOwner(CVyToolBarsImpl* owner) { m_owner = owner; }
  // The records kept elsewhere: the main window layout of the state, which the settings store
  // keeps across runs; null keeps them here.
  void Share(Map* records) { m_shared = records; }

private:
  CVyToolBarsImpl* m_owner = nullptr;
  Map m_records;
  Map* m_shared = nullptr;
};

// The main window's registry of its Qt toolbars: one CVyToolBarImpl per customisation toolbar.
// It shows and hides them, records their arrangement into a layout and restores it from there.
// It owns the registered toolbars.
class CVyToolBarsImpl : public CVyMainFrame::CVyToolBars, public CVyToolBarSet
{
public:
  explicit CVyToolBarsImpl(QMainWindow* mainWindow);
  ~CVyToolBarsImpl() override;

  // The object name a toolbar of the item gets: the group's name (empty without one), "_", UID.
  static CVyString GetObjectName(CVyUIGroup* group, CVyUIToolbarItem* item);

  const std::vector<CVyToolBarImpl*>& ToolBars() const { return m_toolBars; }
  // The first registered toolbar whose item's object name matches, ignoring case.
  CVyToolBarImpl* Find(const CVyString& name) const;
  // The item's registered toolbar, made without a window widget when it has none.
  CVyToolBarImpl* FindOrCreate(CVyUIToolbarItem* item);

  bool IsVisible(CVyUIToolbarItem* item) override;
  void SetVisible(CVyUIToolbarItem* item, bool show) override;
  void SetVisible(CVyUIToolbarItemCollection* items, bool show) override;
  void SaveState(CVyUIToolbarItem* item) override;

  void SetVisibleImpl(CVyUIToolbarItem* item, bool show, int flags);
  void SetVisibleImpl(const std::vector<CVyToolBarImpl*>& toolBars, bool show, int flags, int state);
  // Applies the toolbar part of the layout of the state; flags bit 16: only hide.
  void RestoreState(int state, int flags);
  // Records the toolbars into the layout of the state.
  void SaveState(bool fromWorkspace, int state, bool reset, CVyToolBarWidget* only, bool updateWorkspace);
  // Hides the item's toolbar and deletes the toolbar object it had.
  void Destroy(CVyUIToolbarItem* item);

  void OnToolBarCreated(CVyToolBarImpl* toolBar);
  void OnToolBarDestroyed(CVyToolBarImpl* toolBar);

  QMainWindow* MainWindow() const { return m_mainWindow; }
  // The layout of the state; -1: the current one (1 while a drawing is open, else 0).
  CVyToolBarLayout& Layout(int state = -1);
  static int CurrentState();
  // Whether toolbars float instead of docking (the document windows' top-level mode).
  bool TopLevelMode() const;

  // The toolbar set as code below the main window drives it.
  int GetToolBarState(CVyUIToolbarItem* item) override;
  void SetToolBarState(CVyUIToolbarItem* item, int state, int x, int y) override;
  void SetVisibleAll(const std::vector<CVyUIToolbarItem*>& items, bool visible) override;
  void InsertIntoMatrix(CVyUIToolbarItem* item, int index) override;
  void RemoveFromMatrix(const CVyString& uid) override;
  bool ExpandInMatrix(const CVyString& uid, bool expand) override;
  bool IsMatrixSmallView() const override;
  int GetMatrixState() override;
  bool SetMatrixState(int state) override;

private:
  QMainWindow* m_mainWindow = nullptr;
  std::vector<CVyToolBarImpl*> m_toolBars;
  std::map<int, CVyToolBarLayout> m_layouts;
};

// The main window's registry, or null without an application object or main window.
CVyToolBarsImpl* vyToolBarsImpl();
