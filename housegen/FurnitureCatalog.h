#pragma once

#include <string>
#include <vector>

// The furniture types with the footprint of their box, read from their item prefabs
// (prefabs/items/<Type>.json), in the order of the type list.
class FurnitureCatalog {
public:
    struct Piece {
        std::string type;
        double width = 0, depth = 0;      // the box across and front to back, in the piece's space
        double centreX = 0, centreZ = 0;  // the box's centre in the piece's space
    };

    // Every type whose prefab gives its box; one error line for each that does not.
    static const FurnitureCatalog& Shipped();

    const std::vector<Piece>& Pieces() const { return pieces; }

private:
    std::vector<Piece> pieces;
};
