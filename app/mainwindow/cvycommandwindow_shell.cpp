// The command window's ties to the rest of the program: the document manager's events, the
// display preferences, the second window's saved geometry, the context menu and the update
// manager's show event.
#include "mainwindow/cvycommandwindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QMimeData>
#include <QShowEvent>
#include <QTextCursor>

#include "ResBuf.h"
#include "StaticRxObject.h"
#include "cvyaccessors.h"
#include "cvyautoupdatemanager.h"
#include "cvycustomevent.h"
#include "cvydocumentmanager.h"
#include "cvymenu.h"
#include "cvypreferences.h"
#include "cvyprofile.h"
#include "cvyprofilemanager.h"
#include "cvysettings.h"
#include "cvysystemservices.h"
#include "cvytestutils.h"
#include "cvyui.h"
#include "cvyutils.h"
#include "mainwindow/cvyoutputwindow.h"
#include "preferences/cvyprofileimpl.h"
#include "startup/vycustomevents.h"

// Group first, key second: the place in the current profile where the second window's geometry is
// kept. Reading and writing both go through this pair, so changing either string leaves geometry
// that is already stored unread.
const CVyCommandWindow::CmdProfileNames CVyCommandWindow::s_CmdProfileNames{QStringLiteral("window"),
                                                                          QStringLiteral("second_cmdwnd_geometry")};

namespace
{
CVyProfile* currentProfile()
{
  CVySystemServices* hub = GetVySystemServices();
  CVyProfileManager* profiles = hub ? hub->GetVyProfileManager() : nullptr;
  return profiles ? profiles->ProfileGetCurrent() : nullptr;
}

CVySettings* currentSettings()
{
  CVyProfile* profile = currentProfile();
  return profile ? profile->GetSettings() : nullptr;
}

// 0x00BBGGRR, fully opaque.
QColor unpackColor(unsigned int value)
{
  // Red sits in the lowest byte, the reverse of the usual 0xRRGGBB: 0x000080FF gives red 255,
  // green 128 and blue 0. The top byte is ignored.
  return QColor(value & 0xff, (value >> 8) & 0xff, (value >> 16) & 0xff);
}

bool clipboardHasPlainText()
{
  const QMimeData* mime = QApplication::clipboard()->mimeData();
  // Copied files often carry their paths as text too; the URL test keeps those from being pasted
  // as if they were typed text.
  return mime && mime->hasText() && !mime->text().isEmpty() && !mime->hasUrls();
}

} // namespace

// The document manager's events drive the contexts; the rest of the reactor's slots stay quiet.
class CVyCommandWindow::DocumentReactor : public CVyDocumentManagerReactor
{
public:
  explicit DocumentReactor(CVyCommandWindow& window) : m_window(window) {}
  // The start of a creation already switches the context, so a canceled creation has to go through
  // the same removal as a destroyed document.
  void DocumentCreateStarted(CVyDocument* document) override { m_window.SwitchDocumentContext(document); }
  void DocumentActivated(CVyDocument* document) override { m_window.SwitchDocumentContext(document); }
  void DocumentDestroyed(CVyDocument* document, const CVyString&) override { m_window.RemoveDocumentContext(document); }
  void DocumentCreateCanceled(CVyDocument* document) override { m_window.RemoveDocumentContext(document); }

private:
  CVyCommandWindow& m_window;
};

void CVyCommandWindow::registerReactor()
{
  CVySystemServices* hub = GetVySystemServices();
  // Kept so that unregisterReactor can compare it with the manager in place by then.
  m_reactorManager = hub ? hub->GetVyDocumentManager() : nullptr;
  if (!m_reactorManager)
    return;
  // m_reactor owns the object and the manager is handed a plain pointer, while the reactor itself
  // refers back to this window. unregisterReactor therefore has to run before the window goes, and
  // before this method is called again.
  m_reactor.reset(new OdStaticRxObject<DocumentReactor>(*this));
  m_reactorManager->AddReactor(m_reactor.get());
}

void CVyCommandWindow::unregisterReactor()
{
  if (m_reactorManager && m_reactor) {
    // The manager may have been replaced since; only the one registered with is told.
    CVySystemServices* hub = GetVySystemServices();
    if (hub && hub->GetVyDocumentManager() == m_reactorManager)
      m_reactorManager->RemoveReactor(m_reactor.get());
  }
  // Freed only after the removal above, since the manager would otherwise still list a deleted
  // reactor.
  m_reactor.reset();
  m_reactorManager = nullptr;
}

void CVyCommandWindow::readSecondWindowGeometry()
{
  CVySettings* settings = currentSettings();
  if (!settings)
    return;
  const CVyString group(s_CmdProfileNames.first);
  const CVyString key(s_CmdProfileNames.second);
  // With no stored key m_secondWindowGeometry keeps the value it has.
  if (!settings->HasKey(group, key))
    return;
  OdResBufPtr value = settings->Read(group, key, CVySettings::kBytes);
  // A value of another type is passed over, and the geometry then also stays as it was.
  if (!value.isNull() && value->restype() == OdResBuf::kDxfBinaryChunk)
    m_secondWindowGeometry = CVyUtils::ConvertToByteArray(value->getBinaryChunk());
}

void CVyCommandWindow::writeSecondWindowGeometry() const
{
  CVySettings* settings = currentSettings();
  // An empty geometry is not written, so a session that never filled it leaves the stored one in
  // place.
  if (!settings || m_secondWindowGeometry.isEmpty())
    return;
  OdResBufPtr value = OdResBuf::newRb(OdResBuf::kDxfBinaryChunk);
  value->setBinaryChunk(CVyUtils::ConvertToBinaryData(m_secondWindowGeometry));
  settings->Write(CVyString(s_CmdProfileNames.first), CVyString(s_CmdProfileNames.second), value);
}

int CVyCommandWindow::GetInfo(CVyMainFrame::CVyCommandWindowInfo& info) const
{
  info.visible = isVisible();
  info.secondWindowVisible = m_secondWindow && m_secondWindow->isVisible();
  info.lineCount = m_output->GetLinesCount();
  // -1 tells a second window that does not exist from one that exists and has 0 lines.
  info.secondWindowLineCount = m_secondWindow ? m_secondWindow->GetCommandOutputWindow()->GetLinesCount() : -1;
  return 5100;
}

void CVyCommandWindow::UpdatePreferences()
{
  auto* profile = dynamic_cast<CVyProfileImpl*>(currentProfile());
  CVyPreferences* preferences = profile ? profile->GetPreferences() : nullptr;
  CVyPreferencesDisplay* display = preferences ? preferences->Display() : nullptr;
  if (!display)
    return;
  QColor background = unpackColor(display->GetTextWinBackgrndColor());
  QColor text = unpackColor(display->GetTextWinTextColor());
  CVySystemServices* hub = GetVySystemServices();
  // From theme value 2 upwards only a pure white background is replaced; any other chosen color
  // stays. The text color changes with it, so a color picked for white is not left on the new
  // background.
  if (hub && static_cast<int>(hub->GetRibbonTheme()) >= 2 && background == QColor(Qt::white)) {
    background = CVyUtils::GetQuintarColor(0);
    text = CVyUtils::GetQuintarColor(7);
  }
  const QFont font(display->GetTextFont().toQString(), display->GetTextFontSize(), 50, false);
  // The selectors go by object name, so the colors reach only widgets named "output" and "input".
  // Each color is used twice, and arg() fills both places at once.
  const QString style = QStringLiteral("QWidget#output { color: %1; background-color: %2; } "
                                       "QWidget#input { color: %1; background-color: %2; }")
                            .arg(text.name(), background.name());
  // The second window may be null, which the loop skips. Fonts are set on the input and output
  // too, because a child with a font of its own would not follow its window's.
  for (CVyCommandWindow* window : {this, m_secondWindow}) {
    if (!window)
      continue;
    window->setStyleSheet(style);
    QFont exact = font;
    exact.setUnderline(false);
    exact.setStrikeOut(false);
    window->setFont(exact);
    window->m_input->setFont(exact);
    window->m_output->setFont(exact);
  }
}

void CVyCommandWindow::FillContextMenu(QMenu* menu)
{
  // The same focus test as in OnCopy, so "Copy" is enabled by the selection that it would really
  // copy. "Paste into command" looks at the output alone, as OnPasteToCmd does.
  const QTextCursor selection = m_input->hasFocus() ? m_input->textCursor() : m_output->textCursor();
  const bool outputHasText = !m_output->document()->isEmpty();
  const bool outputHasSelection = m_output->textCursor().hasSelection();
  const auto add = [menu, this](const char* text, void (CVyCommandWindow::*slot)(), bool enabled) {
    QAction* action = menu->addAction(tr(text));
    action->setToolTip(tr(text));
    action->setEnabled(enabled);
    connect(action, &QAction::triggered, this, slot);
  };
  add("Copy", &CVyCommandWindow::OnCopy, selection.hasSelection());
  add("Copy History", &CVyCommandWindow::OnCopyHistory, outputHasText);
  add("Paste", &CVyCommandWindow::OnPaste, clipboardHasPlainText());
  add("Paste into command", &CVyCommandWindow::OnPasteToCmd, outputHasSelection);
  menu->addSeparator();
  add("Options...", &CVyCommandWindow::OnOptions, true);
  add("Drafting Options...", &CVyCommandWindow::OnDSettings, true);
}

// Has to be reached through a signal: sender() names the widget that asked, and pos is in that
// widget's coordinates. A direct call finds no sender and shows nothing.
void CVyCommandWindow::DisplayContextMenu(const QPoint& pos)
{
  auto* from = qobject_cast<QWidget*>(sender());
  if (!from)
    return;
  CVySystemServices* hub = GetVySystemServices();
  CVyMainFrame* frame = hub ? hub->GetMainFrame() : nullptr;
  CVyMenu menu(frame ? frame->GetVyWidget() : nullptr);
  FillContextMenu(&menu);
  // exec() returns only once the menu has closed, which is why the menu can live on the stack.
  menu.exec(from->mapToGlobal(pos));
}

void CVyCommandWindow::OnAcceleratorAction()
{
  auto* action = qobject_cast<QAction*>(sender());
  if (!action)
    return;
  // Only the integer the definitions store is taken; text or other numbers that happen to
  // convert are no definition.
  const QVariant data = action->data();
  if (static_cast<QMetaType::Type>(data.type()) != QMetaType::ULongLong)
    return;
  const qulonglong address = data.toULongLong();
  if (address == 0)
    return;
  // The action carries nothing but the address, so the definition has to live at least as long as
  // the action that points to it.
  auto* definition = reinterpret_cast<CVyUIItemDefinition*>(static_cast<quintptr>(address));
  if (CVyUIContext* context = definition->GetContext())
    context->OnCommand(definition);
}

void CVyCommandWindow::OnAcceleratorCommandString(const QString& strCommand)
{
  if (CVySystemServices* hub = GetVySystemServices())
    hub->SendStringToExecute(CVyString(strCommand), nullptr);
}

void CVyCommandWindow::OnHorizontalScroll(int) {}

void CVyCommandWindow::OnCopy()
{
  if (m_input->hasFocus())
    m_input->copy();
  else
    m_output->copy();
}

void CVyCommandWindow::OnCopyHistory() { QApplication::clipboard()->setText(m_output->toPlainText()); }

void CVyCommandWindow::OnPaste()
{
  // Tested again here, because the clipboard can change between filling the menu and choosing the
  // entry.
  if (clipboardHasPlainText())
    WriteToCommandLine(CVyString(QApplication::clipboard()->text()), true);
}

void CVyCommandWindow::OnPasteToCmd()
{
  // Qt separates the lines of a selection with U+2029 and not with a newline; without the
  // replacement, several lines would reach the command line joined by that character.
  const QString text = m_output->textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  if (text.isEmpty())
    return;
  // The text also replaces what the clipboard held, so a later paste repeats it.
  QApplication::clipboard()->setText(text);
  WriteToCommandLine(CVyString(text), true);
}

// Sends the command as the last of three linked entries, after two of type -5002. Only the head is
// handed over, so the links must be complete before the call. With no active document nothing is
// sent.
void CVyCommandWindow::sendToActiveDocument(const wchar_t* command)
{
  CVyDocument* active = ACTIVE_DOCUMENT();
  CVySystemServices* hub = GetVySystemServices();
  if (!active || !hub)
    return;
  OdResBufPtr chain = OdResBuf::newRb(-5002);
  OdResBufPtr second = OdResBuf::newRb(-5002);
  OdResBufPtr text = OdResBuf::newRb(5005);
  text->setString(OdString(command));
  chain->setNext(second);
  second->setNext(text);
  const CVySystemServices::CVyExpressionParserData data;
  hub->SendStringToExecute(active, &data, chain);
}

// By the usual CAD convention the apostrophe lets the command run inside another one, and the
// underscore names it independently of the interface language.
void CVyCommandWindow::OnOptions() { sendToActiveDocument(L"'_OPTIONS"); }

void CVyCommandWindow::OnDSettings() { sendToActiveDocument(L"'_DRAFTINGOPTIONS"); }

void CVyCommandWindow::showEvent(QShowEvent* event)
{
  QWidget::showEvent(event);
  // The event must come from the heap, since Qt's queue takes it over and deletes it after
  // delivery. The manager receives it later, from the event loop, and once for each show of the
  // window, not just the first.
  QCoreApplication::postEvent(GetVyAutoUpdateManager(),
                              new CVyCustomEvent(VyCustomEvents::CommandWindowShown, nullptr, nullptr));
}
