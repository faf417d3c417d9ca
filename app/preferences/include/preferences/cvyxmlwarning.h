#pragma once

#include <QStringList>

// The leading comments of every XML file the program writes: three translated warnings
// (translation context "XML-Warning"), each with one blank before and after it so that the
// comment markers stand apart from the text.
QStringList vyXmlWarningTexts();
