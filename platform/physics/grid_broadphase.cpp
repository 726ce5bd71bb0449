// The broadphase's grids (see internal/grid_broadphase.h).
#include "platform/physics/internal/grid_broadphase.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace platform::physics_detail {

struct GridBroadphase::Proxy : btBroadphaseProxy {
    int entry = -1;
};

// Bullet's store of pairs, told where a leaving object's pairs are: among the objects its kept
// box overlaps, rather than anywhere among every pair of the world.
class GridBroadphase::Pairs final : public btHashedOverlappingPairCache {
public:
    explicit Pairs(GridBroadphase& grid) : grid_(grid) {}

    void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override {
        const int self = static_cast<Proxy*>(proxy)->entry;
        const Entry& e = grid_.entries_[self];
        grid_.for_each_near(e.lo, e.hi, [&](int other) {
            if (other == self) return;
            if (btBroadphasePair* pair = findPair(proxy, grid_.entries_[other].proxy))
                cleanOverlappingPair(*pair, dispatcher);
        });
    }

private:
    GridBroadphase& grid_;
};

namespace {

constexpr btScalar kFinestCell = 4;  // metres: a car spans two cells, a crate one
constexpr int kCoarser = 4;          // each grid's cells are this many times as wide as the last
constexpr int kCellLimit = 1 << 28;  // cell coordinates are clamped to ± this

bool overlaps(const btVector3& lo, const btVector3& hi, const btVector3& olo,
              const btVector3& ohi) {
    return lo.x() <= ohi.x() && hi.x() >= olo.x() && lo.y() <= ohi.y() && hi.y() >= olo.y() &&
           lo.z() <= ohi.z() && hi.z() >= olo.z();
}

bool contains(const btVector3& lo, const btVector3& hi, const btVector3& ilo,
              const btVector3& ihi) {
    return lo.x() <= ilo.x() && lo.y() <= ilo.y() && lo.z() <= ilo.z() && ihi.x() <= hi.x() &&
           ihi.y() <= hi.y() && ihi.z() <= hi.z();
}

btVector3 lower(btVector3 a, const btVector3& b) {
    a.setMin(b);
    return a;
}
btVector3 upper(btVector3 a, const btVector3& b) {
    a.setMax(b);
    return a;
}

bool finite(const btVector3& v) {
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

std::size_t cell_hash(int level, int x, int z) {
    std::uint64_t h = (std::uint64_t{static_cast<std::uint32_t>(x)} << 32) ^
                      static_cast<std::uint32_t>(z) ^ (std::uint64_t(level) << 61);
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ULL;
    h ^= h >> 33;
    return static_cast<std::size_t>(h);
}

// Narrows [t0, t1] of the segment p + t·d to where it lies within [lo, hi]; false if nowhere.
bool clip(btScalar p, btScalar d, btScalar lo, btScalar hi, btScalar& t0, btScalar& t1) {
    if (d == 0) return p >= lo && p <= hi;
    btScalar a = (lo - p) / d, b = (hi - p) / d;
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
    return t0 <= t1;
}

}  // namespace

GridBroadphase::GridBroadphase() : pairs_(std::make_unique<Pairs>(*this)) { reserve(); }

// Room for a town's worth of cells from the start, so that a car driving into streets it has not
// been down yet seldom makes the grids grow in the middle of play.
void GridBroadphase::reserve() {
    cells_.reserve(4096);
    links_.reserve(8192);
    table_.assign(8192, -1);
    for (Level& lv : levels_) lv.cells.reserve(1024);
}

GridBroadphase::~GridBroadphase() = default;

btOverlappingPairCache* GridBroadphase::getOverlappingPairCache() { return pairs_.get(); }
const btOverlappingPairCache* GridBroadphase::getOverlappingPairCache() const {
    return pairs_.get();
}

btScalar GridBroadphase::cell_size(int level) {
    static constexpr auto sizes = [] {
        std::array<btScalar, kLevels> out{};
        btScalar size = kFinestCell;
        for (btScalar& s : out) {
            s = size;
            size *= kCoarser;
        }
        return out;
    }();
    return sizes[static_cast<std::size_t>(level)];
}

int GridBroadphase::cell_of(btScalar v, int level) {
    const btScalar c = std::floor(v / cell_size(level));
    if (!(c > -kCellLimit)) return -kCellLimit;  // NaN too
    if (c > kCellLimit) return kCellLimit;
    return static_cast<int>(c);
}

int GridBroadphase::find_cell(int level, int x, int z) const {
    if (table_.empty()) return -1;
    const std::size_t mask = table_.size() - 1;
    for (std::size_t i = cell_hash(level, x, z) & mask;; i = (i + 1) & mask) {
        const int c = table_[i];
        if (c < 0) return -1;
        const Cell& cell = cells_[static_cast<std::size_t>(c)];
        if (cell.x == x && cell.z == z && cell.level == level) return c;
    }
}

int GridBroadphase::make_cell(int level, int x, int z) {
    if (const int c = find_cell(level, x, z); c >= 0) return c;
    if ((cells_.size() + 1) * 2 > table_.size()) {
        table_.assign(std::max<std::size_t>(1024, table_.size() * 2), -1);
        const std::size_t mask = table_.size() - 1;
        for (std::size_t c = 0; c < cells_.size(); ++c) {
            std::size_t i = cell_hash(cells_[c].level, cells_[c].x, cells_[c].z) & mask;
            while (table_[i] >= 0) i = (i + 1) & mask;
            table_[i] = static_cast<int>(c);
        }
    }
    const int c = static_cast<int>(cells_.size());
    cells_.push_back(Cell{level, x, z});
    const std::size_t mask = table_.size() - 1;
    std::size_t i = cell_hash(level, x, z) & mask;
    while (table_[i] >= 0) i = (i + 1) & mask;
    table_[i] = c;
    Level& lv = levels_[level];
    if (lv.cells.empty()) {
        lv.x0 = lv.x1 = x;
        lv.z0 = lv.z1 = z;
    } else {
        lv.x0 = std::min(lv.x0, x);
        lv.x1 = std::max(lv.x1, x);
        lv.z0 = std::min(lv.z0, z);
        lv.z1 = std::max(lv.z1, z);
    }
    lv.cells.push_back(c);
    return c;
}

int GridBroadphase::level_for(const btVector3& lo, const btVector3& hi) {
    if (!finite(lo) || !finite(hi)) return -1;
    const btScalar extent = std::max(hi.x() - lo.x(), hi.z() - lo.z());
    for (int level = 0; level < kLevels; ++level)
        if (extent <= cell_size(level)) return level;
    return -1;
}

void GridBroadphase::place(int entry) {
    Entry& e = entries_[static_cast<std::size_t>(entry)];
    e.level = level_for(e.lo, e.hi);
    if (e.level < 0) {
        wide_.push_back(entry);
        return;
    }
    e.x0 = cell_of(e.lo.x(), e.level);
    e.x1 = cell_of(e.hi.x(), e.level);
    e.z0 = cell_of(e.lo.z(), e.level);
    e.z1 = cell_of(e.hi.z(), e.level);
    for (int x = e.x0; x <= e.x1; ++x)
        for (int z = e.z0; z <= e.z1; ++z) {
            Cell& cell = cells_[static_cast<std::size_t>(make_cell(e.level, x, z))];
            int link = free_link_;
            if (link >= 0) {
                free_link_ = links_[static_cast<std::size_t>(link)].next;
            } else {
                link = static_cast<int>(links_.size());
                links_.emplace_back();
            }
            links_[static_cast<std::size_t>(link)] = Link{entry, cell.first};
            cell.first = link;
        }
    ++levels_[e.level].objects;
}

void GridBroadphase::lift(int entry) {
    Entry& e = entries_[static_cast<std::size_t>(entry)];
    if (e.level < 0) {
        const auto it = std::find(wide_.begin(), wide_.end(), entry);
        *it = wide_.back();
        wide_.pop_back();
        return;
    }
    for (int x = e.x0; x <= e.x1; ++x)
        for (int z = e.z0; z <= e.z1; ++z) {
            Cell& cell = cells_[static_cast<std::size_t>(find_cell(e.level, x, z))];
            for (int* at = &cell.first; *at >= 0;) {
                Link& link = links_[static_cast<std::size_t>(*at)];
                if (link.entry != entry) {
                    at = &link.next;
                    continue;
                }
                const int freed = *at;
                *at = link.next;
                link.next = free_link_;
                free_link_ = freed;
                break;
            }
        }
    --levels_[e.level].objects;
}

std::uint32_t GridBroadphase::next_query() {
    if (++query_ == 0) {
        for (Entry& e : entries_) e.seen = 0;
        query_ = 1;
    }
    return query_;
}

template <class Visit>
void GridBroadphase::for_each_in_cell(int cell, Visit& visit) {
    for (int l = cells_[static_cast<std::size_t>(cell)].first; l >= 0;
         l = links_[static_cast<std::size_t>(l)].next)
        visit(links_[static_cast<std::size_t>(l)].entry);
}

template <class Visit>
void GridBroadphase::for_each_near(const btVector3& lo, const btVector3& hi, Visit&& visit) {
    const std::uint32_t query = next_query();
    auto offer = [&](int entry) {
        Entry& e = entries_[static_cast<std::size_t>(entry)];
        if (e.seen == query) return;
        e.seen = query;
        if (overlaps(e.lo, e.hi, lo, hi)) visit(entry);
    };
    for (std::size_t i = 0; i < wide_.size(); ++i) offer(wide_[i]);
    for (int level = 0; level < kLevels; ++level) {
        const Level& lv = levels_[level];
        if (lv.objects == 0) continue;
        const int x0 = std::max(cell_of(lo.x(), level), lv.x0);
        const int x1 = std::min(cell_of(hi.x(), level), lv.x1);
        const int z0 = std::max(cell_of(lo.z(), level), lv.z0);
        const int z1 = std::min(cell_of(hi.z(), level), lv.z1);
        if (x0 > x1 || z0 > z1) continue;
        const auto span = static_cast<long long>(x1 - x0 + 1) * (z1 - z0 + 1);
        if (span > static_cast<long long>(lv.cells.size())) {
            // A box wider than the grid's cells so far: their list is the shorter walk.
            for (const int c : lv.cells) {
                const Cell& cell = cells_[static_cast<std::size_t>(c)];
                if (cell.x >= x0 && cell.x <= x1 && cell.z >= z0 && cell.z <= z1)
                    for_each_in_cell(c, offer);
            }
            continue;
        }
        for (int x = x0; x <= x1; ++x)
            for (int z = z0; z <= z1; ++z)
                if (const int c = find_cell(level, x, z); c >= 0) for_each_in_cell(c, offer);
    }
}

// The cells of one grid that the segment from `from` to `to` crosses on the ground, each with
// its neighbours `reach_x` and `reach_z` cells either side (for a swept box), in order along it.
template <class Visit>
void GridBroadphase::walk_ray(int level, const btVector3& from, const btVector3& to,
                              int reach_x, int reach_z, Visit& visit) {
    const Level& lv = levels_[level];
    const btScalar size = cell_size(level);
    const btScalar dx = to.x() - from.x(), dz = to.z() - from.z();
    btScalar t0 = 0, t1 = 1;
    if (!clip(from.x(), dx, static_cast<btScalar>(lv.x0 - reach_x) * size,
              static_cast<btScalar>(lv.x1 + 1 + reach_x) * size, t0, t1) ||
        !clip(from.z(), dz, static_cast<btScalar>(lv.z0 - reach_z) * size,
              static_cast<btScalar>(lv.z1 + 1 + reach_z) * size, t0, t1))
        return;
    auto visit_around = [&](int cx, int cz) {
        for (int x = std::max(cx - reach_x, lv.x0); x <= std::min(cx + reach_x, lv.x1); ++x)
            for (int z = std::max(cz - reach_z, lv.z0); z <= std::min(cz + reach_z, lv.z1); ++z)
                if (const int c = find_cell(level, x, z); c >= 0) for_each_in_cell(c, visit);
    };
    int cx = cell_of(from.x() + dx * t0, level), cz = cell_of(from.z() + dz * t0, level);
    const int end_x = cell_of(from.x() + dx * t1, level);
    const int end_z = cell_of(from.z() + dz * t1, level);
    const int step_x = end_x >= cx ? 1 : -1, step_z = end_z >= cz ? 1 : -1;
    constexpr btScalar kNever = std::numeric_limits<btScalar>::infinity();
    // The segment's parameter where it next crosses a cell's edge across x, and across z.
    btScalar next_x = kNever, next_z = kNever, each_x = kNever, each_z = kNever;
    if (dx != 0) {
        each_x = size / std::abs(dx);
        next_x = (static_cast<btScalar>(cx + (step_x > 0)) * size - from.x()) / dx;
    }
    if (dz != 0) {
        each_z = size / std::abs(dz);
        next_z = (static_cast<btScalar>(cz + (step_z > 0)) * size - from.z()) / dz;
    }
    visit_around(cx, cz);
    // Near a corner the order of the two crossings is within rounding: both cells beside it
    // are looked at.
    constexpr btScalar kTie = 1e-5f;
    while (cx != end_x || cz != end_z) {
        if (cz == end_z || (cx != end_x && next_x < next_z - kTie)) {
            cx += step_x;
            next_x += each_x;
        } else if (cx == end_x || next_z < next_x - kTie) {
            cz += step_z;
            next_z += each_z;
        } else {
            visit_around(cx + step_x, cz);
            visit_around(cx, cz + step_z);
            cx += step_x;
            cz += step_z;
            next_x += each_x;
            next_z += each_z;
        }
        visit_around(cx, cz);
    }
}

void GridBroadphase::drop_pairs(int entry, btDispatcher* dispatcher) {
    const Entry& e = entries_[static_cast<std::size_t>(entry)];
    for_each_near(e.lo, e.hi, [&](int other) {
        if (other != entry)
            pairs_->removeOverlappingPair(e.proxy, entries_[static_cast<std::size_t>(other)].proxy,
                                          dispatcher);
    });
}

btBroadphaseProxy* GridBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                               int /*shapeType*/, void* userPtr,
                                               int collisionFilterGroup, int collisionFilterMask,
                                               btDispatcher* /*dispatcher*/) {
    int entry;
    if (!free_entries_.empty()) {
        entry = free_entries_.back();
        free_entries_.pop_back();
    } else {
        entry = static_cast<int>(entries_.size());
        entries_.emplace_back();
        if (static_cast<std::size_t>(entry) % kProxiesPerBlock == 0)
            proxy_blocks_.push_back(std::make_unique<Proxy[]>(kProxiesPerBlock));
    }
    Proxy& proxy = proxy_blocks_[static_cast<std::size_t>(entry) / kProxiesPerBlock]
                                [static_cast<std::size_t>(entry) % kProxiesPerBlock];
    static_cast<btBroadphaseProxy&>(proxy) = btBroadphaseProxy(
        aabbMin, aabbMax, userPtr, collisionFilterGroup, collisionFilterMask);
    proxy.m_uniqueId = ++last_uid_;
    proxy.entry = entry;
    Entry& e = entries_[static_cast<std::size_t>(entry)];
    e = Entry{};
    e.proxy = &proxy;
    e.lo = aabbMin - btVector3(kMargin, kMargin, kMargin);
    e.hi = aabbMax + btVector3(kMargin, kMargin, kMargin);
    place(entry);
    ++live_;
    for_each_near(e.lo, e.hi, [&](int other) {
        if (other != entry)
            pairs_->addOverlappingPair(&proxy, entries_[static_cast<std::size_t>(other)].proxy);
    });
    return &proxy;
}

void GridBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    const int entry = static_cast<Proxy*>(proxy)->entry;
    drop_pairs(entry, dispatcher);
    lift(entry);
    entries_[static_cast<std::size_t>(entry)].proxy = nullptr;
    free_entries_.push_back(entry);
    --live_;
}

void GridBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin,
                             const btVector3& aabbMax, btDispatcher* dispatcher) {
    auto& p = static_cast<Proxy&>(*proxy);
    p.m_aabbMin = aabbMin;
    p.m_aabbMax = aabbMax;
    const int self = p.entry;
    Entry& e = entries_[static_cast<std::size_t>(self)];
    if (contains(e.lo, e.hi, aabbMin, aabbMax)) return;
    const btVector3 old_lo = e.lo, old_hi = e.hi;
    const btVector3 lo = aabbMin - btVector3(kMargin, kMargin, kMargin);
    const btVector3 hi = aabbMax + btVector3(kMargin, kMargin, kMargin);
    const int level = level_for(lo, hi);
    const bool same_cells = level >= 0 && level == e.level && cell_of(lo.x(), level) == e.x0 &&
                            cell_of(hi.x(), level) == e.x1 && cell_of(lo.z(), level) == e.z0 &&
                            cell_of(hi.z(), level) == e.z1;
    if (!same_cells) lift(self);
    e.lo = lo;
    e.hi = hi;
    if (!same_cells) place(self);
    // A pair is kept exactly while the two kept boxes overlap (and the filter lets it be), so
    // the pairs the old box had stand: those the new box no longer meets go, those only the new
    // box meets come.
    auto update = [&](int other) {
        if (other == self) return;
        Entry& o = entries_[static_cast<std::size_t>(other)];
        const bool before = overlaps(old_lo, old_hi, o.lo, o.hi);
        const bool now = overlaps(lo, hi, o.lo, o.hi);
        if (now && !before)
            pairs_->addOverlappingPair(&p, o.proxy);
        else if (before && !now)
            pairs_->removeOverlappingPair(&p, o.proxy, dispatcher);
    };
    if (overlaps(old_lo, old_hi, lo, hi)) {
        for_each_near(lower(old_lo, lo), upper(old_hi, hi), update);
    } else {
        // Gone far (a teleport): the two places are looked at on their own.
        for_each_near(old_lo, old_hi, update);
        for_each_near(lo, hi, update);
    }
}

void GridBroadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin,
                             btVector3& aabbMax) const {
    aabbMin = proxy->m_aabbMin;
    aabbMax = proxy->m_aabbMax;
}

void GridBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                              btBroadphaseAabbCallback& callback) {
    for_each_near(aabbMin, aabbMax, [&](int entry) {
        callback.process(entries_[static_cast<std::size_t>(entry)].proxy);
    });
}

void GridBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo,
                             btBroadphaseRayCallback& rayCallback, const btVector3& aabbMin,
                             const btVector3& aabbMax) {
    const std::uint32_t query = next_query();
    auto offer = [&](int entry) {
        Entry& e = entries_[static_cast<std::size_t>(entry)];
        if (e.seen == query) return;
        e.seen = query;
        // The box widened by the swept shape's bounds, met by the ray within its length.
        const btVector3 bounds[2] = {e.lo - aabbMax, e.hi - aabbMin};
        btScalar enter = 0;
        if (btRayAabb2(rayFrom, rayCallback.m_rayDirectionInverse, rayCallback.m_signs, bounds,
                       enter, 0, rayCallback.m_lambda_max))
            rayCallback.process(e.proxy);
    };
    for (std::size_t i = 0; i < wide_.size(); ++i) offer(wide_[i]);
    if (!finite(rayFrom) || !finite(rayTo) || !finite(aabbMin) || !finite(aabbMax)) return;
    for (int level = 0; level < kLevels; ++level) {
        if (levels_[level].objects == 0) continue;
        const btScalar size = cell_size(level);
        auto reach = [&](btScalar a, btScalar b) {
            return static_cast<int>(
                std::min<btScalar>(std::ceil(std::max(-a, b) / size), kCellLimit));
        };
        walk_ray(level, rayFrom, rayTo, reach(aabbMin.x(), aabbMax.x()),
                 reach(aabbMin.z(), aabbMax.z()), offer);
    }
}

void GridBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
    aabbMin = aabbMax = btVector3(0, 0, 0);
    bool first = true;
    for (const Entry& e : entries_) {
        if (!e.proxy) continue;  // free
        aabbMin = first ? e.proxy->m_aabbMin : lower(aabbMin, e.proxy->m_aabbMin);
        aabbMax = first ? e.proxy->m_aabbMax : upper(aabbMax, e.proxy->m_aabbMax);
        first = false;
    }
}

void GridBroadphase::resetPool(btDispatcher* /*dispatcher*/) {
    if (live_ != 0) return;
    entries_.clear();
    free_entries_.clear();
    proxy_blocks_.clear();
    wide_.clear();
    cells_.clear();
    table_.clear();
    links_.clear();
    free_link_ = -1;
    for (Level& lv : levels_) lv = Level{};
    query_ = 0;
    reserve();
}

}  // namespace platform::physics_detail
