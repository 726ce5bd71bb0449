#include "desktop/window_frontend.h"

#include <SDL.h>
#include <fmt/format.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "desktop/audio_output.h"
#include "desktop/batch_2d.h"
#include "desktop/dev_overlay.h"
#include "desktop/edge_smoothing.h"
#include "desktop/font.h"
#include "desktop/font_lookup.h"
#include "desktop/frame_target.h"
#include "desktop/gl.h"
#include "desktop/scene_renderer.h"
#include "desktop/sdl_drivers.h"
#include "desktop/service_overlay.h"
#include "desktop/test_clicks.h"
#include "desktop/ui_renderer.h"
#include "desktop/window_input.h"
#include "platform/engine_services.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/gui_system.h"
#include "platform/world.h"

namespace desktop {

namespace {

constexpr double kFirstFrame = 1.0 / 60.0;
constexpr int kAwayWaitMs = 100;  // how often an unfocused window looks for events

// Switching away from the window, or minimising it, is the phone's "app in the background".
void focus_event(platform::World& world, uint8_t event) {
    if (event == SDL_WINDOWEVENT_FOCUS_LOST || event == SDL_WINDOWEVENT_MINIMIZED)
        world.set_focus(false);
    if (event == SDL_WINDOWEVENT_FOCUS_GAINED || event == SDL_WINDOWEVENT_RESTORED)
        world.set_focus(true);
}

// The menu's graphics choice, saved as "Graphics": 1 high (shadows, anti-aliasing), 0 low. Read
// every frame, so a press of a quality button shows at once.
RenderQuality render_quality(platform::World& world) {
    const bool high = world.prefs().get_int("Graphics", 1) != 0;
    return {.shadows = high, .smooth_edges = high};
}

// SDL's video and controller subsystems, its window and GL context, released in reverse order.
struct SdlWindow {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    ~SdlWindow() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
    }

    std::string open(const WindowOptions& o) {
        if (std::string e = start_video(); !e.empty()) return e;
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
            return fmt::format("cannot start the game controllers: {}", SDL_GetError());
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        window = SDL_CreateWindow("Tolvaneer", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  o.width, o.height, flags);
        if (!window) return fmt::format("cannot open the window: {}", SDL_GetError());
        context = SDL_GL_CreateContext(window);
        if (!context)
            return fmt::format("cannot create an OpenGL 3.3 core context: {}", SDL_GetError());
        SDL_GL_SetSwapInterval(1);
        return {};
    }
};

std::string load_ui_font(platform::World& world, Font& font) {
    std::string lookup_error;
    const auto candidates = ui_font_candidates(world.config().asset_dir, lookup_error);
    if (!lookup_error.empty())
        world.log().error(
            fmt::format("desktop: [fonts/fonts.json] {}; using the system font", lookup_error));
    std::string why = "no candidates";
    for (const auto& file : candidates) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        why = font.load(file);
        if (why.empty()) return {};
    }
    return why;
}

// The window and everything that draws into it, made in this order and released in reverse, so
// every GL object goes before its context.
class WindowRun {
public:
    explicit WindowRun(platform::World& world)
        : world_(world), device_(world.system<platform::Services>().device()), input_(world) {}
    // The capture reads this window's frame; the quit event that follows must not reach it.
    ~WindowRun() { device_.set_screenshot_capture({}); }
    WindowRun(const WindowRun&) = delete;
    WindowRun& operator=(const WindowRun&) = delete;

    std::string open(const WindowOptions& options);
    uint32_t id() const { return SDL_GetWindowID(sdl_.window); }
    // Hands the queued events to the overlay and the input; false once the window was closed.
    bool pump_events();
    // Draws the frame just stepped and shows it; an error when the window cannot be drawn.
    std::string draw(double dt);
    void save_screenshot(const std::filesystem::path& file);

private:
    platform::World& world_;
    platform::DeviceService& device_;
    SdlWindow sdl_;
    Font font_;
    Batch2D batch_;
    SceneRenderer scene_;
    EdgeSmoothing smoothing_;
    FrameTarget target_;
    UiRenderer ui_;
    DevOverlay overlay_;
    WindowInput input_;
    AudioOutput audio_;
    int pw_ = 0, ph_ = 0;  // drawable size in pixels
};

std::string WindowRun::open(const WindowOptions& options) {
    if (std::string e = sdl_.open(options); !e.empty()) return e;
    if (std::string e = load_ui_font(world_, font_); !e.empty())
        world_.log().error(fmt::format("desktop: [ui font] text is not drawn: {}", e));
    if (std::string e = batch_.init(font_); !e.empty()) return e;
    if (std::string e = scene_.init(); !e.empty()) return e;
    if (std::string e = smoothing_.init(); !e.empty()) return e;
    if (std::string e = audio_.open(); !e.empty()) {
        std::fprintf(stderr, "tolvaneer: no sound: %s; playing on in silence\n", e.c_str());
        world_.log().debug("desktop: [audio] no sound: " + e);
    }
    device_.set_screenshot_capture([this](const std::filesystem::path& path, int scale) {
        return target_.save_png(path, scale);
    });
    device_.set_url_opener(platform::spawn_url_opener());
    SDL_GL_GetDrawableSize(sdl_.window, &pw_, &ph_);
    return target_.begin(pw_, ph_);
}

bool WindowRun::pump_events() {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(sdl_.window, &ww, &wh);
    SDL_GL_GetDrawableSize(sdl_.window, &pw_, &ph_);
    input_.set_sizes(ww, wh, pw_, ph_);
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT ||
            (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) {
            open = false;
            continue;
        }
        if (e.type == SDL_WINDOWEVENT) focus_event(world_, e.window.event);
        if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_F11) {
            const bool full = SDL_GetWindowFlags(sdl_.window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
            SDL_SetWindowFullscreen(sdl_.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        }
        if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_F1)
            overlay_.toggle();
        if (overlay_.handle(world_, e, pw_, ph_)) continue;
        input_.handle(e);
    }
    if (open) world_.system<platform::GuiSystem>().set_screen_size(pw_, ph_);
    return open;
}

std::string WindowRun::draw(double dt) {
    const RenderQuality quality = render_quality(world_);
    std::string e = target_.begin(pw_, ph_);
    if (e.empty() && quality.smooth_edges) e = smoothing_.begin(pw_, ph_);
    if (!e.empty()) return fmt::format("desktop: [window] cannot draw at {} x {}: {}", pw_, ph_, e);
    scene_.draw(world_, pw_, ph_, static_cast<float>(dt), quality);
    if (quality.smooth_edges) smoothing_.finish(target_.framebuffer());
    batch_.begin(pw_, ph_);
    for (const FlareSpot& f : scene_.flares()) batch_.glow(f.position, f.radius, f.color);
    ui_.draw_canvases(world_, batch_, ph_);
    ui_.draw_gui(world_, batch_, ph_);
    draw_service_overlay(world_, batch_, pw_, ph_);
    overlay_.draw(world_, batch_, pw_, ph_, dt);
    batch_.end();
    target_.present(pw_, ph_);
    SDL_GL_SwapWindow(sdl_.window);
    audio_.update(world_);
    return {};
}

void WindowRun::save_screenshot(const std::filesystem::path& file) {
    if (std::string e = target_.save_png(file); !e.empty())
        world_.log().error(fmt::format("desktop: [{}] screenshot failed: {}", file.string(), e));
}

}  // namespace

std::string run_window(platform::World& world, const WindowOptions& options, const FrameStep& frame,
                       const std::function<void()>& closed) {
    std::vector<TestClick> clicks;
    if (const char* text = std::getenv("TOLVANEER_CLICKS"))
        if (std::string e = parse_test_clicks(text, clicks); !e.empty())
            return "TOLVANEER_CLICKS: " + e;

    WindowRun window(world);
    if (std::string e = window.open(options); !e.empty()) return e;
    const uint32_t window_id = window.id();
    const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
    uint64_t last = SDL_GetPerformanceCounter();
    for (uint64_t frame_number = 1;; ++frame_number) {
        push_test_clicks(clicks, frame_number, window_id);
        if (!window.pump_events()) {
            closed();
            break;
        }
        // Away from the window the game stands still: after the one frame in which the level
        // pauses itself, nothing is stepped or drawn until focus comes back.
        if (!world.has_focus() && !world.focus_lost_pending()) {
            SDL_WaitEventTimeout(nullptr, kAwayWaitMs);
            last = SDL_GetPerformanceCounter();
            continue;
        }
        const uint64_t now = SDL_GetPerformanceCounter();
        const double dt = frame_number == 1 ? kFirstFrame : static_cast<double>(now - last) / ticks;
        last = now;
        if (!frame(dt)) break;
        if (std::string e = window.draw(dt); !e.empty()) {
            world.log().error(e);
            closed();
            break;
        }
    }
    // The capture goes with the window, before the quit event that follows.
    if (!options.screenshot.empty()) window.save_screenshot(options.screenshot);
    return {};
}

}  // namespace desktop
