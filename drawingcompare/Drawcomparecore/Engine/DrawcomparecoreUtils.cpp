/*
 * Gives the rest of the program one access point to the comparison engine. A static holder creates
 * the facade at load, the facade creates the processor, and from then on the run, cache, cloud and
 * statistics calls are passed straight to that processor. Registration of the drawing context
 * class is separate: rxInit must have run before a comparison creates such contexts.
 */
#include "Drawcomparecore/Core/DrawcomparecoreUtils.h"

#include "Drawcomparecore/Engine/DrawcompareProcessor.h"
#include "Drawcomparecore/Graphics/DrawcompareVectorizer.h"

// Set to null before any constructor runs, so the address stored while s_holder is being built is
// not overwritten.
CDrawcomparecoreUtils* CDrawcomparecoreUtils::s_instance = nullptr;

// The one facade, made when the library is loaded and destroyed when it is unloaded.
struct CDrawcomparecoreHolder
{
  CDrawcomparecoreHolder() : facade(new CDrawcomparecoreUtils()) {}
  ~CDrawcomparecoreHolder() { delete facade; }
  CDrawcomparecoreUtils* facade;
};
static CDrawcomparecoreHolder s_holder;

CDrawcomparecoreUtils::CDrawcomparecoreUtils() : m_processor(new CDrawcompareProcessor())
{
  s_instance = this;
}

CDrawcomparecoreUtils::~CDrawcomparecoreUtils()
{
  // The cache tells the host when it lets a preview go; a host may be gone by now.
  m_host = nullptr;
  delete m_processor;
  // Cleared only if it still names this object, so destroying one facade does not hide another
  // that registered later.
  if (s_instance == this)
    s_instance = nullptr;
}

CDrawcomparecoreUtils* CDrawcomparecoreUtils::Get() { return s_instance; }

void CDrawcomparecoreUtils::rxInit()
{
  // A class descriptor exists only while the class is registered, so repeated calls to rxInit or
  // rxUninit do nothing more.
  if (!Drawcompare::GiContextForDbDatabase::desc())
    Drawcompare::GiContextForDbDatabase::rxInit();
}

void CDrawcomparecoreUtils::rxUninit()
{
  if (Drawcompare::GiContextForDbDatabase::desc())
    Drawcompare::GiContextForDbDatabase::rxUninit();
}

bool CDrawcomparecoreUtils::RunComparison(const CDrawcompareOptions& options)
{
  return m_processor->RunComparison(options);
}

void CDrawcomparecoreUtils::Process() { m_processor->Process(); }

void CDrawcomparecoreUtils::OnFinished() { m_processor->OnFinished(); }

void CDrawcomparecoreUtils::OnAborted() { m_processor->OnAborted(); }

void CDrawcomparecoreUtils::InvalidateCacheAfterAbort(bool restoreView)
{
  m_processor->InvalidateCacheAfterAbort(restoreView);
}

void CDrawcomparecoreUtils::ClearCache() { m_processor->ClearCache(); }

// The facade keeps ownership; the pointer is good only as long as the facade lives.
CDrawcompareProcessor* CDrawcomparecoreUtils::GetCache() { return m_processor; }

unsigned CDrawcomparecoreUtils::GetCloudCount() { return m_processor->GetCloudCount(); }

bool CDrawcomparecoreUtils::GetCloudExtents(unsigned index, OdGeExtents3d& extents)
{
  return m_processor->GetCloudExtents(index, extents);
}

void CDrawcomparecoreUtils::GetStatistics(std::map<OdRxClass*, std::pair<unsigned, unsigned>>& statistics)
{
  m_processor->GetStatistics(statistics);
}
