#include "userinput/cvyuserioimpl.h"

#include <algorithm>

#include "cvyaccessors.h"
#include "cvyinputcontextreactor.h"
#include "cvysystemservices.h"

// Reactors may add or remove reactors while told: a removed one is not called any more in this
// pass, an added one only from the next event on.
template <typename Call>
void CVyUserIOImpl::dispatch(const Call& call, bool extendedOnly)
{
  const std::vector<CVyInputContextReactor*>& reactors = GetInputContextReactors();
  // The usual case, one reactor: nothing has run yet that could have removed it, so no snapshot.
  if (reactors.size() == 1) {
    CVyInputContextReactor* only = reactors.front();
    if (!extendedOnly || dynamic_cast<CVyInputContextReactorExtended*>(only))
      call(only);
    return;
  }
  dispatchSnapshot(call, extendedOnly);
}

template <typename Call>
[[gnu::noinline]] void CVyUserIOImpl::dispatchSnapshot(const Call& call, bool extendedOnly)
{
  // The snapshot of a few reactors (every request tells them) is kept on the stack.
  const std::vector<CVyInputContextReactor*>& reactors = GetInputContextReactors();
  CVyInputContextReactor* few[8];
  std::vector<CVyInputContextReactor*> many;
  CVyInputContextReactor* const* snapshot = few;
  const size_t count = reactors.size();
  if (count <= sizeof few / sizeof few[0]) {
    std::copy(reactors.begin(), reactors.end(), few);
  } else {
    many = reactors;
    snapshot = many.data();
  }
  for (size_t i = 0; i < count; ++i) {
    CVyInputContextReactor* reactor = snapshot[i];
    const std::vector<CVyInputContextReactor*>& now = GetInputContextReactors();
    const bool registered =
      (i < now.size() && now[i] == reactor) || std::find(now.begin(), now.end(), reactor) != now.end();
    if (!registered)
      continue;
    if (extendedOnly && !dynamic_cast<CVyInputContextReactorExtended*>(reactor))
      continue;
    call(reactor);
  }
}

void CVyUserIOImpl::Fire_BeginQuiescentState()
{
  if (CVySystemServices* hub = GetVySystemServices())
    hub->SetUserBreak(false);
  dispatch([](CVyInputContextReactor* r) { r->BeginQuiescentState(); });
}

void CVyUserIOImpl::Fire_EndQuiescentState()
{
  dispatch([](CVyInputContextReactor* r) { r->EndQuiescentState(); });
}

#define VY_FIRE_BEGIN(Name)                                                \
  void CVyUserIOImpl::Fire_Begin##Name()                                   \
  {                                                                        \
    dispatch([this](CVyInputContextReactor* r) { r->Begin##Name(this); }); \
  }
#define VY_FIRE_END(Name, Type)                                                     \
  void CVyUserIOImpl::Fire_End##Name(int result, Type value)                        \
  {                                                                                 \
    dispatch([&](CVyInputContextReactor* r) { r->End##Name(result, this, value); }); \
  }

VY_FIRE_BEGIN(GetPoint)
VY_FIRE_END(GetPoint, const OdGePoint3d&)
VY_FIRE_BEGIN(GetAngle)
VY_FIRE_END(GetAngle, double)
VY_FIRE_BEGIN(GetDistance)
VY_FIRE_END(GetDistance, double)
VY_FIRE_BEGIN(GetOrientation)
VY_FIRE_END(GetOrientation, double)
VY_FIRE_BEGIN(GetCorner)
VY_FIRE_END(GetCorner, const OdGePoint3d&)
VY_FIRE_BEGIN(GetScaleFactor)
VY_FIRE_END(GetScaleFactor, double)
VY_FIRE_BEGIN(GetString)
VY_FIRE_END(GetString, const CVyString&)
VY_FIRE_BEGIN(GetKeyword)
VY_FIRE_END(GetKeyword, const CVyString&)
VY_FIRE_END(GetInteger, int)
VY_FIRE_BEGIN(GetFileName)
VY_FIRE_END(GetFileName, const CVyString&)
VY_FIRE_BEGIN(GetFileNames)
VY_FIRE_END(GetFileNames, const std::vector<CVyString>&)
VY_FIRE_END(GetColor, int)
VY_FIRE_END(GetReal, double)
VY_FIRE_BEGIN(Entsel)
VY_FIRE_END(Entsel, const OdDbObjectId&)
VY_FIRE_BEGIN(Nentsel)
VY_FIRE_BEGIN(SSGet)
VY_FIRE_END(SSGet, const OdArray<OdDbObjectId>&)

void CVyUserIOImpl::Fire_BeginGetInteger(const int* def)
{
  dispatch([&](CVyInputContextReactor* r) { r->BeginGetInteger(def, this); });
}

void CVyUserIOImpl::Fire_BeginGetColor(const int* def)
{
  dispatch([&](CVyInputContextReactor* r) { r->BeginGetColor(def, this); });
}

void CVyUserIOImpl::Fire_BeginGetReal(const double* def)
{
  dispatch([&](CVyInputContextReactor* r) { r->BeginGetReal(def, this); });
}

void CVyUserIOImpl::Fire_EndNentsel(int result, const OdDbFullSubentPath& path, const OdGePoint3d& point)
{
  dispatch([&](CVyInputContextReactor* r) { r->EndNentsel(result, this, path, point); });
}

void CVyUserIOImpl::Fire_BeginModifier()
{
  dispatch(
    [this](CVyInputContextReactor* r) {
      static_cast<CVyInputContextReactorExtended*>(r)->BeginModifier(this);
    },
    true);
}

void CVyUserIOImpl::Fire_EndModifier(const CVyString& modifier)
{
  dispatch(
    [&](CVyInputContextReactor* r) {
      static_cast<CVyInputContextReactorExtended*>(r)->EndModifier(this, modifier);
    },
    true);
}
