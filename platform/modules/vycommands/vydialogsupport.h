#pragma once

#include <functional>

class QDialog;
class QDialogButtonBox;
class QLabel;
class QWidget;

namespace vycommands
{
// The red line under a dialog's fields that says why a value was refused; hidden until then.
QLabel* errorLine(QWidget* parent);
// OK and Cancel of a dialog that checks before it closes: OK closes it only when check answers true.
QDialogButtonBox* checkedButtons(QDialog* dialog, std::function<bool()> check);
} // namespace vycommands
