#pragma once

#include "corekernel_export.h"
#include "cvystring.h"

#include <vector>

class CVyDocument;

// The automation API of products that have one: loads its library and vets commands sent by
// automation clients. This product has none: GetVyAutomationApiManager() answers null until a
// module installs one.
class COREKERNEL_EXPORT CVyAutomationApiManager
{
public:
  virtual ~CVyAutomationApiManager();
  virtual bool Init() = 0;
  virtual void Uninit() = 0;
  virtual bool LoadLibrary(const CVyString& path) = 0;
  // Whether the command may run in the document.
  virtual bool Check(const CVyString& command, CVyDocument* document) = 0;
};

// The manager of this platform's add-in libraries (".so"): a library loads only from a folder the
// security service trusts, and every refusal or failure is written on the command line with the
// file and its reason. Libraries stay loaded until Uninit.
class COREKERNEL_EXPORT CVyAddInLibraryManager : public CVyAutomationApiManager
{
public:
  ~CVyAddInLibraryManager() override;
  bool Init() override { return true; }
  void Uninit() override;
  bool LoadLibrary(const CVyString& path) override;
  bool Check(const CVyString&, CVyDocument*) override { return true; }

private:
  std::vector<void*> m_handles;
};

COREKERNEL_EXPORT void SetVyAutomationApiManager(CVyAutomationApiManager* manager);
COREKERNEL_EXPORT CVyAutomationApiManager* GetVyAutomationApiManager();
