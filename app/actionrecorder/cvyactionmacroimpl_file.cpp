#include "actionrecorder/cvyactionmacroimpl.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

#include "actionrecorder/cvyactionrecordsimpl.h"

bool CVyActionMacroImpl::Save(const CVyString& path) const
{
  const QString file = path.toQString();
  if (file.isEmpty())
    return false;
  // A link is followed, so that the link stays and its target gets the new content.
  const QFileInfo info(file);
  const QString target = info.isSymLink() ? info.symLinkTarget() : file;
  const QString folder = QFileInfo(target).absolutePath();
  if (!QDir().mkpath(folder))
    return false;

  QDomDocument document;
  QDomElement root = document.createElement(QStringLiteral("macro"));
  document.appendChild(root);
  if (!SaveXML(root))
    return false;

  // The old file is replaced only by a whole new one; the old one's permissions are kept.
  QSaveFile out(target);
  if (!out.open(QIODevice::WriteOnly))
    return false;
  {
    QTextStream stream(&out);
    stream.setCodec("UTF-8");
    document.save(stream, 4);
    stream.flush();
    if (stream.status() != QTextStream::Ok) {
      out.cancelWriting();
      return false;
    }
  }
  if (QFileInfo::exists(target))
    out.setPermissions(QFile::permissions(target));
  return out.commit();
}

bool CVyActionMacroImpl::Load(const CVyString& path)
{
  QFile file(path.toQString());
  if (!file.open(QIODevice::ReadOnly))
    return false;
  QDomDocument document;
  if (!document.setContent(&file, true))
    return false;
  return LoadXML(document.documentElement());
}

bool CVyActionMacroImpl::SaveXML(QDomElement& element) const
{
  element.setAttribute(QStringLiteral("name"), m_name.toQString());
  VySaveActionRecords(m_records, element);
  return true;
}

bool CVyActionMacroImpl::LoadXML(const QDomElement& element)
{
  const CVyString name(element.attribute(QStringLiteral("name")));
  SetName(name, name);
  VyLoadActionRecords(element, m_records);
  return true;
}
