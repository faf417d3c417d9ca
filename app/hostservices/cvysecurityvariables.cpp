#include <QString>
#include <QVariant>

#include "cvymachinesettings.h"
#include "sysvars/cvyvariableimpl.h"
#include "cvyvariablespecial.h"

// The load-security and file-search variables live in the machine-wide settings, the same for
// every user and profile: their value objects are only loaded, saved and reset, never returned.
// A change is no ordinary variable change: no announcement, no undo record.

namespace
{
const QString kSecureLoad = QStringLiteral("security/secureload");
const QString kTrustedPaths = QStringLiteral("security/trustedpaths");
const QString kLegacyCodeSearch = QStringLiteral("security/legacycodesearch");
const QString kLspAsDoc = QStringLiteral("security/lspasdoc");
const QString kRemoteAccess = QStringLiteral("security/remoteaccess");

bool readFlag(const QString& key, bool missing) { return CVyMachineSettings::Read(key, missing).toBool(); }

// A store that could not be written (the user may lack the rights to a machine-wide store) makes
// the write fail, so the caller raises the invalid-value error instead of reporting success.
bool writeValue(const QString& key, const QVariant& value) { return CVyMachineSettings::Write(key, value); }
} // namespace

template <>
short CVyVariableImpl::get<kAppVar_SECURELOAD, short>(const CVySysVariable<kAppVar_SECURELOAD, short>&)
{
  return static_cast<short>(CVyMachineSettings::Read(kSecureLoad, 1).toInt());
}

// A value outside 0 to 2 is refused: storing what the variable calls invalid would be a failure
// reported as success.
template <>
bool CVyVariableImpl::set<kAppVar_SECURELOAD, short>(CVySysVariable<kAppVar_SECURELOAD, short>*, short value,
                                                     const CVyString&, bool valid, short*)
{
  if (!valid)
    return false;
  return writeValue(kSecureLoad, static_cast<int>(value));
}

template <>
OdString
CVyVariableImpl::get<kAppVar_TRUSTEDPATHS, OdString>(const CVySysVariable<kAppVar_TRUSTEDPATHS, OdString>&)
{
  return CVyString(CVyMachineSettings::Read(kTrustedPaths, QString()).toString()).toOdString();
}

template <>
bool CVyVariableImpl::set<kAppVar_TRUSTEDPATHS, OdString>(CVySysVariable<kAppVar_TRUSTEDPATHS, OdString>*,
                                                          OdString value, const CVyString&, bool, OdString*)
{
  return writeValue(kTrustedPaths, CVyString(value).toQString());
}

template <>
bool CVyVariableImpl::get<kAppVar_LEGACYCODESEARCH, bool>(
  const CVySysVariable<kAppVar_LEGACYCODESEARCH, bool>&)
{
  return readFlag(kLegacyCodeSearch, false);
}

template <>
bool CVyVariableImpl::set<kAppVar_LEGACYCODESEARCH, bool>(CVySysVariable<kAppVar_LEGACYCODESEARCH, bool>*,
                                                          bool value, const CVyString&, bool, bool*)
{
  return writeValue(kLegacyCodeSearch, value);
}

template <>
bool CVyVariableImpl::get<kAppVar_ACADLSPASDOC, bool>(const CVySysVariable<kAppVar_ACADLSPASDOC, bool>&)
{
  return readFlag(kLspAsDoc, true);
}

template <>
bool CVyVariableImpl::set<kAppVar_ACADLSPASDOC, bool>(CVySysVariable<kAppVar_ACADLSPASDOC, bool>*, bool value,
                                                      const CVyString&, bool, bool*)
{
  return writeValue(kLspAsDoc, value);
}

template <>
bool CVyVariableImpl::get<kAppVar_SECUREREMOTEACCESS, bool>(
  const CVySysVariable<kAppVar_SECUREREMOTEACCESS, bool>&)
{
  return readFlag(kRemoteAccess, true);
}

template <>
bool CVyVariableImpl::set<kAppVar_SECUREREMOTEACCESS, bool>(CVySysVariable<kAppVar_SECUREREMOTEACCESS, bool>*,
                                                            bool value, const CVyString&, bool, bool*)
{
  return writeValue(kRemoteAccess, value);
}
