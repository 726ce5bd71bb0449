#pragma once
// The broadphase: grids of square cells over the ground, one grid for each size of object.
// A level's cars, walkers, crates and plane are much of a size, so what a moved object's box
// overlaps is found in the few cells round it, however large the level grows; a tree's walk would
// deepen with the level, and its nodes stop fitting the core's cache.
//
// An object goes into the finest grid whose cells are at least as wide as its box (so it lies in
// at most two by two of them); one wider than the coarsest grid's cells (a whole ground) is kept
// in a list every query looks at. Boxes are kept a margin wider than the objects' bounds, so
// an object that moves a little stays where it is; a pair of objects is kept exactly while their
// kept boxes overlap, found and dropped as they move. Internal to platform/physics.
#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace platform::physics_detail {

class GridBroadphase final : public btBroadphaseInterface {
public:
    GridBroadphase();
    ~GridBroadphase() override;
    GridBroadphase(const GridBroadphase&) = delete;
    GridBroadphase& operator=(const GridBroadphase&) = delete;

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                   int shapeType, void* userPtr, int collisionFilterGroup,
                                   int collisionFilterMask, btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const override;
    void rayTest(const btVector3& rayFrom, const btVector3& rayTo,
                 btBroadphaseRayCallback& rayCallback, const btVector3& aabbMin = btVector3(0, 0, 0),
                 const btVector3& aabbMax = btVector3(0, 0, 0)) override;
    void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                  btBroadphaseAabbCallback& callback) override;
    // Pairs are brought up to date as boxes move: nothing is left for the step to do.
    void calculateOverlappingPairs(btDispatcher*) override {}
    btOverlappingPairCache* getOverlappingPairCache() override;
    const btOverlappingPairCache* getOverlappingPairCache() const override;
    void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
    // With no object left, the grids start again empty.
    void resetPool(btDispatcher* dispatcher) override;
    void printStats() override {}

    // How many cells the grids have made, for tests of their upkeep.
    std::size_t cell_count() const { return cells_.size(); }

    // The margin the kept boxes have beyond the objects' bounds, on every side (metres).
    static constexpr btScalar kMargin = 0.05f;

private:
    class Pairs;
    struct Proxy;
    struct Entry {  // an object's box as the grids keep it
        btVector3 lo, hi;
        Proxy* proxy = nullptr;  // null while the entry is free
        std::uint32_t seen = 0;  // the query that last met it
        int level = -1;          // its grid, or -1 in the list of wide objects
        int x0 = 0, z0 = 0, x1 = 0, z1 = 0;  // its cells in that grid
    };
    struct Cell {
        int level, x, z;
        int first = -1;  // its first link
    };
    struct Link {  // one object in one cell
        int entry;
        int next;
    };
    struct Level {
        int objects = 0;
        int x0 = 0, z0 = 0, x1 = -1, z1 = -1;  // the cells made so far, as a rectangle
        std::vector<int> cells;
    };
    static constexpr int kLevels = 7;

    void reserve();
    static btScalar cell_size(int level);
    static int cell_of(btScalar v, int level);
    // The finest grid whose cells are as wide as the box, or -1 for none.
    static int level_for(const btVector3& lo, const btVector3& hi);
    int find_cell(int level, int x, int z) const;
    int make_cell(int level, int x, int z);
    void place(int entry);
    void lift(int entry);
    // Calls `visit(entry)` once for every object whose kept box overlaps [lo, hi].
    template <class Visit>
    void for_each_near(const btVector3& lo, const btVector3& hi, Visit&& visit);
    template <class Visit>
    void for_each_in_cell(int cell, Visit& visit);
    template <class Visit>
    void walk_ray(int level, const btVector3& from, const btVector3& to, int reach_x,
                  int reach_z, Visit& visit);
    std::uint32_t next_query();
    // Drops the pairs `entry` has with the objects its kept box overlaps.
    void drop_pairs(int entry, btDispatcher* dispatcher);

    std::unique_ptr<Pairs> pairs_;
    std::vector<Entry> entries_;
    std::vector<int> free_entries_;
    // The proxies by entry, side by side in blocks that never move: the step's passes over
    // every pair read them in turn.
    static constexpr std::size_t kProxiesPerBlock = 256;
    std::vector<std::unique_ptr<Proxy[]>> proxy_blocks_;
    std::vector<int> wide_;                        // entries in no grid
    std::vector<Cell> cells_;
    std::vector<int> table_;  // cell indices by hash, -1 for none
    std::vector<Link> links_;
    int free_link_ = -1;
    Level levels_[kLevels];
    std::uint32_t query_ = 0;
    int live_ = 0;
    int last_uid_ = 0;
};

}  // namespace platform::physics_detail
