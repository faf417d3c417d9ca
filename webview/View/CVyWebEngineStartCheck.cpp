/*
 * Reads the state of the process and the system into a set of facts, then turns the facts into one
 * translated refusal or an empty string. The judging step looks at nothing but its argument, so
 * its cases can be tried on any machine. When nothing stands in the way the environment is changed
 * too, which has to happen before the engine reads it at its start.
 */
#include "webview/View/CVyWebEngineStartCheck.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>

namespace CVyWebEngineStartCheck
{
namespace
{
QString tr(const char* text) { return QCoreApplication::translate("CVyWebEngineStartCheck", text); }

// Whole words are compared, so --disable-gpu-compositing does not pass for --disable-gpu.
bool hasSwitch(const QString& flags, const QString& name)
{
  return flags.split(QLatin1Char(' '), Qt::SkipEmptyParts).contains(name);
}

// Where Qt WebEngine looks for its helper, in its own order.
QString helperProgram()
{
  const QString given = qEnvironmentVariable("QTWEBENGINEPROCESS_PATH");
  if (!given.isEmpty())
    return given;
  const QString name = QStringLiteral("QtWebEngineProcess");
  const QString beside = QCoreApplication::applicationDirPath() + QLatin1Char('/') + name;
  if (QFileInfo(beside).isFile())
    return beside;
  // Returned without a look at the disk, so that a refusal can name the path; Gather tests it.
  return QLibraryInfo::location(QLibraryInfo::LibraryExecutablesPath) + QLatin1Char('/') + name;
}

// Unprivileged user namespaces are the engine's sandbox for a user who is not root.
bool userNamespacesAllowed()
{
  // Where the kernel has no such file the open fails and that counts as allowed; the trim drops
  // the newline after the digit.
  QFile knob(QStringLiteral("/proc/sys/kernel/unprivileged_userns_clone"));
  if (knob.open(QIODevice::ReadOnly) && knob.readAll().trimmed() == "0")
    return false;
  QFile count(QStringLiteral("/proc/sys/user/max_user_namespaces"));
  return !(count.open(QIODevice::ReadOnly) && count.readAll().trimmed() == "0");
}

void drawWithoutGpuWhereThereIsNone()
{
  const bool software = qEnvironmentVariableIntValue("LIBGL_ALWAYS_SOFTWARE") != 0;
  // Device nodes are neither plain files nor folders, so it takes the System filter to list them.
  const bool renderNode =
    !QDir(QStringLiteral("/dev/dri")).entryList({QStringLiteral("renderD*")}, QDir::System).isEmpty();
  if (!software && renderNode)
    return;
  QString flags = qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS");
  for (const char* flag : {"--disable-gpu", "--disable-gpu-compositing"})
    if (!hasSwitch(flags, QLatin1String(flag)))
      flags += QLatin1Char(' ') + QLatin1String(flag);
  // With --disable-gpu already given, the value becomes "--disable-gpu --disable-gpu-compositing";
  // a second call finds both and adds nothing.
  qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.trimmed().toLocal8Bit());
}
} // namespace

Facts Gather()
{
  Facts facts;
  facts.root = ::geteuid() == 0;
  const QString flags = qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS");
  const QStringList arguments = QCoreApplication::arguments();
  facts.sandboxSwitch = qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX") ||
                        hasSwitch(flags, QStringLiteral("--no-sandbox")) ||
                        arguments.contains(QStringLiteral("--no-sandbox"));
  facts.helper = helperProgram();
  const QFileInfo helper(facts.helper);
  facts.helperFound = helper.isFile() && helper.isExecutable();
  facts.userNamespaces = userNamespacesAllowed();
  return facts;
}

QString RefusalOf(const Facts& facts)
{
  if (!facts.helperFound)
    return tr("the web engine's helper program %1 is missing").arg(QDir::toNativeSeparators(facts.helper));
  if (facts.root && !facts.sandboxSwitch)
    return tr("the web engine does not run as root without its sandbox switch "
              "(QTWEBENGINE_DISABLE_SANDBOX=1); run the program as another user");
  // With the switch set, neither root nor another user is asked about namespaces.
  if (!facts.root && !facts.sandboxSwitch && !facts.userNamespaces)
    return tr("the system allows the web engine no sandbox (unprivileged user namespaces are off)");
  return QString();
}

QString Refusal()
{
  const QString refusal = RefusalOf(Gather());
  if (refusal.isEmpty())
    drawWithoutGpuWhereThereIsNone();
  return refusal;
}
} // namespace CVyWebEngineStartCheck
