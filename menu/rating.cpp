/*
 * Turns a tapped star count into lit stars, an analytics event and a timed follow-up panel.
 * Star_Rate_Work leaves the lighting to show_star_rating, then starts one of two routines, chosen
 * by kThanksFrom. The two answer buttons close the panels and report the choice.
 */
#include "menu/rating.h"

#include <algorithm>

#include "core/saved_state.h"
#include "platform/game_object.h"
#include "platform/prefs/preferences.h"
#include "platform/util/number_text.h"
#include "platform/world.h"
#include "services/analytics_events.h"

namespace game {

void show_star_rating(platform::World& world,
                      const std::vector<platform::Ref<platform::GameObject>>& stars, int value) {
    // All stars go dark first, so a lower second rating leaves none lit from a higher one.
    for (const auto& star : stars)
        if (star) star->set_active(false);
    // The clamp comes before the cast, because a negative int would become a huge std::size_t and
    // light every star. With five stars, 7 lights five and -1 none, while the event carries the
    // raw value.
    const std::size_t lit = std::min(stars.size(), static_cast<std::size_t>(std::max(value, 0)));
    for (std::size_t i = 0; i < lit; ++i)
        if (stars[i]) stars[i]->set_active(true);
    send_engine_event(world, "Rating Ingame : " + platform::to_text(value));
}

TOLVANEER_DESCRIBE(Rating, "Rating") {
    d.field("enjoyingPanel", &Rating::enjoyingPanel)
        .field("star_Img", &Rating::star_Img)
        .field("thankuPanel", &Rating::thankuPanel)
        .field("feedpanel", &Rating::feedpanel)
        .operation("Star_Rate_Work", &Rating::Star_Rate_Work)
        .operation("RatingSTar", &Rating::RatingSTar)
        .operation("notNowRating", &Rating::notNowRating)
        .routine("waitthannku", &Rating::waitthannku)
        .routine("waitfeedpanel", &Rating::waitfeedpanel);
}

void Rating::Star_Rate_Work(int value) {
    show_star_rating(world(), star_Img, value);
    // A second tap replaces the first rating's follow-up instead of running both.
    stop_routine(&Rating::waitthannku);
    stop_routine(&Rating::waitfeedpanel);
    if (value >= kThanksFrom)
        start_routine(&Rating::waitthannku);
    else
        start_routine(&Rating::waitfeedpanel);
}

platform::Routine Rating::waitthannku() {
    co_await platform::wait_seconds(kPanelWait);
    show(thankuPanel, true);
    show(enjoyingPanel, false);
}

// A rating of 2 shows the feedback panel after one second, then hides it together with the prompt
// after two.
platform::Routine Rating::waitfeedpanel() {
    co_await platform::wait_seconds(kPanelWait);
    show(feedpanel, true);
    co_await platform::wait_seconds(kPanelWait);
    show(feedpanel, false);
    show(enjoyingPanel, false);
}

void Rating::close_all() {
    show(enjoyingPanel, false);
    show(thankuPanel, false);
    show(feedpanel, false);
}

void Rating::RatingSTar() {
    close_all();
    send_engine_event(world(), "Agrees To Rate On Store");
    // Agreement alone is stored; notNowRating leaves this key untouched.
    world().prefs().set_int(keys::kRate, 1);
}

void Rating::notNowRating() {
    send_engine_event(world(), "NOT Agrees To Rate On Store");
    close_all();
}

}  // namespace game
