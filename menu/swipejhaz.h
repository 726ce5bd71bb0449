#pragma once
// The vehicle showroom of the menu: one vehicle model at a time on the stage, three statistic
// bars that glide from the last vehicle's values to the shown one's, a buy button for a locked
// vehicle or a start button for an owned one, and a camera rig that turns back to the front on
// every change. Swipes (or buttons) browse the vehicles, coins buy them, and the start button hands
// the shown vehicle's index to the level through GameManagerScript::CurrentCar_active.
//
// A vehicle is owned when it is vehicle 0 or its "Cars" key is not 0. Every move, swipe or pick,
// holds further moves back for kMoveWait seconds.
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/game_statics.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "platform/routine.h"

namespace platform {
class AudioSource;
class GameObject;
class Image;
struct Gesture;
}  // namespace platform

namespace game {

class MMController;

class swipejhaz : public platform::Component {
    TOLVANEER_COMPONENT(swipejhaz)
public:
    using ObjectRef = platform::Ref<platform::GameObject>;
    using ImageRef = platform::Ref<platform::Image>;

    // The showroom holds vehicles 0 to 6; a swipe goes no further.
    static constexpr int kLastVehicle = 6;
    // A swiped-to vehicle is dropped onto the stage from this far above where it stood; a picked
    // one is put at this height.
    static constexpr float kSwipeRaise = 0.12f;
    static constexpr float kPickHeight = 1;
    // Seconds of game time after a move before the next one is taken.
    static constexpr double kMoveWait = 0.5;
    // Seconds the purchase notice stays up.
    static constexpr double kNewCarNotice = 1;

    ObjectRef buttonPanel;  // its position tween, if any, is removed at the end of every move
    // Authored as "start", the name C++ gives the first-frame hook; not used by any operation.
    ObjectRef start_object;
    ObjectRef trail;               // authored, not used by any operation
    int currentIndex = 0;          // the shown vehicle, an index into `cars`
    platform::Vec3 origPos{0};     // where the last swipe began; nothing reads it
    platform::Vec3 pos{0};         // where the last swipe is; nothing reads it
    ObjectRef leftbutton;          // authored, not used by any operation
    ObjectRef rightbutton;         // authored, not used by any operation
    bool canMove = true;           // false while a move is in progress
    ObjectRef MainMenuController;  // authored, not used by any operation
    float targetAlpha = 0;         // authored, not used by any operation
    ObjectRef Txt_planeunlocked;   // authored, not used by any operation
    ObjectRef level2Text;          // notices hidden when the player goes back
    ObjectRef level6Text;
    // Statistics per vehicle, each used directly as its bar's fill (0 to 1).
    std::vector<float> Engine;
    std::vector<float> TopSpeed;
    std::vector<float> Armour;
    ImageRef Engine_Bar;
    ImageRef TopSpeed_Bar;
    ImageRef Armour_Bar;
    bool toLerp = false;   // the bars are gliding
    float timeToLerp = 0;  // seconds the bars take; 0 sets them at once
    // Engine, top speed and armour at the start and at the end of the glide.
    std::vector<float> initialValue;
    std::vector<float> finalValue;
    float timeStartedLerping = 0;          // game time the glide began
    int MaxLevelUnlocked = 0;              // authored, not used by any operation
    int Iterations = 0;                    // number of vehicles: the models' parent's child count
    ObjectRef Panel;                       // authored, not used by any operation
    platform::Ref<MMController> mainmenu;  // found on the first frame; nothing uses it later
    ObjectRef StartLevel_button;           // shown exactly when the shown vehicle is owned
    std::vector<std::string> TotalCoins;   // price of each vehicle in coins, as decimal text
    // Only its length counts: how many buy buttons a purchase hides.
    std::vector<ObjectRef> CoinsBuyImages;
    std::vector<ObjectRef> coins_Button;  // buy button of each vehicle
    ObjectRef notEnoughCoins;
    ObjectRef NewCarsUnlocked;                // shown for kNewCarNotice seconds after a purchase
    platform::Ref<platform::AudioSource> ad;  // this object's own source, played on each move
    std::vector<ObjectRef> cars;              // the vehicle models in showroom order
    platform::Quat startRot{1, 0, 0, 0};      // rotation of every shown vehicle, taken from cars[1]
    ObjectRef cameraParent;                   // the camera rig, turned by its rotation tween
    // The shown vehicle's index, kept equal to currentIndex.
    static inline int aircraftIndex = 0;

    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;
    void start() override;
    void fixed_update() override;

    void On_SwipeStart(const platform::Gesture& gesture);
    void On_Swipe(const platform::Gesture& gesture);
    void On_SwipeEnd(const platform::Gesture& gesture);
    void MoveRight();
    void MoveLeft();
    void SelectCar(int index);
    void BuyCars();
    void StartLevel();
    void DisableAllCars();
    void ResetRotation();
    void Show_Statistics(int CurrentIndex, int PreviousIndex);
    platform::Routine ChangePos();
    platform::Routine newcar();

    // Whether vehicle `index` may be driven: vehicle 0 always, the others once bought.
    bool owned(int index) const;

private:
    void subscribe();
    void unsubscribe();
    // The highest index a swipe may reach: vehicle 6, or the last model when there are fewer.
    int last_index() const;
    void begin_move();
    void show_car(int index, bool picked);
    float statistic(const std::vector<float>& values, int index) const;

    uint32_t swipe_start_token_ = 0;
    uint32_t swipe_token_ = 0;
    uint32_t swipe_end_token_ = 0;
};

inline const bool kSwipejhazStatics = platform::game_statics(swipejhaz::aircraftIndex);

}  // namespace game
