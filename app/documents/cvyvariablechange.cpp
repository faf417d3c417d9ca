// The announcements of a drawing variable's change to the drawing's kernel reactors.

#include <vector>

#include "documents/cvydatabaseimpl.h"
#include "cvydatabasereactor.h"
#include "sysvars/cvyvariableimpl.h"

namespace
{
// A copy of the list: a reactor that removes itself (or another) while it hears the change must
// not disturb the walk.
std::vector<CVyDatabaseReactor*> reactorsOf(const CVyDatabaseImpl* db)
{
  return db ? db->GetVyReactors() : std::vector<CVyDatabaseReactor*>();
}
} // namespace

void CVyVariableImpl::fireWillChange(CVyDatabaseImpl* db, ReactorFn willChange, const OdString& name)
{
  for (CVyDatabaseReactor* reactor : reactorsOf(db)) {
    reactor->headerSysVarWillChange(db, name);
    if (willChange)
      (reactor->*willChange)(db);
  }
}

void CVyVariableImpl::fireChanged(CVyDatabaseImpl* db, ReactorFn changed, const OdString& name)
{
  for (CVyDatabaseReactor* reactor : reactorsOf(db)) {
    reactor->headerSysVarChanged(db, name);
    if (changed)
      (reactor->*changed)(db);
  }
}
