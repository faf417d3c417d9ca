#pragma once

#include <vector>

#include "corekernel_export.h"
#include "cvystring.h"

class CVyUIToolbarItem;

// What code below the main window may ask of its toolbar set beyond showing and hiding: where a
// toolbar is, and the tool matrix with its toolbars. The main window's toolbar set implements it;
// the set CVyMainFrame::GetToolBars gives casts to it.
class COREKERNEL_EXPORT CVyToolBarSet
{
public:
  virtual ~CVyToolBarSet();

  // -1 not shown, 0 shown outside the docking areas, 1-4 docked left, right, top, bottom, 5 in
  // the tool matrix.
  virtual int GetToolBarState(CVyUIToolbarItem* item) = 0;
  // 0 floating at (x, y), 1-4 docked in that area; other states change nothing.
  virtual void SetToolBarState(CVyUIToolbarItem* item, int state, int x, int y) = 0;
  // Every one at once.
  virtual void SetVisibleAll(const std::vector<CVyUIToolbarItem*>& items, bool visible) = 0;

  // The item's toolbar into the tool matrix at the index, or out of it by its unique id.
  virtual void InsertIntoMatrix(CVyUIToolbarItem* item, int index) = 0;
  virtual void RemoveFromMatrix(const CVyString& uid) = 0;
  // Opens or closes the buttons of the matrix's toolbar of that unique id; false when the matrix
  // shows none.
  virtual bool ExpandInMatrix(const CVyString& uid, bool expand) = 0;
  virtual bool IsMatrixSmallView() const = 0;
  // -1 hidden, 0 floating or not docked, 1-4 docked left, right, top, bottom; -2 when there is
  // no matrix in a window.
  virtual int GetMatrixState() = 0;
  // -1 hides it; 0 floats, 1 docks left, 2 right, larger values keep the place, each shown. False
  // when there is no matrix in a window.
  virtual bool SetMatrixState(int state) = 0;
};
