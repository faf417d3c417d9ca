#include "actionrecorder/cvyactionmacromanagerimpl.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "EdCommandStack.h"
#include "OdError.h"
#include "RxObjectImpl.h"
#include "actionrecorder/cvyactionrecordsimpl.h"
#include "cvyaccessors.h"
#include "cvyactionrecord.h"
#include "cvyhostappservices.h"
#include "cvylogging.h"
#include "cvyprofile.h"
#include "cvyprofilemanager.h"
#include "cvysystemfiles.h"
#include "cvysystemservices.h"

namespace
{
CVyHostAppServices* hostServices()
{
  CVySystemServices* hub = GetVySystemServices();
  return hub ? dynamic_cast<CVyHostAppServices*>(hub->GetHostAppServices()) : nullptr;
}

CVyProfile* currentProfile()
{
  CVySystemServices* hub = GetVySystemServices();
  CVyProfileManager* profiles = hub ? hub->GetVyProfileManager() : nullptr;
  return profiles ? profiles->ProfileGetCurrent() : nullptr;
}

bool sameName(const CVyString& a, const CVyString& b)
{
  return a.toQString().compare(b.toQString(), Qt::CaseInsensitive) == 0;
}

// Registers the macro as a command; false when the command stack refuses it.
bool registerCommand(CVyActionMacroImpl* macro)
{
  OdEdCommandStackPtr commands = odedRegCmds();
  if (commands.isNull())
    return false;
  try {
    commands->addCommand(macro);
  } catch (const OdError&) {
    return false;
  }
  return true;
}

void unregisterCommand(CVyActionMacroImpl* macro)
{
  OdEdCommandStackPtr commands = odedRegCmds();
  if (commands.isNull())
    return;
  try {
    commands->removeCmd(macro);
  } catch (const OdError&) {
    // A command the stack does not hold is no error here.
  }
}

QString tr(const char* text) { return QCoreApplication::translate("CVyActionMacroManagerImpl", text); }

// A macro file refused at start: said on the command line and in the log.
void refuse(const QString& message)
{
  VyLogging::CVyLogging::instance()->WriteToLog(message);
  if (CVySystemServices* hub = GetVySystemServices())
    hub->WriteLine(CVyString(message), nullptr, false);
}

CVyActionMacroImplPtr newMacro()
{
  return CVyActionMacroImplPtr(
    static_cast<CVyActionMacroImpl*>(new OdRxObjectImpl<CVyActionMacroImpl>()), kOdRxObjAttach);
}
} // namespace

CVyActionMacroManagerImpl::CVyActionMacroManagerImpl() = default;
CVyActionMacroManagerImpl::~CVyActionMacroManagerImpl() = default;

CVyString CVyActionMacroManagerImpl::GenerateDefaultName()
{
  return CVyString(QString::asprintf("ActionMacro%03d", m_counter++));
}

CVyString CVyActionMacroManagerImpl::GetNewCommandSuggestedName() const
{
  return CVyString(QString::asprintf("ActionMacro%03i", int(m_macros.size()) + 1));
}

CVyActionMacro* CVyActionMacroManagerImpl::GetAt(unsigned int index) const
{
  return index < m_macros.size() ? m_macros[index].get() : nullptr;
}

CVyActionMacro* CVyActionMacroManagerImpl::GetAt(const CVyString& name) const
{
  CVyActionMacroImplPtr macro;
  GetIndex(name, macro);
  return macro.get();
}

int CVyActionMacroManagerImpl::GetIndex(const CVyString& name, CVyActionMacroImplPtr& macro) const
{
  macro.release();
  for (size_t i = 0; i < m_macros.size(); ++i) {
    if (sameName(m_macros[i]->GetName(), name)) {
      macro = m_macros[i];
      return static_cast<int>(i);
    }
  }
  return -1;
}

bool CVyActionMacroManagerImpl::IsValidMacroName(const CVyString& name)
{
  const QString text = name.toQString();
  if (text.trimmed().isEmpty() || text.startsWith(QLatin1Char('.')) || text.contains(QLatin1String("..")))
    return false;
  for (const QChar c : text) {
    if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
      return false;
  }
  return true;
}

QString CVyActionMacroManagerImpl::DefaultFolder()
{
  CVyProfile* profile = currentProfile();
  CVySystemFiles* files = profile ? profile->GetSystemFiles() : nullptr;
  if (!files)
    return QString();
  return QDir::toNativeSeparators(files->GetUserDataPath().toQString() + QLatin1String("/Actions/"));
}

QString CVyActionMacroManagerImpl::GetFilePath(const CVyString& name) const
{
  CVyHostAppServices* host = hostServices();
  const QString folder = host ? CVyString(host->getACTPATH()).toQString() : QString();
  if (folder.isEmpty() || !IsValidMacroName(name))
    return QString();
  return folder + QDir::separator() + name.toQString() + QLatin1String(".am");
}

void CVyActionMacroManagerImpl::ensureFolder(bool needProfile)
{
  CVyHostAppServices* host = hostServices();
  if (!host || !CVyString(host->getACTPATH()).isEmpty())
    return;
  if (needProfile && !currentProfile())
    return;
  const QString folder = DefaultFolder();
  if (!folder.isEmpty())
    host->setACTPATH(OdString(folder.toStdWString().c_str()));
}

void CVyActionMacroManagerImpl::Initialize()
{
  VyRegisterActionRecordClasses();
  if (!CVyObjectAttachment::desc())
    CVyObjectAttachment::rxInit();
  ensureFolder(true);

  CVyHostAppServices* host = hostServices();
  const QString folder = host ? CVyString(host->getACTPATH()).toQString() : QString();
  if (folder.isEmpty())
    return;
  QDir dir(folder);
  dir.setNameFilters({QStringLiteral("*.am")});
  dir.setFilter(QDir::Files);
  dir.setSorting(QDir::Unsorted | QDir::IgnoreCase);
  for (const QFileInfo& file : dir.entryInfoList()) {
    CVyActionMacroImplPtr macro = newMacro();
    QString why;
    if (!macro->Load(CVyString(file.absoluteFilePath()), &why)) {
      if (!why.isEmpty())
        refuse(tr("The action macro file %1 is not loaded: %2.").arg(file.absoluteFilePath(), why));
      continue;
    }
    const CVyString name = macro->GetName();
    // A name that cannot be a command or file name is left in its file, unregistered.
    if (!IsValidMacroName(name)) {
      refuse(name.isEmpty() ? tr("The action macro file %1 is not loaded: it names no macro.").arg(file.absoluteFilePath())
                            : tr("The action macro file %1 is not loaded: %2 cannot name an action macro.")
                                .arg(file.absoluteFilePath(), name.toQString()));
      continue;
    }
    // Names are one macro whatever their letter case: the first file keeps it.
    CVyActionMacroImplPtr loaded;
    const int index = GetIndex(name, loaded);
    if (index >= 0) {
      refuse(tr("The action macro file %1 is not loaded: its macro %2 is the macro %3 of %4 (letter case "
                "makes no other name).")
               .arg(file.absoluteFilePath(), name.toQString(), loaded->GetName().toQString(), m_files[index]));
      continue;
    }
    // A macro must not hide a command or an alias for typing, scripts and (command ...).
    const CVyString clash = VyActionMacroNameClash(name);
    if (!clash.isEmpty()) {
      refuse(tr("The action macro %1 of %2 is not loaded: %3")
               .arg(name.toQString(), file.absoluteFilePath(), clash.toQString()));
      continue;
    }
    if (!registerCommand(macro.get()))
      continue;
    m_macros.push_back(macro);
    m_files.push_back(file.absoluteFilePath());
  }
}

void CVyActionMacroManagerImpl::Uninitialize()
{
  ensureFolder(true);
  for (size_t i = 0; i < m_macros.size(); ++i) {
    // Each macro goes back to the file it came from.
    const QString path = m_files[i].isEmpty() ? GetFilePath(m_macros[i]->GetName()) : m_files[i];
    if (!path.isEmpty())
      m_macros[i]->Save(CVyString(path));
  }
  m_macros.clear();
  m_files.clear();
  if (CVyObjectAttachment::desc())
    CVyObjectAttachment::rxUninit();
  VyUnregisterActionRecordClasses();
}

bool CVyActionMacroManagerImpl::CreateActionMacro(const CVyActionRecordArray& records, const CVyString& name,
                                                  bool save)
{
  if (!IsValidMacroName(name) || !VyActionMacroNameClash(name).isEmpty())
    return false;
  CVyActionMacroImplPtr macro = newMacro();
  macro->SetName(name, name);
  macro->Initialize(records);
  OdEdCommandStackPtr commands = odedRegCmds();
  if (commands.isNull())
    return false;
  // A refusal of the command stack goes on to the caller.
  commands->addCommand(macro.get());
  m_macros.push_back(macro);
  m_files.push_back(QString());
  if (!save)
    return true;
  ensureFolder(false);
  const QString path = GetFilePath(name);
  if (path.isEmpty())
    return false;
  m_files.back() = path;
  return macro->Save(CVyString(path));
}

void CVyActionMacroManagerImpl::DeleteActionMacro(const CVyString& name)
{
  CVyActionMacroImplPtr macro;
  const int index = GetIndex(name, macro);
  if (index < 0)
    return;
  const QString path = m_files[index].isEmpty() ? GetFilePath(name) : m_files[index];
  if (!path.isEmpty())
    QFile::remove(path);
  unregisterCommand(macro.get());
  m_macros.erase(m_macros.begin() + index);
  m_files.erase(m_files.begin() + index);
}

bool CVyActionMacroManagerImpl::RenameActionMacro(const CVyString& oldName, const CVyString& newName)
{
  CVyActionMacroImplPtr macro;
  const int index = GetIndex(oldName, macro);
  if (index < 0 || !IsValidMacroName(newName) || !VyActionMacroNameClash(newName).isEmpty())
    return false;
  const CVyString previous = macro->GetName();
  unregisterCommand(macro.get());
  macro->SetName(newName, newName);
  if (!registerCommand(macro.get())) {
    // The macro stays what it was, and a command.
    macro->SetName(previous, previous);
    registerCommand(macro.get());
    return false;
  }
  const QString from = m_files[index].isEmpty() ? GetFilePath(oldName) : m_files[index];
  const QString to = GetFilePath(newName);
  if (!from.isEmpty() && !to.isEmpty())
    QFile::rename(from, to);
  m_files[index] = to;
  return true;
}

bool CVyActionMacroManagerImpl::CopyActionMacro(const CVyString& sourceName, const CVyString& newName)
{
  CVyActionMacroImplPtr macro;
  const int index = GetIndex(sourceName, macro);
  if (index < 0 || !IsValidMacroName(newName))
    return false;
  const QString from = m_files[index].isEmpty() ? GetFilePath(sourceName) : m_files[index];
  const QString to = GetFilePath(newName);
  if (!from.isEmpty() && !to.isEmpty())
    QFile::copy(from, to);
  if (!CreateActionMacro(macro->GetActions(), newName, false))
    return false;
  m_files.back() = to;
  return true;
}

void CVyActionMacroManagerImpl::Play(const CVyString& name)
{
  CVyActionMacroImplPtr macro;
  CVySystemServices* hub = GetVySystemServices();
  if (GetIndex(name, macro) < 0 || !hub || !ACTIVE_DOCUMENT())
    return;
  hub->QueueExpr(nullptr, OdResBuf::kRtString, macro->GetName().c_str(), OdResBuf::kRtNone);
}
