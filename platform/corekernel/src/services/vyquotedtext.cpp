#include "vyquotedtext.h"

QString VyQuotedText(const QString& text, int longest)
{
  QString out;
  const int shown = longest > 0 && text.size() > longest ? longest : text.size();
  out.reserve(shown + 16);
  for (int i = 0; i < shown; ++i) {
    const ushort c = text.at(i).unicode();
    const bool control = c < 0x20 || (c >= 0x7f && c < 0xa0);
    if (control && c != '\t')
      out += QStringLiteral("\\x%1").arg(c, 2, 16, QLatin1Char('0'));
    else if (c == 0xfffd || text.at(i).isSurrogate())
      out += QStringLiteral("\\u{%1}").arg(c, 4, 16, QLatin1Char('0'));
    else
      out += text.at(i);
  }
  if (shown < text.size())
    out += QStringLiteral("... (%1 characters)").arg(text.size());
  return out;
}
