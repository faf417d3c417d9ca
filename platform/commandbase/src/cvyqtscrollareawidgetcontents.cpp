/*
 * A plain QWidget that names itself on construction, so style sheets and findChild can match it.
 */
#include "cvyqtscrollareawidgetcontents.h"

CVyQtScrollAreaWidgetContents::CVyQtScrollAreaWidgetContents(QWidget* parent) : QWidget(parent)
{
  setObjectName(QStringLiteral("scrollAreaWidgetContents"));
}

CVyQtScrollAreaWidgetContents::~CVyQtScrollAreaWidgetContents() = default;
