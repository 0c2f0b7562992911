#pragma once

#include <memory>
#include <string>

#include "platform/core/FieldCodec.h"
#include "platform/render/Model.h"

namespace hh {

// The asset store's loader for composite models (content/models): a "name" and "parts", each
// part with "shape", "size", "offset", "euler" and "color". A bad part value is one error line
// and keeps its default; a file that is not a model is a missing asset.
std::shared_ptr<Asset> LoadModel(const std::string& contentPath, std::string& why);

}  // namespace hh
