/*
 * Runs the showroom from input to saved state. Swipe listeners, held while the component is
 * enabled, turn a finished swipe into MoveRight or MoveLeft; SelectCar handles a direct pick. All
 * three set currentIndex, hide the models, show one and call Show_Statistics, which sets up the
 * bar glide that fixed_update plays and picks the buy or start button. canMove is the shared gate:
 * begin_move closes it and the ChangePos routine opens it again. BuyCars and StartLevel act on
 * currentIndex, with ownership and coins kept in the preferences.
 */
#include "menu/swipejhaz.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "core/game_manager_script.h"
#include "core/saved_state.h"
#include "menu/mm_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/game_object.h"
#include "platform/input/input.h"
#include "platform/prefs/preferences.h"
#include "platform/type_info.h"
#include "platform/ui/image.h"
#include "platform/ui/tween_position.h"
#include "platform/ui/tween_rotation.h"
#include "platform/util/number_text.h"
#include "platform/world.h"

namespace game {

namespace {

constexpr std::string_view kRight = "Right";
constexpr std::string_view kLeft = "Left";

// A price as the scene writes it: plain decimal, nothing around it, not negative.
std::optional<int> read_price(const std::string& text) {
    int price = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), price);
    // from_chars takes no leading space or plus sign and stops at the first character that is no
    // digit, so the end test refuses "12a" and "300 ". A number too large for int is reported in
    // ec, and "-5" parses but fails the sign test.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || price < 0)
        return std::nullopt;
    return price;
}

}  // namespace

TOLVANEER_DESCRIBE(swipejhaz, "swipejhaz") {
    // startRot, ad and mainmenu are taken at run time, not authored.
    d.field("buttonPanel", &swipejhaz::buttonPanel)
        .field("start", &swipejhaz::start_object)
        .field("trail", &swipejhaz::trail)
        .field("currentIndex", &swipejhaz::currentIndex)
        .field("origPos", &swipejhaz::origPos)
        .field("pos", &swipejhaz::pos)
        .field("leftbutton", &swipejhaz::leftbutton)
        .field("rightbutton", &swipejhaz::rightbutton)
        .field("canMove", &swipejhaz::canMove)
        .field("MainMenuController", &swipejhaz::MainMenuController)
        .field("targetAlpha", &swipejhaz::targetAlpha)
        .field("Txt_planeunlocked", &swipejhaz::Txt_planeunlocked)
        .field("level2Text", &swipejhaz::level2Text)
        .field("level6Text", &swipejhaz::level6Text)
        .field("Engine", &swipejhaz::Engine)
        .field("TopSpeed", &swipejhaz::TopSpeed)
        .field("Armour", &swipejhaz::Armour)
        .field("Engine_Bar", &swipejhaz::Engine_Bar)
        .field("TopSpeed_Bar", &swipejhaz::TopSpeed_Bar)
        .field("Armour_Bar", &swipejhaz::Armour_Bar)
        .field("toLerp", &swipejhaz::toLerp)
        .field("timeToLerp", &swipejhaz::timeToLerp)
        .field("initialValue", &swipejhaz::initialValue)
        .field("finalValue", &swipejhaz::finalValue)
        .field("timeStartedLerping", &swipejhaz::timeStartedLerping)
        .field("MaxLevelUnlocked", &swipejhaz::MaxLevelUnlocked)
        .field("Iterations", &swipejhaz::Iterations)
        .field("Panel", &swipejhaz::Panel)
        .field("StartLevel_button", &swipejhaz::StartLevel_button)
        .field("TotalCoins", &swipejhaz::TotalCoins)
        .field("CoinsBuyImages", &swipejhaz::CoinsBuyImages)
        .field("coins_Button", &swipejhaz::coins_Button)
        .field("notEnoughCoins", &swipejhaz::notEnoughCoins)
        .field("NewCarsUnlocked", &swipejhaz::NewCarsUnlocked)
        .field("cars", &swipejhaz::cars)
        .field("cameraParent", &swipejhaz::cameraParent)
        .routine("ChangePos", &swipejhaz::ChangePos)
        .routine("newcar", &swipejhaz::newcar)
        .operation("MoveRight", &swipejhaz::MoveRight)
        .operation("MoveLeft", &swipejhaz::MoveLeft)
        .operation("SelectCar", &swipejhaz::SelectCar)
        .operation("BuyCars", &swipejhaz::BuyCars)
        .operation("StartLevel", &swipejhaz::StartLevel)
        .operation("DisableAllCars", &swipejhaz::DisableAllCars)
        .operation("ResetRotation", &swipejhaz::ResetRotation);
}

// ---- lifecycle ----

void swipejhaz::on_enable() {
    ad = get_component<platform::AudioSource>();
    subscribe();
    // Null when there is no first model or it has no parent; Iterations then falls back to the
    // number of models.
    const platform::Transform* stage =
        !cars.empty() && cars[0] ? cars[0]->transform().parent() : nullptr;
    Iterations = stage ? static_cast<int>(stage->child_count()) : static_cast<int>(cars.size());
    world().prefs().set_int(keys::cars(0), 1);
}

void swipejhaz::on_disable() { unsubscribe(); }

void swipejhaz::on_destroy() { unsubscribe(); }

void swipejhaz::start() {
    // aircraftIndex is static and outlives the component, so a showroom opened again must set it
    // back along with currentIndex.
    aircraftIndex = 0;
    currentIndex = 0;
    mainmenu = world().find_object_of_type<MMController>();
    if (cars.size() > 1 && cars[1]) startRot = cars[1]->transform().rotation();
}

void swipejhaz::fixed_update() {
    if (!toLerp) return;
    const double elapsed = world().time().fixed_time - timeStartedLerping;
    // With timeToLerp 2 and 0.5 s gone, t is 0.25, and a bar gliding from 0.4 to 0.8 stands at
    // 0.5. A timeToLerp of 0 or less gives t = 1 and avoids the division.
    const float t = timeToLerp > 0 ? static_cast<float>(elapsed / timeToLerp) : 1.0f;
    // The clamp keeps the last step from overshooting, and holds the bars at their start if the
    // start time lies ahead of the fixed clock.
    const float k = std::clamp(t, 0.0f, 1.0f);
    const ImageRef bars[] = {Engine_Bar, TopSpeed_Bar, Armour_Bar};
    for (std::size_t i = 0; i < 3; ++i) {
        if (!bars[i] || i >= initialValue.size() || i >= finalValue.size()) continue;
        bars[i]->set_fill_amount(initialValue[i] + (finalValue[i] - initialValue[i]) * k);
    }
    // Cleared after the fills are written, so the step that reaches the end still sets the final
    // values.
    if (t >= 1) toLerp = false;
}

// The listeners ignore their string argument and read the gesture from the input system when the
// event fires. The tokens are kept because unsubscribe removes each listener by its token.
void swipejhaz::subscribe() {
    platform::Input& input = world().system<platform::Input>();
    swipe_start_token_ = input.swipe_start.add_listener(
        [this, &input](const std::string&) { On_SwipeStart(input.gesture()); });
    swipe_token_ =
        input.swipe.add_listener([this, &input](const std::string&) { On_Swipe(input.gesture()); });
    swipe_end_token_ = input.swipe_end.add_listener(
        [this, &input](const std::string&) { On_SwipeEnd(input.gesture()); });
}

void swipejhaz::unsubscribe() {
    // Zero means not subscribed. A disable followed by a destroy gets here twice, and the second
    // call stops at this test.
    if (swipe_end_token_ == 0) return;
    if (auto* input = world().find_system<platform::Input>()) {
        input->swipe_start.remove_listener(swipe_start_token_);
        input->swipe.remove_listener(swipe_token_);
        input->swipe_end.remove_listener(swipe_end_token_);
    }
    swipe_start_token_ = swipe_token_ = swipe_end_token_ = 0;
}

// ---- browsing ----

void swipejhaz::On_SwipeStart(const platform::Gesture& gesture) {
    origPos = platform::Vec3(gesture.start_position, 0);
    pos = platform::Vec3(gesture.position, 0);
}

void swipejhaz::On_Swipe(const platform::Gesture& gesture) {
    pos = platform::Vec3(gesture.position, 0);
}

// The vehicle changes only when the swipe ends, so one swipe moves by one at most; a direction
// other than these two does nothing.
void swipejhaz::On_SwipeEnd(const platform::Gesture& gesture) {
    if (gesture.direction == kRight)
        MoveRight();
    else if (gesture.direction == kLeft)
        MoveLeft();
}

void swipejhaz::MoveRight() {
    if (!canMove) return;
    if (!ad || !ad->is_playing()) debug_log("Play");
    // Swiping right goes back to the lower index. At vehicle 0 it returns before begin_move, so no
    // sound plays and canMove stays true.
    if (currentIndex <= 0) return;
    show(level2Text, false);
    show(level6Text, false);
    begin_move();
    currentIndex -= 1;
    DisableAllCars();
    ResetRotation();
    aircraftIndex = currentIndex;
    show_car(currentIndex, false);
    // The vehicle just left is one higher, and the bars glide from its values: going from 3 to 2,
    // the call is Show_Statistics(2, 3).
    Show_Statistics(currentIndex, currentIndex + 1);
}

void swipejhaz::MoveLeft() {
    if (!canMove) return;
    debug_log("running");
    if (!ad || !ad->is_playing()) debug_log("Play");
    if (currentIndex >= last_index()) return;
    begin_move();
    currentIndex += 1;
    DisableAllCars();
    ResetRotation();
    aircraftIndex = currentIndex;
    show_car(currentIndex, false);
    Show_Statistics(currentIndex, currentIndex - 1);
}

void swipejhaz::SelectCar(int index) {
    // The models' parent may hold other things than models; only a model can be shown.
    const int count = std::min(Iterations, static_cast<int>(cars.size()));
    // A pick is bounded by the count above, not by kLastVehicle. Picking the vehicle already shown
    // is allowed: it is placed again and its bars glide between equal values.
    if (!canMove || index < 0 || index >= count) return;
    const int previous = currentIndex;
    currentIndex = index;
    aircraftIndex = index;
    begin_move();
    DisableAllCars();
    show_car(index, true);
    Show_Statistics(index, previous);
    ResetRotation();
}

int swipejhaz::last_index() const {
    // Nine models give 6, four give 3 and none gives -1, which makes MoveLeft return at once.
    return std::min(kLastVehicle, static_cast<int>(cars.size()) - 1);
}

void swipejhaz::begin_move() {
    // Closed before the routine starts, because ChangePos is what sets canMove back to true.
    canMove = false;
    if (ad) ad->play();
    start_routine(&swipejhaz::ChangePos);
}

void swipejhaz::show_car(int index, bool picked) {
    if (index < 0 || index >= static_cast<int>(cars.size())) return;
    const ObjectRef& car = cars[static_cast<std::size_t>(index)];
    if (!car) return;
    platform::Transform& t = car->transform();
    // A model standing at height 0.3 goes to 0.42 after a swipe and to 1 after a pick; x and z are
    // kept. The callers have hidden it by now, and it is activated only once placed and turned.
    platform::Vec3 p = t.position();
    if (picked)
        p.y = kPickHeight;
    else
        p.y += kSwipeRaise;
    t.set_position(p);
    t.set_rotation(startRot);
    car->set_active(true);
}

void swipejhaz::DisableAllCars() {
    for (const ObjectRef& car : cars) show(car, false);
}

void swipejhaz::ResetRotation() {
    if (!cameraParent) return;
    auto* tween = cameraParent->get_component<platform::TweenRotation>();
    if (!tween) return;
    // Euler angles read back in [0, 360): beyond 180 the short way home is on to 360.
    const platform::Vec3 now = cameraParent->transform().local_euler_angles();
    // At 200 degrees the target is 360, a turn of 160 instead of 200 back; at 90 it is 0. Both
    // ends are set before the restart so that the tween does not replay those of the last move.
    tween->from = now;
    tween->to = platform::Vec3(0, now.y > 180 ? 360 : 0, 0);
    tween->reset_to_beginning();
    tween->play_forward();
}

// ---- statistics and buttons ----

float swipejhaz::statistic(const std::vector<float>& values, int index) const {
    // An index without a value counts as 0, an empty bar, so the statistic lists may be shorter
    // than the model list.
    return index >= 0 && index < static_cast<int>(values.size())
               ? values[static_cast<std::size_t>(index)]
               : 0.0f;
}

void swipejhaz::Show_Statistics(int CurrentIndex, int PreviousIndex) {
    initialValue = {statistic(Engine, PreviousIndex), statistic(TopSpeed, PreviousIndex),
                    statistic(Armour, PreviousIndex)};
    finalValue = {statistic(Engine, CurrentIndex), statistic(TopSpeed, CurrentIndex),
                  statistic(Armour, CurrentIndex)};
    timeStartedLerping = static_cast<float>(world().time().time);
    toLerp = true;

    // The buttons follow the member currentIndex rather than the parameter, so callers must update
    // it first. When vehicle 2 is locked, only coins_Button[2] shows and the start button is
    // hidden.
    const bool have = owned(currentIndex);
    for (std::size_t i = 0; i < coins_Button.size(); ++i)
        show(coins_Button[i], !have && static_cast<int>(i) == currentIndex);
    show(StartLevel_button, have);
}

bool swipejhaz::owned(int index) const {
    // A negative index is not owned and reads no preference; a missing key reads as 0, which is
    // locked.
    return index == 0 || (index > 0 && world().prefs().get_int(keys::cars(index), 0) != 0);
}

// ---- buying and starting ----

void swipejhaz::BuyCars() {
    if (currentIndex < 0 || currentIndex >= static_cast<int>(cars.size())) return;
    // A bought vehicle stays bought; paying for it again would only lose coins.
    if (owned(currentIndex)) return;
    const std::string text = currentIndex < static_cast<int>(TotalCoins.size())
                                 ? TotalCoins[static_cast<std::size_t>(currentIndex)]
                                 : "";
    const std::optional<int> price = read_price(text);
    if (!price) {
        world().log().error("showroom: [vehicle " + platform::to_text(currentIndex) + "] price \"" +
                            text + "\" is not a whole number of coins; not for sale");
        return;
    }
    platform::Preferences& prefs = world().prefs();
    const int coins = prefs.get_int(keys::kGetCoins, 0);
    // With 500 coins a price of 300 leaves 200 stored; a price of 500 can still be paid and leaves
    // 0.
    if (coins < *price) {
        show(notEnoughCoins, true);
        return;
    }
    if (*price > 0) prefs.set_int(keys::kGetCoins, coins - *price);
    prefs.set_int(keys::cars(currentIndex), 1);
    // Called after both writes, so the new balance is already stored when the menu updates.
    if (auto* menu = world().find_object_of_type<MMController>()) menu->UpdateCoins();
    show(NewCarsUnlocked, true);
    start_routine(&swipejhaz::newcar);
    show(StartLevel_button, true);
    for (std::size_t i = 0; i < CoinsBuyImages.size() && i < coins_Button.size(); ++i)
        show(coins_Button[i], false);
}

void swipejhaz::StartLevel() {
    // The start button shows only for owned vehicles; a locked one never reaches a level.
    if (currentIndex < 0 || currentIndex >= static_cast<int>(cars.size()) || !owned(currentIndex))
        return;
    GameManagerScript::CurrentCar_active = currentIndex;
    if (auto* menu = world().find_object_of_type<MMController>()) menu->TransportMissionActive();
}

// ---- timed sequences ----

platform::Routine swipejhaz::ChangePos() {
    co_await platform::wait_seconds(kMoveWait);
    // The first move to get here removes the tween; later ones find none and only reopen canMove.
    if (buttonPanel)
        if (auto* tween = buttonPanel->get_component<platform::TweenPosition>())
            world().destroy(*tween);
    canMove = true;
}

platform::Routine swipejhaz::newcar() {
    co_await platform::wait_seconds(kNewCarNotice);
    show(NewCarsUnlocked, false);
}

}  // namespace game
