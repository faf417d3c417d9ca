/*
 * Base dialog whose exec takes one of three paths: a scripted answer queued for its class, an
 * immediate cancel when the interface is off, or the real modal loop. Dialogs that ask for it keep
 * their geometry in a process-wide table under a mutex, written in done and read back before the
 * next showing.
 */
#include "cvydialog.h"

#include <mutex>

#include <QCoreApplication>
#include <QHash>

#include "cvyscriptedanswers.h"
#include "cvylogging.h"
#include "cvytestutils.h"

namespace
{
std::mutex g_geometryMutex;
QHash<QString, QByteArray>& keptGeometry()
{
  static QHash<QString, QByteArray> geometry;
  return geometry;
}
} // namespace

CVyDialog::CVyDialog(QWidget* parent, bool keepGeometry, Qt::WindowFlags flags)
  : QDialog(parent, flags), m_keepGeometry(keepGeometry)
{}

CVyDialog::~CVyDialog() = default;

// Dialogs of one class with different object names keep separate geometry; unnamed ones share an
// entry.
QString CVyDialog::geometryKey() const
{
  return QString::fromLatin1(metaObject()->className()) + QLatin1Char('/') + objectName();
}

int CVyDialog::exec()
{
  const QString kind = QString::fromLatin1(metaObject()->className());
  CVyScriptedAnswer answer;
  if (CVyScriptedAnswers::Take(kind, answer)) {
    // Set beforehand, so that a dialog whose accept refuses to close reports Rejected and not an
    // older result.
    setResult(QDialog::Rejected);
    const int wanted = answer.apply ? answer.apply(this) : answer.result;
    // Through the virtuals, as a click on OK or Cancel would go; a dialog may refuse to close.
    if (wanted == QDialog::Accepted)
      accept();
    else if (wanted == QDialog::Rejected)
      reject();
    else
      done(wanted);
    return result();
  }
  if (!CVyTestUtils::IsGUIEnabled()) {
    CVyScriptedAnswers::NoteDefaulted(kind, QStringLiteral("cancelled"));
    setResult(QDialog::Rejected);
    reject();
    return QDialog::Rejected;
  }
  if (m_keepGeometry) {
    QByteArray geometry;
    {
      std::lock_guard<std::mutex> lock(g_geometryMutex);
      geometry = keptGeometry().value(geometryKey());
    }
    if (!geometry.isEmpty())
      restoreGeometry(geometry);
  }
  return QDialog::exec();
}

void CVyDialog::done(int result)
{
  // Must come before QDialog::done, which hides the dialog and would make isVisible false. A
  // dialog that was not shown leaves the kept entry alone.
  if (m_keepGeometry && isVisible()) {
    std::lock_guard<std::mutex> lock(g_geometryMutex);
    keptGeometry().insert(geometryKey(), saveGeometry());
  }
  QDialog::done(result);
}

void CVyDialog::accept() { QDialog::accept(); }

void CVyDialog::reject() { QDialog::reject(); }

int CVyDialog::GetHelpId() const { return -1; }

void CVyDialog::Help() {}

QString CVyDialog::GetGroupName() { return QStringLiteral("dialog_data/"); }

QString CVyDialog::OkText() { return QCoreApplication::translate("CVyDialog", "OK"); }

QString CVyDialog::CancelText() { return QCoreApplication::translate("CVyDialog", "Cancel"); }
