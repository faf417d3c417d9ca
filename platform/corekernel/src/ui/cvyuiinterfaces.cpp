// Out-of-line destructors, so that the interfaces' type information lives in the kernel.
#include "cvydockframe.h"
#include "cvydockwidget.h"
#include "cvymainframe.h"
#include "cvystatusbar.h"
#include "cvytoolbarset.h"
#include "cvyui.h"

// These destructors must stay out of the class bodies. Defaulted in a header they would be inline,
// and each module that includes it could emit its own virtual table and type information, on which
// a dynamic_cast between modules may fail.
CVyStatusBar::~CVyStatusBar() = default;
CVyDockWidget::~CVyDockWidget() = default;
CVyMainFrame::~CVyMainFrame() = default;
CVyMainFrame::CVyToolBars::~CVyToolBars() = default;

CVyUIItem::~CVyUIItem() = default;
CVyUIContext::~CVyUIContext() = default;
CVyUIDockableWindow::~CVyUIDockableWindow() = default;
CVyUIDockableWindowCollection::~CVyUIDockableWindowCollection() = default;
CVyUIGroup::~CVyUIGroup() = default;
CVyUIWorkspace::~CVyUIWorkspace() = default;
CVyUIWorkspaceCollection::~CVyUIWorkspaceCollection() = default;
CVyUIIterator::~CVyUIIterator() = default;
CVyUI::~CVyUI() = default;
CVyDockFrame::~CVyDockFrame() = default;
CVyToolBarSet::~CVyToolBarSet() = default;
