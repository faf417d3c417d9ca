/*
 * Edits single declarations in a widget's style sheet as text. Each setter names the declarations
 * it replaces and the new one, and Apply() strips the old, inserts the new and sets the sheet
 * again. Handles that are null or not widgets are ignored.
 */
#include "UI/Impl/vystylesheetedit.h"

#include <QColor>
#include <QRegularExpression>
#include <QWidget>

namespace VyUIKit
{
namespace VyStyleSheetEdit
{
namespace
{
// Six significant digits without trailing zeros: 2.0 gives "2" and 1.5 gives "1.5".
QString Width(float value) { return QString::number(double(value), 'g', 6); }

// Out-of-range channels are clamped, so (300, -5, 16) gives "#ff0010".
QString ColorName(int red, int green, int blue)
{
  return QColor(qBound(0, red, 255), qBound(0, green, 255), qBound(0, blue, 255)).name(QColor::HexRgb);
}

// The shorthand "border" is included because it sets width and style too. Without perSideStyles,
// declarations such as border-left-style stay in the sheet.
QStringList BorderWidthPatterns(bool perSideStyles)
{
  QStringList patterns{DeclarationPattern("border"), DeclarationPattern("border-style")};
  if (perSideStyles)
    patterns << DeclarationPattern("border-(left|top|right|bottom)-style");
  patterns << DeclarationPattern("border-width") << DeclarationPattern("border-left-width")
           << DeclarationPattern("border-top-width") << DeclarationPattern("border-right-width")
           << DeclarationPattern("border-bottom-width");
  return patterns;
}
} // namespace

// The match runs through the closing ";" and cannot cross a "}", so it stays within one block. The
// colon must follow the name directly, apart from spaces.
QString DeclarationPattern(const QString& property)
{
  // Not preceded by a name character, so "border" leaves "border-color" and "image-border" alone.
  return QStringLiteral("(?<![-\\w])%1\\s*:[^;}]*;").arg(property);
}

// Removal covers the whole sheet, but the new declaration goes only into the last block, just
// before its "}". A sheet without braces gets it at the end. For example, "QLabel { color: red }"
// with "font-weight: bold;" becomes "QLabel { color: red ;font-weight: bold;}".
void Apply(QObject* handle, const QStringList& removePatterns, const QString& declaration)
{
  QWidget* widget = qobject_cast<QWidget*>(handle);
  if (!widget)
    return;
  QString sheet = widget->styleSheet();
  for (const QString& pattern : removePatterns)
    sheet.remove(QRegularExpression(pattern));
  const int brace = sheet.lastIndexOf(QLatin1Char('}'));
  const int at = brace >= 0 ? brace : sheet.size();
  // A last declaration written without its ";" must not run into the new one.
  const QString before = sheet.left(at).trimmed();
  QString text = declaration;
  if (!text.isEmpty() && !before.isEmpty() && !before.endsWith(QLatin1Char(';')) &&
      !before.endsWith(QLatin1Char('{')))
    text.prepend(QLatin1Char(';'));
  sheet.insert(at, text);
  widget->setStyleSheet(sheet);
}

void SetBorderWidth(QObject* handle, float width)
{
  Apply(handle, BorderWidthPatterns(false),
        QStringLiteral("border-style:solid;border-width:%1px;").arg(Width(width)));
}

void SetBorderWidths(QObject* handle, float left, float top, float right, float bottom)
{
  // Per-side styles are stripped here because this call writes all four again.
  Apply(handle, BorderWidthPatterns(true),
        QStringLiteral("border-left-style:solid;border-top-style:solid;border-right-style:solid;"
                       "border-bottom-style:solid;border-left-width:%1px;border-top-width:%2px;"
                       "border-right-width:%3px;border-bottom-width:%4px;")
          .arg(Width(left), Width(top), Width(right), Width(bottom)));
}

void SetBorderColor(QObject* handle, int red, int green, int blue)
{
  // Dropping the "border" shorthand also drops the width and style it carried.
  Apply(handle, {DeclarationPattern("border"), DeclarationPattern("border-color")},
        QStringLiteral("border-color: %1;").arg(ColorName(red, green, blue)));
}

void SetBackgroundColor(QObject* handle, int red, int green, int blue)
{
  Apply(handle, {DeclarationPattern("background-color")},
        QStringLiteral("background-color: %1;").arg(ColorName(red, green, blue)));
}

void SetTextAlignment(QObject* handle, int alignment)
{
  // Stays empty for any value not listed; Apply() then removes text-align and inserts nothing.
  QString declaration;
  if (alignment == 132)
    declaration = QStringLiteral("text-align:center;");
  else if (alignment == 2)
    declaration = QStringLiteral("text-align:right;");
  else if (alignment == 1)
    declaration = QStringLiteral("text-align:left;");
  Apply(handle, {DeclarationPattern("text-align")}, declaration);
}

void SetBoldText(QObject* handle, bool bold)
{
  // Turning bold off writes an explicit normal weight rather than leaving the weight unset.
  Apply(handle, {DeclarationPattern("font-weight")},
        bold ? QStringLiteral("font-weight: bold;") : QStringLiteral("font-weight: normal;"));
}
} // namespace VyStyleSheetEdit
} // namespace VyUIKit
