/*
 * Registers the fields of EnemyData by name, so that a kind of enemy can be read from data.
 */
#include "level/EnemyData.h"

#include "platform/scenefile/TypeRegistry.h"

namespace rr {

RR_REGISTER_RECORD(EnemyData, t) {
    // Each string is a key on the data side and stands apart from the member, so renaming a member
    // must leave its string alone.
    t.field("Name", &EnemyData::Name);
    t.field("EnemyID", &EnemyData::EnemyID);
    t.field("Point", &EnemyData::Point);
    t.field("HeadHP", &EnemyData::HeadHP);
    t.field("BodyHP", &EnemyData::BodyHP);
    t.field("HandsHP", &EnemyData::HandsHP);
    t.field("FootHP", &EnemyData::FootHP);
    t.field("HitSFX", &EnemyData::HitSFX);
    t.field("HitChizSFX", &EnemyData::HitChizSFX);
    t.field("DeadSFX", &EnemyData::DeadSFX);
    t.field("YellingSFX", &EnemyData::YellingSFX);
    t.field("FallingSFX", &EnemyData::FallingSFX);
    t.field("playerDirectSFX", &EnemyData::playerDirectSFX);
    t.field("playerMoveOnSFX", &EnemyData::playerMoveOnSFX);
}

} // namespace rr
