#pragma once

#include "corekernel_export.h"
#include "cvystring.h"

#include <QString>
#include <vector>

struct qpx_resbufW;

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
  std::vector<QString> m_files;
};

// An add-in library's message function, exported under kVyAddInMessageFunction: the manager sends
// kVyAddInLoad once the library is loaded (an answer of QPX_ERROR unloads it again) and
// kVyAddInUnload before it unloads it. An add-in without one only loads.
using CVyAddInMessageFunction = int (*)(int message, qpx_resbufW* data);
constexpr const char* kVyAddInMessageFunction = "qpx_messageW";
constexpr int kVyAddInLoad = 1;
constexpr int kVyAddInUnload = 2;

// Told the file of every add-in library just before it unloads (the developer API drops the
// add-in's hooks).
using CVyAddInUnloadHandler = void (*)(const CVyString& file);
COREKERNEL_EXPORT void SetVyAddInUnloadHandler(CVyAddInUnloadHandler handler);

COREKERNEL_EXPORT void SetVyAutomationApiManager(CVyAutomationApiManager* manager);
COREKERNEL_EXPORT CVyAutomationApiManager* GetVyAutomationApiManager();
