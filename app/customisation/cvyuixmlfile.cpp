#include "customisation/cvyuixmlfile.h"

#include <cstdio>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QSaveFile>
#include <QTextStream>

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

bool KeepDamaged(const QString& path)
{
  if (!QFileInfo::exists(path))
    return true;
  const QString damaged = path + QStringLiteral(".error");
  if (QFileInfo::exists(damaged))
    QFile::remove(damaged);
  return QFile::rename(path, damaged);
}

QString KeptText(const QString& path)
{
  return QCoreApplication::translate("CVyUIGroupImpl", "The damaged file was kept as %1.")
    .arg(QDir::toNativeSeparators(path + QStringLiteral(".error")));
}

void Report(const QString& text)
{
  CVySystemServices* hub = GetVySystemServices();
  if (hub)
    hub->WriteLine(CVyString(text), nullptr, false);
  if (g_toStandardError) {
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

QDomDocument NewDocumentWithWarning()
{
  QDomDocument document;
  for (const QString& line : vyXmlWarningTexts())
    document.appendChild(document.createComment(line));
  return document;
}

bool Write(const QDomDocument& document, const QString& path)
{
  const QFileInfo info(path);
  if (!QDir().mkpath(info.absolutePath()))
    return false;
  QByteArray bytes;
  {
    QTextStream stream(&bytes, QIODevice::WriteOnly);
    stream.setCodec("UTF-8");
    document.save(stream, 4, QDomNode::EncodingFromDocument);
    stream.flush();
  }
  // Checked before it replaces the old file, which a failed write (a full disk) leaves whole.
  return VySafeFile::writeFileOrReport(path, bytes);
}
} // namespace VyUIXmlFile
