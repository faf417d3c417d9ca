#include "DxfCode.h"

#include <algorithm>
#include <iterator>

namespace
{
struct CodeRange
{
  int first;
  int last;
  OdDxfCode::Type type;
};

// The value kind of each code range; codes between the ranges are Unknown.
constexpr CodeRange kRanges[] = {
  {-4, -4, OdDxfCode::String},   // conditional operator of selection filters
  {-2, -1, OdDxfCode::ObjectId}, // entity names
  {0, 1, OdDxfCode::String},
  {2, 2, OdDxfCode::Name},
  {3, 4, OdDxfCode::String},
  {5, 5, OdDxfCode::Handle},
  {6, 7, OdDxfCode::String},
  {8, 8, OdDxfCode::LayerName},
  {9, 9, OdDxfCode::String},
  {10, 19, OdDxfCode::Point},
  {20, 49, OdDxfCode::Double},
  {50, 59, OdDxfCode::Angle},
  {60, 79, OdDxfCode::Integer16},
  {90, 99, OdDxfCode::Integer32},
  {100, 102, OdDxfCode::String},
  {105, 105, OdDxfCode::Handle},
  {110, 119, OdDxfCode::Point},
  {120, 149, OdDxfCode::Double},
  {160, 169, OdDxfCode::Integer64},
  {170, 179, OdDxfCode::Integer16},
  {210, 219, OdDxfCode::Point},
  {220, 239, OdDxfCode::Double},
  {270, 279, OdDxfCode::Integer16},
  {280, 289, OdDxfCode::Integer8},
  {290, 299, OdDxfCode::Bool},
  {300, 309, OdDxfCode::String},
  {310, 319, OdDxfCode::BinaryChunk},
  {320, 329, OdDxfCode::Handle},
  {330, 339, OdDxfCode::SoftPointerId},
  {340, 349, OdDxfCode::HardPointerId},
  {350, 359, OdDxfCode::SoftOwnershipId},
  {360, 369, OdDxfCode::HardOwnershipId},
  {370, 389, OdDxfCode::Integer16},     // line weight, plot style type
  {390, 399, OdDxfCode::HardPointerId}, // plot style
  {400, 409, OdDxfCode::Integer16},
  {410, 419, OdDxfCode::String},
  {420, 429, OdDxfCode::Integer32}, // true colour
  {430, 439, OdDxfCode::String},
  {440, 459, OdDxfCode::Integer32},
  {460, 469, OdDxfCode::Double},
  {470, 479, OdDxfCode::String},
  {480, 481, OdDxfCode::HardPointerId},
  {999, 1000, OdDxfCode::String},
  {1001, 1001, OdDxfCode::Name}, // registered application
  {1002, 1002, OdDxfCode::String},
  {1003, 1003, OdDxfCode::LayerName},
  {1004, 1004, OdDxfCode::BinaryChunk},
  {1005, 1005, OdDxfCode::Handle},
  {1010, 1019, OdDxfCode::Point},
  {1020, 1059, OdDxfCode::Double},
  {1060, 1070, OdDxfCode::Integer16},
  {1071, 1071, OdDxfCode::Integer32},
  // Resbuf codes.
  {5001, 5001, OdDxfCode::Double},
  {5002, 5002, OdDxfCode::Point},
  {5003, 5003, OdDxfCode::Integer16},
  {5004, 5004, OdDxfCode::Double}, // angle
  {5005, 5005, OdDxfCode::String},
  {5006, 5006, OdDxfCode::ObjectId},
  {5008, 5008, OdDxfCode::Double}, // orientation
  {5009, 5009, OdDxfCode::Point},
  {5010, 5010, OdDxfCode::Integer32},
  {5020, 5020, OdDxfCode::String}, // stands for group code 0
  {5022, 5022, OdDxfCode::BinaryChunk},
  {5023, 5023, OdDxfCode::String},
};

// The kinds of the codes a file may hold, by code, made from the ranges once: asked for every
// group a reader keeps or checks, a search of the ranges was a share of each read.
constexpr int kFileCodes = 1072;
struct FileCodeKinds
{
  unsigned char kind[kFileCodes];
};
constexpr FileCodeKinds fileCodeKinds()
{
  FileCodeKinds t{};
  for (const CodeRange& r : kRanges)
    for (int c = r.first; c <= r.last; ++c)
      if (c >= 0 && c < kFileCodes)
        t.kind[c] = static_cast<unsigned char>(r.type);
  return t;
}
constexpr FileCodeKinds kFileCodeKinds = fileCodeKinds();
static_assert(OdDxfCode::Unknown == 0, "codes in no range are Unknown");
} // namespace

OdDxfCode::Type OdDxfCode::_getType(int code)
{
  if (code >= 0 && code < kFileCodes)
    return static_cast<Type>(kFileCodeKinds.kind[code]);
  // The ranges are ascending and disjoint: the last one starting at or below the code is the
  // only one that can hold it.
  const CodeRange* after = std::upper_bound(std::begin(kRanges), std::end(kRanges), code,
                                            [](int c, const CodeRange& r) { return c < r.first; });
  if (after == std::begin(kRanges))
    return Unknown;
  const CodeRange& r = *(after - 1);
  return code <= r.last ? r.type : Unknown;
}
