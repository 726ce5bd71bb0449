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
constexpr int kHighQualitySamples = 2;
constexpr int kAwayWaitMs = 100;  // how often an unfocused window looks for events

// Switching away from the window, or minimising it, is the phone's "app in the background".
void focus_event(platform::World& world, uint8_t event) {
    if (event == SDL_WINDOWEVENT_FOCUS_LOST || event == SDL_WINDOWEVENT_MINIMIZED) world.set_focus(false);
    if (event == SDL_WINDOWEVENT_FOCUS_GAINED || event == SDL_WINDOWEVENT_RESTORED) world.set_focus(true);
}

// The menu's graphics choice, saved as "Graphics": 1 high (shadows, anti-aliasing), 0 low. Read
// every frame, so a press of a quality button shows at once.
RenderQuality render_quality(platform::World& world) {
    return {.shadows = world.prefs().get_int("Graphics", 1) != 0};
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

}  // namespace

std::string run_window(platform::World& world, const WindowOptions& options, const FrameStep& frame,
                       const std::function<void()>& closed) {
    std::vector<TestClick> clicks;
    if (const char* text = std::getenv("TOLVANEER_CLICKS"))
        if (std::string e = parse_test_clicks(text, clicks); !e.empty())
            return "TOLVANEER_CLICKS: " + e;

    SdlWindow sdl;
    if (std::string e = sdl.open(options); !e.empty()) return e;

    Font font;
    if (std::string e = load_ui_font(world, font); !e.empty())
        world.log().error(fmt::format("desktop: [ui font] text is not drawn: {}", e));
    Batch2D batch;
    SceneRenderer scene;
    if (std::string e = batch.init(font); !e.empty()) return e;
    if (std::string e = scene.init(); !e.empty()) return e;
    FrameTarget target;
    UiRenderer ui;
    DevOverlay overlay;
    WindowInput input(world);

    AudioOutput audio;
    if (std::string e = audio.open(world); !e.empty()) {
        std::fprintf(stderr, "tolvaneer: no sound: %s; playing on in silence\n", e.c_str());
        world.log().debug("desktop: [audio] no sound: " + e);
    }

    platform::DeviceService& device = world.system<platform::Services>().device();
    device.set_screenshot_capture([&target](const std::filesystem::path& path, int scale) {
        return target.save_png(path, scale);
    });
    device.set_url_opener(platform::spawn_url_opener());

    {
        int pw = 0, ph = 0;
        SDL_GL_GetDrawableSize(sdl.window, &pw, &ph);
        if (std::string e = target.begin(pw, ph); !e.empty()) return e;
    }
    const uint32_t window_id = SDL_GetWindowID(sdl.window);
    uint64_t last = SDL_GetPerformanceCounter();
    const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
    uint64_t frame_number = 0;
    bool running = true;
    while (running) {
        ++frame_number;
        push_test_clicks(clicks, frame_number, window_id);
        int ww = 0, wh = 0, pw = 0, ph = 0;
        SDL_GetWindowSize(sdl.window, &ww, &wh);
        SDL_GL_GetDrawableSize(sdl.window, &pw, &ph);
        input.set_sizes(ww, wh, pw, ph);
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT ||
                (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) {
                running = false;
                continue;
            }
            if (e.type == SDL_WINDOWEVENT) focus_event(world, e.window.event);
            if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_F11) {
                const bool full = SDL_GetWindowFlags(sdl.window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                SDL_SetWindowFullscreen(sdl.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
            }
            if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_F1)
                overlay.toggle();
            if (overlay.handle(world, e, pw, ph)) continue;
            input.handle(e);
        }
        if (!running) {
            closed();
            break;
        }
        world.system<platform::GuiSystem>().set_screen_size(pw, ph);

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

        const RenderQuality quality = render_quality(world);
        if (std::string e = target.begin(pw, ph, quality.shadows ? kHighQualitySamples : 0);
            !e.empty()) {
            world.log().error(
                fmt::format("desktop: [window] cannot draw at {} x {}: {}", pw, ph, e));
            closed();
            break;
        }
        scene.draw(world, pw, ph, static_cast<float>(dt), quality);
        batch.begin(pw, ph);
        for (const FlareSpot& f : scene.flares()) batch.glow(f.position, f.radius, f.color);
        ui.draw_canvases(world, batch);
        ui.draw_gui(world, batch, ph);
        draw_service_overlay(world, batch, pw, ph);
        overlay.draw(world, batch, pw, ph, dt);
        batch.end();
        target.present(pw, ph);
        SDL_GL_SwapWindow(sdl.window);
        audio.update(world);
    }

    // The capture reads this window's frame; the quit event that follows must not reach it.
    device.set_screenshot_capture({});
    if (!options.screenshot.empty())
        if (std::string e = target.save_png(options.screenshot); !e.empty())
            world.log().error(
                fmt::format("desktop: [{}] screenshot failed: {}", options.screenshot.string(), e));
    return {};
}

}  // namespace desktop
