/*
 * Handles menu buttons by acting on whatever objects are assigned: it plays the component's own
 * sound, runs the tweens of two panel lists and shows the loading panel. Objects that are not set,
 * or that lack the needed component, are passed over, so a partly filled menu still works.
 */
#include "menu/main_menu_controller.h"

#include "core/saved_state.h"
#include "platform/audio/audio_source.h"
#include "platform/game_object.h"
#include "platform/prefs/preferences.h"
#include "platform/type_info.h"
#include "platform/ui/tween_toggle.h"
#include "platform/world.h"

namespace game {

namespace {

// Gives null both for an unset object and for one without a tween, so callers need a single test.
platform::TweenToggle* tween_of(const MainMenuController::ObjectRef& object) {
    return object ? object->get_component<platform::TweenToggle>() : nullptr;
}

}  // namespace

TOLVANEER_DESCRIBE(MainMenuController, "MainMenuController") {
    d.field("loading", &MainMenuController::loading)
        .field("MMPanel", &MainMenuController::MMPanel)
        .field("LSPanel", &MainMenuController::LSPanel)
        .field("Mainmenu", &MainMenuController::Mainmenu)
        .field("maxLevelsUnlocked", &MainMenuController::maxLevelsUnlocked)
        .field("levelsButt", &MainMenuController::levelsButt)
        .operation("LSAnimation", &MainMenuController::LSAnimation)
        .operation("MMAnimation", &MainMenuController::MMAnimation)
        .operation("PlayButton", &MainMenuController::PlayButton)
        .operation("More", &MainMenuController::More)
        .operation("Rate", &MainMenuController::Rate)
        .operation("BackToMM", &MainMenuController::BackToMM)
        .operation("LoadLevel", &MainMenuController::LoadLevel);
}

void MainMenuController::start() {
    // Undoes a pause or slow motion still in force when the menu starts.
    world().set_time_scale(1);
    maxLevelsUnlocked = world().prefs().get_int(keys::kLevelsUnlocked, 1);
}

// Toggles, so a second call reverses the first; MMAnimation instead plays the opening each time.
void MainMenuController::LSAnimation() {
    for (const ObjectRef& panel : LSPanel)
        if (auto* tween = tween_of(panel)) tween->toggle();
}

void MainMenuController::MMAnimation() {
    for (const ObjectRef& panel : MMPanel)
        if (auto* tween = tween_of(panel)) tween->play_open();
}

void MainMenuController::PlayButton() { play_sound(); }
void MainMenuController::More() { play_sound(); }
void MainMenuController::Rate() { play_sound(); }

void MainMenuController::BackToMM() {
    play_sound();
    LSAnimation();
}

void MainMenuController::LoadLevel() {
    // Only shows the panel; no scene is loaded here.
    if (loading) loading->set_active(true);
}

void MainMenuController::play_sound() {
    if (auto* source = get_component<platform::AudioSource>()) source->play();
}

}  // namespace game
