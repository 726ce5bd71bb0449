#pragma once
// The root of objects that live for the whole process (audio, effects shared by every scene).
// The first one keeps itself across scene loads; copies in later scenes remove themselves.
#include "platform/component.h"
#include "platform/game_statics.h"
#include "platform/handle.h"

namespace game {

class Env : public platform::Component {
    TOLVANEER_COMPONENT(Env)
public:
    static inline platform::Ref<Env> instance;

    void start() override;
};

inline const bool kEnvStatics = platform::game_statics(Env::instance);

}  // namespace game
