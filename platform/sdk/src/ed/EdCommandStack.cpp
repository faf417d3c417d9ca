#include "EdCommandStack.h"

#include <cstdint>
#include <cwctype>
#include <mutex>
#include <string>
#include <vector>

#include "EdCommandStackImpl.h"
#include "EdEditorImpl.h"
#include "EdExceptions.h"
#include "EdReactorList.h"
#include "RxInit.h"
#include "RxObjectImpl.h"
#include "RootExtension.h"
#include "RxSysRegistry.h"
#include "../rx/RxDictionaryChanges.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdEdCommandStackReactor, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdEdCommandStack, OdRxObject)

ODRX_REGISTER_BUILTIN_CLASS(OdEdCommandStackReactor, 1);
ODRX_REGISTER_BUILTIN_CLASS(OdEdCommandStack, 1);

void OdEdCommandStackReactor::commandAdded(OdEdCommand*) {}
void OdEdCommandStackReactor::commandWillBeRemoved(OdEdCommand*) {}
void OdEdCommandStackReactor::commandWillStart(OdEdCommand*, OdEdCommandContext*) {}
void OdEdCommandStackReactor::commandEnded(OdEdCommand*, OdEdCommandContext*) {}
void OdEdCommandStackReactor::commandCancelled(OdEdCommand*, OdEdCommandContext*) {}
void OdEdCommandStackReactor::commandFailed(OdEdCommand*, OdEdCommandContext*) {}
OdEdCommandPtr OdEdCommandStackReactor::unknownCommand(const OdString&, OdEdCommandContext*)
{
  return OdEdCommandPtr();
}

namespace
{
bool sameName(const OdString& a, const OdString& b) { return a.iCompare(b) == 0; }

// A name as sameName compares it: character by character in lower case.
std::wstring foldedName(const OdString& name)
{
  std::wstring folded(name.c_str());
  for (wchar_t& c : folded)
    c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
  return folded;
}

class CommandIterator : public OdRxIterator
{
public:
  void init(std::vector<OdEdCommandPtr>&& commands) { m_commands = std::move(commands); }

  bool done() const override { return m_pos >= m_commands.size(); }
  bool next() override
  {
    if (done())
      return false;
    ++m_pos;
    return !done();
  }
  OdRxObjectPtr object() const override
  {
    if (done())
      throw OdError(OdString(L"Iterator done"));
    return OdRxObjectPtr(m_commands[m_pos].get());
  }

private:
  std::vector<OdEdCommandPtr> m_commands;
  std::size_t m_pos = 0;
};

class CommandStackImpl : public OdEdCommandStack
{
public:
  void addCommand(OdEdCommand* command) override
  {
    if (!command)
      throw OdError(eNullPtr);
    addCommand(command->groupName(), command);
  }

  void addCommand(const OdString& groupName, OdEdCommand* command) override
  {
    if (!command)
      throw OdError(eNullPtr);
    const OdString name = command->globalName();
    if (name.isEmpty())
      throw OdError(OdString(L"A command needs a global name."), eInvalidInput);
    {
      std::lock_guard<OdEdReactorListLock> lock(m_mutex);
      if (findCommand(name, kGlobal | kUndefed, OdString::kEmpty))
        throw OdError(OdString(L"A command named \"") + name + L"\" is registered already.", eDuplicateKey);
      Group* g = group(groupName, true);
      g->commands.emplace_back(command);
      g->keys.push_back({foldedName(name), foldedName(command->localName())});
      ++m_changes;
    }
    fire([command](OdEdCommandStackReactor* r) { r->commandAdded(command); });
  }

  OdEdCommandPtr lookupCmd(const OdString& name, int flags, const OdString& groupName) const override
  {
    std::lock_guard<OdEdReactorListLock> lock(m_mutex);
    return OdEdCommandPtr(findCommand(name, flags, groupName));
  }

  void addGlobalName(OdEdCommand* command, const OdString& globalName) override
  {
    if (!command)
      throw OdError(eNullPtr);
    if (globalName.isEmpty())
      throw OdError(eInvalidInput);
    std::lock_guard<OdEdReactorListLock> lock(m_mutex);
    if (findCommand(globalName, kGlobal | kUndefed, OdString::kEmpty))
      throw OdError(OdString(L"A command named \"") + globalName + L"\" is registered already.", eDuplicateKey);
    for (Group& g : m_groups)
      for (std::size_t i = 0; i < g.commands.size(); ++i)
        if (g.commands[i].get() == command) {
          g.keys[i].otherGlobals.push_back(foldedName(globalName));
          ++m_changes;
          return;
        }
    throw OdError(eInvalidInput);
  }

  void removeCmd(OdEdCommand* command) override
  {
    if (!command)
      return;
    OdEdCommandPtr keep(command);
    {
      std::lock_guard<OdEdReactorListLock> lock(m_mutex);
      if (!groupOf(command))
        return;
    }
    fire([command](OdEdCommandStackReactor* r) { r->commandWillBeRemoved(command); });
    std::lock_guard<OdEdReactorListLock> lock(m_mutex);
    for (auto g = m_groups.begin(); g != m_groups.end(); ++g) {
      for (auto c = g->commands.begin(); c != g->commands.end(); ++c) {
        if (c->get() == command) {
          g->keys.erase(g->keys.begin() + (c - g->commands.begin()));
          g->commands.erase(c);
          ++m_changes;
          if (g->commands.empty())
            m_groups.erase(g);
          return;
        }
      }
    }
  }

  void removeCmd(const OdString& groupName, const OdString& globalName) override
  {
    OdEdCommandPtr command;
    {
      std::lock_guard<OdEdReactorListLock> lock(m_mutex);
      command = findCommand(globalName, kGlobal | kUndefed, groupName);
    }
    removeCmd(command.get());
  }

  void removeGroup(const OdString& groupName) override
  {
    std::vector<OdEdCommandPtr> commands;
    {
      std::lock_guard<OdEdReactorListLock> lock(m_mutex);
      if (Group* g = group(groupName, false))
        commands = g->commands;
    }
    // Command by command, so that each removal is announced.
    for (const OdEdCommandPtr& command : commands)
      removeCmd(command.get());
  }

  OdRxIteratorPtr newIterator() const override
  {
    std::vector<OdEdCommandPtr> all;
    {
      std::lock_guard<OdEdReactorListLock> lock(m_mutex);
      for (const Group& g : m_groups)
        all.insert(all.end(), g.commands.begin(), g.commands.end());
    }
    OdSmartPtr<CommandIterator> it = OdRxObjectImpl<CommandIterator>::createObject();
    it->init(std::move(all));
    return OdRxIteratorPtr(it.get());
  }

  void executeCommand(OdEdCommand* command, OdEdCommandContext* context) override
  {
    if (!command)
      throw OdError(eNullPtr);
    OdEdCommandPtr keep(command);
    fire([&](OdEdCommandStackReactor* r) { r->commandWillStart(command, context); });
    try {
      command->execute(context);
    } catch (const OdEdCancel&) {
      fire([&](OdEdCommandStackReactor* r) { r->commandCancelled(command, context); });
      throw;
    } catch (const OdError& error) {
      // The application hears of every error a command ends with.
      if (CVyRootExtension* root = GetVyRootExtension())
        root->ExceptionCallback(&error, nullptr, nullptr);
      fire([&](OdEdCommandStackReactor* r) { r->commandFailed(command, context); });
      throw;
    } catch (...) {
      fire([&](OdEdCommandStackReactor* r) { r->commandFailed(command, context); });
      throw;
    }
    fire([&](OdEdCommandStackReactor* r) { r->commandEnded(command, context); });
  }

  void addReactor(OdEdCommandStackReactor* reactor) override { m_reactors.add(reactor); }
  void removeReactor(OdEdCommandStackReactor* reactor) override { m_reactors.remove(reactor); }

  OdEdCommandPtr fire_unknownCommand(const OdString& name, OdEdCommandContext* context) override
  {
    OdEdCommandPtr found;
    fire([&](OdEdCommandStackReactor* r) {
      if (found.isNull())
        found = r->unknownCommand(name, context);
    });
    return found;
  }

private:
  // A command's names, folded when it is added: a look-up (one for every line a script or the user
  // types) then compares plain strings instead of asking each command for its names.
  struct Keys
  {
    std::wstring global;
    std::wstring local;
    // Global names the command answers besides its own (addGlobalName).
    std::vector<std::wstring> otherGlobals;
    bool answersGlobal(const std::wstring& key) const
    {
      if (global == key)
        return true;
      for (const std::wstring& other : otherGlobals)
        if (other == key)
          return true;
      return false;
    }
  };
  struct Group
  {
    OdString name;
    std::vector<OdEdCommandPtr> commands;
    std::vector<Keys> keys; // one per command, in the same order
  };

  // The stack's own reactors first, then the editor's reactors that are command-stack reactors,
  // but for those the stack told already. The few told first are remembered for the second pass
  // instead of searching the stack's list for every editor reactor; a bit per told reactor passes
  // most editor reactors without a search (a reactor whose bit is not set was not told).
  static std::uintptr_t toldBit(const void* reactor)
  {
    return std::uintptr_t(1) << ((reinterpret_cast<std::uintptr_t>(reactor) >> 4) & 63);
  }

  template <class Fn>
  void fire(Fn&& fn)
  {
    constexpr std::size_t kRemembered = 8;
    OdEdCommandStackReactor* told[kRemembered];
    std::size_t toldCount = 0;
    std::uintptr_t toldBits = 0;
    bool tooMany = false;
    m_reactors.fire([&](OdEdCommandStackReactor* r) {
      if (toldCount < kRemembered) {
        told[toldCount++] = r;
        toldBits |= toldBit(r);
      } else
        tooMany = true;
      fn(r);
    });
    OdSmartPtr<OdRxEventImpl> editor = eventSource();
    if (editor.isNull())
      return;
    editor->fireReactorsOf<OdEdCommandStackReactor>([&](OdEdCommandStackReactor* r) {
      if (tooMany) {
        if (m_reactors.contains(r))
          return;
      } else if (toldBits & toldBit(r)) {
        for (std::size_t i = 0; i < toldCount; ++i)
          if (told[i] == r)
            return;
      }
      fn(r);
    });
  }

  // The editor as an event source; the cast is remembered while no dictionary changes (the
  // registry keeps the editor alive, and odedEditor answers the same editor meanwhile, so it is
  // not asked again), and only where the editor is its own event source. The answer follows from
  // the registry alone, whatever the stack: it is kept per thread, which every command asks twice
  // without a lock.
  static OdSmartPtr<OdRxEventImpl> eventSource()
  {
    struct Found
    {
      std::uint64_t seen = 0;
      OdRxEventImpl* source = nullptr;
    };
    thread_local Found found;
    const std::uint64_t changes = odrxDictionaryChanges();
    if (found.source && found.seen == changes)
      return OdSmartPtr<OdRxEventImpl>(found.source);
    OdEditorPtr editor = odedEditor();
    OdSmartPtr<OdRxEventImpl> source = OdSmartPtr<OdRxEventImpl>::cast(editor.get());
    const bool itself =
      !source.isNull() && static_cast<OdRxObject*>(source.get()) == static_cast<OdRxObject*>(editor.get());
    found.source = itself ? source.get() : nullptr;
    found.seen = changes;
    return source;
  }

  Group* group(const OdString& name, bool create)
  {
    for (Group& g : m_groups)
      if (sameName(g.name, name))
        return &g;
    if (!create)
      return nullptr;
    m_groups.push_back(Group{name, {}, {}});
    return &m_groups.back();
  }

  const Group* groupOf(const OdEdCommand* command) const
  {
    for (const Group& g : m_groups)
      for (const OdEdCommandPtr& c : g.commands)
        if (c.get() == command)
          return &g;
    return nullptr;
  }

  OdEdCommand* findCommand(const OdString& name, int flags, const OdString& groupName) const
  {
    if (name.isEmpty())
      return nullptr;
    // A command line asks for the same command line after line: the last answer holds until a
    // command comes, goes or is undefined or defined again.
    const std::uint64_t undefines = odedUndefineChanges();
    LastLookup& last = m_lastLookup;
    if (last.known && last.changes == m_changes && last.undefines == undefines && last.flags == flags &&
        last.name.str() == name.str() && last.group.str() == groupName.str())
      return last.found;
    OdEdCommand* found = scan(name, flags, groupName);
    last.known = true;
    last.changes = m_changes;
    last.undefines = undefines;
    last.flags = flags;
    last.name.str().assign(name.str());
    last.group.str().assign(groupName.str());
    last.found = found;
    return found;
  }

  OdEdCommand* scan(const OdString& name, int flags, const OdString& groupName) const
  {
    const bool undefined = (flags & kUndefed) != 0;
    const std::wstring key = foldedName(name);
    for (int pass : {int(kGlobal), int(kLocal)}) {
      if (!(flags & pass))
        continue;
      for (auto g = m_groups.rbegin(); g != m_groups.rend(); ++g) {
        if (!groupName.isEmpty() && !sameName(g->name, groupName))
          continue;
        for (std::size_t i = 0; i < g->commands.size(); ++i) {
          if (pass == kGlobal ? !g->keys[i].answersGlobal(key) : g->keys[i].local != key)
            continue;
          const OdEdCommandPtr& c = g->commands[i];
          if (!undefined && c->isUndefined())
            continue;
          return c.get();
        }
      }
    }
    return nullptr;
  }

  struct LastLookup
  {
    bool known = false;
    std::uint64_t changes = 0;
    std::uint64_t undefines = 0;
    int flags = 0;
    OdString name;
    OdString group;
    OdEdCommand* found = nullptr;
  };

  // Taken for every look-up (one per command line): the list's lock costs a few instructions
  // where no other thread holds it, as it nearly always is.
  mutable OdEdReactorListLock m_mutex;
  std::vector<Group> m_groups; // in the order they were made
  // Raised by every command added or removed; the last lookup is remembered against it.
  std::uint64_t m_changes = 0;
  mutable LastLookup m_lastLookup;
  OdEdReactorList<OdEdCommandStackReactor> m_reactors;
};
} // namespace

OdEdCommandStackPtr odedCreateCommandStack()
{
  return OdRxObjectImpl<CommandStackImpl, OdEdCommandStack>::createObject();
}

OdEdCommandStackPtr odedRegCmds()
{
  // Never destroyed: reactors ask for the stack from destructors that run at exit.
  static const OdString& kKey = *new OdString(ODED_COMMAND_STACK);
  // Asked for every command line: the stack found is kept while no dictionary changes (the
  // registry keeps it alive meanwhile). Per thread, as any thread may ask; kept together, so that
  // one look-up of the thread's storage finds all of it.
  struct Found
  {
    std::uint64_t seen = 0;
    bool known = false;
    OdEdCommandStack* stack = nullptr;
  };
  thread_local Found found;
  const std::uint64_t changes = odrxDictionaryChanges();
  if (!found.known || found.seen != changes) {
    found.stack = OdEdCommandStack::cast(odrxSysRegistry()->getAt(kKey).get()).get();
    found.seen = changes;
    found.known = true;
  }
  return OdEdCommandStackPtr(found.stack);
}

OdEdCommandPtr odedFireUnknownCommand(OdEdCommandStack* stack, const OdString& name,
                                      OdEdCommandContext* context)
{
  return stack ? stack->fire_unknownCommand(name, context) : OdEdCommandPtr();
}
