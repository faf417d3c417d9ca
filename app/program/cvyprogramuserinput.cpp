#include "program/cvyprogramuserinput.h"

#include <QAction>
#include <QCoreApplication>

#include "cvyaccessors.h"
#include "cvydocument.h"
#include "cvydocumentmanager.h"
#include "cvysystemservices.h"
#include "documents/cvycommandshistoryimpl.h"
#include "documents/cvydocumentimpl.h"
#include "mainwindow/cvycommandwindow.h"
#include "cvycommandcontext.h"
#include "cvycommandtoken.h"
#include "EdCommand.h"
#include "program/cvybatchrun.h"
#include "startup/cvyapplication.h"
#include "startup/cvymodaleventloop.h"
#include "userinput/cvyuserioimpl.h"

bool CVyProgramUserIOHost::HasLiteralInput(CVyDocument* document)
{
  return CVyCommandWindow::HasLiteralInput(document);
}

void CVyProgramUserIOHost::RecordHistoryArgument(CVyDocument* document, const OdResBufPtr& answer)
{
  CVyCommandsHistoryImpl* history = document ? VyCommandsHistoryOf(document) : nullptr;
  CVyHistoryCommand* command =
    history && history->IsRecordingInput() ? history->GetCurrentCommand() : nullptr;
  // A text answer (every script line) is taken as it is, without a round trip through QString.
  // It goes into the last answer's own buffer, and the record copies it from there.
  const int type = answer.isNull() ? 0 : answer->restype();
  if (type == 1000 || type == 5005)
    m_lastAnswer.str().assign(answer->getString().str());
  else
    m_lastAnswer = CVyString(AnswerText(answer));
  if (command && !m_lastAnswer.isEmpty())
    command->AddArgument(m_lastAnswer);
}

namespace
{
QString activeCommandName(CVyDocument* document)
{
  CVyCommandContext* context = document ? document->GetCommandContext() : nullptr;
  const CVyCommandToken* token = context ? context->GetActiveCommandToken() : nullptr;
  OdEdCommand* command = token ? token->GetCommand() : nullptr;
  return command ? CVyString(command->localName()).toQString() : QString();
}
} // namespace

OdResBufPtr CVyProgramUserIOHost::RunModalWait(CVyUserIOImpl* engine, bool clickAnswers, bool releaseAnswers)
{
  CVyBatchRun& run = CVyBatchRun::Instance();
  // Without a display only the script answers; once it has nothing left, nobody will.
  if (run.IsHeadless())
    run.RequestWaits(activeCommandName(engine->GetVyDocumentImpl()), engine->GetCurrentPrompt().toQString());
  if (run.TakeCancel())
    return OdResBuf::newRb(CVyUserIOImpl::kCancel);
  // The wait is the application's modal loop, which the application event filter hands the
  // document's events; without the application object there is no filter to hand them.
  if (!GetApp() || !engine)
    return CVyUserIOHost::RunModalWait(engine, clickAnswers, releaseAnswers);
  CVyModalEventLoop loop;
  loop.SetDocument(engine->GetVyDocumentImpl());
  loop.SetPickOnPress(clickAnswers);
  loop.SetPickOnRelease(releaseAnswers);
  const QMetaObject::Connection quit = QObject::connect(
    QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &loop, [&loop] { loop.exit(0); });
  loop.exec();
  QObject::disconnect(quit);
  const OdResBufPtr result = loop.GetResult();
  if (!loop.IsFinished() || result.isNull())
    return OdResBuf::newRb(RTCAN);
  return result;
}

void CVyProgramUserIOHost::OnAnswerRefused(CVyUserIOImpl* engine, const CVyString& message)
{
  // A command that refuses what its request took asks after the request ended.
  const CVyString& prompt =
    engine->GetCurrentPrompt().isEmpty() ? engine->GetLastPrompt() : engine->GetCurrentPrompt();
  CVyBatchRun::Instance().AnswerRefused(activeCommandName(engine->GetVyDocumentImpl()), prompt.toQString(),
                                        m_lastAnswer.toQString(), message.toQString(),
                                        engine->IsAnswerFromScript());
}

QString CVyProgramUserIOHost::AnswerText(const OdResBufPtr& answer)
{
  if (answer.isNull())
    return QString();
  const auto number = [](double value) { return QString::number(value, 'g', 15); };
  switch (answer->restype()) {
  case 1000:
  case 5005:
    return CVyString(answer->getString()).toQString();
  case 5001:
    return number(answer->getDouble());
  case 5003:
    return QString::number(answer->getInt16());
  case 5010:
    return QString::number(answer->getInt32());
  case 5002:
  case 5009: {
    const OdGePoint3d point = answer->getPoint3d();
    return QStringLiteral("%1,%2,%3").arg(number(point.x), number(point.y), number(point.z));
  }
  default:
    return QString();
  }
}

namespace
{
OdResBufPtr& browsed()
{
  static OdResBufPtr entry;
  return entry;
}

CVyUserIOImpl* waitingEngine(CVyDocument*& document)
{
  CVySystemServices* hub = GetVySystemServices();
  CVyDocumentManager* documents = hub ? hub->GetVyDocumentManager() : nullptr;
  document = documents ? documents->GetActiveDocument() : nullptr;
  auto* engine = document ? dynamic_cast<CVyUserIOImpl*>(document->GetVyUserIO()) : nullptr;
  return engine && engine->IsPending() ? engine : nullptr;
}
} // namespace

const OdResBuf* VyBrowseCommandHistory(CVyDocument* document, bool previous)
{
  CVyCommandsHistoryImpl* history = document ? VyCommandsHistoryOf(document) : nullptr;
  browsed() =
    history ? (previous ? history->GetPrevHistory(true) : history->GetNextHistory(true)) : OdResBufPtr();
  return browsed().get();
}

void VyForgetBrowsedHistory() { browsed() = OdResBufPtr(); }

bool VyPromptKeywordActions(QList<QAction*>& actions, QObject* owner)
{
  CVyDocument* document = nullptr;
  CVyUserIOImpl* engine = waitingEngine(document);
  if (!engine)
    return false;
  std::vector<CVyString> abbreviations;
  std::vector<CVyString> keywords = engine->GetActiveLocalKeywords(abbreviations);
  if (keywords.empty())
    keywords = engine->GetActiveGlobalKeywords(abbreviations);
  bool any = false;
  for (const CVyString& keyword : keywords) {
    const QString text = keyword.toQString();
    if (text.isEmpty())
      continue;
    auto* action = new QAction(text, owner);
    // The keyword is typed as the user would type it, into the document that asked.
    QObject::connect(action, &QAction::triggered, action, [document, text]() {
      CVySystemServices* hub = GetVySystemServices();
      CVyDocumentManager* documents = hub ? hub->GetVyDocumentManager() : nullptr;
      if (documents && documents->GetActiveDocument() == document)
        hub->SendStringToExecute(CVyString(text + QLatin1Char('\n')));
    });
    actions << action;
    any = true;
  }
  return any;
}
