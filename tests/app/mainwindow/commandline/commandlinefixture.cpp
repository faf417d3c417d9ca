/*
 * Puts a command window on top of a fake hub and feeds it synthetic key events. The services scope
 * and the active-document provider are in place before the window is built and go away only after
 * it is gone. What the window would run lands as text in the hub's two lists, so a test reads
 * results there or from the shown line.
 */
#include "commandlinefixture.h"

#include <cstdarg>

#include <QApplication>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextDocument>

#include "ResBuf.h"
#include "cvyaccessors.h"
#include "cvytestutils.h"

namespace noru::test::commandline
{
namespace
{
// The provider is a plain function and can capture nothing, so the manager it asks sits at file
// scope. Outside a test it is null and the provider answers null.
documents::FakeDocumentManager* s_manager = nullptr;
CVyDocument* activeDocument() { return s_manager ? s_manager->GetActiveDocument() : nullptr; }
} // namespace

OdResBufPtr LineHub::SendStringToExecute(CVyDocument*, const CVyExpressionParserData*, const OdResBufPtr& chain)
{
  // Each link of the chain becomes one entry: a link of type 1000 holding "LINE" and a line feed
  // is recorded as "1000:LINE\n".
  for (OdResBufPtr rb = chain; !rb.isNull(); rb = rb->next())
    executed << QStringLiteral("%1:%2").arg(rb->restype()).arg(QString::fromStdWString(rb->getString().str()));
  return OdResBufPtr();
}

OdResBufPtr LineHub::SendStringToExecute(const CVyExpressionParserData*, int type, ...)
{
  va_list args;
  va_start(args, type);
  QStringList parts;
  // The list carries no count, so 5000 must end it; without that va_arg would read past the
  // arguments. The call (-5002, 5000) records "-5002".
  for (; type != 5000; type = va_arg(args, int))
    parts << QString::number(type);
  va_end(args);
  cancels << parts.join(QLatin1Char(' '));
  return OdResBufPtr();
}

void CommandLineTest::SetUp()
{
  guiWas = CVyTestUtils::IsGUIEnabled();
  CVyTestUtils::SetGUIEnabled(true);
  hubScope = std::make_unique<SystemServicesScope>(&hub);
  s_manager = &hub.manager;
  SetActiveDocumentProvider(&activeDocument);
  hub.manager.documents.push_back(&document);
  hub.manager.active = &document;
  window = std::make_unique<CVyCommandWindow>(false, nullptr);
  window->resize(600, 200);
  window->SwitchDocumentContext(&document);
  CVyCommandLine::ResetCompletion();
}

void CommandLineTest::TearDown()
{
  // The window goes first, while the hub and the provider it was built with still stand.
  window.reset();
  CVyCommandLine::ResetCompletion();
  SetActiveDocumentProvider(nullptr);
  s_manager = nullptr;
  hubScope.reset();
  CVyTestUtils::SetGUIEnabled(guiWas);
}

QStringList CommandLineTest::outputLines(const CVyDocument* doc) const
{
  QStringList lines;
  QTextDocument* output = window->OutputContent(doc);
  for (QTextBlock block = output->begin(); block.isValid(); block = block.next())
    if (!block.text().isEmpty())
      lines << block.text();
  return lines;
}

QString CommandLineTest::lineText() const { return window->GetCommandLine()->toPlainText(); }

void CommandLineTest::typeText(const QString& text)
{
  for (QChar ch : text) {
    // Qt's key codes for Latin letters are the upper-case characters, while the event's text keeps
    // the case: 'l' arrives as Key_L with the text "l".
    QKeyEvent event(QEvent::KeyPress, ch == QLatin1Char(' ') ? int(Qt::Key_Space) : ch.toUpper().unicode(),
                    Qt::NoModifier, QString(ch));
    QApplication::sendEvent(window->GetCommandLine(), &event);
  }
}

void CommandLineTest::press(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat)
{
  QKeyEvent event(QEvent::KeyPress, key, modifiers, QString(), autoRepeat);
  QApplication::sendEvent(window->GetCommandLine(), &event);
}
} // namespace noru::test::commandline
