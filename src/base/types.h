#pragma once
// The truth value of the operations that can fail: 1 for success, 0 for failure.

using BOOL = int;
constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;
