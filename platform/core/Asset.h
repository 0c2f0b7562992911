#pragma once

#include <string>

namespace hh {

// Base of every loaded content asset (models, prefabs, materials, clips, animators). Assets are
// shared and immutable once loaded; fields hold them as std::shared_ptr<const T>.
class Asset {
public:
    virtual ~Asset() = default;

    // The content path it was loaded from ("models/Chair.json").
    std::string path;
};

}  // namespace hh
