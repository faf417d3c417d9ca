#include "hostservices/cvyhostappservicesimpl.h"

#include <limits>
#include <optional>
#include <type_traits>

#include <QString>

#include "OdError.h"
#include "ResBuf.h"
#include "cvyaccessors.h"
#include "services/cvyprogressor.h"
#include "cvyresbufvariant.h"
#include "cvysettings.h"
#include "cvysysvarsignedxml.h"
#include "cvysystemservices.h"
#include "cvyutils.h"
#include "sysvars/cvyvariablesconversion.h"
#include "sysvars/cvyvariableundo.h"
#include "cvyvariablespecial.h"
#include "hostservices/cvyioimpl.h"

namespace
{
const CVyString& variablesGroup()
{
  static const CVyString group(L"variables");
  return group;
}

const CVyString& noOpKey()
{
  static const CVyString key(L"NoOp");
  return key;
}

template <bool special, int ID, class T>
T readValue(const CVySysVariable<ID, T>& variable)
{
  if constexpr (special)
    return CVyVariableImpl::get<ID, T>(variable);
  else
    return variable.m_value;
}

template <bool special, int ID, class T>
bool writeValue(CVySysVariable<ID, T>* variable, T value, const CVyString& name, bool valid,
                T* secondDestination)
{
  if constexpr (special)
    return CVyVariableImpl::set<ID, T>(variable, value, name, valid, secondDestination);
  else
    return CVyVariableImpl::set_impl<ID, T>(variable, value, name, valid, secondDestination);
}

template <class T>
CVySettings::ValueType storedKind()
{
  if constexpr (std::is_same<T, double>::value)
    return CVySettings::kReal;
  else if constexpr (std::is_integral<T>::value || std::is_enum<T>::value)
    return CVySettings::kInt32;
  else
    return CVySettings::kText;
}

// A typed value from the settings, which may hold it typed or as text (a settings file keeps
// text). What does not read as the type counts as 0 (or empty); a number that does not fit the
// type counts as refused.
template <class T>
std::optional<T> storedValue(const OdResBufPtr& rb)
{
  if (rb.isNull())
    return T{};
  const bool text = rb->restype() == OdResBuf::kRtString;
  try {
    if constexpr (std::is_same<T, bool>::value) {
      if (text) {
        const QString word = CVyString(rb->getString()).toQString().trimmed();
        return word.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || word.toLongLong() != 0;
      }
      const int number = CVyResBufVariant(rb, nullptr);
      return number != 0;
    } else if constexpr (std::is_integral<T>::value) {
      const long long number = text ? CVyString(rb->getString()).toQString().toLongLong()
                                    : static_cast<long long>(static_cast<int>(CVyResBufVariant(rb, nullptr)));
      if (number < std::numeric_limits<T>::min() || number > std::numeric_limits<T>::max())
        return std::nullopt;
      return static_cast<T>(number);
    } else if constexpr (std::is_same<T, double>::value) {
      if (text)
        return CVyString(rb->getString()).toQString().toDouble();
      const double number = CVyResBufVariant(rb, nullptr);
      return number;
    } else {
      const T value = CVyResBufVariant(rb, nullptr);
      return value;
    }
  } catch (const OdError&) {
    return T{};
  }
}

CVyString storedText(const OdResBufPtr& rb)
{
  if (rb.isNull())
    return CVyString();
  try {
    const OdString text = CVyResBufVariant(rb, nullptr);
    return CVyString(text);
  } catch (const OdError&) {
    CVyString text;
    CVyUtils::ConvertToString(text, rb.get());
    return text;
  }
}

OdResBufPtr textResBuf(const CVyString& text)
{
  OdResBufPtr rb = OdResBuf::newRb(OdResBuf::kRtString);
  rb->setString(text.toOdString());
  return rb;
}

CVyString upper(const CVyString& text) { return CVyString(text.toQString().toUpper()); }
} // namespace

CVyHostAppServicesImpl::CVyHostAppServicesImpl()
{
  // Modules loaded later read the signed-file password; it is settled before any of them runs.
  VySysVarSignedXML::RefreshPassword();
  // Raises the SDK's error while the SDK has not registered the class: no object without it.
  m_patternManager = OdHatchPatternManager::createObject();
  m_patternManager->setApplicationService(this);
  m_progressMeter = std::make_unique<CVyProgressor>();
  SetVariablesDefault();
}

CVyHostAppServicesImpl::~CVyHostAppServicesImpl()
{
  // The meter goes first, before the tables and the pattern manager it could report for.
  m_progressMeter.reset();
}

OdHatchPatternManager* CVyHostAppServicesImpl::patternManager() { return m_patternManager.get(); }

OdDbHostAppProgressMeter* CVyHostAppServicesImpl::newProgressMeter() { return m_progressMeter.get(); }

void CVyHostAppServicesImpl::releaseProgressMeter(OdDbHostAppProgressMeter* meter)
{
  if (meter)
    meter->stop();
}

// Accessors ----------------------------------------------------------------------------------

#define CVY_APP_VAR(NAME, ID, TYPE, DEFAULT, RULE, STORE, FLAGS)                                      \
  TYPE CVyHostAppServicesImpl::get##NAME() const                                                      \
  {                                                                                                   \
    return readValue<((FLAGS)&kVarSpecialGet) != 0, ID, TYPE>(m_##NAME);                              \
  }                                                                                                   \
  void CVyHostAppServicesImpl::set##NAME(TYPE value)                                                  \
  {                                                                                                   \
    const CVyString name(L"" #NAME);                                                                  \
    const bool valid = (RULE).accepts(value);                                                         \
    std::optional<CVyVariableUndo::Unrecorded> programState;                                          \
    if (((FLAGS)&kVarReadOnly) != 0)                                                                  \
      programState.emplace();                                                                         \
    if (!writeValue<((FLAGS)&kVarSpecialSet) != 0, ID, TYPE>(&m_##NAME, value, name, valid, nullptr)) \
      throw OdError_InvalidSysvarValue(name.toOdString());                                            \
  }
#include "cvyappvariables.def"

// The library's copy of a host variable is the second destination of every change; the
// library-held ones (CVY_HOST_VAR_NV rows) take the same accessors.
#define CVY_HOST_VAR(NAME, ID, TYPE, DEFAULT, RULE, CONVERTER, FLAGS)                      \
  TYPE CVyHostAppServicesImpl::get##NAME() const { return m_##NAME.m_value; }              \
  void CVyHostAppServicesImpl::set##NAME(TYPE value)                                       \
  {                                                                                        \
    const CVyString name(L"" #NAME);                                                       \
    const bool valid = (RULE).accepts(value);                                              \
    if (!CVyVariableImpl::set_impl<ID, TYPE>(&m_##NAME, value, name, valid, &m_sdk##NAME)) \
      throw OdError_InvalidSysvarValue(name.toOdString());                                 \
  }
#include "cvyappvariables.def"

// Names and aliases -------------------------------------------------------------------------

bool CVyHostAppServicesImpl::isSysVarAllowed(const CVyString&) { return false; }

CVyString CVyHostAppServicesImpl::getRawName(const CVyString& name) { return name; }

CVyString CVyHostAppServicesImpl::getVlName(const CVyString& name) { return name; }

CVyString CVyHostAppServicesImpl::translateAlias(const CVyString& alias) { return alias; }

void CVyHostAppServicesImpl::addSysVarAlias(const CVyString& name, const CVyString& alias)
{
  const CVyString upperName = upper(name);
  const CVyString upperAlias = upper(alias);
  m_aliasByName.emplace(upperName, upperAlias);
  m_nameByAlias.emplace(upperAlias, upperName);
}

// Defaults, loading and saving ------------------------------------------------------------

// The defaults, loading and saving run one small function per row, in table order, from a table
// of them: all rows in one function body take the optimiser minutes and gigabytes under the
// sanitizers.
namespace
{
using RowFunction = void (*)(CVyHostAppServicesImpl& host, CVySettings* settings);
} // namespace

void CVyHostAppServicesImpl::SetVariablesDefault()
{
  // Straight into the value objects: nothing is checked, announced or recorded, and the
  // library's own copies of the host variables stay as they are.
  static const RowFunction rows[] = {
#define CVY_APP_VAR(NAME, ID, TYPE, DEFAULT, RULE, STORE, FLAGS) \
  [](CVyHostAppServicesImpl& host, CVySettings*) { host.m_##NAME.m_value = DEFAULT; },
#include "cvyappvariables.def"
#define CVY_HOST_VAR(NAME, ID, TYPE, DEFAULT, RULE, CONVERTER, FLAGS) \
  [](CVyHostAppServicesImpl& host, CVySettings*) { host.m_##NAME.m_value = DEFAULT; },
#include "cvyappvariables.def"
  };
  for (RowFunction row : rows)
    row(*this, nullptr);
}

void CVyHostAppServicesImpl::LoadVariables(CVySettings* settings)
{
  if (!settings)
    return;
  // A host variable's setter may refuse its stored value: the error leaves here, with the rows
  // before it loaded and the rows after it unchanged.
  static const RowFunction rows[] = {
#define CVY_APP_VAR(NAME, ID, TYPE, DEFAULT, RULE, STORE, FLAGS)                                           \
  [](CVyHostAppServicesImpl& host, CVySettings* store) {                                                   \
    host.Load<TYPE>(CVyVarStore::STORE == CVyVarStore::FIXED, host.m_##NAME.m_value, CVyString(L"" #NAME), \
                    *store, TYPE(DEFAULT), RULE);                                                          \
  },
#include "cvyappvariables.def"
#define CVY_HOST_VAR(NAME, ID, TYPE, DEFAULT, RULE, CONVERTER, FLAGS)                               \
  [](CVyHostAppServicesImpl& host, CVySettings* store) {                                            \
    host.LoadODA<TYPE>(CVyString(L"" #NAME), *store, &CVyVariablesConversion::ConvertTo##CONVERTER, \
                       &OdDbHostAppServices::set##NAME, TYPE(DEFAULT));                             \
  },
#include "cvyappvariables.def"
  };
  for (RowFunction row : rows)
    row(*this, settings);

  if (firstRun(*settings)) {
    self().ChooseFCTEMPLATE(*settings);
    resetThumbnailDiskCache();
  }
}

void CVyHostAppServicesImpl::SaveVariables(CVySettings* settings)
{
  if (!settings)
    return;
  static const RowFunction rows[] = {
#define CVY_APP_VAR(NAME, ID, TYPE, DEFAULT, RULE, STORE, FLAGS)            \
  [](CVyHostAppServicesImpl& host, CVySettings* store) {                    \
    if (CVyVarStore::STORE == CVyVarStore::SAVED)                           \
      host.Save<TYPE>(CVyString(L"" #NAME), *store, host.m_##NAME.m_value); \
  },
#include "cvyappvariables.def"
#define CVY_HOST_VAR(NAME, ID, TYPE, DEFAULT, RULE, CONVERTER, FLAGS)                  \
  [](CVyHostAppServicesImpl& host, CVySettings* store) {                               \
    host.SaveODA<TYPE>(CVyString(L"" #NAME), *store, &OdDbHostAppServices::get##NAME); \
  },
#include "cvyappvariables.def"
  };
  for (RowFunction row : rows)
    row(*this, settings);
}

template <class T, class Rule>
void CVyHostAppServicesImpl::Load(bool fixed, T& value, const CVyString& name, CVySettings& settings,
                                  const T& defaultValue, const Rule& rule)
{
  if (fixed) {
    value = defaultValue;
    return;
  }
  CVyString key = getVlName(name);
  if (!settings.HasKey(variablesGroup(), key)) {
    key = name;
    if (!settings.HasKey(variablesGroup(), key)) {
      value = defaultValue;
      return;
    }
  }
  const std::optional<T> stored = storedValue<T>(settings.Read(variablesGroup(), key, storedKind<T>()));
  value = stored && rule.accepts(*stored) ? *stored : defaultValue;
}

template <class T>
void CVyHostAppServicesImpl::LoadODA(const CVyString& name, CVySettings& settings,
                                     T (*converter)(const CVyString&),
                                     void (CVyHostAppServicesImpl::*setter)(T), const T& defaultValue)
{
  CVyHostAppServicesImpl& host = self();
  CVyString key = getVlName(name);
  if (!settings.HasKey(variablesGroup(), key))
    key = name;
  if (settings.HasKey(variablesGroup(), key))
    (host.*setter)(converter(storedText(settings.Read(variablesGroup(), key, CVySettings::kText))));
  else
    (host.*setter)(defaultValue);
}

template <class T>
void CVyHostAppServicesImpl::Save(const CVyString& name, CVySettings& settings, const T& value)
{
  settings.Write(variablesGroup(), storeKey(name), CVyVariableImpl::ToVariant(value).GetResBuf());
}

template <class T>
void CVyHostAppServicesImpl::SaveODA(const CVyString& name, CVySettings& settings,
                                     T (CVyHostAppServicesImpl::*getter)() const)
{
  const T value = (self().*getter)();
  OdResBufPtr rb;
  if constexpr (std::is_same<T, OdUInt32>::value) {
    // As unsigned decimal text, which the converter reads back unchanged; the typed 32-bit form
    // would come back negative for values above the signed range.
    rb = textResBuf(CVyString(QString::number(value)));
  } else {
    rb = CVyVariableImpl::ToVariant(value).GetResBuf();
    const int type = rb->restype();
    if (type != OdResBuf::kRtInt16 && type != OdResBuf::kDxfInt8 && type != OdResBuf::kRtInt32) {
      CVyString text;
      CVyUtils::ConvertToString(text, rb.get());
      rb = textResBuf(text);
    }
  }
  settings.Write(variablesGroup(), storeKey(name), rb);
}

CVyString CVyHostAppServicesImpl::storeKey(const CVyString& name)
{
  const CVyString key = getVlName(name);
  return key.equalNoCase(noOpKey()) ? name : key;
}

CVyHostAppServicesImpl& CVyHostAppServicesImpl::self()
{
  if (CVySystemServices* hub = GetVySystemServices()) {
    if (auto* host = dynamic_cast<CVyHostAppServicesImpl*>(hub->GetHostAppServices()))
      return *host;
  }
  return *this;
}

// Defined here, with the object it hands out; the variable machinery only declares it.
CVyHostAppServicesImpl* CVyVariableImpl::HostServices()
{
  CVySystemServices* hub = GetVySystemServices();
  OdDbHostAppServices* host = hub ? hub->GetHostAppServices() : nullptr;
  if (!host)
    throw OdError(eNotInitializedYet);
  CVyHostAppServicesImpl* services = dynamic_cast<CVyHostAppServicesImpl*>(host);
  if (!services)
    throw OdError_NotThatKindOfClass();
  return services;
}
