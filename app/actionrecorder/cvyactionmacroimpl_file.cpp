#include "actionrecorder/cvyactionmacroimpl.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <QXmlStreamReader>

#include "actionrecorder/cvyactionrecordsimpl.h"
#include "vysafefile.h"
#include "vysafefileqt.h"

namespace
{
// The deepest nesting of command records a depth-first reader may meet.
int recordDepth(const CVyActionRecordArray& records)
{
  int deepest = 0;
  // Walked with a list of its own: the bound is what this is for.
  std::vector<std::pair<const CVyActionRecordArray*, int>> pending{{&records, 1}};
  while (!pending.empty()) {
    const auto [list, depth] = pending.back();
    pending.pop_back();
    for (const CVyActionRecordPtr& record : *list) {
      deepest = std::max(deepest, depth);
      if (auto* command = VyActionRecordAs<CVyUserCommandImpl>(record.get()))
        pending.push_back({&command->GetNestedActions(), depth + 1});
    }
  }
  return deepest;
}

// Why a macro file does not read, with the place of its fault.
QString notWellFormed(const QString& message, qint64 line, qint64 column)
{
  return QCoreApplication::translate("CVyActionMacroImpl", "it is no well-formed macro file (%1 at line %2, column %3)")
    .arg(message)
    .arg(line)
    .arg(column);
}

// The element depth of an XML text, read without building it, at most just past the bound; -1
// with the reason when it is not well formed.
int elementDepth(const QByteArray& bytes, int bound, QString& error)
{
  QXmlStreamReader reader(bytes);
  int depth = 0;
  int deepest = 0;
  while (!reader.atEnd()) {
    switch (reader.readNext()) {
    case QXmlStreamReader::StartElement:
      deepest = std::max(deepest, ++depth);
      if (deepest > bound)
        return deepest;
      break;
    case QXmlStreamReader::EndElement:
      --depth;
      break;
    default:
      break;
    }
  }
  if (!reader.hasError())
    return deepest;
  error = notWellFormed(reader.errorString(), reader.lineNumber(), reader.columnNumber());
  return -1;
}
} // namespace

bool CVyActionMacroImpl::Save(const CVyString& path, QString* why) const
{
  const QString file = path.toQString();
  if (file.isEmpty())
    return false;
  // A macro deeper than a reader takes is not written: its file could not be read back.
  if (recordDepth(m_records) > kMaxNesting) {
    if (why)
      *why = QCoreApplication::translate("CVyActionMacroImpl", "it nests deeper than %1 levels").arg(kMaxNesting);
    return false;
  }
  // A link is followed, so that the link stays and its target gets the new content.
  const QString target = QString::fromStdString(VySafeFile::resolve(QFile::encodeName(file).toStdString()));
  if (!QDir().mkpath(QFileInfo(target).absolutePath()))
    return false;

  QDomDocument document;
  QDomElement root = document.createElement(QStringLiteral("macro"));
  document.appendChild(root);
  if (!SaveXML(root))
    return false;
  QByteArray bytes;
  {
    QTextStream stream(&bytes, QIODevice::WriteOnly);
    stream.setCodec("UTF-8");
    document.save(stream, 4);
    stream.flush();
    if (stream.status() != QTextStream::Ok)
      return false;
  }
  // The old file is replaced only by a whole new one, with its mode and owner.
  return VySafeFile::writeFile(target, bytes, why);
}

bool CVyActionMacroImpl::Load(const CVyString& path, QString* why)
{
  QFile file(path.toQString());
  if (!file.open(QIODevice::ReadOnly)) {
    if (why)
      *why = QCoreApplication::translate("CVyActionMacroImpl", "it cannot be read (%1)").arg(file.errorString());
    return false;
  }
  return LoadBytes(file.readAll(), why);
}

bool CVyActionMacroImpl::LoadBytes(const QByteArray& bytes, QString* why)
{
  // The tree is built and walked only within the bound: a file of many thousand levels would
  // exhaust the stack of the reader and of every later save.
  // Below the deepest records: the macro element, and a selection's entries with their points.
  const int elementBound = kMaxNesting + 3;
  QString error;
  const int depth = elementDepth(bytes, elementBound, error);
  if (depth < 0) {
    if (why)
      *why = error;
    return false;
  }
  if (depth > elementBound) {
    if (why)
      *why = QCoreApplication::translate("CVyActionMacroImpl", "it nests deeper than %1 levels").arg(kMaxNesting);
    return false;
  }
  QDomDocument document;
  QString message;
  int line = 0;
  int column = 0;
  if (!document.setContent(bytes, true, &message, &line, &column)) {
    if (why)
      *why = notWellFormed(message, line, column);
    return false;
  }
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
