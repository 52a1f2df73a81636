#pragma once
// A breakable structure: each direct child is a piece that starts frozen (a sleeping kinematic
// body with a convex hull of its mesh). The first blast that touches a piece releases them all,
// so they fall and fly apart; a few seconds later the loose pieces shrink away and are removed.

#include "platform/core/Component.h"
#include "platform/sequence/Sequence.h"

#include <vector>

namespace rr {

class RigidBody;

class AutoPhysics : public Component {
public:
    static constexpr float kPieceMass = 4.0f;
    // Seconds a released piece lies before it starts to shrink, and how long it shrinks.
    static constexpr float kPieceRestTime = 4.0f;
    static constexpr float kPieceFadeTime = 1.0f;

    // --- Runtime state ---
    std::vector<Ref<RigidBody>> rb; // the pieces' bodies, made at level start
    int _index = 0;                 // bodies made so far
    bool Dynamic = false;           // the pieces have been released

    void start() override;
    // Releases every piece, once.
    void DynamicAll();

private:
    Sequence FadePieces();
};

} // namespace rr
