// Takes a drawing's edit lock in a process of its own: prints "locked" (or "refused") and keeps
// the lock until its standard input closes or it is killed.
#include <cstdio>

#include "cvyfiledata.h"

int main(int argc, char** argv)
{
  if (argc < 2)
    return 2;
  CVyFileDataPtr data = CVyFileData::Create(CVyString::from_ansi_str(argv[1]));
  data->SetFileType(CVyFileData::kDWG);
  if (!data->Lock(true)) {
    std::puts("refused");
    std::fflush(stdout);
    return 1;
  }
  std::puts("locked");
  std::fflush(stdout);
  char line[64];
  while (std::fgets(line, sizeof line, stdin)) {
  }
  return 0;
}
