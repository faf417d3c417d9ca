// The runtime, geometry and database root libraries' extension points and their own answers.
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "DbRootExtension.h"
#include "Ge/GeEllipArc3d.h"
#include "GeExtension.h"
#include "RootExtension.h"

namespace
{
std::atomic<CVyRootExtension*> g_root{nullptr};
std::atomic<CVyGeExtension*> g_ge{nullptr};
std::atomic<CVyDbRootExtension*> g_dbRoot{nullptr};
std::atomic<bool> g_worldZoom{false};

// A destroyed extension must not stay installed.
template <class T>
void forget(std::atomic<T*>& slot, T* self)
{
  slot.compare_exchange_strong(self, nullptr);
}
} // namespace

CVyRootExtension::~CVyRootExtension() { forget(g_root, this); }

bool CVyRootExtension::IsVeto(const OdEdCommandStackReactorArray&) { return false; }

bool CVyRootExtension::AllowVeto(const OdEdCommandStackReactorArray&) { return true; }

void CVyRootExtension::ExceptionCallback(const OdError*, const OdString*, const OdString*) {}

void CVyRootExtension::LogAPIInfo(const char*, const char*, const OdString*) {}

void CVyRootExtension::WriteDebugMessage(const OdString&) {}

std::uint64_t CVyRootExtension::GetTickCount64()
{
  using namespace std::chrono;
  return static_cast<std::uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void CVyRootExtension::ExceptionCallback(const OdString*, const OdString*, const OdString*) {}

void SetVyRootExtension(CVyRootExtension* extension) { g_root = extension; }

CVyRootExtension* GetVyRootExtension() { return g_root.load(); }

CVyGeExtension::~CVyGeExtension() { forget(g_ge, this); }

double CVyGeExtension::ellipsePerimeter(const OdGeEllipArc3d& arc)
{
  // Chords fine enough for drawing purposes.
  const int steps = 1024;
  const double from = arc.startAng();
  const double step = (arc.endAng() - from) / steps;
  double length = 0.0;
  OdGePoint3d last = arc.evalPoint(from);
  for (int i = 1; i <= steps; ++i) {
    const OdGePoint3d next = arc.evalPoint(from + step * i);
    length += last.distanceTo(next);
    last = next;
  }
  return length;
}

void SetVyGeExtension(CVyGeExtension* extension) { g_ge = extension; }

CVyGeExtension* GetVyGeExtension() { return g_ge.load(); }

CVyDbRootExtension::~CVyDbRootExtension() { forget(g_dbRoot, this); }

void CVyDbRootExtension::SetUseWorldCoordinatesForZoom(bool use) { g_worldZoom = use; }

bool CVyDbRootExtension::GetUseWorldCoordinatesForZoom() { return g_worldZoom.load(); }

bool CVyDbRootExtension::PDFHatch(const OdGiDrawable*, double, bool&, bool&) { return true; }

void CVyDbRootExtension::StartProgressor() {}

void CVyDbRootExtension::StopProgressor() {}

void CVyDbRootExtension::BeginNestedProgress(int) {}

bool CVyDbRootExtension::BeginNestedProgress(const OdGiDrawable*) { return false; }

void CVyDbRootExtension::EndNestedProgress() {}

void CVyDbRootExtension::MeterProgress() {}

void SetVyDbRootExtension(CVyDbRootExtension* extension) { g_dbRoot = extension; }

CVyDbRootExtension* GetVyDbRootExtension() { return g_dbRoot.load(); }

void CVyDbRootExtension::SetupPDFShadeType(OdGsDevice*, const OdDbObjectId&, OdGiDefaultContext*) {}

void CVyDbRootExtension::SetupPDFCircleSides(const OdGsClientViewInfo*) {}
// ---- The library's own answers to font, text and print stamp questions: nothing known.
#include "Gs/Gs.h"

bool CVyGeExtension::getClosestPointTo(const OdGeEllipArc3d&, const OdGePoint3d&, OdGePoint3d&, const OdGeTol&)
{
  return false;
}
bool CVyGeExtension::getClosestPointTo(const OdGeEllipArc2d&, const OdGePoint2d&, OdGePoint2d&, const OdGeTol&)
{
  return false;
}
int CVyDbRootExtension::getTTCFontIndex(const OdString&, const OdTtfDescriptor&) { return 0; }
bool CVyDbRootExtension::findTrueTypeFont(const OdTtfDescriptor&, OdTtfDescriptor&, OdString&) { return false; }
int CVyDbRootExtension::drawText(OdGiCommonDraw*, OdGePoint3d&, const wchar_t*, int, const OdGiTextStyle*,
                                 unsigned int)
{
  return 0;
}
int CVyDbRootExtension::drawText(OdGiConveyorGeometry*, const OdGePoint3d&, const OdGeVector3d&, const OdGeVector3d&,
                                 const wchar_t*, int, bool, const OdGiTextStyle*, const OdGeVector3d*)
{
  return 0;
}
CVyTextEngine* CVyDbRootExtension::GetVyTextEngine() { return nullptr; }
CVyDbRootExtension::ttf CVyDbRootExtension::GetFallbackFont(OdFont*, OdFont*, const wchar_t*, int, bool)
{
  return ttf();
}
void CVyDbRootExtension::SkipAddingViewInDevice(bool) {}
void CVyDbRootExtension::vyPrintStamp(OdGsDevice*) {}
void CVyDbRootExtension::vyPrintStamp(const OdGePoint3d&, const OdGePoint3d&, const OdGeVector3d&, double, double,
                                      OdSmartPtr<OdGsView>)
{
}
