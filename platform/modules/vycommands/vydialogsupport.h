#pragma once

#include <functional>

class QDialog;
class QDialogButtonBox;
class QLabel;
class QString;
class QWidget;

namespace vycommands
{
// The red line under a dialog's fields that says why a value was refused; hidden until then.
QLabel* errorLine(QWidget* parent);
// Says why on the line, puts the focus on the refused field and answers false (the dialog stays).
bool refuseField(QLabel* line, QWidget* field, const QString& why);
// OK and Cancel of a dialog that checks before it closes: OK closes it only when check answers true.
QDialogButtonBox* checkedButtons(QDialog* dialog, std::function<bool()> check);
} // namespace vycommands
