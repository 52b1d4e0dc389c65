/*
 * Guards a mesh batch at both ends of its life, checking room before each add and releasing the
 * texture along with the batch.
 */
#include "orrinFramework/display/MeshBatchSafe.h"

#include <stdexcept>

namespace orrinFramework::display {

void MeshBatchSafe::addMesh(const platform::display::Mesh& mesh,
                            const platform::display::Matrix* matrix, double alpha,
                            const platform::display::MeshSubset* subset,
                            bool ignoreTransformations) {
    // The check runs before the base call, so a refused mesh leaves the batch untouched.
    if (!canAddMesh(mesh))
        throw std::runtime_error(std::string("OrrinAPI ") + FRAMEWORK_NAME +
                                 " Error (MeshBatchSafe): MeshBatch" +
                                 (name().empty() ? std::string("null") : name()) + " is full");
    MeshBatch::addMesh(mesh, matrix, alpha, subset, ignoreTransformations);
}

void MeshBatchSafe::dispose() {
    // A repeated call ends here, before it reaches the texture again.
    if (isDisposed())
        return;
    clear();
    if (const auto& t = texture())
        t->dispose();
    MeshBatch::dispose();
}

}  // namespace orrinFramework::display
