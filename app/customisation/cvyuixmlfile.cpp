/*
 * Moves XML between disk, streams and DOM trees, and tells the user when that fails. The stream
 * half copies one element at a time into a DOM and writes it back with its attributes in a fixed
 * order; the document half loads or saves a whole QDomDocument. Document saves end in
 * WriteIfChanged, which leaves a file alone when its bytes already match, while Holds makes the
 * same comparison without building the bytes in memory. The only shared state is the flag that
 * sends reports to standard error as well.
 */
#include "customisation/cvyuixmlfile.h"

#include <cstdio>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QSaveFile>
#include <QTextStream>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>

#include "cvyaccessors.h"
#include "cvymainframe.h"
#include "cvymessagebox.h"
#include "cvyresources.h"
#include "cvysystemservices.h"
#include "preferences/cvyxmlwarning.h"
#include "vysafefileqt.h"

namespace
{
bool g_toStandardError = false;
}

namespace VyUIXmlFile
{
QString ErrorText(const QString& error, int line, int column, const QString& path)
{
  return QCoreApplication::translate("CVyUIGroupImpl",
                                     "Xml error: %1, line = %2, column = %3 \nwhile loading %4")
    .arg(error)
    .arg(line)
    .arg(column)
    .arg(path);
}

bool Read(const QString& path, QDomDocument& document, QString* error)
{
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    if (error)
      *error = ErrorText(file.errorString(), 0, 0, path);
    return false;
  }
  QString message;
  int line = 0;
  int column = 0;
  if (!document.setContent(&file, true, &message, &line, &column)) {
    if (error)
      *error = ErrorText(message, line, column, path);
    return false;
  }
  return true;
}

// Walks the tokens without building a tree, so a large file costs little memory.
bool Check(const QString& path, QString* error)
{
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    if (error)
      *error = ErrorText(file.errorString(), 0, 0, path);
    return false;
  }
  QXmlStreamReader reader(&file);
  bool root = false;
  while (!reader.atEnd()) {
    if (reader.readNext() == QXmlStreamReader::StartElement)
      root = true;
  }
  // Raised only when the parser found no error itself, so its own message and position are kept.
  if (!reader.hasError() && !root)
    reader.raiseError(QCoreApplication::translate("CVyUIGroupImpl", "no root element"));
  if (reader.hasError()) {
    if (error)
      *error = ErrorText(reader.errorString(), static_cast<int>(reader.lineNumber()),
                         static_cast<int>(reader.columnNumber()), path);
    return false;
  }
  return true;
}

namespace
{
void copyAttributes(const QXmlStreamReader& reader, QDomElement& element)
{
  for (const QXmlStreamAttribute& attribute : reader.attributes())
    element.setAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
}
} // namespace

// The reader must stand on the start tag; it is left on the matching end tag. For <a><b/></a> the
// depth goes 1, 2, 1, 0. If the input breaks off, the part read so far is returned, so the caller
// has to ask the reader for errors. The result is not yet attached to the document.
QDomElement ReadElement(QXmlStreamReader& reader, QDomDocument& document)
{
  QDomElement root = document.createElement(reader.qualifiedName().toString());
  copyAttributes(reader, root);
  QDomElement current = root;
  // Iterative: a deep file takes no stack.
  int depth = 1;
  while (depth > 0 && !reader.atEnd()) {
    switch (reader.readNext()) {
    case QXmlStreamReader::StartElement: {
      QDomElement child = document.createElement(reader.qualifiedName().toString());
      copyAttributes(reader, child);
      current.appendChild(child);
      current = child;
      ++depth;
      break;
    }
    case QXmlStreamReader::EndElement:
      if (--depth > 0)
        current = current.parentNode().toElement();
      break;
    case QXmlStreamReader::Characters:
      // Indentation between tags is dropped, otherwise it would become text nodes. Comments fall
      // to the default case and are lost.
      if (!reader.isWhitespace())
        current.appendChild(document.createTextNode(reader.text().toString()));
      break;
    default:
      break;
    }
  }
  return root;
}

// The DOM's attribute map promises no order; sorting by name gives equal elements equal bytes,
// which comparing files by content relies on.
void WriteAttributes(QXmlStreamWriter& writer, const QDomElement& element)
{
  const QDomNamedNodeMap attributes = element.attributes();
  std::vector<std::pair<QString, QString>> sorted;
  sorted.reserve(static_cast<size_t>(attributes.count()));
  for (int i = 0; i < attributes.count(); ++i) {
    const QDomAttr attribute = attributes.item(i).toAttr();
    sorted.emplace_back(attribute.name(), attribute.value());
  }
  std::sort(sorted.begin(), sorted.end());
  for (const auto& attribute : sorted)
    writer.writeAttribute(attribute.first, attribute.second);
}

// Writes what lies below the parent but not the parent's own tags, which WriteElement adds.
void WriteContent(QXmlStreamWriter& writer, const QDomNode& parent)
{
  // Iterative, as the reading above.
  QDomNode node = parent.firstChild();
  while (!node.isNull() && node != parent) {
    if (node.isElement()) {
      writer.writeStartElement(node.toElement().tagName());
      WriteAttributes(writer, node.toElement());
      // An element with children stays open here; its end tag is written by the climb below, once
      // its last child is done.
      if (!node.firstChild().isNull()) {
        node = node.firstChild();
        continue;
      }
      writer.writeEndElement();
    } else if (node.isCDATASection()) {
      writer.writeCDATA(node.toCDATASection().data());
    } else if (node.isText()) {
      writer.writeCharacters(node.toText().data());
    } else if (node.isComment()) {
      writer.writeComment(node.toComment().data());
    }
    // Climbs until a node has a next sibling, closing each element it leaves. In
    // <p><a><b/></a><c/></p>, after b it climbs to a, closes it and goes on with c; reaching p
    // ends the walk.
    while (!node.isNull() && node != parent && node.nextSibling().isNull()) {
      node = node.parentNode();
      if (node != parent)
        writer.writeEndElement();
    }
    if (!node.isNull() && node != parent)
      node = node.nextSibling();
  }
}

void WriteElement(QXmlStreamWriter& writer, const QDomElement& element)
{
  writer.writeStartElement(element.tagName());
  WriteAttributes(writer, element);
  WriteContent(writer, element);
  writer.writeEndElement();
}

// True means the file now holds the bytes, whether or not it was written. An unchanged file keeps
// its modification time.
bool WriteIfChanged(const QString& path, const QByteArray& bytes)
{
  const QFileInfo info(path);
  if (info.isFile() && info.size() == bytes.size()) {
    QFile held(path);
    if (held.open(QIODevice::ReadOnly)) {
      // Compared piece by piece: the file is never held whole beside the bytes.
      constexpr qint64 kPiece = 1024 * 1024;
      qint64 at = 0;
      bool same = true;
      while (same && at < bytes.size()) {
        const QByteArray piece = held.read(kPiece);
        // An empty piece is a failed read or a file that has shrunk, and would otherwise loop
        // forever. The length test comes before the comparison so that it cannot run past the end
        // of the bytes.
        same = !piece.isEmpty() && at + piece.size() <= bytes.size() &&
               std::equal(piece.begin(), piece.end(), bytes.constData() + at);
        at += piece.size();
      }
      // The extra read notices a file that grew after its size was taken.
      if (same && at == bytes.size() && held.read(1).isEmpty())
        return true;
    }
  }
  if (!QDir().mkpath(info.absolutePath()))
    return false;
  // Checked before it replaces the old file, which a failed write (a full disk) leaves whole.
  return VySafeFile::writeFileOrReport(path, bytes);
}

namespace
{
// Takes what is written and compares it with the file's bytes at the same place.
class ComparingDevice : public QIODevice
{
public:
  // Holds only a reference: the file must be open for reading and outlive the device.
  explicit ComparingDevice(QFile& file) : m_file(file) {}
  bool Same() const { return m_same; }

protected:
  qint64 readData(char*, qint64) override { return -1; }
  // Reports full success even after a mismatch, so the writer runs on undisturbed; the result is
  // in Same(), which never turns true again.
  qint64 writeData(const char* data, qint64 size) override
  {
    if (m_same) {
      m_buffer.resize(static_cast<int>(size));
      m_same = m_file.read(m_buffer.data(), size) == size && std::equal(data, data + size, m_buffer.constData());
    }
    return size;
  }

private:
  QFile& m_file;
  QByteArray m_buffer;
  bool m_same = true;
};
} // namespace

bool Holds(const QString& path, const std::function<bool(QIODevice&)>& write)
{
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return false;
  ComparingDevice device(file);
  device.open(QIODevice::WriteOnly);
  // The end test catches a file that starts with the written bytes but is longer.
  return write(device) && device.Same() && file.atEnd();
}

bool KeepDamaged(const QString& path)
{
  if (!QFileInfo::exists(path))
    return true;
  const QString damaged = path + QStringLiteral(".error");
  // QFile::rename does not overwrite, so an earlier kept copy has to go first; only the latest
  // damaged file survives.
  if (QFileInfo::exists(damaged))
    QFile::remove(damaged);
  return QFile::rename(path, damaged);
}

QString KeptText(const QString& path)
{
  return QCoreApplication::translate("CVyUIGroupImpl", "The damaged file was kept as %1.")
    .arg(QDir::toNativeSeparators(path + QStringLiteral(".error")));
}

// Blocks until the user closes the box. Works without a hub, main frame or resources, each of
// which may be null.
void Report(const QString& text)
{
  CVySystemServices* hub = GetVySystemServices();
  if (hub)
    hub->WriteLine(CVyString(text), nullptr, false);
  if (g_toStandardError) {
    // Flushed first so that earlier normal output appears before the message when both streams
    // share a terminal.
    std::fflush(stdout);
    std::fprintf(stderr, "noru: %s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
  }
  CVyMainFrame* frame = hub ? hub->GetMainFrame() : nullptr;
  QWidget* parent = frame ? frame->GetVyWidget() : nullptr;
  QString caption = parent ? parent->windowTitle() : QString();
  if (caption.isEmpty()) {
    const CVyResources* resources = GetVyResources();
    caption = resources ? resources->GetApplicationName().toQString() : QCoreApplication::applicationName();
  }
  CVyMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::Ok, parent);
  box.exec();
}

void SetReportsToStandardError(bool on) { g_toStandardError = on; }

// The warnings become comments ahead of the root element, which the caller still has to append.
QDomDocument NewDocumentWithWarning()
{
  QDomDocument document;
  for (const QString& line : vyXmlWarningTexts())
    document.appendChild(document.createComment(line));
  return document;
}

bool Write(const QDomDocument& document, const QString& path)
{
  QByteArray bytes;
  {
    QTextStream stream(&bytes, QIODevice::WriteOnly);
    stream.setCodec("UTF-8");
    document.save(stream, 4, QDomNode::EncodingFromDocument);
    stream.flush();
  }
  return WriteIfChanged(path, bytes);
}
} // namespace VyUIXmlFile
