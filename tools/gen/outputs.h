#pragma once
// Every file the generators write, with a picture to look at where there is one.
#include <functional>
#include <string>
#include <vector>

#include "tools/gen/bytes.h"
#include "tools/gen/png.h"

namespace Gen {

struct TOutput {
  std::string File;  // relative to the resources folder
  std::function<TByteVector()> Make;
  std::function<TRgbImage()> Preview;  // empty for sounds and music
};

const std::vector<TOutput>& Outputs();

}  // namespace Gen
