// The data of a drop on a drawing window, on any bytes: the input is cut at 0xff bytes into the
// dropped URL list and the BASE_POINT, DATABASE and ENTITIES formats (the first byte says which
// are there). The drop's reader and the command a dropped file becomes must never crash, and a
// dropped LISP file's name must stay one LISP string whatever it holds.
#include <QMimeData>
#include <QUrl>

#include <cstdint>
#include <cstdlib>

#include "mainwindow/cvydocumentwindowimpl.h"
#include "userinput/cvymaintracker.h"

namespace
{
// The file name of "(LOAD "...")\n" must end at the last quote: no name closes the string early.
void checkLoadExpression(const QString& expression)
{
  const QString head = QStringLiteral("(LOAD \"");
  if (!expression.startsWith(head) || !expression.endsWith(QLatin1String("\")\n")))
    std::abort();
  int i = head.size();
  for (; i < expression.size(); ++i) {
    if (expression[i] == QLatin1Char('\\'))
      ++i;
    else if (expression[i] == QLatin1Char('"'))
      break;
  }
  if (i != expression.size() - 3)
    std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  if (size == 0)
    return 0;
  const std::uint8_t present = data[0];
  QByteArray parts[4];
  int part = 0;
  for (std::size_t i = 1; i < size; ++i) {
    if (data[i] == 0xff && part < 3)
      ++part;
    else
      parts[part].append(static_cast<char>(data[i]));
  }
  QMimeData mime;
  if (present & 1)
    mime.setData(QStringLiteral("text/uri-list"), parts[0]);
  if (present & 2)
    mime.setData(QStringLiteral("BASE_POINT"), parts[1]);
  if (present & 4)
    mime.setData(QStringLiteral("DATABASE"), parts[2]);
  if (present & 8)
    mime.setData(QStringLiteral("ENTITIES"), parts[3]);
  CVyDropGeometry geometry;
  vyReadDropGeometry(&mime, (present & 16) != 0, geometry);
  for (const QUrl& url : mime.urls()) {
    const QString path = url.toLocalFile();
    (void)CVyDocumentWindowImpl::IsAcceptableDropFile(path);
    const QStringList command = CVyDocumentWindowImpl::DropCommand(path);
    if (command.isEmpty())
      std::abort();
    if (command.first().startsWith(QLatin1Char('(')))
      checkLoadExpression(command.first());
  }
  return 0;
}
