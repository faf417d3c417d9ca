// The graphics device's ids and driver version on Linux.
#include "gpudeviceinfo.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>

#include "cvygldriverinfo.h"

namespace
{
struct State
{
  QMutex mutex;
  bool collected = false;
  bool test = false;
  GPUDeviceInfo info;
};

State& state()
{
  static State s_state;
  return s_state;
}

QString readLine(const QString& path)
{
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return QString();
  return QString::fromLatin1(file.readLine(64)).trimmed();
}

GPUDeviceInfo collect()
{
  GPUDeviceInfo info;
  GPUDeviceInfo::ReadPciIds(QStringLiteral("/sys/class/drm"), info.vendorId, info.deviceId);
  GPUDeviceInfo::ParseDriverVersion(CVyGLDriverInfo::glVersion(OPENGL_PROFILE_COMPATIBILITY),
                                    info.driverVersion);
  return info;
}
} // namespace

void GPUDeviceInfo::ParseDriverVersion(const QString& glVersion, uint16_t (&parts)[4])
{
  for (uint16_t& part : parts)
    part = 0;
  // The driver names itself after the GL version: "4.5 (Compatibility Profile) Mesa 22.3.6",
  // "4.6.0 NVIDIA 535.54.03".
  static const QRegularExpression driver(QStringLiteral("\\b(?:Mesa|NVIDIA)\\s+(\\d+(?:\\.\\d+){0,3})"));
  const QRegularExpressionMatch match = driver.match(glVersion);
  if (!match.hasMatch())
    return;
  const QStringList numbers = match.captured(1).split(QLatin1Char('.'));
  for (int i = 0; i < numbers.size() && i < 4; ++i)
    parts[i] = static_cast<uint16_t>(numbers[i].toUInt() & 0xFFFFu);
}

bool GPUDeviceInfo::ReadPciIds(const QString& drmFolder, uint32_t& vendor, uint32_t& device)
{
  vendor = 0;
  device = 0;
  const QDir drm(drmFolder);
  const QStringList cards =
    drm.entryList({QStringLiteral("card*")}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
  QString chosen;
  for (const QString& card : cards) {
    // "card0-HDMI-A-1" and the like are connectors, not devices.
    if (card.contains(QLatin1Char('-')) ||
        !QFile::exists(drm.filePath(card + QStringLiteral("/device/vendor"))))
      continue;
    if (chosen.isEmpty())
      chosen = card;
    if (readLine(drm.filePath(card + QStringLiteral("/device/boot_vga"))) == QLatin1String("1")) {
      chosen = card;
      break;
    }
  }
  if (chosen.isEmpty())
    return false;
  bool vendorOk = false;
  bool deviceOk = false;
  const uint32_t v = readLine(drm.filePath(chosen + QStringLiteral("/device/vendor"))).toUInt(&vendorOk, 0);
  const uint32_t d = readLine(drm.filePath(chosen + QStringLiteral("/device/device"))).toUInt(&deviceOk, 0);
  if (!vendorOk || !deviceOk)
    return false;
  vendor = v;
  device = d;
  return true;
}

void GPUDeviceInfo::init()
{
  State& s = state();
  QMutexLocker lock(&s.mutex);
  if (s.collected || s.test)
    return;
  s.info = collect();
  s.collected = true;
}

GPUDeviceInfo GPUDeviceInfo::get()
{
  init();
  State& s = state();
  QMutexLocker lock(&s.mutex);
  return s.info;
}

void GPUDeviceInfo::SetTestInfo(const GPUDeviceInfo& info)
{
  State& s = state();
  QMutexLocker lock(&s.mutex);
  s.test = true;
  s.info = info;
}

void GPUDeviceInfo::ClearTestInfo()
{
  State& s = state();
  QMutexLocker lock(&s.mutex);
  s.test = false;
  s.collected = false;
  s.info = GPUDeviceInfo();
}
