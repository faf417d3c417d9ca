// The reactor list's firings: a reactor removed during one is not told, and lives until the
// outermost firing ends, whether the firing reads the list's entries or a copy of them.
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "EdEditorImpl.h"
#include "EdReactorList.h"
#include "RxObjectImpl.h"
#include "edfixture.h"

namespace edtest
{
namespace
{
using Log = std::vector<std::string>;

class Probe : public OdEditorReactor
{
public:
  void init(Log* log, std::string name)
  {
    m_log = log;
    m_name = std::move(name);
  }
  ~Probe() override { m_log->push_back("~" + m_name); }

  void told(const char* event)
  {
    m_log->push_back(m_name + " " + event);
    // Run from a copy: the action may end this reactor.
    if (std::function<void()> act = onTold)
      act();
  }
  const std::string& name() const { return m_name; }

  std::function<void()> onTold;

private:
  Log* m_log = nullptr;
  std::string m_name;
};

using ProbePtr = OdSmartPtr<Probe>;
using List = OdEdReactorList<OdRxEventReactor>;

enum class Way
{
  kEveryEntry, // fire
  kOfTheKind,  // fireOf, its answers known
};

void fireOnce(List& list, Way way, const char* event)
{
  if (way == Way::kEveryEntry)
    list.fire([event](OdRxEventReactor* r) { static_cast<Probe*>(r)->told(event); });
  else
    list.fireOf<OdEditorReactor>([event](OdEditorReactor* r) { static_cast<Probe*>(r)->told(event); });
}

class ReactorList : public SdkStarted
{};

// The cases are run by both ways of firing; the first reactor acts when first told, with the
// list (a, b, c) holding the only references. A reactor removed while it is being told lives until
// its notification returns ("acted" is logged just before).
TEST_F(ReactorList, ChangesDuringAFiringTellAndReleaseAsTheyHappen)
{
  struct Case
  {
    const char* name;
    std::function<void(List&)> act;
    Log expected;
  };
  const auto entry = [](List& list, int i) { return list.snapshot()[i].get(); };
  const Case cases[] = {
    {"removes the next",
     [&](List& list) { list.remove(entry(list, 1)); },
     {"a go", "~b", "acted", "c go", "a again", "c again"}},
    {"removes itself",
     [&](List& list) { list.remove(entry(list, 0)); },
     {"a go", "acted", "~a", "b go", "c go", "b again", "c again"}},
    {"clears the list", [](List& list) { list.clear(); }, {"a go", "~b", "~c", "acted", "~a"}},
    {"removes the next, then fires inside",
     [&](List& list) {
       list.remove(entry(list, 1));
       list.fire([](OdRxEventReactor* r) { static_cast<Probe*>(r)->told("inner"); });
     },
     {"a go", "~b", "a inner", "c inner", "acted", "c go", "a again", "c again"}},
    {"replaces the list by the last",
     [&](List& list) {
       OdArray<OdSmartPtr<OdRxEventReactor>> last;
       last.append(list.snapshot()[2]);
       list.assign(last);
     },
     {"a go", "~b", "acted", "~a", "c again"}},
    {"is removed by the last from a nested firing",
     [&](List& list) {
       auto* last = static_cast<Probe*>(entry(list, 2));
       OdRxEventReactor* first = entry(list, 0);
       auto done = std::make_shared<bool>(false);
       last->onTold = [&list, first, done] {
         if (!*done)
           list.remove(first);
         *done = true;
       };
       list.fire([](OdRxEventReactor* r) { static_cast<Probe*>(r)->told("inner"); });
     },
     {"a go", "a inner", "b inner", "c inner", "acted", "~a", "b go", "c go", "b again", "c again"}},
    // Another thread's removal is not told and is let go of when the firing ends: a firing of this
    // thread may be about to tell it.
    {"has another thread remove the next",
     [&](List& list) {
       OdRxEventReactor* next = entry(list, 1);
       std::thread([&list, next] { list.remove(next); }).join();
     },
     {"a go", "acted", "c go", "~b", "a again", "c again"}},
    {"has another thread clear the list",
     [](List& list) { std::thread([&list] { list.clear(); }).join(); },
     {"a go", "acted", "~a", "~b", "~c"}},
  };
  for (Way way : {Way::kEveryEntry, Way::kOfTheKind}) {
    for (const Case& test : cases) {
      SCOPED_TRACE(std::string(test.name) + (way == Way::kEveryEntry ? ", every entry" : ", of the kind"));
      Log log;
      List list;
      bool acted = false;
      {
        std::vector<ProbePtr> probes;
        for (const char* name : {"a", "b", "c"}) {
          probes.push_back(OdRxObjectImpl<Probe>::createObject());
          probes.back()->init(&log, name);
          list.add(probes.back().get());
        }
        fireOnce(list, way, "warm"); // the kinds' answers are known from here on
        log.clear();
        probes[0]->onTold = [&] {
          if (acted)
            return;
          acted = true;
          test.act(list);
          log.push_back("acted");
        };
      }
      fireOnce(list, way, "go");
      EXPECT_EQ(list.firingDepth(), 0);
      EXPECT_EQ(list.size(), static_cast<int>(list.snapshot().size())); // purged
      fireOnce(list, way, "again");
      EXPECT_EQ(log, test.expected);
      list.clear();
    }
  }
}
} // namespace
} // namespace edtest
