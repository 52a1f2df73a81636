/*
 * Sizes, places and turns a boss's bar once per frame. start() finds the boss and records the
 * fill's full scale and position, and lateUpdate() works from those two values, so the scaling
 * never builds on its own result. The boss's hit points must be set before the first lateUpdate(),
 * because a share of 0 switches the object off and nothing here switches it on again.
 */
#include "enemies/BossHealthBar.h"

#include "enemies/BodyPart.h"
#include "enemies/Enemy.h"
#include "level/EnemyData.h"
#include "platform/core/GameObject.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/scenefile/TypeRegistry.h"

#include <algorithm>

namespace rr {

float BossHealthBar::Remaining(const Enemy& boss) {
    if (boss.dead || !boss._enemyData) return 0;
    const EnemyData& kind = *boss._enemyData.get();
    // A region whose full value is 0 counts as whole, so it cannot pull the minimum down.
    auto share = [](int left, int full) { return full > 0 ? std::clamp(float(left) / float(full), 0.0f, 1.0f) : 1.0f; };
    return std::min(share(boss.BodyHp, kind.BodyHP), share(boss.HeadHp, kind.HeadHP));
}

void BossHealthBar::start() {
    if (!enemy) enemy = gameObject()->getComponentInParent<Enemy>();
    if (Transform* f = fill.get()) {
        fullWidth = f->localScale().x;
        fillOrigin = f->localPosition();
    }
}

void BossHealthBar::lateUpdate() {
    Enemy* boss = enemy.get();
    const float left = boss ? Remaining(*boss) : 0.0f;
    if (left <= 0) {
        gameObject()->setActive(false);
        return;
    }
    if (RigidBody* head = partEntry(boss->rb, Part::Head))
        transform()->setPosition(head->transform()->position() + Vec3(0, height, 0));
    if (Camera* cam = Camera::main()) transform()->setRotation(cam->transform()->rotation());
    if (Transform* f = fill.get()) {
        // Shrink toward the left end: the fill's centre moves left by half of what it loses.
        Vec3 s = f->localScale();
        s.x = fullWidth * left;
        f->setLocalScale(s);
        // With fullWidth 2 and a share of 0.25, the scale is 0.5 and the centre shifts left by
        // 0.75.
        f->setLocalPosition(fillOrigin - Vec3(fullWidth * (1 - left) * 0.5f, 0, 0));
    }
}

RR_REGISTER_COMPONENT(BossHealthBar, t) {
    t.field("enemy", &BossHealthBar::enemy);
    t.field("fill", &BossHealthBar::fill);
    t.field("height", &BossHealthBar::height);
}

} // namespace rr
