/*
 * Backs tests of the host's variables with an in-memory settings store, a log of the editor's
 * announcements and a fixture that ties them to the SDK. The suite starts the SDK once; each test
 * then gets its own host services object, reached through a hub that is installed in SetUp and
 * withdrawn in TearDown. The recorder joins the editor only when a test first asks for it.
 */
#include "support/hostservices/vartestsupport.h"

#include <QString>

#include "OdError.h"
#include "RxInit.h"
#include "RxSystemServices.h"
#include "StaticRxObject.h"
#include "cvyaccessors.h"
#include "cvyresbufvariant.h"
#include "cvyutils.h"

namespace noru::test::hostservices
{
namespace
{
// Static storage keeps the services alive from odInitialize to odUninitialize, across the whole
// suite.
OdStaticRxObject<OdRxSystemServices> g_services;

CVyString textOf(const OdResBufPtr& rb)
{
  CVyString text;
  if (rb->restype() == OdResBuf::kRtString)
    return CVyString(rb->getString());
  CVyUtils::ConvertToString(text, rb.get());
  return text;
}
} // namespace

// Takes the key before the group, while the overridden methods take the group first; both are
// strings, so swapped arguments still compile. It does not go through Write, so the writes counter
// stays as it was.
void MemorySettings::put(const CVyString& key, const CVyString& text, const CVyString& group)
{
  OdResBufPtr rb = OdResBuf::newRb(OdResBuf::kRtString);
  rb->setString(text.toOdString());
  m_values[{group, key}] = rb;
}

OdResBufPtr MemorySettings::stored(const CVyString& key, const CVyString& group) const
{
  auto it = m_values.find({group, key});
  return it == m_values.end() ? OdResBufPtr() : it->second;
}

// A group exists only through its entries, so it is gone once its last key is removed.
bool MemorySettings::HasGroup(const CVyString& group)
{
  for (const auto& entry : m_values) {
    if (entry.first.first.compare(group) == 0)
      return true;
  }
  return false;
}

bool MemorySettings::HasKey(const CVyString& group, const CVyString& key)
{
  return m_values.count({group, key}) != 0;
}

std::vector<CVyString> MemorySettings::GetGroups(const CVyString&) { return {}; }

std::vector<CVyString> MemorySettings::GetKeys(const CVyString& group)
{
  std::vector<CVyString> keys;
  for (const auto& entry : m_values) {
    if (entry.first.first.compare(group) == 0)
      keys.push_back(entry.first.second);
  }
  return keys;
}

CVySettings::ValueType MemorySettings::GetType(const CVyString& group, const CVyString& key)
{
  // A present key answers kText even when Write stored a number under it.
  return HasKey(group, key) ? kText : kNone;
}

OdResBufPtr MemorySettings::Read(const CVyString& group, const CVyString& key, ValueType type)
{
  OdResBufPtr value = stored(key, group);
  if (value.isNull())
    return value;
  // Going through text lets one stored value answer any requested type: "12.5" reads as 12.5 for
  // kReal but as 0 for kInt32, because toInt rejects the fraction. The result is a new resbuf, so
  // changing it leaves the store alone.
  const QString text = textOf(value).toQString();
  OdResBufPtr rb;
  switch (type) {
  case kInt32:
    rb = OdResBuf::newRb(OdResBuf::kRtInt32);
    rb->setInt32(text.toInt());
    break;
  case kReal:
    rb = OdResBuf::newRb(OdResBuf::kRtDouble);
    rb->setDouble(text.toDouble());
    break;
  default:
    rb = OdResBuf::newRb(OdResBuf::kRtString);
    rb->setString(CVyString(text).toOdString());
    break;
  }
  return rb;
}

bool MemorySettings::Write(const CVyString& group, const CVyString& key, OdResBufPtr value)
{
  ++writes;
  // The pointer itself is kept, so stored() returns the very object that was written, with its
  // original type.
  m_values[{group, key}] = value;
  return true;
}

bool MemorySettings::RemoveKey(const CVyString& group, const CVyString& key)
{
  return m_values.erase({group, key}) != 0;
}

bool MemorySettings::RemoveGroup(const CVyString& group)
{
  bool removed = false;
  for (auto it = m_values.begin(); it != m_values.end();) {
    if (it->first.first.compare(group) == 0) {
      // Erasing invalidates this iterator, so the loop goes on from the one erase returns.
      it = m_values.erase(it);
      removed = true;
    } else {
      ++it;
    }
  }
  return removed;
}

bool MemorySettings::IsEmpty() { return m_values.empty(); }

bool MemorySettings::HasGroup(CVyString group, CVyString subgroup)
{
  return HasGroup(group + CVyString(L"/") + subgroup);
}

void SysVarRecorder::sysVarWillChange(OdDbDatabase* db, const OdString& name)
{
  // Both lists grow together: events[i] and databases[i] belong to the same announcement.
  events.push_back(CVyString(L"will:") + CVyString(name));
  databases.push_back(db);
}

void SysVarRecorder::sysVarChanged(OdDbDatabase* db, const OdString& name)
{
  events.push_back(CVyString(L"changed:") + CVyString(name));
  databases.push_back(db);
}

void HostVarsTest::SetUpTestSuite() { odInitialize(&g_services); }

void HostVarsTest::TearDownTestSuite() { odUninitialize(); }

void HostVarsTest::SetUp()
{
  host = OdRxObjectImpl<CVyHostAppServicesImpl>::createObject();
  hub.host = host.get();
  SetVySystemServices(&hub);
}

void HostVarsTest::TearDown()
{
  // The recorder leaves the editor before the reference to it goes, so a later test's
  // announcements do not reach it.
  if (!m_recorder.isNull())
    odedEditor()->removeReactor(m_recorder.get());
  m_recorder.release();
  SetVySystemServices(nullptr);
}

SysVarRecorder& HostVarsTest::recorder()
{
  // Announcements made before the first call are not recorded, so call this before the change
  // under test.
  if (m_recorder.isNull()) {
    m_recorder = OdRxObjectImpl<SysVarRecorder>::createObject();
    odedEditor()->addReactor(m_recorder.get());
  }
  return *m_recorder;
}

std::string refusedName(const std::function<void()>& fn)
{
  try {
    // The specific error has to be caught ahead of its base OdError, or its name would be lost.
    // Exceptions of other kinds pass through to the test.
    fn();
  } catch (const OdError_InvalidSysvarValue& e) {
    return CVyString(e.name()).ansi_str();
  } catch (const OdError&) {
    return "another error";
  }
  return std::string();
}

OdSysVarInfoPtr entry(const OdString& name)
{
  return OdSysVarInfo::cast(odDbSysVarDictionary()->getAt(name));
}

OdResBufPtr rbOf(const CVyResBufVariant& value) { return value.GetResBuf(); }
} // namespace noru::test::hostservices
