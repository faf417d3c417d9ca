#include "cvyauditinfoonlytofile.h"

#include <atomic>

#include <QIODevice>
#include <QTextStream>

#include "cvystring.h"
#include "hostservices/cvyfontquestion.h"

CVyAuditInfoOnlyToFile::~CVyAuditInfoOnlyToFile() = default;

void CVyAuditInfoOnlyToFile::outputString(const OdString& text)
{
  if (!m_device)
    return;
  QTextStream stream(m_device);
  stream.setCodec("UTF-8");
  stream << CVyString(text).toQString() << '\n';
}

namespace
{
std::atomic<CVyFontQuestion*> g_fontQuestion{nullptr};
}

CVyFontQuestion* CVyFontQuestion::Get() { return g_fontQuestion.load(); }

CVyFontQuestionScope::CVyFontQuestionScope(CVyFontQuestion* question) : m_previous(g_fontQuestion.exchange(question)) {}

CVyFontQuestionScope::~CVyFontQuestionScope() { g_fontQuestion = m_previous; }
