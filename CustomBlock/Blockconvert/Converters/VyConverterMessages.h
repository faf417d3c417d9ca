#pragma once

// What the conversion commands, their dialog and the host interface share when they talk to
// the user: the translation context, whether dialogs may show, the title of boxes and the keyword
// answers of the command line. The boxes' parent is the interface's (ui/VyCustBlockConverterUtilsImpl.h).
#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QString>

#include "DbHostAppServices.h"
#include "cvystring.h"
#include "cvyaccessors.h"
#include "cvysystemservices.h"

namespace VyConverterMessages
{
inline QString tr(const char* text) { return QCoreApplication::translate("custblock_converter", text); }

inline OdDbHostAppServices* hostServices()
{
  CVySystemServices* hub = GetVySystemServices();
  return hub ? hub->GetHostAppServices() : nullptr;
}

// FILEDIA decides; without the program's services nothing may show.
inline bool DialogsAllowed()
{
  OdDbHostAppServices* host = hostServices();
  return host && host->getFILEDIA();
}

inline QString Title()
{
  OdDbHostAppServices* host = hostServices();
  return host ? QString::fromStdWString(host->program().str()) : QString();
}

// A line of the command line through the program's services, for no document in particular.
inline void WriteLine(const QString& text)
{
  if (CVySystemServices* hub = GetVySystemServices())
    hub->WriteLine(CVyString(text));
}

// (global, local) keyword pairs of one prompt.
using Keywords = std::vector<std::pair<QString, QString>>;

// The pair an answer names: its global or local name in any case, with or without the "_", or
// the start of exactly one local name; -1 for none.
inline int MatchKeyword(const QString& typed, const Keywords& keywords)
{
  const QString answer = typed.trimmed();
  if (answer.isEmpty())
    return -1;
  const QString bare = answer.startsWith(QLatin1Char('_')) ? answer.mid(1) : answer;
  for (std::size_t i = 0; i < keywords.size(); ++i) {
    const QString global =
      keywords[i].first.startsWith(QLatin1Char('_')) ? keywords[i].first.mid(1) : keywords[i].first;
    if (bare.compare(global, Qt::CaseInsensitive) == 0 ||
        answer.compare(keywords[i].second, Qt::CaseInsensitive) == 0)
      return static_cast<int>(i);
  }
  int found = -1;
  for (std::size_t i = 0; i < keywords.size(); ++i)
    if (keywords[i].second.startsWith(answer, Qt::CaseInsensitive)) {
      if (found >= 0)
        return -1;
      found = static_cast<int>(i);
    }
  return found;
}

// "message [A/B] <default>: " as the command line asks a keyword.
inline QString KeywordPrompt(const QString& message, const Keywords& keywords, const QString& defaultLocal)
{
  QStringList locals;
  for (const auto& pair : keywords)
    locals << pair.second;
  return QStringLiteral("%1 [%2] <%3>: ").arg(message, locals.join(QLatin1Char('/')), defaultLocal);
}
} // namespace VyConverterMessages
