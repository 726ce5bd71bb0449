#pragma once
// Dents a vehicle's body meshes where it is hit: on a hard enough impact the vertices near each
// contact point move along the impact, with a little random jitter, never farther than
// `maximumDamage` from their undamaged place; a requested repair eases them back. Only the look
// changes; health is kept elsewhere. Wheels and objects tagged "Health" are never dented, and
// each vehicle dents meshes of its own, never a model it shares with another object.
//
// Cost: an impact tests only the vertices near its contact points (a grid over each mesh's
// vertices, kept up to date as they move) and edits them in place, with the same result and the
// same order of random draws as testing every vertex against every contact. A settled vehicle
// does no mesh work.
#include <cstdint>
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "platform/render/vertex_grid.h"

namespace platform {
class GameObject;
class Mesh;
class MeshFilter;
class Transform;
}  // namespace platform

namespace game {

// The undamaged vertex positions of one deformable mesh.
struct originalMeshVerts {
    std::vector<platform::Vec3> meshVerts;
};

class EnemyDamage : public platform::Component {
    TOLVANEER_COMPONENT(EnemyDamage)
public:
    using ObjectRef = platform::Ref<platform::GameObject>;

    bool useDamage = false;
    std::vector<platform::Ref<platform::MeshFilter>> deformableMeshFilters;  // collected when empty
    ObjectRef FrontLeftWheelTransform;
    ObjectRef FrontRightWheelTransform;
    ObjectRef RearLeftWheelTransform;
    ObjectRef RearRightWheelTransform;
    float minimumVertDistanceForDamagedMesh = 0.002f;
    float minimumCollisionForce = 5;  // m/s of impact
    platform::Vec3 localVector{0};    // the impact, scaled, in the vehicle's frame
    float damageMultiplier = 1;
    float damageRadius = 0.5f;       // in the mesh's local units
    float randomizeVertices = 1;     // jitter of randomizeVertices / 500 per moved vertex
    float maximumDamage = 0.5f;      // 0 or less: no limit
    platform::Quat rot{1, 0, 0, 0};  // turns every displacement
    std::vector<originalMeshVerts> originalMeshData;  // one per deformable mesh, same order
    bool sleep = true;                                // nothing to repair
    bool repairNow = false;                           // cleared when a repair completes

    void start() override;
    void update() override;
    void on_collision_enter(const platform::Collision& collision) override;

    void DamageInit();
    void LoadOriginalMeshData();
    void Damage();
    void DeformMesh(platform::Mesh& mesh, const originalMeshVerts& originalMesh,
                    const platform::Collision& collision, float cos,
                    const platform::Transform& meshTransform, const platform::Quat& rot);

private:
    // Where a mesh's vertices stand, for finding those near a contact. It describes the mesh
    // only while the mesh is the one it was made for and nothing else has changed it since.
    struct VertexIndex {
        platform::VertexGrid grid;
        uint64_t mesh_id = 0;
        uint64_t version = 0;
        std::vector<uint32_t> impact;  // per vertex: the last impact that moved it
        std::vector<uint64_t> near;    // a bit per vertex: in reach of the present contact
    };

    bool is_wheel_part(const platform::Transform& t) const;
    VertexIndex& index_for(const platform::Mesh& mesh);

    std::vector<VertexIndex> indices_;  // one per deformable mesh, same order, and a spare
    uint32_t impacts_ = 0;
    std::vector<uint32_t> moved_;
    std::vector<platform::Vec3> before_, vertices_;
};

}  // namespace game
