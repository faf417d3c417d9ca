#pragma once

// Drawing-database enumerations shared by the SDK and the kernel.
// Fixed to the 32-bit integer they are filed as, so that every stored integer is a value of its
// enum and the range checks of the setters decide about it.
namespace OdDb
{
enum LineWeight : int
{
  kLnWt000 = 0,
  kLnWt005 = 5,
  kLnWt009 = 9,
  kLnWt013 = 13,
  kLnWt015 = 15,
  kLnWt018 = 18,
  kLnWt020 = 20,
  kLnWt025 = 25,
  kLnWt030 = 30,
  kLnWt035 = 35,
  kLnWt040 = 40,
  kLnWt050 = 50,
  kLnWt053 = 53,
  kLnWt060 = 60,
  kLnWt070 = 70,
  kLnWt080 = 80,
  kLnWt090 = 90,
  kLnWt100 = 100,
  kLnWt106 = 106,
  kLnWt120 = 120,
  kLnWt140 = 140,
  kLnWt158 = 158,
  kLnWt200 = 200,
  kLnWt211 = 211,
  kLnWtByLayer = -1,
  kLnWtByBlock = -2,
  kLnWtByLwDefault = -3
};

enum ProxyImage : int
{
  kProxyNotShow = 0,
  kProxyShow = 1,
  kProxyBoundingBox = 2
};

enum MeasurementValue : int
{
  kEnglish = 0,
  kMetric = 1
};

enum SaveType : int
{
  kDwg = 0,
  kDxf = 1,
  kDxb = 2 // binary DXF
};

// Ordered by release, so versions compare with < and >.
enum DwgVersion
{
  kDHL_Unknown = -1,
  kDHL_1009 = 16, // R11/R12
  kDHL_1012 = 19, // R13
  kDHL_1014 = 21, // R14
  kDHL_1015 = 23, // 2000
  kDHL_1018 = 25, // 2004
  kDHL_1021 = 27, // 2007
  kDHL_1024 = 29, // 2010
  kDHL_1027 = 31, // 2013
  kDHL_1032 = 33, // 2018
  kDHL_CURRENT = kDHL_1032,
  vAC12 = kDHL_1009,
  vAC13 = kDHL_1012,
  vAC14 = kDHL_1014,
  vAC15 = kDHL_1015,
  vAC18 = kDHL_1018,
  vAC21 = kDHL_1021,
  vAC24 = kDHL_1024,
  vAC27 = kDHL_1027,
  vAC32 = kDHL_1032
};

// Drawing units as INSUNITS stores them.
enum UnitsValue : int
{
  kUnitsUndefined = 0,
  kUnitsInches = 1,
  kUnitsFeet = 2,
  kUnitsMiles = 3,
  kUnitsMillimeters = 4,
  kUnitsCentimeters = 5,
  kUnitsMeters = 6,
  kUnitsKilometers = 7,
  kUnitsMicroinches = 8,
  kUnitsMils = 9,
  kUnitsYards = 10,
  kUnitsAngstroms = 11,
  kUnitsNanometers = 12,
  kUnitsMicrons = 13,
  kUnitsDecimeters = 14,
  kUnitsDekameters = 15,
  kUnitsHectometers = 16,
  kUnitsGigameters = 17,
  kUnitsAstronomical = 18,
  kUnitsLightYears = 19,
  kUnitsParsecs = 20,
  kUnitsUSSurveyFeet = 21,
  kUnitsUSSurveyInch = 22,
  kUnitsUSSurveyYard = 23,
  kUnitsUSSurveyMile = 24,
  kUnitsMax = kUnitsUSSurveyMile
};
} // namespace OdDb
