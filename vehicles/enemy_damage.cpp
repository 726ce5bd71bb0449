/*
 * Dents a vehicle's meshes where it is hit and eases them back on request. A collision turns the
 * impact into localVector, then DeformMesh pushes the vertices near each contact, found through a
 * grid kept per mesh; update runs the repair while repairNow is set and sleep is clear.
 * originalMeshData runs parallel to deformableMeshFilters and holds the shapes that both the
 * damage limit and the repair measure from, so the two lists must keep the same order.
 */
#include "vehicles/enemy_damage.h"

#include <bit>
#include <cmath>
#include <utility>

#include "platform/game_object.h"
#include "platform/physics/collision.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/type_info.h"
#include "platform/util/random_direction.h"
#include "platform/world.h"

namespace game {

using platform::Vec3;

namespace {

constexpr float kImpactScale = 1.0f / 50;   // localVector per m/s of impact, times damageMultiplier
constexpr float kJitterScale = 1.0f / 500;  // jitter length per unit of randomizeVertices
constexpr float kRepairRate = 2;            // of the remaining distance per second
// A search of one radius therefore spans about three cells to each side.
constexpr float kCellPerRadius = 0.34f;     // grid cell side, in damage radii

// A little over the exact bound, so rounding can only add candidates, never lose one.
float widened(float r) { return r * (1 + 1e-5f) + 1e-6f; }

}  // namespace

TOLVANEER_DESCRIBE(EnemyDamage, "EnemyDamage") {
    d.field("useDamage", &EnemyDamage::useDamage)
        .field("deformableMeshFilters", &EnemyDamage::deformableMeshFilters)
        .field("FrontLeftWheelTransform", &EnemyDamage::FrontLeftWheelTransform)
        .field("FrontRightWheelTransform", &EnemyDamage::FrontRightWheelTransform)
        .field("RearLeftWheelTransform", &EnemyDamage::RearLeftWheelTransform)
        .field("RearRightWheelTransform", &EnemyDamage::RearRightWheelTransform)
        .field("minimumVertDistanceForDamagedMesh", &EnemyDamage::minimumVertDistanceForDamagedMesh)
        .field("minimumCollisionForce", &EnemyDamage::minimumCollisionForce)
        .field("localVector", &EnemyDamage::localVector)
        .field("damageMultiplier", &EnemyDamage::damageMultiplier)
        .field("damageRadius", &EnemyDamage::damageRadius)
        .field("randomizeVertices", &EnemyDamage::randomizeVertices)
        .field("maximumDamage", &EnemyDamage::maximumDamage)
        .field("sleep", &EnemyDamage::sleep)
        .field("repairNow", &EnemyDamage::repairNow);
}

void EnemyDamage::start() {
    if (useDamage) DamageInit();
}

void EnemyDamage::update() {
    if (useDamage) Damage();
}

// Unset wheel references are skipped, so with no wheels named no part is left out.
bool EnemyDamage::is_wheel_part(const platform::Transform& t) const {
    for (const ObjectRef* wheel : {&FrontLeftWheelTransform, &FrontRightWheelTransform,
                                   &RearLeftWheelTransform, &RearRightWheelTransform})
        if (*wheel && (&t == &(*wheel)->transform() || t.is_child_of((*wheel)->transform())))
            return true;
    return false;
}

void EnemyDamage::DamageInit() {
    // An authored list is used as it stands, without the wheel and "Health" tests.
    if (deformableMeshFilters.empty()) {
        std::vector<platform::MeshFilter*> filters;
        game_object().get_components_in_children(filters);
        for (platform::MeshFilter* f : filters)
            if (!is_wheel_part(f->transform()) && !f->game_object().compare_tag("Health"))
                deformableMeshFilters.emplace_back(f);
    }
    LoadOriginalMeshData();
}

void EnemyDamage::LoadOriginalMeshData() {
    originalMeshData.clear();
    for (const auto& filter : deformableMeshFilters) {
        // An entry is added even for an absent filter or mesh, to keep the indices in step; its
        // empty vertex list means no damage limit and no repair.
        originalMeshVerts original;
        if (filter && filter->shared_mesh) original.meshVerts = filter->shared_mesh->vertices();
        originalMeshData.push_back(std::move(original));
    }
}

void EnemyDamage::on_collision_enter(const platform::Collision& collision) {
    if (collision.contacts.empty()) return;
    // Light blows can leave here because the weakening below only lowers the speed.
    if (glm::length(collision.relative_velocity) < minimumCollisionForce || !useDamage) return;
    const Vec3 n = collision.contacts[0].normal;
    // Blows along the vehicle's up axis (landings, roofs) are weakened; side and end blows are not.
    const Vec3 v = collision.relative_velocity * (1 - std::abs(glm::dot(transform().up(), n)));
    const float speed = glm::length(v);
    // c is the cosine between the blow and the contact normal, so speed * c is the speed into the
    // surface: 10 m/s at 60 degrees from the normal counts as 5. A blow weakened to nothing gets 0
    // instead of a division by zero.
    const float c = speed > 0 ? std::abs(glm::dot(n, v / speed)) : 0;
    if (speed * c < minimumCollisionForce) return;
    // A finished repair leaves sleep set, and Damage ignores repairNow while it is, so a new dent
    // has to clear it.
    sleep = false;
    // Held in the vehicle's own axes. With damageMultiplier 1, a blow of 10 m/s gives a length of
    // 0.2.
    localVector = transform().inverse_transform_direction(v) * (damageMultiplier * kImpactScale);
    // If the list has changed size since the last load, the shapes of this moment become the
    // undamaged ones.
    if (originalMeshData.size() != deformableMeshFilters.size()) LoadOriginalMeshData();
    for (std::size_t i = 0; i < deformableMeshFilters.size(); ++i) {
        const auto& filter = deformableMeshFilters[i];
        if (!filter || !filter->shared_mesh) continue;
        // mesh() first gives this vehicle a copy of a model it shares.
        DeformMesh(filter->mesh(), originalMeshData[i], collision, c, filter->transform(), rot);
    }
}

EnemyDamage::VertexIndex& EnemyDamage::index_for(const platform::Mesh& mesh) {
    // The index of the deformable mesh it is, or the spare one at the end for any other.
    std::size_t slot = deformableMeshFilters.size();
    for (std::size_t i = 0; i < deformableMeshFilters.size(); ++i)
        if (deformableMeshFilters[i] && deformableMeshFilters[i]->shared_mesh.get() == &mesh)
            slot = i;
    if (indices_.size() <= slot) indices_.resize(slot + 1);
    VertexIndex& index = indices_[slot];
    // A different mesh, version or vertex count means the stored grid no longer matches and is
    // built again. Otherwise the grid is reused, as DeformMesh keeps it up to date through its own
    // edits.
    if (index.mesh_id != mesh.id() || index.version != mesh.version() ||
        index.grid.size() != mesh.vertex_count()) {
        index.grid = platform::VertexGrid(mesh.vertices(), damageRadius * kCellPerRadius);
        index.impact.assign(mesh.vertex_count(), 0);
        // One bit per vertex in whole 64-bit words: 130 vertices take 3.
        index.near.assign((mesh.vertex_count() + 63) / 64, 0);
        // The version is left for DeformMesh to store once its edit has ended.
        index.mesh_id = mesh.id();
    }
    return index;
}

void EnemyDamage::DeformMesh(platform::Mesh& mesh, const originalMeshVerts& originalMesh,
                             const platform::Collision& collision, float cos,
                             const platform::Transform& meshTransform,
                             const platform::Quat& rotation) {
    VertexIndex& index = index_for(mesh);
    const std::vector<Vec3>& undamaged = originalMesh.meshVerts;
    platform::Random& random = world().random();
    const float jitter = randomizeVertices * kJitterScale;
    const float reach = widened(damageRadius);
    const bool turned = rotation != platform::Quat(1, 0, 0, 0);
    // A new number for each call marks the vertices already moved in it, so index.impact needs no
    // clearing between hits.
    const uint32_t impact = ++impacts_;
    moved_.clear();
    before_.clear();
    // Edited in place: only the vertices near a contact are read or written.
    const std::span<Vec3> vertices = mesh.begin_vertex_edit();
    for (const platform::ContactPoint& contact : collision.contacts) {
        // Distances are taken in the mesh's own space, so damageRadius is in mesh units.
        const Vec3 p = meshTransform.inverse_transform_point(contact.point);
        // Mark the vertices in reach, then take them in index order: the order the jitter is drawn
        // in.
        index.grid.for_each_near(p, reach, [&](uint32_t k) {
            const Vec3 d = vertices[k] - p;
            if (glm::dot(d, d) < reach * reach) index.near[k >> 6] |= uint64_t{1} << (k & 63);
        });
        for (std::size_t w = 0; w < index.near.size(); ++w) {
            // Reading a word also empties it for the next contact, and bits &= bits - 1 drops the
            // lowest set bit. In word 2, bits 1 and 3 give vertices 129 and 131.
            for (uint64_t bits = std::exchange(index.near[w], 0); bits; bits &= bits - 1) {
                const auto k = static_cast<uint32_t>(
                    w * 64 + static_cast<std::size_t>(std::countr_zero(bits)));
                Vec3& vertex = vertices[k];
                const float d = glm::distance(p, vertex);
                // The marks used the slightly larger reach, so the exact limit is applied here,
                // before any jitter is drawn. It also turns away a radius of 0, by which the next
                // step would divide.
                if (!(d < damageRadius)) continue;
                const Vec3 was = vertex;
                // The push fades in a straight line with distance: with radius 0.5, a vertex 0.125
                // away gets 0.75 of localVector times cos, plus jitter that does not fade.
                const Vec3 displacement = localVector * ((damageRadius - d) / damageRadius * cos) +
                                          platform::random_unit_vector(random) * jitter;
                vertex += turned ? rotation * displacement : displacement;
                if (k < undamaged.size()) {
                    const Vec3 u = undamaged[k];
                    // The limit is on the total distance from the undamaged place, over all hits:
                    // with maximumDamage 0.5, a vertex pushed out to 0.8 is drawn back to 0.5
                    // along the same line. Zero or less means no limit.
                    if (maximumDamage > 0 && glm::distance(vertex, u) > maximumDamage)
                        vertex = u + glm::normalize(vertex - u) * maximumDamage;
                }
                // The grid has to follow at once, because the next contact searches it for the
                // vertices' new places.
                index.grid.move(k, vertex);
                // A vertex in reach of two contacts moves twice but is listed once, with its place
                // before the first move. moved_ and before_ stay parallel.
                if (index.impact[k] != impact) {
                    index.impact[k] = impact;
                    moved_.push_back(k);
                    before_.push_back(was);
                }
            }
        }
    }
    mesh.end_vertex_edit(moved_, before_);
    // Read after the edit ends, so that index_for accepts this edit as already in the grid.
    index.version = mesh.version();
}

void EnemyDamage::Damage() {
    if (sleep || !repairNow) return;
    // Taken as finished until some vertex proves to be still too far from its original.
    sleep = true;
    if (originalMeshData.size() != deformableMeshFilters.size()) LoadOriginalMeshData();
    const float step = kRepairRate * static_cast<float>(world().time().delta);
    for (std::size_t i = 0; i < deformableMeshFilters.size(); ++i) {
        const auto& filter = deformableMeshFilters[i];
        if (!filter || !filter->shared_mesh) continue;
        const originalMeshVerts& original = originalMeshData[i];
        platform::Mesh& mesh = filter->mesh();
        vertices_.assign(mesh.vertices().begin(), mesh.vertices().end());
        // Vertices without a recorded original are written back where they are.
        const std::size_t count = std::min(vertices_.size(), original.meshVerts.size());
        for (std::size_t k = 0; k < count; ++k) {
            const Vec3 u = original.meshVerts[k];
            // At a delta of 0.02 s the step is 0.04, so a gap of 0.1 shrinks to 0.096.
            vertices_[k] += (u - vertices_[k]) * step;
            // The threshold has to be above 0 for the repair to end, since a distance of 0 would
            // still count as damaged.
            if (glm::distance(vertices_[k], u) >= minimumVertDistanceForDamagedMesh) sleep = false;
        }
        mesh.set_vertices(vertices_);
        mesh.recalculate_normals();
        mesh.recalculate_bounds();
    }
    // Reached when all repaired vertices are within the threshold; the small gap left stays.
    // Dropping repairNow makes the next dent wait for a new request.
    if (sleep) repairNow = false;
}

}  // namespace game
