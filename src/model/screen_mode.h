#pragma once
// The process-wide display and geometry settings. Only binaryWidth changes during a run;
// nothing is saved between runs.

#include <cstdint>

class CScreenMode {
 public:
  CScreenMode();
  virtual ~CScreenMode();

  std::int32_t defaultColumns;  // size of a picture created without an explicit size
  std::int32_t defaultRows;
  std::int32_t reserved3;  // reserved3 .. reserved9 and reserved11: kept, never read
  std::int32_t reserved4;
  std::int32_t reserved5;
  std::int32_t reserved6;
  std::int32_t reserved7;
  std::int32_t reserved8;
  std::int32_t reserved9;
  std::int32_t binaryWidth;  // width binary files load with; -1 asks each time
  std::int32_t reserved11;
};

// The one instance of the process, created on first use.
CScreenMode& TheScreenMode();
