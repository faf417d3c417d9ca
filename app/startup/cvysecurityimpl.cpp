#include "cvysecurityimpl.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QStringList>

#include "cvyaccessors.h"
#include "cvyhostappservices.h"
#include "cvyimbraqtgate.h"
#include "cvymainframe.h"
#include "cvymessagebox.h"
#include "cvyresources.h"
#include "cvysecurity.h"
#include "cvysystemservices.h"
#include "cvytestutils.h"
#include "cvyutils.h"
#include "services/cvyuserdatafolder.h"
#include "vythreadutils.h"

namespace
{
CVyHostAppServices* hostServices()
{
  CVySystemServices* hub = GetVySystemServices();
  return hub ? dynamic_cast<CVyHostAppServices*>(hub->GetHostAppServices()) : nullptr;
}

const CVySecurityVariables& defaultVariables()
{
  static const CVySecurityVariables defaults;
  return defaults;
}

// An existing folder with its links resolved; otherwise the cleaned absolute form.
QString realFolder(const QString& folder)
{
  const QString absolute = QDir::cleanPath(QDir::current().absoluteFilePath(folder));
  const QString canonical = QDir(absolute).canonicalPath();
  return canonical.isEmpty() ? absolute : canonical;
}

bool isRecursiveEntry(const QString& entry)
{
  return entry.endsWith(QLatin1String("\\...")) || entry.endsWith(QLatin1String("/..."));
}

bool liesIn(const QString& folder, const QString& entry, bool recursive)
{
  if (folder == entry)
    return true;
  if (!recursive)
    return false;
  const QString prefix = entry.endsWith(QLatin1Char('/')) ? entry : entry + QLatin1Char('/');
  return folder.startsWith(prefix);
}
} // namespace

short CVySecurityVariables::getSECURELOAD() const
{
  const CVyHostAppServices* host = hostServices();
  return host ? host->getSECURELOAD() : 2;
}

CVyString CVySecurityVariables::getTRUSTEDPATHS() const
{
  const CVyHostAppServices* host = hostServices();
  return host ? CVyString(host->getTRUSTEDPATHS()) : CVyString();
}

CVySecurityImpl::CVySecurityImpl() = default;

CVySecurityImpl::~CVySecurityImpl() = default;

void CVySecurityImpl::SetVariables(const CVySecurityVariables* variables) { m_variables = variables; }

const CVySecurityVariables& CVySecurityImpl::variables() const
{
  return m_variables ? *m_variables : defaultVariables();
}

QString CVySecurityImpl::ResolvePath(const CVyString& path)
{
  const QString given = path.toQString();
  if (given.isEmpty())
    return QString();
  // A file that exists by this name is the file a loader opens: judged where it is, also a bare
  // name in the current folder. Only a name that stands for no file there is a module name of the
  // program's folder.
  const QString existing = VyCodeFilePath(given);
  if (!existing.isEmpty())
    return QDir::toNativeSeparators(existing);
  const QString folder = QFileInfo(given).path();
  QString file;
  if (folder.isEmpty() || folder == QLatin1String("."))
    file = QDir::cleanPath(CVyUtils::applicationDirPath() + QLatin1Char('/') + given);
  else
    file = QDir::cleanPath(QDir::current().absoluteFilePath(given));
  const QString canonical = QFileInfo(file).canonicalFilePath();
  return QDir::toNativeSeparators(canonical.isEmpty() ? file : canonical);
}

QString CVySecurityImpl::GetAppDataPath() const
{
  // The user's own data folder, the same the profile's paths use, where the program copies its
  // default files and the user keeps add-ins.
  return QDir::toNativeSeparators(CVyUserDataFolder::Path(false, false, false).toQString());
}

QString CVySecurityImpl::TrustedRoot(const QString& file) const
{
  const QString folder = realFolder(QFileInfo(file).absolutePath());

  QString trusted = variables().getTRUSTEDPATHS().toQString();
  trusted += QLatin1Char(';') + realFolder(CVyUtils::applicationDirPath() + QLatin1String("/..")) +
             QLatin1String("/...");
  trusted += QLatin1Char(';') + GetAppDataPath() + QLatin1String("/...");

  for (QString entry : trusted.split(QLatin1Char(';'))) {
    if (entry.isEmpty())
      continue;
    const bool recursive = isRecursiveEntry(entry);
    if (recursive)
      entry.chop(4);
    // "/..." alone would trust the whole disk by accident; it names no folder.
    if (entry.isEmpty())
      continue;
    const QString entryFolder = realFolder(entry);
    if (!entryFolder.isEmpty() && liesIn(folder, entryFolder, recursive))
      return entryFolder;
  }
  return QString();
}

QString CVySecurityImpl::FolderOthersCanChange(const QString& file, const QString& root)
{
  // Whoever can change any folder between the file and the trusted root can swap what lies below
  // it, so the whole way up counts, the root included.
  QString folder = realFolder(QFileInfo(file).absolutePath());
  for (;;) {
    if (VyOthersCanChange(folder))
      return folder;
    if (folder == root || !folder.startsWith(root))
      return QString();
    const QString parent = QFileInfo(folder).path();
    if (parent == folder)
      return QString();
    folder = parent;
  }
}

bool CVySecurityImpl::VerifyPath(const CVyString& path) const
{
  const QString file = ResolvePath(path);
  if (file.isEmpty())
    return false;
  // Code that someone else can change is not the user's, wherever it lies.
  const bool exists = QFileInfo::exists(file);
  if (exists && VyOthersCanChange(file))
    return false;
  const QString root = TrustedRoot(file);
  if (root.isEmpty())
    return false;
  return !exists || FolderOthersCanChange(file, root).isEmpty();
}

QString CVySecurityImpl::WhyUntrusted(const CVyString& path)
{
  const QString file = ResolvePath(path);
  const bool exists = !file.isEmpty() && QFileInfo::exists(file);
  const QString changed = exists ? VyWhyWritableByOthers(file) : QString();
  if (!changed.isEmpty())
    return changed;
  const QString root = file.isEmpty() ? QString() : TrustedRoot(file);
  if (root.isEmpty())
    return QCoreApplication::translate("CVySecurity", "it is not in a trusted folder");
  const QString folder = exists ? FolderOthersCanChange(file, root) : QString();
  if (!folder.isEmpty())
    return VyWhyOthersCanChange(folder, QCoreApplication::translate("CVySecurity", "the folder %1 above it")
                                          .arg(QDir::toNativeSeparators(folder)));
  return QCoreApplication::translate("CVySecurity", "it is not in a trusted folder");
}

bool CVySecurityImpl::IsPathTrusted(const CVyString& path)
{
  CVySystemServices* hub = GetVySystemServices();
  const bool hostServices = hub && hub->GetHostAppServices();
  // Without the host services the variables cannot be read: trusted folders only.
  const short level = hostServices ? variables().getSECURELOAD() : 2;
  if (level == 0)
    return true;
  if (VerifyPath(path))
    return true;
  if (level != 1)
    return false;

  CVyIMBRAQTGate* gate = GetVyIMBRAQTGate();
  // A run nobody answers (a script without a window) refuses without putting the question.
  const bool canAsk = !CVyTestUtils::IsATFMode() && !(gate && gate->IsApplicationHidden()) &&
                      !CVyMessageBox::IsUnattended() && VyThreadUtils::IsMainThread();
  if (!canAsk)
    return false;
  return askUser(ResolvePath(path));
}

bool CVySecurityImpl::askUser(const QString& file)
{
  {
    std::lock_guard<std::mutex> lock(m_answersMutex);
    auto it = m_trustAnswers.find(file);
    if (it != m_trustAnswers.end())
      return it->second;
  }
  CVySystemServices* hub = GetVySystemServices();
  CVyMainFrame* frame = hub ? hub->GetMainFrame() : nullptr;
  QWidget* parent = frame ? frame->GetVyWidget() : nullptr;
  const CVyResources* resources = GetVyResources();
  const QString title =
    resources ? resources->GetDisplayName().toQString() : QCoreApplication::applicationName();
  const QString text =
    QCoreApplication::translate("CVySecurityImpl",
                                "The executable file %1 is not located in trusted folders. Load the "
                                "executable file anyway?")
      .arg(file);
  const bool load = CVyMessageBox::critical(parent, title, text, QMessageBox::Yes | QMessageBox::No,
                                            QMessageBox::No) == QMessageBox::Yes;
  std::lock_guard<std::mutex> lock(m_answersMutex);
  m_trustAnswers[file] = load;
  return load;
}
