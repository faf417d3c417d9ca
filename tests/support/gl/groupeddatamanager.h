#pragma once

#include "cvyglplatformcontextcommon.h"
#include "cvygsgroupeddata.h"

namespace noru::test
{
// A model's data manager that tells the storage when it goes, as the framework does.
class GroupedDataManager : public CVyGsGroupedDataManager
{
public:
  explicit GroupedDataManager(CVyGLPlatformContextCommon* context) : m_context(context) {}
  ~GroupedDataManager() { m_context->DataManagerDestroyed(); }
  GroupedDataManager(const GroupedDataManager&) = delete;
  GroupedDataManager& operator=(const GroupedDataManager&) = delete;

private:
  CVyGLPlatformContextCommon* m_context;
};
} // namespace noru::test
