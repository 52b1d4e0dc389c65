/*
 * Builds one large mesh by appending copies of other meshes' vertices and indices, with position
 * and alpha already worked into the copies. addMesh checks neither the vertex limit nor the style,
 * so canAddMesh has to be asked first. Emptiness is judged by the vertex count alone: after a
 * clear, the next mesh added replaces the style again.
 */
#include "platform/display/MeshBatch.h"

#include <algorithm>

namespace platform::display {

MeshBatch::MeshBatch() : Mesh({}, {}) {}

bool MeshBatch::canAddMesh(const Mesh& mesh, int n) const {
    int current = numVertices();
    // The style of an empty batch does not count, because addMesh replaces it with the new mesh's.
    if (current == 0)
        return true;
    if (n < 0)
        n = mesh.numVertices();
    if (n == 0)
        return true;
    // With at most 65535 vertices the highest index is 65534, which fits the 16-bit indices that
    // addMesh writes.
    if (n + current > MAX_NUM_VERTICES)
        return false;
    return style()->canBatchWith(*mesh.style());
}

void MeshBatch::addMesh(const Mesh& mesh, const Matrix* matrix, double alpha,
                        const MeshSubset* subset, bool ignoreTransformations) {
    // Adding the batch to itself would append to the very arrays being read.
    if (&mesh == this)
        return;
    int vBegin = 0, vCount = mesh.numVertices(), iBegin = 0, iCount = mesh.numIndices();
    // The range is cut to what the mesh has: vertexId 8 and numVertices 5 on a mesh of 10 vertices
    // give vCount 2.
    if (subset) {
        vBegin = std::clamp(subset->vertexId, 0, mesh.numVertices());
        vCount = subset->numVertices < 0
                     ? mesh.numVertices() - vBegin
                     : std::min(subset->numVertices, mesh.numVertices() - vBegin);
        iBegin = std::clamp(subset->indexId, 0, mesh.numIndices());
        iCount = subset->numIndices < 0 ? mesh.numIndices() - iBegin
                                        : std::min(subset->numIndices, mesh.numIndices() - iBegin);
    }
    if (vCount <= 0)
        return;

    if (isEmpty()) {
        auto s = mesh.style()->clone();
        setStyle(std::move(s), false);
    }

    Matrix m;
    if (ignoreTransformations) {
        if (matrix)
            m = *matrix;
    } else {
        m = matrix ? *matrix : mesh.transformationMatrix();
        alpha *= mesh.alpha();
    }
    bool identity = m.isIdentity();
    auto& dst = mutableVertices();
    auto& idx = mutableIndices();
    // Read before anything is appended, since it shifts the copied indices: with base 8 and vBegin
    // 4, source index 6 becomes 6 - 4 + 8 = 10.
    int base = numVertices();
    const auto& src = mesh.vertices();
    dst.reserve(dst.size() + vCount);
    for (int i = vBegin; i < vBegin + vCount; ++i) {
        Vertex v = src[i];
        if (!identity) {
            Point p = m.transformPoint(v.x, v.y);
            v.x = static_cast<float>(p.x);
            v.y = static_cast<float>(p.y);
        }
        // Adding 0.5 rounds to the nearest byte (255 at alpha 0.5 gives 128), and the clamp keeps
        // factors outside 0 to 1 from wrapping.
        if (alpha != 1.0)
            v.a = static_cast<std::uint8_t>(std::clamp(v.a * alpha + 0.5, 0.0, 255.0));
        dst.push_back(v);
    }
    const auto& srcIdx = mesh.indices();
    idx.reserve(idx.size() + iCount);
    // Whole triangles only: one whose corners are not all inside the subset is left out.
    for (int i = iBegin; i + 2 < iBegin + iCount; i += 3) {
        int a = srcIdx[i] - vBegin, b = srcIdx[i + 1] - vBegin, c = srcIdx[i + 2] - vBegin;
        if (a < 0 || b < 0 || c < 0 || a >= vCount || b >= vCount || c >= vCount)
            continue;
        idx.push_back(static_cast<std::uint16_t>(base + a));
        idx.push_back(static_cast<std::uint16_t>(base + b));
        idx.push_back(static_cast<std::uint16_t>(base + c));
    }
}

void MeshBatch::clear() {
    mutableVertices().clear();
    mutableIndices().clear();
}

void MeshBatch::dispose() {
    if (isDisposed())
        return;
    clear();
    Mesh::dispose();
}

}  // namespace platform::display
