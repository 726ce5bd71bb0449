#pragma once
// The star prompt: the player picks one to five stars. Four or five lead to the thank-you panel a
// second later; one to three show the feedback panel for a second and then close the prompt. Two
// buttons record whether the player agrees to rate the game in the store (the store page itself
// is the menu's Rate).
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/routine.h"
#include "platform/type_info.h"

namespace platform {
class GameObject;
class World;
}  // namespace platform

namespace game {

// Lights the first `value` stars (all of them when there are fewer) and sends
// "Rating Ingame : " followed by `value`: the rating shared by the prompt and the menu's stars.
void show_star_rating(platform::World& world,
                      const std::vector<platform::Ref<platform::GameObject>>& stars, int value);

class Rating : public platform::Component {
    TOLVANEER_COMPONENT(Rating)
public:
    using ObjectRef = platform::Ref<platform::GameObject>;

    static constexpr int kThanksFrom = 4;    // stars from which the player is thanked
    static constexpr double kPanelWait = 1;  // game seconds

    ObjectRef enjoyingPanel;  // the star prompt
    std::vector<ObjectRef> star_Img;
    ObjectRef thankuPanel;
    ObjectRef feedpanel;

    void Star_Rate_Work(int value);
    void RatingSTar();
    void notNowRating();
    platform::Routine waitthannku();
    platform::Routine waitfeedpanel();

private:
    void close_all();
};

}  // namespace game
