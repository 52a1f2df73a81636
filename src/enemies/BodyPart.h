#pragma once
// The names of a ragdoll character's parts. Two index spaces name them, and code names a part
// through one of these enums, never with a number:
//  - the part table (`Part`): the character's 15 direct children in child order, each with a
//    rigid body; `Enemy::rb` and `APRController::rb` hold it;
//  - `BodyParts`: the 13 jointed parts, the index into `APRController::configurableJoint`. The
//    hands are not in it (they are reached through `APRController::RightHand`/`LeftHand`).
// The two orders differ from the upper left arm on: `partOf` maps one to the other.

#include <array>
#include <cstddef>

namespace rr {

enum class Part {
    Root = 0,
    Body = 1,
    Head = 2,
    UpperRightArm = 3,
    LowerRightArm = 4,
    RightHand = 5,
    UpperLeftArm = 6,
    LowerLeftArm = 7,
    LeftHand = 8,
    UpperRightLeg = 9,
    LowerRightLeg = 10,
    RightFoot = 11,
    UpperLeftLeg = 12,
    LowerLeftLeg = 13,
    LeftFoot = 14,
};
// Number of rigid bodies in a character's part table.
inline constexpr int kPartTableSize = 15;

constexpr int partIndex(Part p) { return static_cast<int>(p); }
constexpr std::size_t slot(Part p) { return static_cast<std::size_t>(p); }
constexpr Part partAt(int index) { return static_cast<Part>(index); }

// The part-table entry of `p`, or null when the table is short or the entry is empty. Works on
// any table of references (`std::vector<Ref<RigidBody>>` and the like).
template <class Table>
auto* partEntry(const Table& table, Part p) {
    return slot(p) < table.size() ? table[slot(p)].get() : nullptr;
}

// The object name of each part in the character template ("APR_RightHand"), for messages.
constexpr const char* partName(Part p) {
    constexpr const char* names[] = {
        "APR_Root",          "APR_Body",          "APR_Head",      "APR_UpperRightArm", "APR_LowerRightArm",
        "APR_RightHand",     "APR_UpperLeftArm",  "APR_LowerLeftArm", "APR_LeftHand",  "APR_UpperRightLeg",
        "APR_LowerRightLeg", "APR_RightFoot",     "APR_UpperLeftLeg", "APR_LowerLeftLeg", "APR_LeftFoot"};
    return names[slot(p)];
}

// A limb is a chain of three parts in the part table: upper, lower and end (hand or foot). A
// part's position in its chain is its chain offset (0, 1 or 2).
enum class Limb { RightArm, LeftArm, RightLeg, LeftLeg };
inline constexpr int kChainLength = 3;

constexpr Part firstPart(Limb limb) {
    constexpr Part first[] = {Part::UpperRightArm, Part::UpperLeftArm, Part::UpperRightLeg, Part::UpperLeftLeg};
    return first[static_cast<int>(limb)];
}
constexpr Part chainPart(Limb limb, int offset) { return partAt(partIndex(firstPart(limb)) + offset); }

// The 13 jointed parts; the value is the index into APRController::configurableJoint.
enum class BodyParts {
    Root = 0,
    Body = 1,
    Head = 2,
    UpperRightArm = 3,
    LowerRightArm = 4,
    UpperLeftArm = 5,
    LowerLeftArm = 6,
    UpperRightLeg = 7,
    LowerRightLeg = 8,
    UpperLeftLeg = 9,
    LowerLeftLeg = 10,
    RightFoot = 11,
    LeftFoot = 12,
};
inline constexpr int kBodyPartCount = 13;

constexpr int jointIndex(BodyParts b) { return static_cast<int>(b); }
constexpr BodyParts bodyPartAt(int index) { return static_cast<BodyParts>(index); }

// The APRController field that names each jointed part ("UpperRightArm"), for messages.
constexpr const char* bodyPartName(BodyParts b) {
    constexpr const char* names[] = {"Root",         "Body",          "Head",          "UpperRightArm", "LowerRightArm",
                                     "UpperLeftArm", "LowerLeftArm",  "UpperRightLeg", "LowerRightLeg", "UpperLeftLeg",
                                     "LowerLeftLeg", "RightFoot",     "LeftFoot"};
    return names[static_cast<std::size_t>(b)];
}

// The part-table entry of each jointed part.
constexpr Part partOf(BodyParts b) {
    constexpr std::array<Part, kBodyPartCount> table = {
        Part::Root,         Part::Body,         Part::Head,         Part::UpperRightArm, Part::LowerRightArm,
        Part::UpperLeftArm, Part::LowerLeftArm, Part::UpperRightLeg, Part::LowerRightLeg, Part::UpperLeftLeg,
        Part::LowerLeftLeg, Part::RightFoot,    Part::LeftFoot};
    return table[static_cast<std::size_t>(b)];
}

} // namespace rr
