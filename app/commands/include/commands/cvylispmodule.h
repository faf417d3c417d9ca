#pragma once

#include "cvylisp.h"

// The LISP engine library of the application: loads it, and makes and releases the engines
// of the documents through its two exports. One per application.
class CVyLISPModule
{
public:
  // The engine's file in the program's library folder.
  static const wchar_t* const kEngineName;

  CVyLISPModule();
  // Does not close the library; only Unload does.
  virtual ~CVyLISPModule();
  CVyLISPModule(const CVyLISPModule&) = delete;
  CVyLISPModule& operator=(const CVyLISPModule&) = delete;

  // True when the library is open; a missing library is reported once.
  virtual bool Load();
  virtual void Unload();
  // A new engine; null without the library or its export.
  virtual CVyLISP* CreateVyLISP();
  virtual void ReleaseVyLISP(CVyLISP* lisp);
  // The library's release export, for an engine that outlives the application's services
  // (a document closed after them); null without the library.
  DeleteVyLISPFunction ReleaseFunction() const;

  bool IsLoaded() const { return m_handle != nullptr; }

  // Opens a library for the bridge and the engine: a bare name from the program's library
  // folder; a name with a folder part only when the security service trusts its path. Lazy
  // binding, local symbols. Null on failure.
  static void* LoadLibraryInternal(const wchar_t* name);
  // The program's library folder.
  static CVyString LibraryFolder();

private:
  void* m_handle = nullptr;
  bool m_reported = false;
};
