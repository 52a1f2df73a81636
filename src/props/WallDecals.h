#pragma once
// The crack and blood decals walls show where nails strike, kept for the level. The first wall
// to start makes the store (an object of the scene) and, for each decal template the walls
// name, kPerTemplate switched-off copies; a wall takes a copy to show, and gives back every copy
// it shows when it breaks. A template whose copies are all shown lends its oldest one again, so
// a wall hit very often shows at most kPerTemplate decals of each template: making a decal in
// play cost its frame a whole template instance, and the blood of a much-nailed wall runs to
// hundreds of decals over one another.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/scenefile/SceneLoader.h"

#include <cstdint>
#include <string>
#include <vector>

namespace rr {

class GX_Wall;

class WallDecals : public Component {
public:
    // Copies kept per decal template.
    static constexpr int kPerTemplate = 20;

    // --- Runtime state ---
    struct Kept {
        Ref<GameObject> decal;
        Vec3 baseScale{1.0f};     // the template's own scale, which each placing scales
        Ref<Component> shownFor;  // the wall showing it, if any
        std::uint64_t shownAt = 0; // order of placing, to lend the oldest first
    };
    struct Stock {
        std::string name; // the template's name, as walls give it
        TemplateRef blueprint;
        std::vector<Kept> copies;
    };
    std::vector<Stock> stocks;
    std::uint64_t placings = 0;

    // The scene's store, made (empty) if there is none yet.
    static WallDecals* ofScene();
    // Makes the copies of each named template not yet stocked (a name without a template is
    // skipped: placing it shows nothing, as before).
    void stock(const std::vector<std::string>& templateNames);
    // A copy of the template, switched on at `position` with `rotation`, its template scale
    // restored, shown for `wall`; nullptr for a template that is not stocked or does not exist.
    GameObject* show(const std::string& templateName, GX_Wall* wall, const Vec3& position, const Quat& rotation);
    // Switches off every copy shown for the wall.
    void takeBack(GX_Wall* wall);
    // Copies shown for the wall.
    int shownFor(const GX_Wall* wall) const;

private:
    Stock* find(const std::string& templateName);
};

} // namespace rr
