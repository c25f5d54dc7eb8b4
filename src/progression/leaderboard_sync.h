#pragma once

#include "platform/behaviour.h"

/// Runs the one-time leaderboard read (Record::sync_with_leaderboard) every frame, so it happens
/// at the first frame after the service came up. Put it on an object that lives while the
/// menu and the match run (the music scene's object, which is kept across loads).
class Leaderboard_sync final : public platform::Behaviour {
public:
    void update() override;
};
