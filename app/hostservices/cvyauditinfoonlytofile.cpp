#include "cvyauditinfoonlytofile.h"

#include <QIODevice>
#include <QTextStream>

#include "cvystring.h"
#include "vyquotedtext.h"

CVyAuditInfoOnlyToFile::~CVyAuditInfoOnlyToFile() = default;

void CVyAuditInfoOnlyToFile::outputString(const OdString& text)
{
  if (!m_device)
    return;
  // A line may quote the file's bytes: its control characters are written escaped.
  QTextStream stream(m_device);
  stream.setCodec("UTF-8");
  stream << VyQuotedText(CVyString(text).toQString(), 0) << '\n';
}
