// Reading and matching the driver blacklist.
#include "gldriverblacklist.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>
#include <QRegularExpression>
#include <QSysInfo>

#include <vector>

#include "cvyaccessors.h"
#include "cvysystemservices.h"
#include "cvyutils.h"
#include "gpudeviceinfo.h"

namespace GLDriver
{
namespace
{
const char kFileName[] = "driver_black_list.json";
// A blacklist is a few kilobytes; anything this large is not one.
const qint64 kMaxFileSize = 16 * 1024 * 1024;

// One row of a name table. A name may stand for several bits, or for none.
struct Name
{
  const char* name;
  int32_t bits;
};

// Some names combine others: disable_desktopgl holds both profile bits (0x1 and 0x2) plus 0x10,
// and disable_angle is 0x4 and 0x8 together. disable_rotation sets no bit, but being listed keeps
// an entry that uses it valid.
const Name kFeatureNames[] = {
  {"disable_core_profile", 0x1}, {"disable_compatibility_profile", 0x2},
  {"disable_d3d11", 0x4},        {"disable_d3d9", 0x8},
  {"disable_desktopgl", 0x13},   {"disable_angle", 0xC},
  {"disable_rotation", 0x0},
};

const Name kDisplayOptionNames[] = {
  {"use_pbuffers", 0x1},
  {"use_fbo", 0x2},
  {"smooth_zoom", 0x4},
  {"use_single_buffer", 0x8},
  {"use_texture_copy_wo_qglwidget", 0x10},
  {"use_gdi_painter", 0x1000},
  {"use_copytexsubimagefix", 0x10000},
  {"disable_primitive_restart", 0x200000},
  {"use_intel_cursor_fix", 0x400000},
};

// An invalid entry is broken in itself; an unmatched one is sound but meant for another system.
// matchEntries skips both.
struct EntryResult
{
  bool valid = true;
  bool matched = false;
  int32_t features = 0;
  int32_t displayOptions = 0;
};

// Base 0 lets the prefix decide: "0x10" and "16" both give 16, while "010" is octal and gives 8.
// Text that is no number gives 0.
uint32_t parseNumber(const QString& text) { return text.toUInt(nullptr, 0); }

// Dot-separated decimal parts; parts that do not parse and missing parts count as 0.
std::vector<uint32_t> parseVersion(const QString& text, int parts, bool sixteenBits)
{
  // With three parts, "5.4" becomes 5, 4, 0 and "5.x.2" becomes 5, 0, 2; a fourth number is
  // dropped.
  std::vector<uint32_t> version(static_cast<size_t>(parts), 0u);
  const QStringList numbers = text.split(QLatin1Char('.'));
  for (int i = 0; i < numbers.size() && i < parts; ++i) {
    const uint32_t value = numbers[i].trimmed().toUInt();
    // With sixteenBits only the low 16 bits stay, so 65537 becomes 1.
    version[static_cast<size_t>(i)] = sixteenBits ? (value & 0xFFFFu) : value;
  }
  return version;
}

// <0, 0, >0 as a is below, equal to or above b, part by part.
int compareVersions(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
{
  // Parts are compared as numbers, the first difference deciding: 5.10 is above 5.9, unlike in a
  // comparison of text.
  for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (a[i] != b[i])
      return a[i] < b[i] ? -1 : 1;
  return 0;
}

// Whether the system's version satisfies {"op", "value", "value2"}.
bool versionHolds(const QJsonObject& comparison, const std::vector<uint32_t>& system, bool sixteenBits)
{
  // The wanted version gets as many parts as the system's, three for a kernel and four for a
  // driver, so no part is left uncompared.
  const int parts = static_cast<int>(system.size());
  const std::vector<uint32_t> value =
    parseVersion(comparison.value(QLatin1String("value")).toString(), parts, sixteenBits);
  const int c = compareVersions(system, value);
  const QString op = comparison.value(QLatin1String("op")).toString();
  if (op == QLatin1String("!="))
    return c != 0;
  if (op == QLatin1String("<"))
    return c < 0;
  if (op == QLatin1String("<="))
    return c <= 0;
  if (op == QLatin1String(">"))
    return c > 0;
  if (op == QLatin1String(">="))
    return c >= 0;
  if (op == QLatin1String("between")) {
    const std::vector<uint32_t> upper =
      parseVersion(comparison.value(QLatin1String("value2")).toString(), parts, sixteenBits);
    // Both ends are included. Between "5.0" and "5.4", version 5.4.0 holds and 5.4.1 does not, as
    // the missing third part of the bound counts as 0.
    return c >= 0 && compareVersions(system, upper) <= 0;
  }
  // "=", a missing op and an unknown one.
  return c == 0;
}

// The bits of a list of names; false when a non-empty name is not in the table.
bool collectNames(const QJsonValue& list, const Name* table, size_t count, int32_t& bits)
{
  bits = 0;
  // A missing list is fine and gives no bits.
  if (!list.isArray())
    return true;
  for (const QJsonValue& item : list.toArray()) {
    // An item that is not a string reads as empty and is skipped like an empty name.
    const QString name = item.toString();
    if (name.isEmpty())
      continue;
    bool known = false;
    for (size_t i = 0; i < count; ++i) {
      if (name == QLatin1String(table[i].name)) {
        bits |= table[i].bits;
        known = true;
        break;
      }
    }
    if (!known)
      return false;
  }
  return true;
}

// All conditions present in the entry must hold, and the first that fails ends the test. A missing
// condition restricts nothing, so an entry without any matches every system. A broken part is
// noticed only when reached: a bad pattern in an entry for another vendor just gives "not
// matched".
EntryResult matchEntry(const DriverInfo& info, const QJsonObject& entry)
{
  EntryResult result;
  const auto notMatched = [] { return EntryResult{true, false, 0, 0}; };
  const auto invalid = [] { return EntryResult{false, false, 0, 0}; };

  // "id" and "gl_version" name the entry only.
  const QJsonValue vendorId = entry.value(QLatin1String("vendor_id"));
  const QJsonValue glVendor = entry.value(QLatin1String("gl_vendor"));
  // gl_vendor is looked at only when vendor_id is not a string. It is a case-sensitive prefix:
  // "Abc" accepts "Abc Inc." but not "ABC Inc.".
  if (vendorId.isString()) {
    if (parseNumber(vendorId.toString()) != info.vendorId)
      return notMatched();
  } else if (glVendor.isString()) {
    if (!info.glVendor.startsWith(glVendor.toString(), Qt::CaseSensitive))
      return notMatched();
  }

  const QJsonValue os = entry.value(QLatin1String("os"));
  // An os object without a string type is passed over together with its version.
  if (os.isObject() && os.toObject().value(QLatin1String("type")).isString()) {
    const QJsonObject osObject = os.toObject();
    const QString type = osObject.value(QLatin1String("type")).toString();
    int code;
    if (type == QLatin1String("win"))
      code = DriverInfo::kWindows;
    else if (type == QLatin1String("mac"))
      code = DriverInfo::kMac;
    else if (type == QLatin1String("linux"))
      code = DriverInfo::kLinux;
    else
      return invalid();
    if (code != info.osType)
      return notMatched();
    const QJsonValue version = osObject.value(QLatin1String("version"));
    if (version.isObject()) {
      const std::vector<uint32_t> system = {static_cast<uint32_t>(info.osMajor),
                                            static_cast<uint32_t>(info.osMinor),
                                            static_cast<uint32_t>(info.osMicro)};
      if (!versionHolds(version.toObject(), system, false))
        return notMatched();
    }
  }

  const QJsonValue devices = entry.value(QLatin1String("device_id"));
  // An empty array matches no device, whereas a missing one accepts any.
  if (devices.isArray()) {
    bool found = false;
    for (const QJsonValue& device : devices.toArray())
      if (parseNumber(device.toString()) == info.deviceId) {
        found = true;
        break;
      }
    if (!found)
      return notMatched();
  }

  const QJsonValue renderer = entry.value(QLatin1String("gl_renderer"));
  if (renderer.isString()) {
    // The pattern may match anywhere in the renderer's name unless it carries its own anchors.
    const QRegularExpression pattern(renderer.toString());
    // A pattern that does not compile is a broken entry, not a match of everything.
    if (!pattern.isValid())
      return invalid();
    if (!pattern.match(info.glRenderer).hasMatch())
      return notMatched();
  }

  const QJsonValue driverVersion = entry.value(QLatin1String("driver_version"));
  // When the driver version is unknown this condition is skipped, so the entry can still match on
  // the others.
  if (driverVersion.isObject() && info.IsDriverVersionKnown()) {
    const std::vector<uint32_t> system(std::begin(info.driverVersion), std::end(info.driverVersion));
    if (!versionHolds(driverVersion.toObject(), system, true))
      return notMatched();
  }

  // Names are read after the conditions, so an unknown name rejects the entry as a whole even
  // though the system fits it, and none of its bits are used.
  if (!collectNames(entry.value(QLatin1String("display_options")), kDisplayOptionNames,
                    sizeof kDisplayOptionNames / sizeof kDisplayOptionNames[0], result.displayOptions))
    return invalid();
  if (!collectNames(entry.value(QLatin1String("features")), kFeatureNames,
                    sizeof kFeatureNames / sizeof kFeatureNames[0], result.features))
    return invalid();
  result.matched = true;
  return result;
}
} // namespace

bool DriverInfo::IsDriverVersionKnown() const
{
  return driverVersion[0] != 0 || driverVersion[1] != 0 || driverVersion[2] != 0;
}

DriverInfo DriverInfo::get()
{
  DriverInfo info;
  info.osType = kLinux;
  const std::vector<uint32_t> kernel =
    parseVersion(QSysInfo::kernelVersion().section(QLatin1Char('-'), 0, 0), 3, false);
  info.osMajor = static_cast<int32_t>(kernel[0]);
  info.osMinor = static_cast<int32_t>(kernel[1]);
  info.osMicro = static_cast<int32_t>(kernel[2]);
  const GPUDeviceInfo device = GPUDeviceInfo::get();
  info.vendorId = device.vendorId;
  info.deviceId = device.deviceId;
  for (int i = 0; i < 4; ++i)
    info.driverVersion[i] = device.driverVersion[i];
  info.glRenderer = CVyGLDriverInfo::glRenderer(OPENGL_PROFILE_COMPATIBILITY);
  info.glVendor = CVyGLDriverInfo::glVendor(OPENGL_PROFILE_COMPATIBILITY);
  info.glVersion = CVyGLDriverInfo::glVersion(OPENGL_PROFILE_COMPATIBILITY);
  return info;
}

Blacklist::Blacklist(const QString& directory) { CheckDriverIssues(DriverInfo::get(), directory); }

// The empty folder is only a fallback; CheckDriverIssues uses the application's directory when
// system services exist.
Blacklist::Blacklist(const DriverInfo& info) { CheckDriverIssues(info, QString()); }

// Matches the given entries directly, without reading a file, so no status is set here.
Blacklist::Blacklist(const DriverInfo& info, const QJsonArray& entries) { matchEntries(info, entries); }

bool Blacklist::IsDesktopGLDisabled() const
{
  // One of the two bits is enough.
  return (m_features & (kDisableCoreProfile | kDisableCompatibilityProfile)) != 0;
}

bool Blacklist::IsDirectxDisabled() const { return (m_features & (kDisableD3D11 | kDisableD3D9)) != 0; }

// Needs a bit from each group. They may come from different entries, since matchEntries merges the
// bits of all that match.
bool Blacklist::UseQPainterRenderer() const { return IsDesktopGLDisabled() && IsDirectxDisabled(); }

void Blacklist::matchEntries(const DriverInfo& info, const QJsonArray& entries)
{
  // An empty list leaves m_entriesRead untouched; a list with entries sets it even when none of
  // them matches.
  if (entries.isEmpty())
    return;
  // Every matching entry adds its bits and none takes any away, so the order of the entries does
  // not matter.
  for (const QJsonValue& value : entries) {
    const EntryResult result = matchEntry(info, value.toObject());
    if (!result.valid || !result.matched)
      continue;
    m_blacklisted = true;
    // Widened with the sign, as the entry's 32 bits are.
    m_features |= static_cast<int64_t>(result.features);
    m_displayOptions |= result.displayOptions;
  }
  m_entriesRead = true;
}

void Blacklist::CheckDriverIssues(const DriverInfo& info, const QString& directory)
{
  QString folder = directory;
  // With system services present the caller's directory is replaced by the application's own.
  if (GetVySystemServices())
    folder = CVyUtils::applicationDirPath();
  const QString path = folder.isEmpty() && !GetVySystemServices()
                         ? QString::fromLatin1(kFileName)
                         : QDir(folder).absoluteFilePath(QString::fromLatin1(kFileName));
  QFile file(path);
  // A missing or unreadable file is not reported: the status stays as it was and nothing is
  // blacklisted.
  if (!file.exists() || !file.open(QIODevice::ReadOnly))
    return;
  if (file.size() > kMaxFileSize) {
    m_status = QStringLiteral("JSON failed to parse data: \"file too large\".");
    return;
  }
  // As much as the file holds: a read of the bound would take 16 MB for a file of a few hundred bytes.
  const QByteArray bytes = file.read(file.size() + 1);
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
  if (document.isNull()) {
    const int offset = qBound(0, error.offset, bytes.size());
    const int line = bytes.left(offset).count('\n') + 1;
    m_status = QStringLiteral("JSON failed to parse data: \"%1\" at line %2 (offset: %3).")
                 .arg(error.errorString())
                 .arg(line)
                 .arg(error.offset);
    return;
  }
  const QJsonObject top = document.object();
  // A missing "entries" value, or one that is not an array, arrives as an empty list.
  matchEntries(info, top.value(QLatin1String("entries")).toArray());
  const QJsonValue version = top.value(QLatin1String("version"));
  m_status = QStringLiteral("JSON issue checker version ") +
             (version.isString() ? version.toString() : QStringLiteral("unknown"));
}

const Blacklist& GetGlobalBlacklist(const QString& directory)
{
  // Built on the first call only, so the directory given in later calls has no effect.
  static const Blacklist s_blacklist(directory);
  return s_blacklist;
}
} // namespace GLDriver
