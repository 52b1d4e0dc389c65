#pragma once
// The device tests' name for the shared temporary folder of one test.
#include "support/common/TempFolder.h"

namespace support::device {

using TempFolder = support::common::TempFolder;

}  // namespace support::device
