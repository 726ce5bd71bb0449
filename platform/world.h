#pragma once
// The engine instance: scenes and their objects, time, routines, delayed calls, scene loading
// and the systems (physics, input, audio, services) that take part in each frame.
//
// Frame order, every frame (step_frame):
//  1. A scene load requested during the previous frame happens first: every object not kept alive
//     is destroyed, its routines end, the new scene's objects are created (awake, on_enable).
//  2. `start` for every enabled component of an active object that has not started yet.
//  3. Fixed steps: while the fixed clock is behind the scaled clock, one step of fixed_delta:
//     `fixed_update` for all, then each system's fixed_step (physics and its contact messages).
//     With time scale 0 there are no steps.
//  4. Input: each system dispatches its queued input.
//  5. `update` for all enabled components of active objects.
//  6. Routines due on scaled time, real time or "next frame" resume; delayed calls fire.
//  7. `late_update`; systems' late_frame; one GUI pass (`on_gui`); systems' after_gui.
//  8. Routines waiting for the end of the frame resume; deferred destroys are carried out.
//  9. The frame's preference writes are committed as one transaction (see Preferences).
// Activation is immediate: awake and on_enable run inside set_active, add_component and the
// scene's creation, so the code that shows a panel sees its contents enabled at once. Every such
// transition is the lifecycle's (lifecycle.h).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/layers.h"
#include "platform/lifecycle.h"
#include "platform/log.h"
#include "platform/routine.h"
#include "platform/scene.h"
#include "platform/system.h"
#include "platform/time.h"
#include "platform/util/random.h"

namespace platform {

class InputJournal;
class Preferences;

// How long a notice about saved progress stays on screen, in real seconds.
inline constexpr double kPrefsNoticeSeconds = 4.0;

struct WorldConfig {
    std::filesystem::path data_dir{};  // preferences, analytics, screenshots; a temp folder if empty
    std::filesystem::path asset_dir{};  // scenes and prefabs
    uint32_t seed = 0;
};

// Builds the objects of a named scene into a staging scene. Returns false with a message when
// the scene cannot be built; the staging scene is then thrown away and nothing changes.
class SceneSource {
public:
    virtual ~SceneSource() = default;
    virtual bool build(World& world, std::string_view name, Scene& into, std::string& error) = 0;
};

class World {
public:
    explicit World(WorldConfig config = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    const WorldConfig& config() const { return config_; }

    // One frame of `real_dt` real seconds.
    void step_frame(double real_dt);

    const Time& time() const { return time_; }
    void set_time_scale(double scale) { time_.scale = scale < 0 ? 0 : scale; }
    Log& log() { return log_; }
    Random& random() { return random_; }
    Layers& layers() { return layers_; }
    RoutineScheduler& routines() { return routines_; }
    // The preferences store in the data folder, opened on first use.
    Preferences& prefs();
    // Commits the pending preference writes now, not at the end of the frame: before a scene
    // load, on quit, when the window loses focus or the process is asked to stop.
    void commit_prefs();

    // Objects.
    GameObject& create_object(std::string name, Transform* parent = nullptr);
    // Clones an object and its descendants with their components; references inside the clone
    // point to the clone. The clone is a root of the active scene unless a parent is given.
    GameObject& instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject& instantiate(const GameObject& original, const Vec3& position, const Quat& rotation);
    // Deferred to the end of the frame.
    void destroy(GameObject& object) { object.destroy(); }
    void destroy(Component& component);
    // Moves the object's root into the scene that survives loads.
    void keep_alive(GameObject& object);
    bool is_kept_alive(const GameObject& object) const;
    Scene& active_scene() { return *active_; }
    Scene& kept_scene() { return *kept_; }

    // Finding. By name and by type only active objects are found; by tag goes through the index.
    GameObject* find(std::string_view name_or_path) const;
    GameObject* find_with_tag(std::string_view tag) const;
    void find_all_with_tag(std::string_view tag, std::vector<GameObject*>& out) const;
    // What the finds see: objects active in the hierarchy and, while a freshly loaded scene is
    // being switched on object by object, those still waiting their turn, so an object's awake
    // finds the objects listed after it.
    bool findable(const GameObject& o) const;
    template <class T>
    T* find_object_of_type() const {
        for (Component* c : lifecycle_.components())
            if (c && !c->destroying_ && findable(*c->object_))
                if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    template <class T>
    void find_objects_of_type(std::vector<T*>& out) const {
        for (Component* c : lifecycle_.components())
            if (c && !c->destroying_ && findable(*c->object_))
                if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    }

    // Scenes. Loads happen at the start of the next frame.
    void set_scene_source(SceneSource* source) { source_ = source; }
    void set_build_list(std::vector<std::string> scenes) { build_list_ = std::move(scenes); }
    const std::vector<std::string>& build_list() const { return build_list_; }
    void load_scene(std::string_view name);
    void load_scene(int build_index);
    bool load_pending() const { return !pending_load_.empty(); }
    // The error line of the last load that failed; empty once a load succeeds.
    const std::string& last_load_error() const { return last_load_error_; }
    const std::string& active_scene_name() const { return active_->name(); }
    int active_scene_index() const { return active_->build_index(); }

    // Systems: created on first use, kept for the world's life, in order of creation.
    template <class S>
    S& system() {
        auto it = system_index_.find(typeid(S));
        if (it != system_index_.end()) return static_cast<S&>(*systems_[it->second]);
        auto s = std::make_unique<S>(*this);
        S& ref = *s;
        system_index_.emplace(typeid(S), systems_.size());
        systems_.push_back(std::move(s));
        return ref;
    }
    template <class S>
    S* find_system() const {
        auto it = system_index_.find(typeid(S));
        return it == system_index_.end() ? nullptr : static_cast<S*>(systems_[it->second].get());
    }

    // Delayed calls by operation name, on scaled time.
    void invoke(Component& target, std::string_view operation, double seconds);
    void cancel_invoke(const Component& target, std::string_view operation);
    bool is_invoking(const Component& target, std::string_view operation) const;

    // Quitting: the quit event reaches every component, then everything is destroyed.
    void request_quit() { quit_requested_ = true; }

    // The window lost focus (or was minimised) or got it back. Losing it commits the pending
    // preference writes at once and stops every clock: from then on frames take no time, so the
    // menu, the splash and all waits stand still and the mixer falls silent, until focus returns.
    // The first frame after a loss tells components so (`focus_lost_this_frame`): a level pauses
    // itself there, as a phone game does when the player switches away.
    void set_focus(bool focused);
    bool has_focus() const { return focused_; }

    // Who hears of the player's input (the runner's recorder), or null; not owned.
    void set_input_journal(InputJournal* journal) { journal_ = journal; }
    InputJournal* input_journal() const { return journal_; }
    bool focus_lost_this_frame() const { return focus_lost_frame_; }
    // A loss that the next frame has yet to report.
    bool focus_lost_pending() const { return focus_lost_pending_; }
    bool quit_requested() const { return quit_requested_; }
    void shutdown();

    std::size_t component_count() const { return lifecycle_.count(); }

private:
    friend class GameObject;
    friend class Component;
    friend class Lifecycle;
    friend class Scene;
    friend class Transform;

    struct Invoke {
        Ref<Component> target;
        std::string operation;
        double due;
        uint64_t order;
    };

    void tag_added(GameObject& o);
    void tag_removed(GameObject& o);
    void perform_load();
    void load_failed(std::string line);
    void show_prefs_notices();
    void run_invokes();
    void run_deferred_destroys();
    void move_subtree(GameObject& object, Scene& to);

    WorldConfig config_;
    Log log_;
    Time time_;
    Random random_;
    Layers layers_;
    RoutineScheduler routines_{time_, log_};
    std::unique_ptr<Preferences> prefs_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> kept_;
    SceneSource* source_ = nullptr;
    std::vector<std::string> build_list_;
    std::string pending_load_;
    std::string last_load_error_;

    Lifecycle lifecycle_{*this};
    std::map<std::string, std::vector<GameObject*>, std::less<>> tags_;
    std::vector<Invoke> invokes_;
    uint64_t invoke_order_ = 0;

    std::vector<std::unique_ptr<System>> systems_;
    std::unordered_map<std::type_index, std::size_t> system_index_;
    bool quit_requested_ = false;
    bool focused_ = true;
    InputJournal* journal_ = nullptr;
    bool focus_lost_pending_ = false;  // reported in the next frame
    bool focus_lost_frame_ = false;
    bool shut_down_ = false;
    bool activating_scene_ = false;  // a loaded scene is being switched on, object by object
    bool temp_data_dir_ = false;
};

}  // namespace platform
