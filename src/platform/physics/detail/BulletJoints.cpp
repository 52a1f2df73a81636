// Joints: configurable joints (a 6-DOF constraint for locked and limited axes plus our own
// angular servo drive), fixed joints and hinge joints.

#include "platform/physics/detail/BulletWorld.h"
#include "platform/physics/detail/BulletMemory.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace rr::physics_detail {

namespace {

// How much of the remaining angle a drive closes per second, as a multiple of the step rate: 0.3
// closes 30% of the gap per step when the torque allows, fast enough to hold a pose, slow enough
// not to ring.
constexpr float kDriveErp = 0.3f;
// The fastest a drive turns a joint, radians per second.
constexpr float kDriveMaxSpeed = 20.0f;
// Locked axes, limits, hinges and welds are meant to hold: they close this much of any gap
// every step (Bullet's default of 0.2 lets a swinging load pull a pivot apart visibly).
constexpr float kHoldErp = 0.8f;
// Solver passes for joint constraints (contacts keep Bullet's 10).
constexpr int kJointIterations = 12;

// Pulls a joint frame toward its target orientation relative to the connected frame. Each of the
// three joint axes is one solver row: a velocity target proportional to the remaining angle about
// that axis, bounded by the drive's torque. Being a velocity constraint with bounded impulses it
// is stable at any stiffness, unlike an explicit spring, and it damps itself.
class DriveConstraint final : public btTypedConstraint {
public:
    DriveConstraint(btRigidBody& a, btRigidBody& b, const btQuaternion& frameA, const btQuaternion& frameB)
        : btTypedConstraint(MAX_CONSTRAINT_TYPE, a, b), frameA_(frameA), frameB_(frameB) {}

    void set(const Quat& target, float xTorque, float yzTorque) {
        Quat t = target;
        const float len = std::sqrt(t.x * t.x + t.y * t.y + t.z * t.z + t.w * t.w);
        t = len > 1e-6f ? t / len : Quat(1, 0, 0, 0);
        targetInverse_ = toBt(t).inverse();
        xTorque_ = std::max(0.0f, xTorque);
        yzTorque_ = std::max(0.0f, yzTorque);
    }

    void getInfo1(btConstraintInfo1* info) override {
        info->m_numConstraintRows = (xTorque_ > 0 ? 1 : 0) + (yzTorque_ > 0 ? 2 : 0);
        info->nub = 0;
    }

    void getInfo2(btConstraintInfo2* info) override {
        const btQuaternion current = m_rbA.getCenterOfMassTransform().getRotation() * frameA_;
        const btQuaternion goal = m_rbB.getCenterOfMassTransform().getRotation() * frameB_ * targetInverse_;
        btQuaternion e = goal * current.inverse();
        if (e.w() < 0) e = -e;
        const btVector3 v(e.x(), e.y(), e.z());
        const float s = v.length();
        const btVector3 rotation = s > 1e-7f ? v * (2.0f * std::atan2(s, e.w()) / s) : v * 2.0f;
        const btMatrix3x3 axes(current);
        int row = 0;
        for (int k = 0; k < 3; ++k) {
            const float torque = k == 0 ? xTorque_ : yzTorque_;
            if (torque <= 0) continue;
            const btVector3 axis = axes.getColumn(k);
            const int r = row * info->rowskip;
            for (int i = 0; i < 3; ++i) {
                info->m_J1angularAxis[r + i] = axis[i];
                info->m_J2angularAxis[r + i] = -axis[i];
            }
            const float speed = std::clamp(rotation.dot(axis) * info->fps * kDriveErp, -kDriveMaxSpeed, kDriveMaxSpeed);
            info->m_constraintError[r] = speed;
            info->m_lowerLimit[r] = -torque / info->fps;
            info->m_upperLimit[r] = torque / info->fps;
            info->cfm[r] = 0;
            ++row;
        }
    }

    // The joint frames' rotations on each body, placed again when a body is reshaped.
    void setFrames(const btQuaternion& frameA, const btQuaternion& frameB) {
        frameA_ = frameA;
        frameB_ = frameB;
    }

    void setParam(int, btScalar, int) override {}
    btScalar getParam(int, int) const override { return 0; }

private:
    btQuaternion frameA_, frameB_;
    btQuaternion targetInverse_ = btQuaternion::getIdentity();
    float xTorque_ = 0, yzTorque_ = 0;
};

float driveTorque(const JointDrive& d) {
    return std::min(std::max(0.0f, d.maximumForce), std::max(0.0f, d.positionSpring) * kDriveTorquePerSpring);
}

// The joint frame in its object's space: X along `axis`, Y along `secondary` made perpendicular.
Quat jointFrame(const Vec3& axis, const Vec3& secondary) {
    Vec3 x = math::normalized(axis);
    if (math::sqrMagnitude(x) < 1e-8f) x = Vec3(1, 0, 0);
    Vec3 z = glm::cross(x, secondary);
    if (math::sqrMagnitude(z) < 1e-8f) z = glm::cross(x, std::fabs(x.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(0, 0, 1));
    z = math::normalized(z);
    const Vec3 y = glm::cross(z, x);
    return glm::quat_cast(Mat3(x, y, z));
}

// A frame whose Z is `axis` (Bullet's hinge axis).
Quat hingeFrame(const Vec3& axis) {
    Vec3 z = math::normalized(axis);
    if (math::sqrMagnitude(z) < 1e-8f) z = Vec3(1, 0, 0);
    Vec3 x = glm::cross(std::fabs(z.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0), z);
    x = math::normalized(x);
    const Vec3 y = glm::cross(z, x);
    return glm::quat_cast(Mat3(x, y, z));
}

Quat frameOf(const Joint& j) {
    if (auto* c = dynamic_cast<const ConfigurableJoint*>(&j)) return jointFrame(c->axis, c->secondaryAxis);
    if (dynamic_cast<const HingeJoint*>(&j)) return hingeFrame(j.axis);
    return Quat(1, 0, 0, 0);
}

btTransform rigidPose(const Transform& t) { return btTransform(toBt(t.rotation()), toBt(t.position())); }

void motionLimits(ConfigurableJointMotion m, float lo, float hi, float& outLo, float& outHi) {
    switch (m) {
    case ConfigurableJointMotion::Locked: outLo = outHi = 0; break;
    case ConfigurableJointMotion::Limited: outLo = lo; outHi = hi; break;
    case ConfigurableJointMotion::Free: outLo = 1; outHi = -1; break; // lower above upper: free
    }
}

} // namespace

JointConfig World::configOf(const Joint& j) {
    JointConfig c;
    c.connected = j.connectedBody.get();
    c.anchor = j.anchor;
    c.connectedAnchor = j.connectedAnchor;
    c.axis = j.axis;
    c.autoConfigure = j.autoConfigureConnectedAnchor;
    c.enableCollision = j.enableCollision;
    c.breakForce = j.breakForce;
    if (j.kind_ == Joint::Kind::Configurable) {
        const auto& k = static_cast<const ConfigurableJoint&>(j);
        c.secondaryAxis = k.secondaryAxis;
        const ConfigurableJointMotion m[6] = {k.xMotion,        k.yMotion,        k.zMotion,
                                              k.angularXMotion, k.angularYMotion, k.angularZMotion};
        for (int i = 0; i < 6; ++i) c.motions[i] = std::uint8_t(m[i]);
        c.linearLimit = k.linearLimit;
        c.lowX = k.lowAngularXLimit;
        c.highX = k.highAngularXLimit;
        c.limitY = k.angularYLimit;
        c.limitZ = k.angularZLimit;
    } else if (j.kind_ == Joint::Kind::Hinge) {
        const auto& h = static_cast<const HingeJoint&>(j);
        c.useLimits = h.useLimits;
        c.hingeMin = h.limits.min;
        c.hingeMax = h.limits.max;
    }
    return c;
}

// What a joint takes from Bullet as it connects: the constraints of its kind.
void World::bulletBlocksOfJoint(Joint::Kind kind, BulletBlocks& into, std::size_t joints) {
    switch (kind) {
    case Joint::Kind::Configurable:
        into.add(sizeof(btGeneric6DofSpring2Constraint), joints);
        into.add(sizeof(DriveConstraint), joints);
        break;
    case Joint::Kind::Fixed: into.add(sizeof(btFixedConstraint), joints); break;
    case Joint::Kind::Hinge: into.add(sizeof(btHingeConstraint), joints); break;
    }
}

void World::expectJoint(const Joint& j) {
    ++expectedJoints_;
    ++expectedJointKinds_[std::size_t(j.kind_)];
}

void World::forgetJoint(const Joint& j) {
    if (expectedJoints_ == 0) return;
    --expectedJoints_;
    if (expectedJointKinds_[std::size_t(j.kind_)] > 0) --expectedJointKinds_[std::size_t(j.kind_)];
}

std::unique_ptr<JointRec> World::takeJointRecord() {
    if (spareJoints_.empty()) return std::make_unique<JointRec>();
    std::unique_ptr<JointRec> rec = std::move(spareJoints_.back());
    spareJoints_.pop_back();
    return rec;
}

void World::addJoint(Joint& c) {
    if (c.rec_) return;
    std::unique_ptr<JointRec> rec = takeJointRecord();
    rec->comp = &c;
    if (c.kind_ == Joint::Kind::Configurable) rec->configurable = static_cast<const ConfigurableJoint*>(&c);
    rec->index = joints_.size();
    rec->order = nextJointOrder_++;
    c.rec_ = rec.get();
    c.world_ = this;
    joints_.push_back(std::move(rec));
    structureDirty_ = true;
}

void World::removeJoint(Joint& c) {
    JointRec* j = c.rec_;
    if (!j) return;
    unbuildJoint(*j);
    c.rec_ = nullptr;
    c.world_ = nullptr;
    const std::size_t i = j->index;
    if (i + 1 != joints_.size()) {
        std::swap(joints_[i], joints_.back());
        joints_[i]->index = i;
    }
    std::unique_ptr<JointRec> gone = std::move(joints_.back());
    joints_.pop_back();
    *gone = JointRec(); // its constraints went with unbuildJoint
    spareJoints_.push_back(std::move(gone));
}

void World::unbuildJoint(JointRec& j) {
    if (j.main) dynamics_->removeConstraint(j.main.get());
    if (j.drive) dynamics_->removeConstraint(j.drive.get());
    j.main.reset();
    j.drive.reset();
    if (j.a) {
        j.a->joints.erase(std::remove(j.a->joints.begin(), j.a->joints.end(), &j), j.a->joints.end());
        j.a->body->activate(true);
    }
    if (j.b) {
        j.b->joints.erase(std::remove(j.b->joints.begin(), j.b->joints.end(), &j), j.b->joints.end());
        j.b->body->activate(true);
    }
    j.a = j.b = nullptr;
    if (j.breakable) --breakableJoints_;
    j.breakable = false;
    if (j.built) structureDirty_ = true;
    j.built = false;
}

void World::dropJointsOf(BodyRec& r, bool bodyLeaving) {
    // Unbuilding a joint takes it off its bodies' lists, this one's included; no copy of the
    // list is needed (a body whose scale is tweened comes here every step).
    while (!r.joints.empty()) {
        JointRec* j = r.joints.back();
        const bool connectedLeft = bodyLeaving && j->b == &r;
        unbuildJoint(*j);
        if (!r.joints.empty() && r.joints.back() == j) r.joints.pop_back();
        if (connectedLeft) j->lostConnection = true;
    }
}

// Connecting a joint: find its two bodies, place its frames on them (taking the rest
// orientation the first time), make the constraints of its kind, and add them to the world.
void World::buildJoint(JointRec& j) {
    BodyRec* a = nullptr;
    BodyRec* b = nullptr;
    if (!findJointBodies(j, a, b)) return;
    const JointFrames frames = placeJointFrames(j, *a, b);
    ++jointBuilds_;
    btRigidBody& rbA = *a->body;
    btRigidBody& rbB = b ? *b->body : btTypedConstraint::getFixedBody();
    if (j.configurable) makeConfigurableConstraints(j, *j.configurable, rbA, rbB, frames);
    else if (auto* h = dynamic_cast<const HingeJoint*>(j.comp)) makeHingeConstraint(j, *h, rbA, rbB, frames);
    else makeWeldConstraint(j, b, rbA, rbB, frames);
    addJointConstraints(j, *a, b);
}

// The joint's own body and its connected body (null: the world). False while it has to wait:
// for its own body, for the connected one, or for a new connected body after losing one.
bool World::findJointBodies(JointRec& j, BodyRec*& a, BodyRec*& b) {
    Joint& c = *j.comp;
    auto it = bodyByObject_.find(c.gameObject());
    if (it == bodyByObject_.end() || !it->second->inWorld) {
        // It waits for its own body; say so once if there is none to wait for.
        if (!j.warned && !c.gameObject()->getComponent<RigidBody>()) {
            log::warningOn(c.gameObject(), "a joint needs a RigidBody on its own object; it holds nothing");
            j.warned = true;
        }
        return false;
    }
    a = it->second;
    b = nullptr;
    RigidBody* connected = c.connectedBody.get();
    if (connected) {
        if (!connected->rec_ || !connected->rec_->inWorld) return false; // waits for the connected body
        b = connected->rec_;
        if (b == a) {
            log::errorOn(c.gameObject(), "a joint cannot connect its body to itself");
            return false;
        }
        j.lostConnection = false;
    } else if (j.lostConnection) {
        return false; // its connected body went away: it holds nothing until given a new one
    }
    return true;
}

// The joint frame on each body, in their centre-of-mass frames. The first connection to a
// body records the rest orientation (and, when asked, the connected anchor).
World::JointFrames World::placeJointFrames(JointRec& j, const BodyRec& a, const BodyRec* b) {
    Joint& c = *j.comp;
    RigidBody* connected = c.connectedBody.get();
    const Transform& ta = *a.transform;
    const Quat frame = frameOf(c);
    const Vec3 anchorWorld = ta.transformPoint(c.anchor);
    const Quat bRotation = b ? b->transform->rotation() : Quat(1, 0, 0, 0);
    if (!c.restCaptured_ || c.restConnected_.get() != connected) {
        c.restRelative_ = glm::normalize(glm::inverse(bRotation) * ta.rotation() * frame);
        c.restConnected_.reset(connected);
        c.restCaptured_ = true;
        if (c.autoConfigureConnectedAnchor) c.connectedAnchor = b ? b->transform->inverseTransformPoint(anchorWorld) : anchorWorld;
    }
    const Vec3 connectedWorld = b ? b->transform->transformPoint(c.connectedAnchor) : c.connectedAnchor;

    JointFrames f;
    f.comA = rigidPose(ta) * a.comOffset;
    f.inA = f.comA.inverse() * toBt(anchorWorld, ta.rotation() * frame);
    f.inB = toBt(connectedWorld, bRotation * c.restRelative_);
    if (b) f.inB = (rigidPose(*b->transform) * b->comOffset).inverse() * f.inB;
    return f;
}

// A joint whose body was reshaped (its scale changed) keeps its constraints: their frames are
// placed again from the anchors as they are now, as a new connection would place them.
void World::reframeJoint(JointRec& j) {
    const JointFrames f = placeJointFrames(j, *j.a, j.b);
    if (j.main) {
        if (j.configurable) {
            static_cast<btGeneric6DofSpring2Constraint&>(*j.main).setFrames(f.inA, f.inB);
        } else if (dynamic_cast<const HingeJoint*>(j.comp)) {
            static_cast<btHingeConstraint&>(*j.main).setFrames(f.inA, f.inB);
        } else {
            const btTransform bodyB = j.b ? rigidPose(*j.b->transform) * j.b->comOffset : btTransform::getIdentity();
            static_cast<btFixedConstraint&>(*j.main).setFrames(btTransform::getIdentity(), bodyB.inverse() * f.comA);
        }
    }
    if (j.drive) static_cast<DriveConstraint&>(*j.drive).setFrames(f.inA.getRotation(), f.inB.getRotation());
    j.a->body->activate(true);
    if (j.b) j.b->body->activate(true);
}

// A 6-DOF constraint for the locked and limited axes (none when all six are free) and our
// servo for the angular drives (none while both drives are off).
void World::makeConfigurableConstraints(JointRec& j, const ConfigurableJoint& k, btRigidBody& rbA, btRigidBody& rbB,
                                        const JointFrames& f) {
    const ConfigurableJointMotion m[6] = {k.xMotion,        k.yMotion,        k.zMotion,
                                          k.angularXMotion, k.angularYMotion, k.angularZMotion};
    const bool any = std::any_of(std::begin(m), std::end(m), [](auto x) { return x != ConfigurableJointMotion::Free; });
    if (any) {
        auto g = std::make_unique<btGeneric6DofSpring2Constraint>(rbA, rbB, f.inA, f.inB, RO_XYZ);
        btVector3 lo, hi;
        for (int i = 0; i < 3; ++i) {
            float l = 0, h = 0;
            motionLimits(m[i], -k.linearLimit, k.linearLimit, l, h);
            lo[i] = l;
            hi[i] = h;
        }
        g->setLinearLowerLimit(lo);
        g->setLinearUpperLimit(hi);
        // Bullet measures the angles of the opposite rotation to the joint rotation Q, so the
        // X range is mirrored (the Y and Z ranges are symmetric and read the same either way).
        const float angLo[3] = {-k.highAngularXLimit, -k.angularYLimit, -k.angularZLimit};
        const float angHi[3] = {-k.lowAngularXLimit, k.angularYLimit, k.angularZLimit};
        for (int i = 0; i < 3; ++i) {
            float l = 0, h = 0;
            motionLimits(m[3 + i], angLo[i] * kDeg2Rad, angHi[i] * kDeg2Rad, l, h);
            lo[i] = l;
            hi[i] = h;
        }
        g->setAngularLowerLimit(lo);
        g->setAngularUpperLimit(hi);
        for (int i = 0; i < 6; ++i) g->setParam(BT_CONSTRAINT_STOP_ERP, kHoldErp, i);
        j.main = std::move(g);
    }
    j.xDrive = k.angularXDrive;
    j.yzDrive = k.angularYZDrive;
    j.target = k.targetRotation;
    if (driveTorque(j.xDrive) > 0 || driveTorque(j.yzDrive) > 0) {
        j.drive = std::make_unique<DriveConstraint>(rbA, rbB, f.inA.getRotation(), f.inB.getRotation());
        static_cast<DriveConstraint&>(*j.drive).set(j.target, driveTorque(j.xDrive), driveTorque(j.yzDrive));
    }
}

void World::makeHingeConstraint(JointRec& j, const HingeJoint& h, btRigidBody& rbA, btRigidBody& rbB, const JointFrames& f) {
    auto hinge = std::make_unique<btHingeConstraint>(rbA, rbB, f.inA, f.inB, false);
    // Bullet's hinge angle is the current frame seen from the rest frame: the opposite sense.
    if (h.useLimits) hinge->setLimit(-h.limits.max * kDeg2Rad, -h.limits.min * kDeg2Rad);
    hinge->setParam(BT_CONSTRAINT_ERP, kHoldErp);
    hinge->setParam(BT_CONSTRAINT_STOP_ERP, kHoldErp);
    j.main = std::move(hinge);
}

// A weld keeps the pose the two bodies have now.
void World::makeWeldConstraint(JointRec& j, const BodyRec* b, btRigidBody& rbA, btRigidBody& rbB, const JointFrames& f) {
    const btTransform bodyB = b ? rigidPose(*b->transform) * b->comOffset : btTransform::getIdentity();
    const btTransform weldB = bodyB.inverse() * f.comA;
    auto weld = std::make_unique<btFixedConstraint>(rbA, rbB, btTransform::getIdentity(), weldB);
    for (int i = 0; i < 6; ++i) weld->setParam(BT_CONSTRAINT_STOP_ERP, kHoldErp, i);
    j.main = std::move(weld);
}

// Solver passes, solve rank, break threshold; then into the world and onto both bodies.
void World::addJointConstraints(JointRec& j, BodyRec& a, BodyRec* b) {
    const Joint& c = *j.comp;
    const bool disableCollisions = !c.enableCollision && b;
    // Joint chains (hip, knee, ankle under a body's weight) need more solver passes than
    // contacts to settle: without them a standing ragdoll bobs by a few centimetres.
    if (j.main) j.main->setOverrideNumSolverIterations(kJointIterations);
    if (j.drive) j.drive->setOverrideNumSolverIterations(kJointIterations);
    if (j.main) j.main->setUserConstraintId(solveRank(j.order, false));
    if (j.drive) j.drive->setUserConstraintId(solveRank(j.order, true));
    if (j.main) {
        if (c.breakForce < 1e30f) {
            j.main->setBreakingImpulseThreshold(std::max(0.0f, c.breakForce) * lastDt_);
            j.breakable = true;
            ++breakableJoints_;
        }
        dynamics_->addConstraint(j.main.get(), disableCollisions);
    }
    if (j.drive) dynamics_->addConstraint(j.drive.get(), disableCollisions && !j.main);
    j.a = &a;
    j.b = b;
    a.joints.push_back(&j);
    if (b) b->joints.push_back(&j);
    j.config = configOf(c);
    j.connectedRef = c.connectedBody;
    j.built = true;
    a.body->activate(true);
    if (b) b->body->activate(true);
}

void World::syncJoint(JointRec& j) {
    const Joint& c = *j.comp;
    if (j.configurable) {
        const ConfigurableJoint& k = *j.configurable;
        if (!(k.targetRotation == j.target && k.angularXDrive == j.xDrive && k.angularYZDrive == j.yzDrive)) {
            j.target = k.targetRotation;
            j.xDrive = k.angularXDrive;
            j.yzDrive = k.angularYZDrive;
            const float x = driveTorque(j.xDrive), yz = driveTorque(j.yzDrive);
            if (j.drive) {
                static_cast<DriveConstraint&>(*j.drive).set(j.target, x, yz);
                j.a->body->activate(true);
                if (j.b) j.b->body->activate(true);
            } else if (x > 0 || yz > 0) {
                // Its drives were off when it was built: build it again with a drive constraint.
                unbuildJoint(j);
                return;
            }
        }
    }
    // A new connected body reconnects the joint at the next flush. The frame settings (anchors,
    // axes, motions, limits) are read when the joint connects; polling them every step would
    // cost more than the drives themselves with a crowd of ragdolls.
    static_assert(std::is_trivially_copyable_v<Ref<RigidBody>>);
    if (std::memcmp(&c.connectedBody, &j.connectedRef, sizeof(Ref<RigidBody>)) != 0) unbuildJoint(j);
}

void World::jointDrivesChanged(Joint& c) {
    JointRec* j = c.rec_;
    if (j && j->built) syncJoint(*j);
}

void World::checkBrokenJoints() {
    if (breakableJoints_ == 0) return;
    for (auto& up : joints_) {
        JointRec& j = *up;
        if (!j.built || !j.main || j.main->isEnabled()) continue;
        unbuildJoint(j);
        j.lostConnection = true;
        Runtime::get().destroy(j.comp);
    }
}

Quat World::jointRotation(const ConfigurableJoint& k) const {
    const Transform& t = *k.transform();
    const Quat current = t.rotation() * jointFrame(k.axis, k.secondaryAxis);
    const RigidBody* connected = k.connectedBody.get();
    const Quat rest = (connected ? connected->transform()->rotation() : Quat(1, 0, 0, 0)) * static_cast<const Joint&>(k).restRelative_;
    return glm::normalize(glm::inverse(current) * rest);
}

float World::hingeAngle(const HingeJoint& h) const {
    const JointRec* j = static_cast<const Joint&>(h).rec_;
    if (!j || !j->built || !j->main) return 0;
    return -static_cast<btHingeConstraint&>(*j->main).getHingeAngle() * kRad2Deg;
}

} // namespace rr::physics_detail
