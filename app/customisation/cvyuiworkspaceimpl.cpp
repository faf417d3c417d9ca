#include "customisation/cvyuiworkspaceimpl.h"

CVyUIWorkspaceImpl::CVyUIWorkspaceImpl(const CVyString& name, const CVyString& fileName)
  : m_name(name), m_fileName(fileName)
{}

CVyUIWorkspaceImpl::~CVyUIWorkspaceImpl() = default;
