#pragma once

#include <QString>
#include <QStringList>

#include "EdCommandContext.h"
#include "Ge/GePoint3d.h"

class OdDbDatabase;

namespace vycommands
{
// FIELD: the field dialog (categories Sheet Set, Date, Document; field names; the custom
// properties of the sheet set and of the current sheet; date formats), then the start corner of
// a paragraph text holding the field. A batch run, which never waits on a dialog, asks as -FIELD.
int Field(OdEdCommandContext* context);
// -FIELD: category, field name (a custom property's name, a date format), start corner.
int FieldCommandLine(OdEdCommandContext* context);
// REGEN, REGENALL: the drawing's fields evaluated, then its display regenerated.
int Regen(OdEdCommandContext* context);

namespace field
{
// The dialog's categories and, for each, its field names in their order.
QStringList categories();
QStringList namesOf(const QString& category);
// The code of a field name; custom names the property (sheet set and sheet custom fields) or the
// format (Date). Empty with why when it cannot be a field.
QString codeOf(const QString& category, const QString& name, const QString& custom, QString* why);
// Places a paragraph text holding the field at the corner in the drawing's current space;
// false with why when it could not. The text shows the field's value, "####" when it could not
// be evaluated there (why says so, the text stays).
bool place(OdDbDatabase* db, const QString& code, const OdGePoint3d& corner, QString* why);
} // namespace field
} // namespace vycommands
