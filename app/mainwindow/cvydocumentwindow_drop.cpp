// Files dropped on a drawing's window become commands of its document.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include "EdCommandStack.h"
#include "ResBuf.h"
#include "cvydocument.h"
#include "cvysystemservices.h"
#include "cvyinputpointmanagerimpl.h"
#include "cvyuserio.h"
#include "mainwindow/cvydocumentwindowimpl.h"
#include "mainwindow/cvydropgeometry.h"
#include "cvymainwindowhelpers.h"

namespace
{
// The text after the last dot, or the whole name, in lower case.
QString dropExtension(const QString& path)
{
  const QString name = QFileInfo(path).fileName();
  const int dot = name.lastIndexOf(QLatin1Char('.'));
  return (dot < 0 ? name : name.mid(dot + 1)).toLower();
}

bool isImage(const QString& extension)
{
  static const QStringList images = {"jpeg", "jpg", "png", "bmp", "gif"};
  return images.contains(extension);
}

// A LISP string of the text: backslash and double quote escaped, so no file name can end the
// string and add an expression of its own.
QString lispString(const QString& text)
{
  QString escaped = text;
  escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
  escaped.replace(QLatin1Char('"'), QLatin1String("\\\""));
  return QLatin1Char('"') + escaped + QLatin1Char('"');
}

// The command a drop's chain starts with, without its global and built-in marks; empty for a LISP
// expression.
QString chainCommand(const QString& first)
{
  if (first.startsWith(QLatin1Char('(')))
    return QString();
  QString name = first.trimmed();
  while (name.startsWith(QLatin1Char('_')) || name.startsWith(QLatin1Char('.')))
    name.remove(0, 1);
  return name;
}

bool commandExists(const QString& name)
{
  try {
    OdEdCommandStackPtr stack = odedRegCmds();
    return !stack.isNull() &&
           !stack->lookupCmd(OdString(name.toStdWString().c_str()), OdEdCommandStack::kGlobal | OdEdCommandStack::kLocal)
              .isNull();
  } catch (...) {
    return false;
  }
}
} // namespace

bool CVyDocumentWindowImpl::IsAcceptableDropFile(const QString& path)
{
  const QFileInfo file(path);
  if (path.isEmpty() || !file.isFile())
    return false;
  static const QStringList accepted = {"dwg", "dxf", "lsp", "scr", "mcr", "dgn", "dws"};
  const QString extension = dropExtension(path);
  return accepted.contains(extension) || isImage(extension);
}

QStringList CVyDocumentWindowImpl::DropCommand(const QString& path)
{
  const QString absolute = QFileInfo(path).absoluteFilePath();
  const QString extension = dropExtension(path);
  if (isImage(extension))
    return {QStringLiteral("_EDITIMAGE"), QStringLiteral("_Attach"), absolute};
  if (extension == QLatin1String("dgn"))
    return {QStringLiteral("_-ATTACHDGN"), absolute};
  if (extension == QLatin1String("lsp"))
    return {QStringLiteral("(LOAD %1)\n").arg(lispString(absolute))};
  if (extension == QLatin1String("scr") || extension == QLatin1String("mcr"))
    return {QStringLiteral("_LOADSCRIPT"), absolute};
  return {QStringLiteral("_-INSERTBLOCK"), absolute};
}

void CVyDocumentWindowImpl::InsertBlock(const QString& path)
{
  CVySystemServices* hub = GetVySystemServices();
  if (!hub || !m_document)
    return;
  const QStringList chain = DropCommand(path);
  // Without its command the rest of the chain would run as commands of their own.
  const QString command = chain.isEmpty() ? QString() : chainCommand(chain.front());
  if (!command.isEmpty() && !commandExists(command)) {
    hub->Write(CVyString(QStringLiteral("\n") +
                         tr("Cannot take the dropped file %1: the command %2 is not available.")
                           .arg(QFileInfo(path).fileName().toHtmlEscaped(), command.toHtmlEscaped()) +
                         QStringLiteral("\n")),
               m_document);
    return;
  }
  OdResBufPtr first;
  OdResBufPtr last;
  for (const QString& text : chain) {
    OdResBufPtr element = OdResBuf::newRb(OdResBuf::kRtString);
    element->setString(OdString(text.toStdWString().c_str()));
    if (first.isNull())
      first = element;
    else
      last->setNext(element.get());
    last = element;
  }
  last->setNext(OdResBuf::newRb(5000).get());
  CVySystemServices::CVyExpressionParserData data;
  hub->SendStringToExecute(m_document, &data, first);
}

void CVyDocumentWindowImpl::DropGeometry(const QMimeData* data, Qt::DropAction action)
{
  CVySystemServices* hub = GetVySystemServices();
  if (!hub || !m_document || !data)
    return;
  auto* inputPoints = dynamic_cast<CVyInputPointManagerImpl*>(m_document->GetVyUserIO());
  const OdGePoint3d at = inputPoints ? inputPoints->GetRubberLinePoint() : OdGePoint3d::kOrigin;
  auto text = [](const QString& value) {
    OdResBufPtr element = OdResBuf::newRb(OdResBuf::kRtString);
    element->setString(OdString(value.toStdWString().c_str()));
    return element;
  };
  OdResBufPtr first = text(QStringLiteral("._DROPGEOMETRY"));
  OdResBufPtr last = first;
  auto append = [&](const OdResBufPtr& element) {
    last->setNext(element.get());
    last = element;
  };
  append(text(data->urls().first().toLocalFile()));
  OdResBufPtr point = OdResBuf::newRb(5009);
  point->setPoint3d(at);
  append(point);
  if (action & Qt::MoveAction)
    append(text(QStringLiteral("MOVE")));
  else if (action & Qt::CopyAction)
    append(text(QStringLiteral("COPY")));
  else if (action & Qt::LinkAction)
    append(text(QStringLiteral("LINK")));
  append(text(VyDropData::Keep(data)));
  CVySystemServices::CVyExpressionParserData parser;
  parser.hiddenCommandAllowed = true;
  hub->SendStringToExecute(m_document, &parser, first);
}

bool CVyDocumentWindowImpl::IsValidDrop(const QMimeData* data) const
{
  // Not while a command runs in the drawing.
  if (!data || !VyMainWindow::IsQuiescent(m_document))
    return false;
  for (const QUrl& url : data->urls())
    if (IsAcceptableDropFile(url.toLocalFile()))
      return true;
  return false;
}

void CVyDocumentWindowImpl::dragEnterEvent(QDragEnterEvent* event)
{
  if (IsValidDrop(event->mimeData()))
    event->acceptProposedAction();
}

void CVyDocumentWindowImpl::dragMoveEvent(QDragMoveEvent* event)
{
  if (IsValidDrop(event->mimeData()))
    event->acceptProposedAction();
}

void CVyDocumentWindowImpl::dragLeaveEvent(QDragLeaveEvent* event) { event->accept(); }

void CVyDocumentWindowImpl::dropEvent(QDropEvent* event)
{
  const QMimeData* data = event->mimeData();
  if (!data) {
    event->acceptProposedAction();
    return;
  }
  // Geometry dragged out of a drawing goes back to its command with a token for the drag's data.
  if (data->hasText() && data->text().compare(QLatin1String("._DROPGEOMETRY"), Qt::CaseInsensitive) == 0) {
    if (!data->urls().isEmpty())
      DropGeometry(data, event->dropAction());
    return;
  }
  const QList<QUrl> urls = data->urls();
  // One file at a time: a drop of several does nothing.
  if (urls.size() != 1 || !IsAcceptableDropFile(urls.front().toLocalFile()))
    return;
  event->acceptProposedAction();
  // The toolkit tells the source that the drop is done only once this returns; the command asks
  // its questions in an event loop of its own, so it starts after that, or the source keeps the
  // pointer and the keyboard until they are answered.
  const QString path = urls.front().toLocalFile();
  QTimer::singleShot(0, this, [this, path] {
    if (VyMainWindow::IsQuiescent(m_document)) {
      InsertBlock(path);
      return;
    }
    // A command started in between would take the chain as its answers.
    if (CVySystemServices* hub = GetVySystemServices())
      hub->Write(CVyString(QStringLiteral("\n") +
                           tr("Cannot take the dropped file %1 while a command runs.")
                             .arg(QFileInfo(path).fileName().toHtmlEscaped()) +
                           QStringLiteral("\n")),
                 m_document);
  });
}
