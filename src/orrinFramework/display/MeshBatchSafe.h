#pragma once
// A mesh batch that refuses a mesh it cannot take with a clear error instead of overflowing,
// and that releases its texture with itself.
#include <memory>

#include "platform/display/MeshBatch.h"

namespace orrinFramework::display {

class MeshBatchSafe : public platform::display::MeshBatch {
public:
    static std::shared_ptr<MeshBatchSafe> create() { return std::make_shared<MeshBatchSafe>(); }

    // Fails with "OrrinAPI Platform Error (MeshBatchSafe): MeshBatch<name> is full" (the text
    // null without a name) when the batch cannot take the mesh; keeps what it had.
    void addMesh(const platform::display::Mesh& mesh,
                 const platform::display::Matrix* matrix = nullptr, double alpha = 1.0,
                 const platform::display::MeshSubset* subset = nullptr,
                 bool ignoreTransformations = false) override;
    // Empties the batch, disposes its texture, then disposes the batch. Harmless twice.
    void dispose() override;

    // The display framework's name as it appears in the error.
    static constexpr const char* FRAMEWORK_NAME = "Platform";
};

}  // namespace orrinFramework::display
