#pragma once

#include "RxModule.h"
#include "StaticRxObject.h"

#include "Dataextract/Commands/cvycommanddataextraction.h"
#include "Dataextract/Commands/cvycommanddatalinkupdate.h"
#include "Dataextract/Commands/cvyqtcommanddataextraction.h"
#include "Dataextract/Output/cvydxereactor.h"
#include "Dataextract/Settings/dataextract_export.h"

// The "Dataextract" module: registers EXTRACTDATA, -EXTRACTDATA and UPDATEDATALINK and the
// reactor that keeps extraction tables' data links in step while it is loaded.
class DATAEXTRACT_EXPORT CDataextractModule : public OdRxModule
{
public:
  void initApp() override;
  void uninitApp() override;

  CVyDXEReactor& reactor() { return m_reactor; }

private:
  OdStaticRxObject<CVyQtCommandDataExtraction> m_extractData;
  OdStaticRxObject<CVyCommandDataExtraction> m_extractDataCommandLine;
  OdStaticRxObject<CVyCommandDatalinkUpdate> m_updateDataLink;
  OdStaticRxObject<CVyDXEReactor> m_reactor;
};
