// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/rtl/RtlApi.h"

#include <stdexcept>

// What the package services raise on a package they cannot load or a package record they cannot
// read.
class RTL_API EPackageError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};
