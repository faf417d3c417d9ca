/*
 * Answers a file question for both public calls by one path: they pack their arguments into a
 * Question, ask() picks the source of the answer (scripted, cancelled without an interface, or
 * Qt's dialog), and the calls copy the chosen paths to the caller. Only an accepted answer changes
 * the remembered folder, a string shared by the process under a mutex and used as the start of a
 * later interactive question. Create() and Destroy() both empty it, so nothing carries over
 * between sessions.
 */
#include "cvyfiledialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QWidget>

#include <mutex>

#include "ResBuf.h"
#include "cvyscriptedanswers.h"
#include "cvytestutils.h"

namespace
{
std::mutex g_folderMutex;
QString g_lastFolder;

void rememberFolder(const QString& path)
{
  std::lock_guard<std::mutex> lock(g_folderMutex);
  // The file name is dropped: "/work/a/plan.dwg" is remembered as "/work/a".
  g_lastFolder = QFileInfo(path).absolutePath();
}

// An extension is a short word, with or without its dot; anything else names a file.
bool isExtension(const QString& text)
{
  // ".dwg" and "dwg" match, "plan.dwg" does not because of its inner dot. Empty text fails too, so
  // an empty default name never adds a suffix.
  static const QRegularExpression extension(QStringLiteral("^\\.?[A-Za-z0-9]{1,8}$"));
  return extension.match(text).hasMatch() && !text.contains(QLatin1Char('/'));
}

QString extensionOf(const QString& text) { return text.startsWith(QLatin1Char('.')) ? text.mid(1) : text; }

// Filled by position in GetFileName() and GetFileNames(), so the order of the fields must stay in
// step with them. filterIndex is the caller's own variable, read and written through.
struct Question
{
  bool several;
  CVyFileDialog::Type type;
  QString title;
  QString defaultName;
  QString filter;
  QString initialPath;
  qint64 parent;
  int* filterIndex;
};

QStringList withDefaultSuffix(QStringList paths, const Question& q)
{
  if (q.type != CVyUserIOFileNameTypes::kFileNameSave || !isExtension(q.defaultName))
    return paths;
  // Only names without a suffix change: with ".dwg" as default, "plan" becomes "plan.dwg" and
  // "plan.dxf" stays as it is.
  for (QString& path : paths)
    if (QFileInfo(path).suffix().isEmpty())
      path += QLatin1Char('.') + extensionOf(q.defaultName);
  return paths;
}

int scripted(const CVyScriptedAnswer& answer, const Question& q, QStringList& chosen)
{
  if (answer.result != 1)
    return RTCAN;
  chosen = answer.value.type() == QVariant::String ? QStringList{answer.value.toString()}
                                                   : answer.value.toStringList();
  // Empty entries do not count as a choice, so a value of one empty string ends as a cancel. A
  // normal result therefore has at least one path, on which the first() calls of the callers
  // depend.
  chosen.removeAll(QString());
  if (chosen.isEmpty())
    return RTCAN;
  if (!q.several)
    chosen = chosen.mid(0, 1);
  chosen = withDefaultSuffix(chosen, q);
  return RTNORM;
}

int interactive(const Question& q, QStringList& chosen)
{
  // QWidget::find() knows only widgets of this process; with any other id the dialog opens without
  // a parent.
  QWidget* parent = q.parent ? QWidget::find(static_cast<WId>(q.parent)) : nullptr;
  QString start = q.initialPath;
  if (start.isEmpty())
    start = CVyFileDialog::LastFolder();
  // A default that names a file is joined to the folder, "/work" and "plan.dwg" giving
  // "/work/plan.dwg"; an extension is left for setDefaultSuffix() below.
  if (!q.defaultName.isEmpty() && !isExtension(q.defaultName))
    start = start.isEmpty() ? q.defaultName : QDir(start).filePath(q.defaultName);

  const QStringList filters = CVyFileDialog::ParseFilter(q.filter);
  QFileDialog dialog(parent, q.title, start, filters.join(QStringLiteral(";;")));
  if (q.type == CVyUserIOFileNameTypes::kFileNameSave) {
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (isExtension(q.defaultName))
      dialog.setDefaultSuffix(extensionOf(q.defaultName));
  } else {
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(q.several ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  }
  // The index counts the parsed filters from 0; one outside the list leaves Qt's own preselection.
  if (q.filterIndex && *q.filterIndex >= 0 && *q.filterIndex < filters.size())
    dialog.selectNameFilter(filters.at(*q.filterIndex));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return RTCAN;
  chosen = dialog.selectedFiles();
  // Written only after acceptance, so a cancel leaves the caller's index as it was.
  if (q.filterIndex)
    *q.filterIndex = filters.indexOf(dialog.selectedNameFilter());
  return RTNORM;
}

int ask(const Question& q, QStringList& chosen)
{
  // Bits above the kind (0x100 of the developer API's open request) say nothing to this picker.
  const int kind = static_cast<int>(q.type) & 0xFF;
  if (kind != CVyUserIOFileNameTypes::kFileNameOpen && kind != CVyUserIOFileNameTypes::kFileNameSave)
    return RTERROR;
  CVyScriptedAnswer answer;
  int code;
  if (CVyScriptedAnswers::Take(CVyScriptedAnswers::kFileDialog, answer))
    code = scripted(answer, q, chosen);
  else if (!CVyTestUtils::IsGUIEnabled()) {
    CVyScriptedAnswers::NoteDefaulted(CVyScriptedAnswers::kFileDialog,
                                      QStringLiteral("cancelled: ") + q.title);
    code = RTCAN;
  } else
    code = interactive(q, chosen);
  if (code == RTNORM)
    rememberFolder(chosen.first());
  return code;
}
} // namespace

void CVyFileDialog::Create()
{
  std::lock_guard<std::mutex> lock(g_folderMutex);
  g_lastFolder.clear();
}

void CVyFileDialog::Destroy()
{
  std::lock_guard<std::mutex> lock(g_folderMutex);
  g_lastFolder.clear();
}

QString CVyFileDialog::LastFolder()
{
  std::lock_guard<std::mutex> lock(g_folderMutex);
  return g_lastFolder;
}

int CVyFileDialog::GetFileName(RetVal* retVal, CVyString* result, qint64 parent, Type type,
                               const CVyString& title, const CVyString& defaultName, const CVyString& filter,
                               const CVyString& initialPath, int* filterIndex, CVyString*, Flags,
                               OdCodePageId**)
{
  if (retVal)
    *retVal = CVyUserIOFileNameTypes::kFileNameNone;
  if (!result)
    return RTERROR;
  QStringList chosen;
  const int code = ask({false, type, title, defaultName, filter, initialPath, parent, filterIndex}, chosen);
  if (code == RTNORM) {
    *result = CVyString(chosen.first());
    if (retVal)
      *retVal = CVyUserIOFileNameTypes::kFileNameLocal;
  }
  return code;
}

int CVyFileDialog::GetFileNames(RetVal* retVal, std::vector<CVyString>* results, qint64 parent, Type type,
                                const CVyString& title, const CVyString& defaultName, const CVyString& filter,
                                const CVyString& initialPath, int* filterIndex, CVyString*, Flags,
                                OdCodePageId**)
{
  if (retVal)
    *retVal = CVyUserIOFileNameTypes::kFileNameNone;
  if (!results)
    return RTERROR;
  QStringList chosen;
  const int code = ask({true, type, title, defaultName, filter, initialPath, parent, filterIndex}, chosen);
  if (code == RTNORM) {
    for (const QString& path : chosen)
      results->push_back(CVyString(path));
    // Reached only on success: after a cancel or an error the results are unchanged and retVal
    // keeps kFileNameNone.
    if (retVal)
      *retVal = CVyUserIOFileNameTypes::kFileNameLocal;
  }
  return code;
}

QStringList CVyFileDialog::ParseFilter(const CVyString& filter)
{
  QStringList parts = filter.toQString().split(QLatin1Char('&'));
  parts.removeAll(QString());
  QStringList filters;
  // Takes the parts in pairs, so a last description without patterns is dropped. "Drawing
  // (*.dwg)&*.dwg;*.dxf&" becomes "Drawing (*.dwg *.dxf)".
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString description = parts.at(i).trimmed();
    const QString patterns =
      parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts).join(QLatin1Char(' '));
    // Qt takes the patterns from the last parentheses; keep the description's text around them.
    const int open = description.lastIndexOf(QLatin1Char('('));
    if (description.endsWith(QLatin1Char(')')) && open >= 0)
      description = description.left(open).trimmed();
    filters << QStringLiteral("%1 (%2)").arg(description, patterns).trimmed();
  }
  if (filters.isEmpty())
    filters << QCoreApplication::translate("CVyFileDialog", "All files (*)");
  return filters;
}
