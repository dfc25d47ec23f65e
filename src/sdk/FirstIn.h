// The start-up component: binds the game's reactions to the channel SDK's initialisation and login
// reports, and offers the delayed first advert and the delayed login request.
#pragma once

#include "platform/core/Sequence.h"
#include "platform/core/World.h"

class FirstIn : public engine::Component {
public:
    // Assigns the six handlers of the run (the same ones for every FirstIn, so nothing doubles).
    void Awake() override;

    // 0.2 s on: the banner and an interstitial, while logged in.
    engine::Sequence ShowAD();
    // 0.5 s on: the login request and a persistent FirstIn, while not logged in.
    engine::Sequence WaitLogin();
};
