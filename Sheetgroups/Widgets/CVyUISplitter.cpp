#include "Sheetgroups/Widgets/CVyUISplitter.h"

#include <QListWidget>
#include <QSplitter>

CVyUISplitter::CVyUISplitter() : m_splitter(new QSplitter())
{
  setHandle(m_splitter);
  m_splitter->setChildrenCollapsible(false);
}

CVyUISplitter::~CVyUISplitter()
{
  // The panes' widgets belong to their own views.
  for (int i = m_splitter->count() - 1; i >= 0; --i)
    if (QWidget* pane = m_splitter->widget(i))
      pane->setParent(nullptr);
  delete m_splitter;
  setHandle(nullptr);
}

void CVyUISplitter::setOrientation(Qt::Orientation orientation) { m_splitter->setOrientation(orientation); }

void CVyUISplitter::setProperty(const char* name, const QVariant& value)
{
  m_splitter->setProperty(name, value);
}

void CVyUISplitter::addView(VyUIKit::CVyUIBaseView* view)
{
  if (auto* widget = view ? qobject_cast<QWidget*>(view->getHandle()) : nullptr)
    m_splitter->addWidget(widget);
}

CVyUIListWidget::CVyUIListWidget() : m_list(new QListWidget()) { setHandle(m_list); }

CVyUIListWidget::~CVyUIListWidget()
{
  delete m_list;
  setHandle(nullptr);
}

void CVyUIListWidget::setProperty(const char* name, const QVariant& value)
{
  m_list->setProperty(name, value);
}
