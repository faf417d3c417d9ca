#pragma once

#include "RxModule.h"
#include "StaticRxObject.h"

#include "Dataextract/Commands/cvyqtcommanddataextraction.h"
#include "Dataextract/Settings/dataextract_export.h"

// The "Dataextract" module: registers the extraction commands while it is loaded.
class DATAEXTRACT_EXPORT CDataextractModule : public OdRxModule
{
public:
  void initApp() override;
  void uninitApp() override;

private:
  OdStaticRxObject<CVyQtCommandDataExtraction> m_extractData;
};
