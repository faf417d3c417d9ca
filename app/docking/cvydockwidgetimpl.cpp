#include "docking/cvydockwidgetimpl.h"

CVyDockWidgetImpl::CVyDockWidgetImpl(const CVyString& objectName, QWidget* parent) : QDockWidget(parent)
{
  SetObjectName(objectName);
}

CVyDockWidgetImpl::~CVyDockWidgetImpl() = default;

void CVyDockWidgetImpl::SetObjectName(const CVyString& name)
{
  m_objectName = name;
  m_objectName.makeLower();
  setObjectName(name);
}
