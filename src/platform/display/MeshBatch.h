#pragma once
// A mesh that holds copies of other meshes' vertices, so a whole picture of one texture costs
// one draw. Meshes are copied with their transformation (or a given matrix) and alpha; later
// changes to a source mesh do not show. The first mesh added to an empty batch sets its style
// and texture; later meshes must be compatible (canAddMesh).
//
// `batchable` (false by default) lets the painter merge the batch with its neighbours; an
// unbatchable batch is drawn with a draw call of its own.
#include <memory>

#include "platform/display/Mesh.h"

namespace platform::display {

// A range of a mesh's vertices and indices (the indices must refer to those vertices).
struct MeshSubset {
    int vertexId = 0;
    int numVertices = -1;  // -1: to the end
    int indexId = 0;
    int numIndices = -1;  // -1: to the end
};

class MeshBatch : public Mesh {
public:
    static constexpr int MAX_NUM_VERTICES = 65535;

    MeshBatch();
    static std::shared_ptr<MeshBatch> create() { return std::make_shared<MeshBatch>(); }

    // matrix null: the mesh's own transformation (relative to its parent) unless
    // ignoreTransformations, which takes the vertices as they are; the alpha factor multiplies
    // the mesh's own alpha (not with ignoreTransformations). Subclasses may refuse or skip.
    virtual void addMesh(const Mesh& mesh, const Matrix* matrix = nullptr, double alpha = 1.0,
                         const MeshSubset* subset = nullptr, bool ignoreTransformations = false);
    // Whether the mesh (or numVertices of it) can join: always for an empty batch; otherwise it
    // must fit under MAX_NUM_VERTICES and its style must batch with the batch's.
    bool canAddMesh(const Mesh& mesh, int numVertices = -1) const;
    // Drops all vertices; style and texture stay until the next first mesh.
    void clear();
    bool isEmpty() const { return numVertices() == 0; }

    bool batchable() const { return _batchable; }
    void setBatchable(bool v) { _batchable = v; }

    void dispose() override;

private:
    bool _batchable = false;
};

}  // namespace platform::display
