#pragma once
// The referee of a level, one per gameplay scene on the object "GameManagerPrefab": it activates
// the chosen vehicle, runs and shows the countdown with its low-time warning, fails the level
// when time runs out or a losing rule says why, counts destroyed enemies, runs the ending
// sequences that hand the result to the gameplay screen, rights an overturned vehicle, forwards the on-screen motorbike
// controls, zooms the chase camera out on a takedown and cuts to a second camera on request.
#include <optional>
#include <string_view>
#include <vector>

#include "core/level_loss.h"
#include "platform/component.h"
#include "platform/game_statics.h"
#include "platform/handle.h"
#include "platform/named_enum.h"
#include "platform/routine.h"

namespace platform {
class BikeCamera;
class BikeController;
class CarChaseCamera;
class GameObject;
class SmoothFollow;
class Text;
}  // namespace platform

namespace game {

class UIController;

class GameManagerScript : public platform::Component {
    TOLVANEER_COMPONENT(GameManagerScript)
public:
    enum class LevelType : int { Transport = 0, Stunt = 1 };
    friend constexpr platform::EnumNames<LevelType, 2> enum_names(LevelType) {
        return {{{"Transport", LevelType::Transport}, {"Stunt", LevelType::Stunt}}};
    }
    using ObjectRef = platform::Ref<platform::GameObject>;

    static constexpr std::string_view kObjectName = "GameManagerPrefab";
    // Seconds of game time from an ending to the result panel; the last enemy's takes longer.
    static constexpr double kEndingDelay = 2;
    static constexpr float kLastEnemyDelay = 6;
    // The warning starts when the clock shows 00:22.
    static constexpr int kLowTimeSecond = 22;
    // The chase camera's takedown zoom, in metres.
    static constexpr float kNormalDistance = 6.5f;
    static constexpr float kZoomedDistance = 8;
    static constexpr float kZoomStep = 0.25f;
    static constexpr double kResetCarWait = 2;

    ObjectRef UIController;  // carries the gameplay screen
    ObjectRef Canvas;        // authored, not used by any operation
    ObjectRef ShowCam;
    bool timeLowSoundStarted = false;
    ObjectRef timerTickSound;
    bool explode = false;
    ObjectRef explosion;
    bool exploded = false;
    platform::Ref<platform::Text> timerText;
    float Level_clockTime = 0;  // seconds left; authored as the level's time limit
    bool allowTimer = false;    // the clock runs while set
    ObjectRef ResetB;
    ObjectRef Vehicle;
    platform::Ref<platform::BikeController> CurrentBike;
    int Pickups = 1;
    std::vector<ObjectRef> Vehicles;
    platform::Ref<platform::BikeCamera> bikecamera;
    ObjectRef TruckCamera;
    platform::Ref<platform::SmoothFollow> carcamera;
    int currentPickup = 0;
    ObjectRef BikeControls;
    ObjectRef CarControls;
    ObjectRef FlightControls;  // optional: the plane's controls, on a stunt scene offering it
    ObjectRef radarCam;  // optional
    // The vehicle chosen in the showroom, by its showroom index; read on Stunt levels.
    static inline int CurrentCar_active = 0;
    LevelType Ltype = LevelType::Transport;
    int Total_Enemies = 0;
    int EnemiesKilled = 0;
    platform::Ref<platform::CarChaseCamera> carControllerCamera;
    bool CameraActive = true;
    ObjectRef CineCamera;
    bool ended = false;

    void on_enable() override;
    void start() override;
    void update() override;

    platform::Routine LevelComplete();
    platform::Routine LevelFailed();
    // How a losing rule ends the level: the reason goes to the failed panel. Only the first
    // ending of a level counts, with its reason.
    void fail_level(LevelLoss why);
    platform::Routine LevelCompleteDirect(float tm);
    void IncreamentEnemies();
    void LevelTimer();
    void UpdateTime(float tm);
    platform::Routine ZoomCamera();
    void ResetZoom();
    void RCar();
    platform::Routine ResetCar();
    // ResetCar's righting: the vehicle 1 m higher, level with its heading kept, at rest.
    static void right_vehicle(platform::GameObject& vehicle);
    void Active2ndcamera();
    platform::Routine StartDelayTovik();
    platform::Routine EndDelayTovik();
    void bikeaccelForward(float ac);
    void bikeaccelRewarse(float ac);
    void BikeSteer(float amount);
    void BikeHandBrake(bool HBrakeing);
    void BikeShift(bool Shifting);

private:
    enum class Ending { Won, Lost };

    game::UIController* screen() const;
    void choose_vehicle();
    void drive_chosen_vehicle();
    platform::Routine end_level(Ending ending, double delay);
    void show_clock();

    std::optional<LevelLoss> loss_;  // none when "LevelFailed" was started by name
};

inline const bool kGameManagerScriptStatics = platform::game_statics(GameManagerScript::CurrentCar_active);

}  // namespace game
