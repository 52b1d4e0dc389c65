#pragma once
// The application tests' name for the shared temporary folder of one test.
#include "support/common/TempFolder.h"

namespace support::app {

using TempDir = support::common::TempFolder;

}  // namespace support::app
