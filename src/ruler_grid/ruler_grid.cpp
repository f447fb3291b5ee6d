/*
 * Collects the streamed operations in a vector, in drawing order, each wrapped as a variant.
 */
#include "ruler_grid.h"

namespace ruler_grid {

std::vector<Operation> Operations(int width, int height) {
    std::vector<Operation> operations;
    Draw(width, height, [&](auto op) { operations.emplace_back(std::move(op)); });
    return operations;
}

}  // namespace ruler_grid
