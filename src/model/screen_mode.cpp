/*
 * Fills the settings with fixed start values and shares one function-local static, which C++
 * initialises once even under concurrent first calls.
 */
#include "model/screen_mode.h"

CScreenMode::CScreenMode()
    : defaultColumns(80),
      defaultRows(200),
      reserved3(8),
      reserved4(16),
      reserved5(2),
      reserved6(4),
      reserved7(8),
      reserved8(16),
      reserved9(80),
      binaryWidth(-1),
      reserved11(0) {}

CScreenMode::~CScreenMode() = default;

CScreenMode& TheScreenMode() {
  static CScreenMode instance;
  return instance;
}
