// Prints the system code page that the hub would start with, for the locale in the environment.
#include <cstdio>

#include <QCoreApplication>

#include "cvysystemcodepage.h"

int main(int argc, char** argv)
{
  QCoreApplication app(argc, argv);
  std::printf("%u %d\n", GetUnixACP(), static_cast<int>(vyInitialSystemCodepage()));
  return 0;
}
