#include "mainwindow/cvycommandwindow.h"

CVyCommandWindow::CVyCommandWindow(QWidget* parent) : QWidget(parent) {}

CVyCommandWindow::~CVyCommandWindow() = default;
