#pragma once
// The audio tests' name for the shared temporary folder of one test.
#include "support/common/TempFolder.h"

namespace support::audio {

using TempFolder = support::common::TempFolder;

}  // namespace support::audio
