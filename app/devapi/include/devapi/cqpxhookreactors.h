#pragma once

#include <vector>

#include "DbObjectId.h"
#include "cvystring.h"
#include "qpxresbuf.h"

class CVyAPIImpl;

// The registrations of one kind of hook, in registration order. A registration with an
// application name runs only for entities that carry extended data of that application.
template <typename Hook>
class CQPXHookReactorT
{
public:
  struct HOOKT
  {
    Hook function;
    CVyString application;
  };

  virtual ~CQPXHookReactorT() = default;

  // Registers the function once: an earlier registration of it goes first.
  int AddHook(Hook function, const CVyString& application)
  {
    RemoveHook(function);
    m_hooks.push_back(HOOKT{function, application});
    return QPX_OK;
  }
  // Removes the function's registration whatever application it was registered for.
  int RemoveHook(Hook function)
  {
    for (auto it = m_hooks.begin(); it != m_hooks.end(); ++it)
      if (it->function == function) {
        m_hooks.erase(it);
        return QPX_OK;
      }
    return QPX_NONE;
  }
  // Drops every registration whose function lies in the module; the count dropped.
  int RemoveModuleHooks(const void* moduleBase);
  void Purge() { m_hooks.clear(); }
  bool IsEmpty() const { return m_hooks.empty(); }
  const std::vector<HOOKT>& Hooks() const { return m_hooks; }

  // Runs the list for the object: QPX_OK, or QPX_ERROR when a hook refused, a function is
  // missing or the id is null.
  int CallHook(const OdDbObjectId& id);

protected:
  std::vector<HOOKT> m_hooks;
};

// Runs the add-ins' hooks when an entity is appended, modified or erased.
class CQPXDatabaseReactor : public CQPXHookReactorT<qpx_hookfunc>
{
public:
  enum _Mode
  {
    kNone = 0,
    kModified = 1,
    kErased = 2,
    kAppended = 4
  };

  int CallHook(int mode, const OdDbObjectId& id);
  // The running call's object for a null id; anything else is an error.
  int GetNext(const OdDbObjectId& id, OdDbObjectId& next) const;
  // The object's entity list, made by the API object of the document that owns its drawing.
  qpx_resbufW* Get(const OdDbObjectId& id, bool openErased) const;
  int Modify(const qpx_resbufW* list) const;

  int GetMode() const { return m_mode; }
  void SetMode(int mode) { m_mode = mode; }
  OdDbObjectId GetObject() const { return m_object; }
  void SetObject(const OdDbObjectId& id) { m_object = id; }
  void clear();

private:
  int m_mode = kNone;
  OdDbObjectId m_object;
};

// Runs the add-ins' hooks when an entity joins a selection set; a hook that adds to a set
// itself does not run the hooks again.
class CQPXSelectReactor : public CQPXHookReactorT<qpx_hookfunc>
{
public:
  int CallHook(const OdDbObjectId& id);
  void SetExHookProc(qpx_sshookfunc function) { m_exHook = function; }
  qpx_sshookfunc GetExHookProc() const { return m_exHook; }
  void SetExSelectionSet(const qpx_name name);
  const std::uint64_t* GetExSelectionSet() const { return m_exSet; }
  bool IsBusy() const { return m_busy; }
  void clear();

private:
  qpx_sshookfunc m_exHook = nullptr;
  qpx_name m_exSet = {0, 0};
  bool m_busy = false;
};

// The one mouse hook of the process, called through the command "_MOUSEHOOK".
class CQPXMouseReactor
{
public:
  static CQPXMouseReactor* s_pQPXMouseReactor;

  // Mask bits 1, 2 and 4 are the buttons the hook wants.
  static void Set(qpx_mousehookfunc function, int mask);
  static qpx_mousehookfunc GetHook();
  static int GetButton();
  // Calls the hook when one is set and the code is in its mask; SHORTCUTMENU reads 32 while
  // it runs.
  static int CallMouseHook(int button, const OdGePoint3d& first, const OdGePoint3d& second);
  // Drops the hook when its function lies in the module.
  static bool RemoveModuleHook(const void* moduleBase);

private:
  qpx_mousehookfunc m_function = nullptr;
  int m_mask = 0;
};

// The base address of the loaded module that holds the address, null when none does.
const void* VyModuleBaseOf(const void* address);
// The base address of the loaded module of that file, null when it is not loaded.
const void* VyModuleBaseOfFile(const CVyString& path);
