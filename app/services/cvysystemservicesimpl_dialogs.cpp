// The hub's message box and file dialogs.
#include <cstdio>

#include <QApplication>
#include <QPixmap>
#include <QThread>
#include <QWidget>

#include "cvyaccessors.h"
#include "cvydialog.h"
#include "cvydocument.h"
#include "cvyfiledialog.h"
#include "cvyhostappservices.h"
#include "cvymainframe.h"
#include "cvymessagebox.h"
#include "cvymessageboxstyle.h"
#include "cvyrendertrace.h"
#include "cvysystemservicesimpl.h"

namespace
{
// Shows modal message boxes and file pickers for the rest of the program and turns their outcome
// into plain integers. A message box call runs in three steps: FromStyle unpacks the packed style
// number into Qt buttons, default button and icon, MessageBox builds and runs the box over the
// main frame, and Answer maps the clicked Qt button back to a number. The two FileDialog overloads
// check their output pointer and hand the work to CVyFileDialog, one for a single name and one for
// several.
constexpr int kBadArguments = -5001;
constexpr int kDarkIconsBit = 0x200000;
} // namespace

// The lowest four bits choose the button set and the next four the icon, each decoded by its own
// switch. For example 0x14 has 4 in the low digit, giving Yes and No with Yes as default, and 1 in
// the next, giving the Critical icon.
CVyMessageBoxStyle CVyMessageBoxStyle::FromStyle(unsigned int style)
{
  // These starting values are what an unlisted style keeps: a lone OK button, no default button
  // and no icon. MessageBox tests for both "No" values before it applies them.
  CVyMessageBoxStyle result{QMessageBox::Ok, QMessageBox::NoButton, QMessageBox::NoIcon, QString()};
  switch (style & 0xF) {
  case 0:
    result.defaultButton = QMessageBox::Ok;
    break;
  case 1:
    result.buttons = QMessageBox::Ok | QMessageBox::Cancel;
    result.defaultButton = QMessageBox::Ok;
    break;
  case 2:
    result.buttons = QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    result.defaultButton = QMessageBox::Retry;
    break;
  case 3:
    result.buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    result.defaultButton = QMessageBox::Yes;
    break;
  case 4:
    result.buttons = QMessageBox::Yes | QMessageBox::No;
    result.defaultButton = QMessageBox::Yes;
    break;
  case 9:
    result.buttons = QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel;
    result.defaultButton = QMessageBox::Save;
    break;
  default:
    break;
  }
  // Each icon case fills in both the stock icon and the path of its dark picture, because the
  // choice between them depends on a host setting that MessageBox reads later.
  static const char* const folder = ":/images/svg_icons/dark/messageBox/";
  switch ((style >> 4) & 0xF) {
  case 1:
    result.icon = QMessageBox::Critical;
    result.darkIcon = QLatin1String(folder) + QLatin1String("critical.svg");
    break;
  case 2:
    result.icon = QMessageBox::Question;
    result.darkIcon = QLatin1String(folder) + QLatin1String("question.svg");
    break;
  case 3:
    result.icon = QMessageBox::Warning;
    result.darkIcon = QLatin1String(folder) + QLatin1String("warning.svg");
    break;
  case 4:
    result.icon = QMessageBox::Information;
    result.darkIcon = QLatin1String(folder) + QLatin1String("info.svg");
    break;
  default:
    break;
  }
  return result;
}

// Save shares 6 with Yes, and Discard shares 7 with No, so a caller can test one number for both
// button sets. The emergency save relies on this mapping when it compares the answer with 6.
int CVyMessageBoxStyle::Answer(int button)
{
  switch (button) {
  case QMessageBox::Ok:
    return 1;
  case QMessageBox::Cancel:
    return 2;
  case QMessageBox::Retry:
    return 4;
  case QMessageBox::Yes:
  case QMessageBox::Save:
    return 6;
  case QMessageBox::No:
  case QMessageBox::Discard:
    return 7;
  default:
    return 1;
  }
}

// Blocks until the user answers and returns the number from Answer. Without an application object,
// or on another thread, it returns 1 at once, the same value as OK; a caller that tests a Yes/No
// question for 6 therefore takes it as not agreed.
int CVySystemServicesImpl::MessageBox(const CVyString& text, const CVyString& caption, unsigned int style)
{
  // Off the main thread nothing can be shown.
  if (!QCoreApplication::instance() || QThread::currentThread() != QCoreApplication::instance()->thread())
    return 1;
  const QString title = caption.isEmpty()
                          ? QCoreApplication::translate("CVySystemServicesImpl", "Alert")
                          : caption.toQString();
  CVyMainFrame* frame = GetMainFrame();
  // Without a main frame the box has no parent and opens as a window of its own.
  CVyMessageBox box(frame ? frame->GetVyWidget() : nullptr);
  box.setText(text.toQString());
  box.setWindowTitle(title);
  const CVyMessageBoxStyle look = CVyMessageBoxStyle::FromStyle(style);
  box.setStandardButtons(look.buttons);
  if (look.defaultButton != QMessageBox::NoButton)
    box.setDefaultButton(look.defaultButton);
  if (look.icon != QMessageBox::NoIcon) {
    CVyHostAppServices* host = m_pHostAppServices;
    // The host's bit decides between the dark picture and Qt's stock icon; with no host the stock
    // icon is used.
    if (host && (host->getDEBUGMODE2() & kDarkIconsBit))
      box.setIconPixmap(QPixmap(look.darkIcon));
    else
      box.setIcon(look.icon);
  }
  // The drawing window shows the arrow while the box is open.
  QWidget* window = nullptr;
  // Holds a copy of the drawing window's cursor, so that the shape set before the box opened can
  // be put back after it closes.
  QCursor cursor;
  if (CVyDocument* document = ACTIVE_DOCUMENT()) {
    window = document->GetVyDocumentWindow();
    if (window) {
      cursor = window->cursor();
      window->setCursor(Qt::ArrowCursor);
    }
  }
  if (VyRenderTraceOn())
    std::fprintf(stderr, "noru: message box \"%s\" shown: %s\n", title.toUtf8().constData(),
                 text.toQString().toUtf8().constData());
  // Runs a nested event loop, so other events of the program are handled before this line returns.
  const int button = box.exec();
  if (window && ACTIVE_DOCUMENT())
    window->setCursor(cursor);
  return CVyMessageBoxStyle::Answer(button);
}

// Returns the status of CVyFileDialog::GetFileName unchanged, or kBadArguments when there is
// nowhere to put the name. The chosen name is emptied before the picker runs, so an old value in
// the caller's string is not mistaken for a new choice.
int CVySystemServicesImpl::FileDialog(CVyUserIOFileNameTypes::_FileNameRetVal* result, CVyString* chosen, int flags,
                                      CVyUserIOFileNameTypes::_FileNameType type, const CVyString& title,
                                      const CVyString& defaultName, const CVyString& filter,
                                      const CVyString& folder, int* filterIndex, CVyString* extension,
                                      CVyUserIOFileNameTypes::_FileNameFlags nameFlags, OdCodePageId** codePage)
{
  if (!chosen)
    return kBadArguments;
  *chosen = CVyString();
  const int status = CVyFileDialog::GetFileName(result, chosen, static_cast<qint64>(flags), type, title,
                                                defaultName, filter, folder, filterIndex, extension, nameFlags,
                                                codePage);
  // A modal dialog that opened the picker comes to the front again.
  CVyMainFrame* frame = GetMainFrame();
  // The search covers nested children of the main widget too, and non-modal dialogs are left where
  // they are in the window order.
  if (QWidget* main = frame ? frame->GetVyWidget() : nullptr) {
    for (CVyDialog* dialog : main->findChildren<CVyDialog*>()) {
      if (dialog->windowModality() != Qt::NonModal) {
        dialog->activateWindow();
        dialog->raise();
      }
    }
  }
  return status;
}

// The variant for several names passes its list straight on; unlike the single-name one, it
// neither empties the output first nor reorders dialogs afterwards.
int CVySystemServicesImpl::FileDialog(CVyUserIOFileNameTypes::_FileNameRetVal* result,
                                      std::vector<CVyString>* chosen, int flags,
                                      CVyUserIOFileNameTypes::_FileNameType type, const CVyString& title,
                                      const CVyString& defaultName, const CVyString& filter,
                                      const CVyString& folder, int* filterIndex, CVyString* extension,
                                      CVyUserIOFileNameTypes::_FileNameFlags nameFlags, OdCodePageId** codePage)
{
  if (!chosen)
    return kBadArguments;
  return CVyFileDialog::GetFileNames(result, chosen, static_cast<qint64>(flags), type, title, defaultName,
                                     filter, folder, filterIndex, extension, nameFlags, codePage);
}
