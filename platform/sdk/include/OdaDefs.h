#pragma once

// Angle constants of the SDK; inline so that every library shares one definition.
inline constexpr double OdaPI = 3.14159265358979323846;
inline constexpr double OdaPI2 = OdaPI / 2.0;
inline constexpr double OdaPI4 = OdaPI / 4.0;
inline constexpr double Oda2PI = OdaPI * 2.0;
