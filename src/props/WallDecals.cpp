/*
 * Lends out decal copies made ahead of time, so that showing one only moves it and switches it on.
 * stock() fills a list of switched-off copies per template and has to run before show() can serve
 * that template. A copy's active state marks it as free, and the wall recorded beside it lets
 * takeBack() switch off that wall's copies alone.
 */
#include "props/WallDecals.h"

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "props/GX_Wall.h"

namespace rr {

WallDecals* WallDecals::ofScene() {
    if (WallDecals* found = findObjectOfType<WallDecals>()) return found;
    return createObject("Wall Decals")->addComponent<WallDecals>();
}

WallDecals::Stock* WallDecals::find(const std::string& templateName) {
    for (Stock& s : stocks)
        if (s.name == templateName) return &s;
    return nullptr;
}

void WallDecals::stock(const std::vector<std::string>& templateNames) {
    for (const std::string& name : templateNames) {
        if (name.empty() || find(name)) continue;
        TemplateRef blueprint = Resources::loadTemplate(name);
        if (!blueprint) continue;
        // Adding an entry may move the others, so a pointer got from find() must not be kept
        // across this call.
        Stock& s = stocks.emplace_back();
        s.name = name;
        s.blueprint = blueprint;
        s.copies.reserve(kPerTemplate);
        for (int k = 0; k < kPerTemplate; ++k) {
            GameObject* copy = instantiate(blueprint, transform());
            if (!copy) break;
            copy->setActive(false);
            Kept& kept = s.copies.emplace_back();
            kept.decal = copy;
            kept.baseScale = copy->transform()->localScale();
        }
    }
}

GameObject* WallDecals::show(const std::string& templateName, GX_Wall* wall, const Vec3& position,
                             const Quat& rotation) {
    Stock* s = find(templateName);
    if (!s) return nullptr;
    // A switched-off copy if there is one, else the one placed longest ago.
    Kept* pick = nullptr;
    for (Kept& k : s->copies) {
        if (!k.decal) continue;
        if (!k.decal->activeSelf()) {
            pick = &k;
            break;
        }
        // With copies numbered 1 to 20 all showing, the next call takes number 1 and renumbers it
        // 21, so the one after takes number 2.
        if (!pick || k.shownAt < pick->shownAt) pick = &k;
    }
    if (!pick) return nullptr;
    GameObject* decal = pick->decal.get();
    Transform* t = decal->transform();
    t->setPositionAndRotation(position, rotation);
    // Without this reset, scalings by successive users would multiply: 1.2 and then 0.5 would
    // leave 0.6.
    t->setLocalScale(pick->baseScale);
    // A copy lent again changes owner here, so the earlier wall's takeBack() leaves it showing.
    pick->shownFor = wall;
    pick->shownAt = ++placings;
    decal->setActive(true);
    return decal;
}

void WallDecals::takeBack(GX_Wall* wall) {
    for (Stock& s : stocks)
        for (Kept& k : s.copies)
            if (k.decal && k.shownFor.get() == static_cast<const Component*>(wall)) {
                k.decal->setActive(false);
                k.shownFor = nullptr;
            }
}

int WallDecals::shownFor(const GX_Wall* wall) const {
    int n = 0;
    for (const Stock& s : stocks)
        for (const Kept& k : s.copies)
            if (k.decal && k.decal->activeSelf() && k.shownFor.get() == static_cast<const Component*>(wall)) ++n;
    return n;
}

} // namespace rr
