#include "cvyauditinfoonlytofile.h"

#include <QIODevice>
#include <QTextStream>

#include "cvystring.h"

CVyAuditInfoOnlyToFile::~CVyAuditInfoOnlyToFile() = default;

void CVyAuditInfoOnlyToFile::outputString(const OdString& text)
{
  if (!m_device)
    return;
  QTextStream stream(m_device);
  stream.setCodec("UTF-8");
  stream << CVyString(text).toQString() << '\n';
}
