#pragma once

// File modes of the SDK's file calls (OdRxSystemServices::createFile, accessFile, file streams).
namespace Oda
{
enum FileAccessMode : unsigned int
{
  kFileRead = 0x80000000u,
  kFileWrite = 0x40000000u
};

// Advisory among the program's own opens: "deny write" fails while another open holds the file.
enum FileShareMode : unsigned int
{
  kShareDenyReadWrite = 0x10,
  kShareDenyWrite = 0x20,
  kShareDenyRead = 0x30,
  kShareDenyNo = 0x40
};

enum FileCreationDisposition : unsigned int
{
  kCreateNew = 1,
  kCreateAlways = 2,
  kOpenExisting = 3,
  kOpenAlways = 4,
  kTruncateExisting = 5
};
} // namespace Oda
