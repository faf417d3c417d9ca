#pragma once

#include <QTableView>
#include <QTreeView>

#include "UI/Impl/cvyuifrontendbase.h"

class CVyUIAbstractItemModelFrontend;

namespace VyUIKit
{
class CVyUIItemViewImpl;
} // namespace VyUIKit

class CVyUITreeViewFrontend : public QTreeView, public VyUIKit::CVyUIFrontendBase<VyUIKit::CVyUIItemViewImpl>
{
  Q_OBJECT

public:
  CVyUITreeViewFrontend();
  ~CVyUITreeViewFrontend() override;
  // Takes the adapter; the one shown before is deleted once the view has switched.
  void setQModel(CVyUIAbstractItemModelFrontend* adapter);
  CVyUIAbstractItemModelFrontend* adapter() const { return m_pAdapter; }
  // Tab reaches the view's cursor moves only with tab-key navigation on.
  void setMoveCursorMode(bool enabled)
  {
    m_moveCursor = enabled;
    setTabKeyNavigation(enabled);
  }

signals:
  void keyWentDown(int key, int modifiers);

protected:
  void keyPressEvent(QKeyEvent* event) override;
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
  bool m_moveCursor = false;
  CVyUIAbstractItemModelFrontend* m_pAdapter = nullptr;
};

class CVyUITableViewFrontend : public QTableView, public VyUIKit::CVyUIFrontendBase<VyUIKit::CVyUIItemViewImpl>
{
  Q_OBJECT

public:
  CVyUITableViewFrontend();
  ~CVyUITableViewFrontend() override;
  void setQModel(CVyUIAbstractItemModelFrontend* adapter);
  CVyUIAbstractItemModelFrontend* adapter() const { return m_pAdapter; }

private:
  CVyUIAbstractItemModelFrontend* m_pAdapter = nullptr;
};
