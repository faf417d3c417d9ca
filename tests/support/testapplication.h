#pragma once

#include <memory>

#include <QApplication>

// The application object that the test main runs the tests under. The test support answers a
// plain QApplication; the object library noru_testsupport_app replaces it with the program's
// CVyApplication, so that GetApp() answers in those binaries.
std::unique_ptr<QApplication> noruCreateTestApplication(int& argc, char** argv);
