#pragma once

#include <QString>
#include <QStringList>

class QObject;

namespace VyUIKit
{
// Edits one property in a frontend's own style sheet: every declaration of the property is removed
// and the new one goes just before the sheet's last "}" (or at its end when there is none).
// Nothing happens when the handle is no widget.
namespace VyStyleSheetEdit
{
// A pattern that matches a whole declaration of the property, whatever its value.
QString DeclarationPattern(const QString& property);
void Apply(QObject* handle, const QStringList& removePatterns, const QString& declaration);

void SetBorderWidth(QObject* handle, float width);
void SetBorderWidths(QObject* handle, float left, float top, float right, float bottom);
void SetBorderColor(QObject* handle, int red, int green, int blue);
void SetBackgroundColor(QObject* handle, int red, int green, int blue);
// Button alignment (1 left, 2 right, 132 centre; any other value only removes) and boldness.
void SetTextAlignment(QObject* handle, int alignment);
void SetBoldText(QObject* handle, bool bold);
} // namespace VyStyleSheetEdit
} // namespace VyUIKit
