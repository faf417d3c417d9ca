#pragma once

#include <cstddef>
#include <string>

// Unicode transforms of the SDK's texts. Invalid input never throws: it becomes U+FFFD.
namespace od
{
std::wstring utf8ToWide(const char* s, std::size_t n);
inline std::wstring utf8ToWide(const std::string& s) { return utf8ToWide(s.data(), s.size()); }
std::string wideToUtf8(const std::wstring& s);
std::u16string wideToUtf16(const std::wstring& s);
std::wstring utf16ToWide(const char16_t* s, std::size_t n);
} // namespace od
