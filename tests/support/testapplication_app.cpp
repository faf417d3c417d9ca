/*
 * Creates the program's CVyApplication and registers it with SetApp before returning ownership.
 */
#include "testapplication.h"

#include "startup/cvyapplication.h"

std::unique_ptr<QApplication> noruCreateTestApplication(int& argc, char** argv)
{
  auto application = std::make_unique<CVyApplication>(argc, argv);
  SetApp(application.get());
  return application;
}
