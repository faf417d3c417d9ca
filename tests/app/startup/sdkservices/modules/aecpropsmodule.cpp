// "Aecprops": keeps the mask of registered families as the property plug-in does, and writes
// every change to the kernel log so that tests can follow it; a family taken away while the
// architectural classes are still registered says so. The log keeps its lines after the
// module is gone, so none of them may point into the module's own data (no QStringLiteral).
#include <QString>

#include "AECDbWall.h"
#include "AECModule.h"
#include "cvylogging.h"

namespace
{
void note(const QString& line)
{
  VyLogging::CVyLogging::instance()->WriteToLog(line, QString::fromLatin1("aecprops-test"));
}

class FakeAecpropsModule : public AECModule
{
public:
  void initApp() override { note(QString::fromLatin1("initApp")); }
  void uninitApp() override
  {
    for (int family : {1, 2, 4, 8})
      unregisterProperties(family);
    note(QString::fromLatin1("uninitApp"));
  }
  void registerProperties(int family) override
  {
    if (m_families & family)
      return;
    m_families |= family;
    note(QString::fromLatin1("register %1").arg(family));
  }
  void unregisterProperties(int family) override
  {
    if (!(m_families & family))
      return;
    m_families &= ~family;
    note(QString::fromLatin1("unregister %1").arg(family));
    if (AECDbWall::desc())
      note(QString::fromLatin1("classes still registered"));
  }

private:
  int m_families = 0;
};
} // namespace

ODRX_DEFINE_DYNAMIC_MODULE(FakeAecpropsModule)
